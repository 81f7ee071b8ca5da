#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paResultArray.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int64_t B = paResultArrayBase::kBlock;

// Spill files go to a folder of the test's own.
class ResultArray : public ::testing::Test {
protected:
    void SetUp() override {
        vqplugin::resetMsgStore();
        ASSERT_TRUE(m_dir.isValid());
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
    }
    void TearDown() override { vqplugin::resetMsgStore(); }
    qint64 fileSize(const char* path) const { return QFileInfo(QString::fromUtf8(path)).size(); }

    QTemporaryDir m_dir;
    std::string m_wd;
};

TEST_F(ResultArray, EmptyArrayMapsItsOneZeroByte) {
    paResultArray<uint32_t> a;
    a.reset();
    a.finish();
    ASSERT_TRUE(a.isMapped());
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(fileSize(a.spillPath()), 1);
    EXPECT_EQ(a.at(0), 0u); // past the end of an empty array
    EXPECT_EQ(a.last(), 0u);
}

TEST_F(ResultArray, OneItemIsMappedAndAnIndexPastTheEndGivesTheFirst) {
    paResultArray<int64_t> a;
    a.reset();
    EXPECT_EQ(a.append(-42), 0);
    EXPECT_EQ(a.at(0), -42);
    a.finish();
    ASSERT_NE(a.view(), nullptr);
    EXPECT_EQ(a.view()[0], -42);
    EXPECT_EQ(a.at(5), -42);
    EXPECT_EQ(fileSize(a.spillPath()), 8);
    a.unmap(); // as the next Analysis does first: reads stay safe
    EXPECT_EQ(a.at(0), 0);
}

// Appends across the storage's growth steps keep every element where it was,
// and setAt patches them before and after the view exists.
TEST_F(ResultArray, GrowingStorageKeepsAndPatchesEveryElement) {
    paResultArray<uint32_t> a;
    a.reset();
    const int64_t n = 2 * B + 100;
    for (int64_t i = 0; i < n; ++i)
        a.append(uint32_t(i));
    EXPECT_EQ(a.count(), n);
    EXPECT_GE(a.capacity(), n);
    const int64_t where[] = {0, 7, 65535, 65536, B - 1, B, 2 * B - 1, 2 * B, n - 1};
    for (int64_t i : where)
        EXPECT_EQ(a.at(i), uint32_t(i)) << i;
    for (int64_t i : where)
        a.setAt(i, 0xC0DE0000u | uint32_t(i & 0xFFFF));
    for (int64_t i : where)
        EXPECT_EQ(a.at(i), 0xC0DE0000u | uint32_t(i & 0xFFFF)) << i;
    EXPECT_EQ(a.at(8), 8u);
    EXPECT_EQ(a.last(), 0xC0DE0000u | uint32_t((n - 1) & 0xFFFF));
    EXPECT_TRUE(a.dropLast());
    a.append(1);
    a.finish();
    ASSERT_TRUE(a.isMapped());
    EXPECT_EQ(fileSize(a.spillPath()), n * 4);
    for (int64_t i : where)
        if (i != n - 1)
            EXPECT_EQ(a.view()[i], 0xC0DE0000u | uint32_t(i & 0xFFFF)) << i;
    EXPECT_EQ(a.view()[n - 1], 1u);
    a.setAt(3, 33);
    EXPECT_EQ(a.view()[3], 33u);
    a.setAt(n + 5, 1); // past the end: nothing
    EXPECT_EQ(a.count(), n);
    EXPECT_FALSE(a.dropLast()); // the view is the host's now
    a.dropAll();
    EXPECT_EQ(a.count(), n);
    // Before finish, every element goes, and the array takes new ones from index 0.
    a.reset();
    for (uint32_t i = 0; i < 70000; ++i)
        a.append(i);
    a.dropAll();
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.append(5), 0);
    EXPECT_EQ(a.at(0), 5u);
}

TEST_F(ResultArray, MillionsOfItemsReadBackBeforeAndAfterMapping) {
    paResultArray<int64_t> a;
    a.reset();
    const int64_t n = 3 * B + 12345;
    for (int64_t i = 0; i < n; ++i)
        a.append(i * 3 + 1);
    EXPECT_EQ(a.count(), n);
    for (int64_t i : {int64_t(0), int64_t(65535), int64_t(65536), B + 7, 2 * B - 1, 2 * B, n - 1})
        EXPECT_EQ(a.at(i), i * 3 + 1) << i;
    a.finish();
    ASSERT_TRUE(a.isMapped());
    EXPECT_EQ(fileSize(a.spillPath()), n * 8);
    const int64_t* v = a.view();
    for (int64_t i = 0; i < n; i += 9973)
        ASSERT_EQ(v[i], i * 3 + 1) << i;
    EXPECT_EQ(v[n - 1], (n - 1) * 3 + 1);
}

// The file is cut to the elements when the view is made: an element appended
// afterwards would lie past its end, so the array refuses it.
TEST_F(ResultArray, AFinishedArrayTakesNoMoreElements) {
    paResultArray<int64_t> a;
    a.reset();
    for (int i = 0; i < 1000; ++i)
        a.append(i);
    a.finish();
    ASSERT_TRUE(a.isMapped());
    a.append(5);
    EXPECT_EQ(a.count(), 1000);
    EXPECT_TRUE(a.failed());
    EXPECT_EQ(a.at(999), 999);
    EXPECT_EQ(fileSize(a.spillPath()), 8000);
}

// A second, larger and then smaller decode over the same file: each view
// holds exactly its own elements.
TEST_F(ResultArray, DecodesOfOtherSizesReuseTheFile) {
    paResultArray<uint32_t> a;
    for (int64_t n : {int64_t(10), B + 3, int64_t(70000), int64_t(0), int64_t(5)}) {
        a.unmap();
        a.reset();
        for (int64_t i = 0; i < n; ++i)
            a.append(uint32_t(n - i));
        a.finish();
        ASSERT_TRUE(a.isMapped()) << n;
        EXPECT_FALSE(a.failed()) << n;
        EXPECT_EQ(a.count(), n);
        EXPECT_EQ(fileSize(a.spillPath()), n == 0 ? 1 : n * 4) << n;
        if (n > 0) {
            EXPECT_EQ(a.view()[0], uint32_t(n));
            EXPECT_EQ(a.view()[n - 1], 1u);
        }
    }
}

// The room ahead of the elements is made ready through the file while the
// elements are written through the mapping: no element may be overwritten,
// whatever the batches, the earlier decodes or an unfinished one left.
TEST_F(ResultArray, FileHoldsEveryElementAcrossDecodesAndBatches) {
    struct Decode {
        int64_t count;
        int64_t batch; // elements per room(); 1 = plain appends
        bool finished;
    };
    const Decode decodes[] = {{3 * B + 17, 1, true},   {B / 3, 300000, true}, {2 * B + 5, 700000, false},
                              {5 * B + 3, 4096, true}, {40, 1, true},         {600000, 600000, true},
                              {4 * B + 1, 1, true}};
    paResultArray<uint32_t> a;
    uint32_t seed = 1;
    for (const Decode& d : decodes) {
        a.unmap();
        a.reset();
        const uint32_t first = seed;
        for (int64_t done = 0; done < d.count;) {
            const int64_t n = std::min(d.batch, d.count - done);
            if (n == 1) {
                a.append(seed++);
            } else {
                uint32_t* out = a.room(n);
                ASSERT_NE(out, nullptr);
                for (int64_t i = 0; i < n; ++i)
                    out[i] = seed++;
                a.commitTo(out + n);
            }
            done += n;
        }
        if (!d.finished)
            continue;
        a.finish();
        ASSERT_TRUE(a.isMapped());
        EXPECT_FALSE(a.failed());
        ASSERT_EQ(a.count(), d.count);
        std::vector<uint32_t> file(static_cast<size_t>(d.count) + 1);
        FILE* f = fopen(a.spillPath(), "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fread(file.data(), 4, file.size(), f), size_t(d.count)) << d.count;
        fclose(f);
        for (int64_t i = 0; i < d.count; ++i) {
            ASSERT_EQ(file[size_t(i)], first + uint32_t(i)) << d.count << " at " << i;
            ASSERT_EQ(a.view()[i], first + uint32_t(i)) << d.count << " at " << i;
        }
    }
}

TEST_F(ResultArray, NextDecodeStartsFromAnEmptiedFileAndKeepsTheName) {
    paResultArray<uint32_t> a;
    a.reset();
    for (int i = 0; i < 1000; ++i)
        a.append(7);
    a.finish();
    const std::string path = a.spillPath();
    EXPECT_EQ(fileSize(path.c_str()), 4000);

    a.reset();
    a.reset(); // Analysis and the decode driver both reset
    EXPECT_FALSE(a.isMapped());
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(std::string(a.spillPath()), path);
    a.append(9);
    a.append(10);
    a.finish();
    EXPECT_EQ(fileSize(path.c_str()), 8);
    EXPECT_EQ(a.view()[1], 10u);

    a.release();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_STREQ(a.spillPath(), "");
}

TEST_F(ResultArray, FinishWithoutResetLeavesItUnmapped) {
    paResultArray<uint32_t> a;
    a.append(1);
    a.finish();
    EXPECT_FALSE(a.isMapped());
    EXPECT_EQ(a.at(0), 1u);
}

// Elements appended before the file opened move into it when it grows.
TEST_F(ResultArray, ElementsBeforeTheFileMoveIntoIt) {
    paResultArray<uint32_t> a;
    for (uint32_t i = 0; i < 3; ++i)
        a.append(i + 1);
    ASSERT_TRUE(a.openTempFile());
    for (int64_t i = 3; i < B; ++i)
        a.append(uint32_t(i + 1));
    a.finish();
    ASSERT_TRUE(a.isMapped());
    EXPECT_EQ(fileSize(a.spillPath()), B * 4);
    EXPECT_EQ(a.view()[0], 1u);
    EXPECT_EQ(a.view()[2], 3u);
    EXPECT_EQ(a.view()[B - 1], uint32_t(B));
}

TEST_F(ResultArray, MissingWorkingDirectoryFailsCleanly) {
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, "/no/such/folder/");
    paResultArray<uint32_t> a;
    a.reset();
    for (int64_t i = 0; i < 2 * B + 1; ++i)
        a.append(1);
    a.finish();
    EXPECT_TRUE(a.failed());
    EXPECT_FALSE(a.isMapped());
}

TEST_F(ResultArray, BorrowedViewIsNeverClosedByTheBorrower) {
    paResultArray<uint32_t> owner;
    owner.reset();
    owner.append(5);
    owner.finish();
    {
        paResultArray<uint32_t> copy;
        copy.borrowFrom(owner);
        EXPECT_EQ(copy.at(0), 5u);
        copy.unmap();
        copy.release();
        EXPECT_EQ(copy.count(), 0);
    }
    EXPECT_EQ(owner.view()[0], 5u); // still mapped
}

// A host stream table that keeps its streams in vectors.
struct ResultStreams {
    std::map<int, std::vector<std::vector<uint8_t>>> data;
    std::map<int, int> elementSize;
    std::vector<std::string> log;
};

TEST_F(ResultArray, StreamModeForwardsToTheHost) {
    ResultStreams s;
    HostStreamTable t{};
    t.user = &s;
    t.reset = [](void* u, int32_t st) {
        static_cast<ResultStreams*>(u)->data[st].clear();
        static_cast<ResultStreams*>(u)->log.push_back("reset" + std::to_string(st));
        return 1;
    };
    t.count = [](void* u, int32_t st) { return int64_t(static_cast<ResultStreams*>(u)->data[st].size()); };
    t.append = [](void* u, int32_t st, const void* e) {
        const uint8_t* b = static_cast<const uint8_t*>(e);
        static_cast<ResultStreams*>(u)->data[st].push_back(std::vector<uint8_t>(b, b + 4));
        return 1;
    };
    t.last = [](void* u, int32_t st) -> const void* {
        auto& v = static_cast<ResultStreams*>(u)->data[st];
        return v.empty() ? nullptr : v.back().data();
    };
    t.streamCall = [](void* u, int32_t st) {
        static_cast<ResultStreams*>(u)->log.push_back("call" + std::to_string(st));
        return 1;
    };
    {
        paResultArray<uint32_t> a;
        a.bindStream(&t, 1);
        a.reset();
        EXPECT_EQ(a.append(0xAB), 1); // the stream's count after the append
        EXPECT_EQ(a.append(0xCD), 2);
        EXPECT_EQ(a.count(), 2);
        EXPECT_EQ(a.at(1), 0xCDu);
        EXPECT_EQ(a.last(), 0xCDu);
        a.finish();
        EXPECT_FALSE(a.isMapped()); // no file, no RAM block
        EXPECT_EQ(a.view(), nullptr);
        EXPECT_STREQ(a.spillPath(), "");
        a.release();
        a.reset();
        EXPECT_EQ(a.last(), 0u); // the stream gives no last element
    }
    // Destroying a bound array leaves the stream alone.
    EXPECT_EQ(s.log, (std::vector<std::string>{"reset1", "call1", "reset1"}));
    // Room left from elements held before the binding takes none of the
    // stream's: every way in reaches the host.
    {
        s.data[1].clear();
        paResultArray<uint32_t> a;
        a.reset();
        a.append(1);
        a.bindStream(&t, 1);
        EXPECT_EQ(a.room(1), nullptr);
        a.append(0xAB);
        a.appendCopies(0xCD, 2);
        ASSERT_EQ(s.data[1].size(), 3u);
        EXPECT_EQ(a.count(), 3);
        EXPECT_EQ(a.last(), 0xCDu);
    }
}

// A batch writes the same elements as appends one by one, whether it fits,
// crosses a growth, is larger than a doubling, or goes into memory without a file.
TEST_F(ResultArray, BatchAppendsMatchSingleAppends) {
    const std::vector<std::vector<int64_t>> cases = {
        {1, 2, 3}, {65535, 2, 7}, {200000}, {5, 140000, 1, 65536}, {0, 4, 0}};
    for (bool withFile : {true, false}) {
        for (const std::vector<int64_t>& sizes : cases) {
            paResultArray<int64_t> one;
            paResultArray<int64_t> batch;
            if (withFile) {
                one.reset();
                batch.reset();
            }
            int64_t next = 1;
            for (int64_t n : sizes) {
                std::vector<int64_t> v(static_cast<size_t>(n));
                for (int64_t& x : v)
                    x = next++ * 0x10001;
                for (int64_t x : v)
                    one.append(x);
                batch.appendEach(n, [&v](int64_t i) { return v[size_t(i)]; });
            }
            one.finish();
            batch.finish();
            ASSERT_EQ(batch.count(), one.count());
            EXPECT_FALSE(batch.failed());
            EXPECT_EQ(batch.isMapped(), withFile);
            for (int64_t i = 0; i < one.count(); ++i)
                ASSERT_EQ(batch.at(i), one.at(i)) << i;
            if (withFile) {
                EXPECT_EQ(fileSize(batch.spillPath()), fileSize(one.spillPath()));
            }
        }
    }
}

TEST_F(ResultArray, BatchIntoAFinishedArrayFailsAsSingleAppendsDo) {
    paResultArray<uint32_t> a;
    a.reset();
    const uint32_t v[3] = {7, 8, 9};
    a.append(v, 3);
    a.finish();
    a.append(v, 3);
    EXPECT_TRUE(a.failed());
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a.at(2), 9u);
}

// Host streams see a batch of items as pairs, position first, as before.
TEST_F(ResultArray, ItemBatchReachesHostStreamsPairByPair) {
    struct Log {
        std::vector<std::pair<int, int64_t>> appends;
    } log;
    HostStreamTable t{};
    t.user = &log;
    t.append = [](void* u, int32_t st, const void* e) {
        int64_t v = 0;
        memcpy(&v, e, st == 0 ? 8 : 4);
        static_cast<Log*>(u)->appends.emplace_back(st, v);
        return 1;
    };
    paPositionArray positions;
    paCodeArray codes;
    positions.bindStream(&t, 0);
    codes.bindStream(&t, 1);
    appendItems(
        positions, codes, 2, [](int64_t i) { return int64_t(100 + i); },
        [](int64_t i) { return uint32_t(i + 1); });
    {
        paItemWriter out(positions, codes, 8);
        out.add(102, 3);
    }
    EXPECT_EQ(log.appends,
              (std::vector<std::pair<int, int64_t>>{{0, 100}, {1, 1}, {0, 101}, {1, 2}, {0, 102}, {1, 3}}));
}

// Items past the writer's room, or into a finished array, go on as single
// appends would; the items written before are kept in order.
TEST_F(ResultArray, ItemWriterPastItsRoomOrIntoAFinishedArray) {
    struct Case {
        int64_t room;
        int items;
        bool finishedFirst;
    };
    for (const Case& k : {Case{4, 3, false}, Case{4, 4, false}, Case{2, 7, false}, Case{8, 3, true}}) {
        paPositionArray positions;
        paCodeArray codes;
        positions.reset();
        codes.reset();
        positions.append(-1);
        codes.append(99);
        if (k.finishedFirst) {
            positions.finish();
            codes.finish();
        }
        {
            paItemWriter out(positions, codes, k.room);
            for (int i = 0; i < k.items; ++i)
                out.add(10 * i, uint32_t(i));
        }
        if (k.finishedFirst) {
            EXPECT_TRUE(positions.failed());
            EXPECT_TRUE(codes.failed());
            EXPECT_EQ(codes.count(), 1);
            continue;
        }
        ASSERT_EQ(positions.count(), 1 + k.items);
        ASSERT_EQ(codes.count(), 1 + k.items);
        EXPECT_EQ(codes.at(0), 99u);
        for (int i = 0; i < k.items; ++i) {
            EXPECT_EQ(positions.at(1 + i), 10 * i);
            EXPECT_EQ(codes.at(1 + i), uint32_t(i));
        }
    }
}

} // namespace

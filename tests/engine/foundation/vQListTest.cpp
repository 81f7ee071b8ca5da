/*
 * Checks the lists behind vQListBase: one that keeps its elements in RAM chunks and one that
 * writes them to a temporary file and reads them back through a mapping, plus a byte arena. The
 * typed tests run the same steps on both kinds through the base pointer: append, finish(1), then
 * read or search. The tests after them use one kind directly, for chunk counts, reserved room,
 * element lifetimes, stopping a search, file bytes and partial mappings. Sizes are picked around
 * chunk boundaries, where index arithmetic is easiest to get wrong.
 */
#include "EnvFixture.h"

#include "engine/foundation/vQListMapFile.h"
#include "engine/foundation/vQListRAM.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Elements per chunk, whatever their size: 1048576. The chunk counts expected below follow from
// it, so it has to equal the chunk length the RAM list uses.
constexpr quint64 kChunk = quint64(1) << 20;

// Each list kind behind the base interface; map-file lists need finish()
// before they can be read, RAM lists ignore it.
template <typename List> class ListKindTest : public EnvFixture {};
using ListKinds = ::testing::Types<vQListRAM<unsigned long long>, vQListMapFile<unsigned long long>>;
TYPED_TEST_SUITE(ListKindTest, ListKinds);

TYPED_TEST(ListKindTest, CountsAndValuesAcrossTheChunkBoundary) {
    // One element short of a full chunk, exactly full, and one element into the next chunk.
    for (quint64 n : {kChunk - 1, kChunk, kChunk + 1}) {
        SCOPED_TRACE(n);
        std::unique_ptr<vQListBase<unsigned long long>> list(new TypeParam);
        for (unsigned long long i = 0; i < n; ++i) {
            // The factor 3 keeps a value from equalling its index, and the 1 is what the
            // sequential reader below adds up.
            const unsigned long long v = i * 3 + 1;
            list->append(&v);
        }
        // The argument is a divisor of the count: 1 makes the whole list readable, as
        // PartialMappings shows with 2 and 4.
        ASSERT_TRUE(list->finish(1));
        ASSERT_EQ(list->count(), n);
        EXPECT_EQ(list->size(), n);
        // Indexes on both sides of the boundary; those a shorter list lacks are skipped. With n =
        // kChunk - 1, the last two chunk-end indexes drop out.
        for (quint64 i : {quint64(0), kChunk - 2, kChunk - 1, kChunk, n - 1}) {
            if (i >= n)
                continue;
            ASSERT_NE(list->constAt(i), nullptr) << i;
            EXPECT_EQ(*list->constAt(i), i * 3 + 1) << i;
        }
        // Past the end: no element, no crash.
        EXPECT_EQ(list->at(n), nullptr);
        // Far enough out that the chunk number is past the end too, not just the offset within the
        // last chunk.
        EXPECT_EQ(list->constAt(n + kChunk * 5), nullptr);
        // Starts nonzero so that the check for 0 proves constRun() wrote the length even though it
        // returned null.
        quint64 run = 7;
        EXPECT_EQ(list->constRun(n, &run), nullptr);
        EXPECT_EQ(run, 0u);

        // A sequential reader behind the base pointer sees every element once.
        quint64 seen = 0, sum = 0;
        for (quint64 i = 0; i < n;) {
            const unsigned long long* p = list->constRun(i, &run);
            ASSERT_NE(p, nullptr);
            // A zero run would also leave i where it is and the loop would never end.
            ASSERT_GT(run, 0u);
            // Each right element adds exactly 1, since (i * 3 + 1) - i * 3 = 1, so the sum must
            // come to n. Reading a neighbour instead would add 4 or -2.
            for (quint64 k = 0; k < run; ++k)
                sum += p[k] - (i + k) * 3;
            seen += run;
            i += run;
        }
        EXPECT_EQ(seen, n);
        EXPECT_EQ(sum, n);
    }
}

TYPED_TEST(ListKindTest, AppendManyMatchesSingleAppends) {
    // A run that starts two short of a chunk end and spans three more chunks.
    std::vector<unsigned long long> first(kChunk - 2), more(3 * kChunk + 5);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = i;
    for (size_t i = 0; i < more.size(); ++i)
        more[i] = first.size() + i;
    std::unique_ptr<vQListBase<unsigned long long>> list(new TypeParam);
    list->appendMany(first.data(), int(first.size()));
    // An empty run must add nothing; a stray element here would shift all later values off their
    // indexes.
    list->appendMany(more.data(), 0);
    list->appendMany(more.data(), int(more.size()));
    ASSERT_TRUE(list->finish(1));
    const quint64 n = first.size() + more.size();
    ASSERT_EQ(list->count(), n);
    // Value equals index throughout. kChunk - 3 is the last element of the first run and kChunk -
    // 2 the first of the second; 4 * kChunk opens the fifth chunk.
    for (quint64 i : {kChunk - 3, kChunk - 2, kChunk - 1, kChunk, 4 * kChunk - 1, 4 * kChunk, n - 1})
        EXPECT_EQ(*list->constAt(i), i) << i;
    // chunkCount() belongs to the RAM list, so for the map-file kind the cast gives null and the
    // check is skipped.
    if (auto* ram = dynamic_cast<vQListRAM<unsigned long long>*>(list.get()))
        EXPECT_EQ(ram->chunkCount(), 5); // 2 into chunk 0, chunks 1-3 full, 3 in chunk 4
}

TYPED_TEST(ListKindTest, Searches) {
    std::unique_ptr<vQListBase<unsigned long long>> list(new TypeParam);
    const unsigned long long seven = 7, eight = 8;
    // Searching an empty list that has not been finished must report no match for both kinds.
    EXPECT_EQ(list->indexOf(&seven, 0), -1);
    EXPECT_EQ(list->lastIndexOf(&seven, -1), -1);

    // The sevens sit at indexes 1 and 3, so the direction and the start index decide which one is
    // found.
    for (unsigned long long v : {5, 7, 9, 7, 5})
        list->append(&v);
    ASSERT_TRUE(list->finish(1));
    struct Case {
        const char* name;
        bool last;
        const unsigned long long* value;
        int from;
        int expected;
    } cases[] = {
        {"first match", false, &seven, 0, 1},
        {"from the match", false, &seven, 1, 1},
        {"after the first match", false, &seven, 2, 3},
        {"from the last element", false, &seven, 4, -1},
        {"from the count", false, &seven, 5, -1},
        {"negative from", false, &seven, -1, -1},
        {"no match", false, &eight, 0, -1},
        {"last from the end", true, &seven, -1, 3},
        {"last from before it", true, &seven, 2, 1},
        {"last from the first", true, &seven, 0, -1},
        {"last from past the end", true, &seven, 99, 3},
        {"last below -1", true, &seven, -2, -1},
        {"last no match", true, &eight, -1, -1},
    };
    // The start index itself is searched in both directions. For lastIndexOf() -1 means the last
    // element and a start past the end is pulled back to it, while -2 is not counted from the end
    // but finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(c.last ? list->lastIndexOf(c.value, c.from) : list->indexOf(c.value, c.from), c.expected)
            << c.name;
}

TEST(ListRamTest, ChunksAllocatedAsTheCountGrows) {
    vQListRAM<unsigned char> list;
    EXPECT_EQ(list.chunkCount(), 0);
    std::vector<unsigned char> bytes(kChunk, 0xAB);
    list.appendMany(bytes.data(), int(kChunk));
    EXPECT_EQ(list.chunkCount(), 1);
    const unsigned char one = 1;
    list.append(&one);
    EXPECT_EQ(list.chunkCount(), 2);
    const unsigned char* firstElement = list.constAt(0);
    // Starts at index kChunk + 1: kChunk - 1 bytes fill the second chunk and the last one opens
    // the third.
    list.appendMany(bytes.data(), int(kChunk)); // elements never move
    EXPECT_EQ(list.constAt(0), firstElement);
    EXPECT_EQ(list.chunkCount(), 3);
    EXPECT_EQ(*list.constAt(kChunk), 1);

    // The argument is a total, not an addition to the current count: 5 * kChunk + 1 elements need
    // 6 chunks, where adding them to the 2 * kChunk + 1 present would take 8.
    list.reserve(5 * kChunk + 1);
    EXPECT_EQ(list.chunkCount(), 6);
    list.reserve(kChunk); // never shrinks
    EXPECT_EQ(list.chunkCount(), 6);
    EXPECT_EQ(list.count(), 2 * kChunk + 1);

    list.clear();
    EXPECT_EQ(list.chunkCount(), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.constAt(0), nullptr);
    list.append(&one);
    EXPECT_EQ(list.chunkCount(), 1);
    EXPECT_EQ(*list.constAt(0), 1);
}

TEST(ListRamTest, ByteListsGrowingSideBySideKeepTheirOwnChunks) {
    // Later byte chunks come two to a huge page: two lists growing in turn
    // get the halves of the same pages, and a freed half goes to the next.
    auto fill = [](vQListRAM<unsigned char>& l, unsigned char b) {
        // Half a chunk per call, so nine calls make 4.5 chunks, which take 5, and the two lists
        // take new chunks alternately.
        std::vector<unsigned char> bytes(kChunk / 2, b);
        l.appendMany(bytes.data(), int(bytes.size()));
    };
    auto holds = [](const vQListRAM<unsigned char>& l, unsigned char b) {
        for (quint64 i = 0; i < l.count();) {
            quint64 n = 0;
            const unsigned char* p = l.constRun(i, &n);
            for (quint64 k = 0; k < n; ++k)
                if (p[k] != b)
                    return false;
            i += n;
        }
        return true;
    };
    vQListRAM<unsigned char> a, b;
    for (int i = 0; i < 9; ++i) {
        fill(a, 0x11);
        fill(b, 0x22);
    }
    EXPECT_EQ(a.chunkCount(), 5);
    EXPECT_TRUE(holds(a, 0x11));
    EXPECT_TRUE(holds(b, 0x22));
    // Gives back a's chunks while b still holds its own; c then grows into freed memory, and a
    // mix-up of halves would show as 0x33 in b or 0x22 in c.
    a.clear();
    vQListRAM<unsigned char> c;
    for (int i = 0; i < 9; ++i)
        fill(c, 0x33);
    EXPECT_TRUE(holds(b, 0x22));
    EXPECT_TRUE(holds(c, 0x33));

    // Room past the end lies only in chunks that reserve() made.
    quint64 n = 0;
    // c holds 4.5 chunks in 5, so this index is the first of a sixth chunk that does not exist
    // yet.
    EXPECT_EQ(c.reservedRun(5 * kChunk, &n), nullptr);
    EXPECT_EQ(n, 0u);
    c.reserve(5 * kChunk + 1);
    ASSERT_NE(c.reservedRun(5 * kChunk + 3, &n), nullptr);
    // The run goes from the index to the end of its chunk: offset 3 leaves kChunk - 3.
    EXPECT_EQ(n, kChunk - 3);
    // Below the count it gives the address of the existing element.
    EXPECT_EQ(c.reservedRun(kChunk + 1, &n), c.constAt(kChunk + 1));
}

TEST(ListRamTest, RefillInPlaceKeepsChunksUntilTrimmed) {
    vQListRAM<int> list;
    for (int i = 0; i < int(kChunk) * 2 + 5; ++i)
        list.append(&i);
    ASSERT_EQ(list.chunkCount(), 3);
    // Drops the elements but not the memory, so at(0) has to go by the count and not by whether a
    // chunk is there.
    list.clearKeepingChunks();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(list.chunkCount(), 3);
    // Room ends at the chunk boundary; what is committed is what reads back.
    quint64 n = 0;
    // Hands out the room behind the last element for direct writing. The count stays as it is
    // until commitAppend() says how many elements were filled in.
    int* room = list.appendSpace(&n);
    ASSERT_EQ(n, kChunk);
    room[0] = 7;
    room[1] = 8;
    list.commitAppend(2);
    room = list.appendSpace(&n);
    EXPECT_EQ(n, kChunk - 2);
    EXPECT_EQ(room, list.at(1) + 1);
    EXPECT_EQ(*list.at(1), 8);
    // Two elements need one chunk, so the two spare ones are freed and the data stays.
    list.trimChunks();
    EXPECT_EQ(list.chunkCount(), 1);
    EXPECT_EQ(*list.at(0), 7);
    const int nine = 9;
    // The room handed out by the second appendSpace() was never committed, so this append takes
    // index 2, right behind the 8.
    list.append(&nine);
    EXPECT_EQ(list.count(), 3u);
    EXPECT_EQ(*list.at(2), 9);
}

TEST(ListRamTest, SearchLimitAndAbortFlag) {
    vQListRAM<int> list;
    for (int v : {1, 2, 3, 4, 5, 6})
        list.append(&v);
    const int five = 5;
    EXPECT_EQ(list.indexOf(&five, 0), 4);
    // The limit counts elements from the start of the list: 4 covers indexes 0 to 3 and misses the
    // five at index 4, 5 just includes it.
    list.setSearchLimit(4);
    EXPECT_EQ(list.indexOf(&five, 0), -1);
    list.setSearchLimit(5);
    EXPECT_EQ(list.indexOf(&five, 0), 4);
    volatile char stop = 1;
    // The list keeps the address and reads the flag during a search, so setting stop back to 0
    // below takes effect without another call. The variable must outlive the searches.
    list.setAbortFlag(&stop);
    EXPECT_EQ(list.indexOf(&five, 0), -1);
    EXPECT_EQ(list.lastIndexOf(&five, -1), 4); // the flag is for forward searches only
    stop = 0;
    EXPECT_EQ(list.indexOf(&five, 0), 4);
}

// The stop flag is set by another thread while a forward search runs: the
// search sees it at its next element and ends without a hit.
TEST(ListRamTest, AnotherThreadStopsARunningSearch) {
    // Static because the member functions of a local struct cannot use the automatic variables of
    // the function around it.
    static volatile char stop = 0;
    static std::atomic<bool> reached{false};
    struct Gate {
        int v;
        // Holds the search at element 100 until the flag is up.
        bool operator==(const Gate& o) const {
            // Tests the left operand, so the search has to compare with the list's element on the
            // left; the wanted value is 200 and would never open the gate.
            if (v == 100) {
                reached = true;
                while (!__atomic_load_n(&stop, __ATOMIC_RELAXED))
                    std::this_thread::yield();
            }
            return v == o.v;
        }
    };
    vQListRAM<Gate> list;
    for (int i = 0; i < 300; ++i) {
        const Gate g{i};
        list.append(&g);
    }
    list.setAbortFlag(&stop);
    // Lies behind the gate at 100, so a search that ignored the flag would go on and return 200.
    const Gate wanted{200};
    int hit = 0;
    std::thread search([&] { hit = list.indexOf(&wanted, 0); });
    // Waits until the search is inside the list; raising the flag earlier could stop it before its
    // first element and prove nothing about a running search.
    while (!reached)
        std::this_thread::yield();
    __atomic_store_n(&stop, 1, __ATOMIC_RELAXED);
    // hit is a plain int written by the other thread, so it may be read only after the join.
    search.join();
    EXPECT_EQ(hit, -1);
}

TEST(ListRamTest, ElementsWithConstructors) {
    struct Item {
        QString text = QStringLiteral("unset");
        qint64 pos = -1;
        bool operator==(const Item& o) const { return pos == o.pos && text == o.text; }
    };
    vQListRAM<Item> list;
    std::vector<Item> items(kChunk + 2);
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = {QString::number(i), qint64(i)};
    // One single append first, so that the run after it starts at index 1 and crosses into the
    // second chunk.
    list.append(&items[0]);
    list.appendMany(&items[1], int(items.size() - 1));
    ASSERT_EQ(list.count(), items.size());
    EXPECT_EQ(list.constAt(kChunk)->text, QString::number(kChunk));
    EXPECT_EQ(list.indexOf(&items[kChunk + 1], 0), int(kChunk + 1));
    list.clear(); // destroys the texts
    EXPECT_TRUE(list.isEmpty());
}

// Elements are made as they are appended, never ahead of them, and each
// one made is destroyed once, by clear() or the list's end.
TEST(ListRamTest, ElementsAreConstructedAsAppendedAndDestroyedOnce) {
    // live is the number of objects existing now, made the number ever constructed; a temporary
    // that is built and destroyed again shows in made but not in live.
    static int live = 0, made = 0;
    struct Counted {
        Counted() { ++live, ++made; }
        Counted(const Counted& o) : v(o.v) { ++live, ++made; }
        ~Counted() { --live; }
        // Not counted, since assignment creates no object.
        Counted& operator=(const Counted&) = default;
        bool operator==(const Counted& o) const { return v == o.v; }
        quint64 v = 0;
    };
    {
        const Counted proto;
        std::vector<Counted> many(kChunk);
        // Takes in proto and the kChunk objects of the vector, so later differences come from the
        // list alone.
        const int base = live;
        vQListRAM<Counted> list;
        list.reserve(3 * kChunk);
        EXPECT_EQ(live, base); // reserved room holds no elements
        for (int i = 0; i < 5; ++i)
            list.append(&proto);
        const int before = made;
        list.appendMany(many.data(), int(many.size()));
        EXPECT_EQ(made - before, int(kChunk)); // across the chunk boundary
        EXPECT_EQ(live, base + 5 + int(kChunk));
        list.clear();
        EXPECT_EQ(live, base);
        list.append(&proto);
        list.append(&proto);
        EXPECT_EQ(live, base + 2);
        // The chunks stay allocated, but the elements in them must still be destroyed.
        list.clearKeepingChunks();
        EXPECT_EQ(live, base);
        // Builds a new element in a kept chunk and leaves it there, so the list's destructor has
        // one to destroy before the final check for 0.
        list.append(&proto);
        EXPECT_EQ(live, base + 1);
    }
    EXPECT_EQ(live, 0);
}

// Arena bytes stay where they were put while more are appended, across
// blocks and past the block size, and clear() drops them all.
TEST(ListRamTest, ByteArenaKeepsWhatItHandedOut) {
    vQByteArena arena;
    std::vector<std::pair<const unsigned char*, size_t>> given;
    std::vector<unsigned char> big(size_t(5) << 20, 0x5A);
    // Sizes from one byte to 5 MiB. The fill byte is the low byte of the size, 300 giving 44, so
    // the check below can rebuild the expected bytes from the size alone. The source vector dies
    // after each round, so the arena must have copied it.
    for (size_t n : {size_t(1), size_t(300), size_t(70000), big.size(), size_t(7)}) {
        std::vector<unsigned char> v(n, (unsigned char)(n & 0xff));
        given.push_back({arena.put(v.data(), n), n});
    }
    for (int k = 0; k < 20000; ++k)
        arena.put("0123456789", 10);
    EXPECT_EQ(arena.bytesUsed(), 1 + 300 + 70000 + big.size() + 7 + 200000u);
    EXPECT_GE(arena.bytesHeld(), arena.bytesUsed());
    for (const auto& g : given) {
        const std::vector<unsigned char> want(g.second, (unsigned char)(g.second & 0xff));
        EXPECT_EQ(std::memcmp(g.first, want.data(), g.second), 0) << g.second;
    }
    // The pointers kept in given are invalid from here on; the arena itself can be filled again.
    arena.clear();
    EXPECT_EQ(arena.bytesUsed(), 0u);
    EXPECT_EQ(arena.bytesHeld(), 0u);
    EXPECT_EQ(std::memcmp(arena.put("ab", 2), "ab", 2), 0);
}

using ListMapFileTest = EnvFixture;

// Path of the single file in the Temp folder, or an empty string when there is none or more than
// one, so a caller cannot pick the wrong file. The folder name is joined on directly, so workDir
// must end in a slash.
QString onlyTempFile(const QString& workDir) {
    const QStringList files = QDir(workDir + "Temp").entryList(QDir::Files);
    return files.size() == 1 ? workDir + "Temp/" + files.first() : QString();
}

TEST_F(ListMapFileTest, LargerThanItsBufferWithTheFileBytesExact) {
    // On the heap so that the test can destroy it at a chosen point and then look whether the file
    // is gone.
    auto* list = new vQListMapFile<unsigned long long>;
    // The file exists as soon as the list is constructed, before anything is appended.
    const QString file = onlyTempFile(workDir);
    ASSERT_FALSE(file.isEmpty());
    constexpr quint64 n = 100000; // 800000 bytes through a 64 KiB buffer
    for (unsigned long long i = 0; i < n / 2; ++i) {
        const unsigned long long v = 0x0102030405060708ull + i;
        list->append(&v);
    }
    // The second half goes in as a single run of 400000 bytes, several times the buffer's size,
    // after single appends for the first half.
    std::vector<unsigned long long> rest(n / 2);
    for (size_t i = 0; i < rest.size(); ++i)
        rest[i] = 0x0102030405060708ull + n / 2 + i;
    list->appendMany(rest.data(), int(rest.size()));
    EXPECT_EQ(list->constAt(0), nullptr); // not readable before finish
    EXPECT_EQ(list->count(), n);
    ASSERT_TRUE(list->finish(1));
    ASSERT_TRUE(list->finish(1)); // again: nothing changes

    // Reads through a separate file object, so what is checked is what finish() brought to the
    // file, not the list's own view.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Eight bytes per element and one terminating zero: 800001 bytes.
    ASSERT_EQ(quint64(bytes.size()), n * 8 + 1);
    EXPECT_EQ(bytes.left(8), sxatest::hexBytes("08 07 06 05 04 03 02 01")); // little-endian
    // The last value is the first plus 99999 (0x1869F): 0x0708 + 0x1869F = 0x18DA7, which gives A7
    // 8D and carries 1 into the 06. The ninth byte is the terminating zero.
    EXPECT_EQ(bytes.mid(int(n - 1) * 8, 9), sxatest::hexBytes("A7 8D 07 05 04 03 02 01 00"));
    for (quint64 i = 0; i < n; i += 9999)
        EXPECT_EQ(*list->constAt(i), 0x0102030405060708ull + i);
    EXPECT_EQ(list->indexOf(&rest[3], 10), int(n / 2 + 3));
    EXPECT_EQ(list->lastIndexOf(&rest[3], -1), int(n / 2 + 3));

    // Appending after finish is dropped, not written into the mapped file.
    list->append(&rest[0]);
    EXPECT_EQ(list->count(), n);

    // clear removes the file; the next appends make it again.
    list->clear();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(list->count(), 0u);
    EXPECT_EQ(list->constAt(0), nullptr);
    list->append(&rest[1]);
    // clear() also undoes the finished state: appends count again and need a new finish() before
    // they can be read.
    ASSERT_TRUE(list->finish(1));
    EXPECT_EQ(list->count(), 1u);
    EXPECT_EQ(*list->constAt(0), rest[1]);
    EXPECT_TRUE(QFileInfo::exists(file));
    delete list;
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ListMapFileTest, PartialMappings) {
    vQListMapFile<unsigned char> bytes;
    EXPECT_TRUE(bytes.finish(1)); // an empty list maps its terminating zero
    EXPECT_EQ(bytes.count(), 0u);
    EXPECT_EQ(bytes.constAt(0), nullptr);

    vQListMapFile<unsigned long long> list;
    for (unsigned long long i = 0; i < 7; ++i)
        list.append(&i);
    // Maps 7 / 2 = 3 elements; count() then reports the mapped part, and index 3 is out of range
    // although the file holds it.
    ASSERT_TRUE(list.finish(2));
    EXPECT_EQ(list.count(), 3u); // the first half, rounded down
    EXPECT_EQ(*list.constAt(2), 2u);
    EXPECT_EQ(list.constAt(3), nullptr);
    ASSERT_TRUE(list.finish(4));
    EXPECT_EQ(list.count(), 1u);
    ASSERT_TRUE(list.finish(1)); // back to the whole, the file written once
    EXPECT_EQ(list.count(), 7u);
    EXPECT_EQ(*list.constAt(6), 6u);
    // Three finish() calls, yet one terminating zero: 57 bytes.
    EXPECT_EQ(QFileInfo(list.fileBuffer()->fileName()).size(), 7 * 8 + 1);
}

TEST_F(ListMapFileTest, NoTemporaryFileFailsCleanly) {
    // Puts a directory where the settings file was, so the settings cannot be read from it. This
    // and the reload must come before the list is constructed, as its constructor is what creates
    // the temporary file.
    QFile::remove(settingsFile);
    ASSERT_TRUE(QDir().mkpath(settingsFile)); // no working directory, so no temp file
    reloadEnvSettings();
    vQListMapFile<unsigned long long> list;
    const unsigned long long v = 42;
    // An append without a file must be harmless; the failure is reported by finish(), and reads
    // and searches then act as on an empty list.
    list.append(&v);
    EXPECT_FALSE(list.finish(1));
    EXPECT_EQ(list.constAt(0), nullptr);
    EXPECT_EQ(list.indexOf(&v, 0), -1);
    EXPECT_EQ(list.lastIndexOf(&v, -1), -1);
    // The file object exists even after the failure and carries the reason for it.
    EXPECT_FALSE(list.fileBuffer()->errorString().isEmpty());
}

} // namespace

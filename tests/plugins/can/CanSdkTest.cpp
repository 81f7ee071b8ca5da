// The capture, analysis and report interface for other programs: the calling
// order on fake host operations, the binary report byte for byte on a small
// fixture and read back through the exports, bad report files, the file
// name, and a decoded bus read back against sigrok-cli's CAN decoder.
#include "CanBus.h"
#include "CanOracle.h"
#include "CanPlugin.h"
#include "plugins/can/VkCan.h"
#include "plugins/can/WqtaSdk.h"
#include "plugins/can/canBinaryReport.h"
#include "engine/foundation/SafeSaveFile.h"
#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace cantest;

// ---- fake host operations ----

struct FakeHost {
    // Names of the operations reached, in call order. A failing operation is listed too, because
    // step() records the name before it decides the result.
    std::vector<std::string> calls;
    std::string decoderName = "CAN";
    std::string failing; // the operation that fails
    uint32_t error = 4711;
    // The ready and stop operations hand these back as they are, so a test can choose values other
    // than 0 and 1 and see whether they pass through unchanged.
    int32_t ready = 1, stopped = 1;
    std::string analysisText;
};
// The host operations are plain function pointers and cannot capture, so they reach the current
// test's record through this pointer. It is set only between SetUp and TearDown.
FakeHost* g_host = nullptr;

// Records the call, then fails only when the name equals g_host->failing. An empty failing string
// matches none of the names, so by default all steps succeed.
bool step(const char* name) {
    g_host->calls.push_back(name);
    return g_host->failing != name;
}

// The entries are positional and must follow the member order of WqtaHostOps. Each lambda captures
// nothing, which is what lets it convert to a function pointer.
const WqtaHostOps kFakeOps = {
    [] { return g_host->error; },
    [](void* block) { return block && step("start"); },
    [] {
        // The result of step() is not used here or in ready: the operation is only logged, and the
        // number set in FakeHost goes back to the caller.
        step("stop");
        return g_host->stopped;
    },
    [] {
        step("ready");
        return g_host->ready;
    },
    [](uint32_t command, void* data) {
        switch (command) {
        case kWqtaCheck:
            return step("check");
        case kWqtaDecoderName:
            // On failure the buffer stays unwritten, so the caller has no name to compare and has
            // to stop on the result alone.
            if (!step("name"))
                return false;
            snprintf(static_cast<char*>(data), 64, "%s", g_host->decoderName.c_str());
            return true;
        case kWqtaStartAnalysis:
            g_host->analysisText = static_cast<const char*>(data);
            return step("analysis");
        default:
            return step("unknown command");
        }
    },
    [](const void*, void* block) {
        // Writes the block over its full length with a non-zero pattern, so the caller's block
        // must really hold kCaptureBlockSize bytes and nothing may depend on it being zero.
        memset(block, 0xA5, WqtaSdkState::kCaptureBlockSize);
        return step("prepare");
    },
};

// The capture path, the bound host and the open report live outside the fixture and outlast a
// test. Each test therefore starts and ends by resetting all three.
class CanSdk : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is to the member itself, so a test may assign a fresh FakeHost to m_host and
        // the operations go on using it.
        g_host = &m_host;
        wqta::setHostOps(&kFakeOps);
        wqtaSDKInit();
        wqtaSDKRdRPTClose();
    }
    void TearDown() override {
        // The host is unbound before g_host is cleared. In the other order a call in between would
        // reach the lambdas with a null pointer.
        wqta::setHostOps(nullptr);
        wqtaSDKRdRPTClose();
        wqtaSDKInit();
        g_host = nullptr;
    }
    FakeHost m_host;
};

using Calls = std::vector<std::string>;

TEST_F(CanSdk, CaptureCallsTheHostInOrder) {
    struct Case {
        const char* name;
        const char* decoder;
        const char* failing;
        int32_t result;
        uint32_t error; // 0: the host's own (4711)
        Calls calls;
    } const cases[] = {
        {"this decoder", "CAN", "", 1, 0, {"prepare", "check", "name", "start"}},
        {"name case ignored", "can", "", 1, 0, {"prepare", "check", "name", "start"}},
        {"CAN FD is another decoder", "CAN FD", "", 0, kWqtaOtherDecoder, {"prepare", "check", "name"}},
        {"another decoder", "I2C", "", 0, kWqtaOtherDecoder, {"prepare", "check", "name"}},
        {"prepare fails", "CAN", "prepare", 0, 4711, {"prepare"}},
        {"check fails", "CAN", "check", 0, 4711, {"prepare", "check"}},
        {"name fails", "CAN", "name", 0, 4711, {"prepare", "check", "name"}},
        {"start fails", "CAN", "start", 0, 4711, {"prepare", "check", "name", "start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty call list and default answers. The capture path is not
        // reset by this.
        m_host = FakeHost();
        m_host.decoderName = c.decoder;
        m_host.failing = c.failing;
        EXPECT_EQ(wqtaSDKCapture(nullptr, "/data/run1.bin"), c.result);
        EXPECT_EQ(m_host.calls, c.calls);
        if (c.result == 0)
            EXPECT_EQ(wqtaSDKGetLastErr(), c.error);
        // The path is the next report's name, whatever the host answered.
        EXPECT_STREQ(wqta::capturePath(), "/data/run1.bin");
    }
    m_host = FakeHost();
    // Values other than 1 show that the host's answer is returned as a number and not reduced to
    // true or false.
    m_host.ready = 7;
    m_host.stopped = 9;
    EXPECT_EQ(wqtaSDKCaptureReady(), 7);
    EXPECT_EQ(wqtaSDKCaptureStop(), 9);
    EXPECT_EQ(m_host.calls, (Calls{"ready", "stop"}));
    // Init forgets the capture path left by the last case above.
    EXPECT_EQ(wqtaSDKInit(), 1);
    EXPECT_STREQ(wqta::capturePath(), "");
    EXPECT_EQ(wqtaSDKClose(), 0);
}

// A path that does not fit is refused, not cut to the name of another file.
TEST_F(CanSdk, CapturePathThatDoesNotFitIsRefused) {
    // A path is stored first, so that the refusal below is seen to clear it and not merely to
    // leave an empty one empty.
    ASSERT_EQ(wqtaSDKCapture(nullptr, "/data/a.bin"), 1);
    // The limit is 259 characters: with the terminating zero that makes 260 bytes. One character
    // more is refused.
    const std::string fits(259, 'a'), tooLong(260, 'a');
    EXPECT_EQ(wqtaSDKCapture(nullptr, tooLong.c_str()), 0);
    EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaPathTooLong));
    EXPECT_STREQ(wqta::capturePath(), "");
    m_host.calls.clear();
    // The refused call leaves nothing behind that blocks the next one; a path of exactly the
    // longest length is kept whole.
    EXPECT_EQ(wqtaSDKCapture(nullptr, fits.c_str()), 1);
    EXPECT_EQ(wqta::capturePath(), fits);
    // A null path is accepted and counts as an empty one. The capture still succeeds and the
    // earlier path is dropped.
    EXPECT_EQ(wqtaSDKCapture(nullptr, nullptr), 1);
    EXPECT_STREQ(wqta::capturePath(), "");
}

// Until a host binds its operations, capture and analysis fail with a last error.
TEST_F(CanSdk, WithoutAHostCaptureAndAnalysisFail) {
    wqta::setHostOps(nullptr);
    // The unary plus turns the lambda into a function pointer. The braced list needs one common
    // element type, and a bare lambda beside function addresses would not give it.
    for (int32_t (*op)() : {+[] { return wqtaSDKCapture(nullptr, "x.bin"); }, &wqtaSDKCaptureReady,
                            &wqtaSDKCaptureStop, &wqtaSDKAnalysis}) {
        EXPECT_EQ(op(), 0);
        EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaNoHost));
    }
    // These two have no error result; without a host they report an analysis that has not finished
    // and has no progress.
    EXPECT_EQ(wqtaSDKAnalysisFinished(), 0);
    EXPECT_EQ(wqtaSDKAnalysisProgress(), 0);
    EXPECT_TRUE(m_host.calls.empty());
}

// Finished and progress follow the analysis command; a new analysis clears the stop.
TEST_F(CanSdk, AnalysisFinishedProgressAndStop) {
    // The analysis is made to fail first, so that the progress of 1000 further down can come only
    // from the stop and not from a finished run.
    m_host.failing = "analysis";
    EXPECT_EQ(wqtaSDKAnalysis(), 0);
    EXPECT_EQ(wqtaSDKGetLastErr(), 4711u);
    EXPECT_EQ(wqtaSDKAnalysisFinished(), 0);
    EXPECT_EQ(wqtaSDKAnalysisProgress(), 0);
    EXPECT_EQ(wqtaSDKAnalysisStop(), 1);
    EXPECT_EQ(wqtaSDKAnalysisProgress(), 1000);
    // This start fails as well, yet progress falls from 1000 back to 0: the stop is cleared on
    // starting, not on success.
    EXPECT_EQ(wqtaSDKAnalysis(), 0);
    EXPECT_EQ(wqtaSDKAnalysisProgress(), 0) << "a new analysis is not stopped";
    m_host.failing.clear();
    EXPECT_EQ(wqtaSDKAnalysis(), 1);
    EXPECT_EQ(wqtaSDKAnalysisFinished(), 1);
    EXPECT_EQ(wqtaSDKAnalysisProgress(), 1000);
    // Three analysis calls and nothing else: stop, finished and progress are answered without
    // asking the host.
    EXPECT_EQ(m_host.calls, (Calls{"analysis", "analysis", "analysis"}));
    EXPECT_EQ(m_host.analysisText, "");
}

// Without a report the queries give values that cannot be taken for real ones. The data size is
// 0xFFFFFFFF here, whereas a field index beyond an open report's table gives 255.
TEST_F(CanSdk, ReportQueriesBeforeInit) {
    uint8_t kind = 0;
    const uint8_t* data = nullptr;
    char name[16];
    EXPECT_EQ(wqtaSDKRdRPTFieldDataSize(0), 0xFFFFFFFFu);
    EXPECT_EQ(wqtaSDKRdRPTFieldID(0), 255u);
    EXPECT_EQ(wqtaSDKRdRPTLineNum(), 0u);
    EXPECT_EQ(wqtaSDKRdRPTFieldNum(), 0u);
    EXPECT_EQ(wqtaSDKRdRPTFieldName(0, name), 0);
    EXPECT_EQ(wqtaSDKRdRPTTimestamp(0), -1);
    EXPECT_EQ(wqtaSDKRdRPTData(0, 0, &kind, &data), 0);
    EXPECT_EQ(wqtaSDKRdRPTClose(), 0);
}

// ---- the binary report ----

struct tm fixedTime() {
    struct tm t = {};
    t.tm_year = 126; // 2026
    t.tm_mon = 2;    // March
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    t.tm_wday = 4;
    // Days are counted from 0: 31 for January, 28 for February and 4 full days of March make 63.
    t.tm_yday = 63;
    return t;
}

// Appends the low bytes of x, least significant first, whatever the byte order of the machine:
// le(v, 0x420, 4) adds 20 04 00 00.
void le(std::vector<uint8_t>& v, uint64_t x, int bytes) {
    for (int i = 0; i < bytes; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

// Two fields without a value and one of 4 bytes; one frame of three items.
std::vector<uint8_t> fixtureBytes() {
    // Built by hand and not with canBinaryReport, so that a change in the writer's layout shows as
    // a difference. The header takes 100 bytes, the field count 4 and each field entry 28, so the
    // frame starts at 100 + 4 + 3 * 28 = 188.
    std::vector<uint8_t> v;
    le(v, 100, 4);
    // Zero fill up to a fixed offset: the marker that follows stands at 20, the name at 24 and,
    // after the next fill, the time at 60.
    v.resize(20, 0);
    le(v, 0x420, 4);
    const char name[16] = "CAN";
    v.insert(v.end(), name, name + 16);
    v.resize(60, 0);
    // The time as nine 32-bit numbers in the order second, minute, hour, day, month, year,
    // weekday, day of the year, daylight saving. They take bytes 60 to 95.
    for (int x : {9, 7, 14, 5, 2, 126, 4, 63, 0})
        le(v, uint64_t(uint32_t(x)), 4);
    // The last header word, at offset 96. The field count after it is already outside the 100
    // bytes that the header states as its size.
    le(v, 1, 4); // frames
    le(v, 3, 4); // fields
    const char* names[3] = {"Idle", "SOF", "BaseID"};
    const uint32_t sizes[3] = {0, 0, 4};
    for (int f = 0; f < 3; ++f) {
        // One entry is 4 bytes of marker, 16 of zero-filled name, 1 of field number, 3 of zeros
        // and 4 of value size: 28 in all.
        le(v, 1344, 4);
        char n[16] = {};
        memcpy(n, names[f], strlen(names[f]));
        v.insert(v.end(), n, n + 16);
        v.push_back(uint8_t(f));
        v.insert(v.end(), 3, 0);
        le(v, sizes[f], 4);
    }
    // A frame begins with 8 bytes of time and 1 byte of item count.
    le(v, 0x0102030405060708ull, 8);
    v.push_back(3);
    // Items follow without padding. Fields 0 and 1 have size 0, so their number is the whole item;
    // field 2 has a size, so 8 value bytes follow its number, although the size given in the table
    // is 4.
    v.push_back(0);
    v.push_back(1);
    v.push_back(2);
    le(v, 0x123, 8);
    return v;
}

// A file that cannot be opened gives an empty vector, which never equals a fixture, so comparisons
// fail instead of passing by accident.
std::vector<uint8_t> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// Truncates an existing file, so a shorter test file keeps no tail of the one before. A partial
// write counts as failure.
bool writeFile(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

TEST_F(CanSdk, BinaryReportIsByteExactAndReadsBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/fixture.bin";
    ASSERT_TRUE(writeFile(path, {1, 2, 3})); // an older file the report replaces
    const struct tm at = fixedTime();
    canBinaryReport w;
    w.open(nullptr, &at);
    w.setName("CAN");
    EXPECT_TRUE(w.setFieldName(0, "Idle"));
    EXPECT_TRUE(w.setFieldName(1, "SOF"));
    EXPECT_TRUE(w.setFieldName(2, "BaseID"));
    EXPECT_TRUE(w.setFieldSize(2, 4));
    // Field numbers end at 47, and a 16-letter name leaves no room for its terminating zero in the
    // 16 bytes. A size of 0 cannot be set either; fields have it from the start. The refused calls
    // must leave no trace in the bytes compared below.
    EXPECT_FALSE(w.setFieldName(48, "X"));
    EXPECT_FALSE(w.setFieldName(3, "SIXTEEN_LETTERS_"));
    EXPECT_FALSE(w.setFieldSize(1, 0));
    w.setFrameTime(0x0102030405060708);
    w.addItem(0, 0);
    w.addItem(1, 0);
    w.addItem(2, 0x123);
    // The result is the packed length: 9 bytes of time and count, 1 for each item without a value,
    // 9 for the item with one, 20 together.
    EXPECT_EQ(w.closeFrame(), 9 + 1 + 1 + 9);
    // A second close finds no items and adds no frame, so the header still counts one.
    EXPECT_EQ(w.closeFrame(), 0);
    ASSERT_TRUE(w.close(path.toLocal8Bit().constData()));
    EXPECT_EQ(readFile(path), fixtureBytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"fixture.bin"})
        << "no temporary file left";

    ASSERT_EQ(wqtaSDKRdRPTInit(path.toLocal8Bit().constData()), 1);
    EXPECT_EQ(wqtaSDKGetLastErr(), 0u);
    EXPECT_EQ(wqtaSDKRdRPTLineNum(), 1u);
    EXPECT_EQ(wqtaSDKRdRPTFieldNum(), 3u);
    char name[16];
    ASSERT_EQ(wqtaSDKRdRPTFieldName(2, name), 1);
    EXPECT_STREQ(name, "BaseID");
    // Field 3 is the first one beyond the table. The null buffer in the next call is refused as
    // well, even though field 1 exists.
    EXPECT_EQ(wqtaSDKRdRPTFieldName(3, name), 0);
    EXPECT_EQ(wqtaSDKRdRPTFieldName(1, nullptr), 0);
    EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaNoReport));
    EXPECT_EQ(wqtaSDKRdRPTFieldID(2), 2u);
    EXPECT_EQ(wqtaSDKRdRPTFieldID(3), 255u);
    EXPECT_EQ(wqtaSDKRdRPTFieldDataSize(2), 4u);
    EXPECT_EQ(wqtaSDKRdRPTFieldDataSize(0), 0u);
    EXPECT_EQ(wqtaSDKRdRPTFieldDataSize(3), 255u);
    EXPECT_EQ(wqtaSDKRdRPTTimestamp(0), 0x0102030405060708);
    EXPECT_EQ(wqtaSDKRdRPTTimestamp(1), -1);
    EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaLineBeyond));
    uint8_t kind = 99;
    const uint8_t* data = nullptr;
    ASSERT_EQ(wqtaSDKRdRPTData(0, 1, &kind, &data), 1);
    EXPECT_EQ(kind, 1);
    // An item of a field with size 0 succeeds with its kind alone and a null data pointer. Callers
    // must test the pointer, not just the result.
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(wqtaSDKRdRPTData(0, 2, &kind, &data), 1);
    EXPECT_EQ(kind, 2);
    ASSERT_TRUE(data);
    uint64_t value;
    // Copied and not read through a cast pointer, because values follow one-byte field numbers in
    // the packed frame and need not be aligned.
    memcpy(&value, data, 8);
    EXPECT_EQ(value, 0x123u);
    // An item beyond the frame and a line beyond the report share one error code.
    EXPECT_EQ(wqtaSDKRdRPTData(0, 3, &kind, &data), 0);
    EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaLineBeyond));
    EXPECT_EQ(wqtaSDKRdRPTData(1, 0, &kind, &data), 0);
    EXPECT_EQ(wqtaSDKRdRPTData(0, 0, nullptr, &data), 0);
    EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaNullOutput));
    EXPECT_EQ(wqtaSDKRdRPTClose(), 0);
    EXPECT_EQ(wqtaSDKRdRPTLineNum(), 0u);
}

// The packed count is one byte: the 255th item closes the frame and the rest
// goes on in a frame of the same time.
TEST_F(CanSdk, FrameReaching255ItemsIsClosedAndTheNextBegun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/long.bin";
    canBinaryReport w;
    w.open(nullptr);
    w.setFieldName(0, "A");
    w.setFieldName(1, "B");
    // Size 1 only says that field B has a value. Values up to 299 do not fit in one byte and still
    // come back whole, since 8 bytes are stored for each.
    w.setFieldSize(1, 1);
    w.setFrameTime(77);
    // Even numbers go to field A, which keeps no value; odd ones go to B with the number as value.
    // The last, 299, is odd and can therefore be read back.
    for (int i = 0; i < 300; ++i)
        w.addItem(uint32_t(i % 2), uint64_t(i));
    w.closeFrame();
    ASSERT_TRUE(w.close(path.toLocal8Bit().constData()));
    ASSERT_EQ(wqtaSDKRdRPTInit(path.toLocal8Bit().constData()), 1);
    ASSERT_EQ(wqtaSDKRdRPTLineNum(), 2u);
    uint8_t kind;
    const uint8_t* data;
    int items[2] = {0, 0};
    uint64_t last = 0;
    for (uint32_t line = 0; line < 2; ++line) {
        EXPECT_EQ(wqtaSDKRdRPTTimestamp(line), 77);
        // Runs until the export refuses the item index, so the count comes from the file and not
        // from an assumed length: 255 + 45 = 300.
        for (uint32_t k = 0; wqtaSDKRdRPTData(line, k, &kind, &data); ++k) {
            ++items[line];
            if (data)
                memcpy(&last, data, 8);
        }
    }
    EXPECT_EQ(items[0], 255);
    EXPECT_EQ(items[1], 45);
    EXPECT_EQ(last, 299u) << "no item lost";
}

// A write that fails (a full disk) leaves the earlier report whole and fails.
TEST_F(CanSdk, FailedWriteKeepsTheEarlierReport) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/kept.bin";
    // A valid report already stands under the name, so that a damaged or emptied file would be
    // noticed.
    ASSERT_TRUE(writeFile(path, fixtureBytes()));
    canBinaryReport w;
    w.open(nullptr);
    w.setFieldName(0, "A");
    w.addItem(0, 0);
    w.closeFrame();
    // The hook is static and applies to later saves too. The result is kept in a variable so that
    // the hook can be removed before the checks.
    SafeSaveFile::setWriteFailHook([](const QString&, qint64, qint64) { return false; });
    const bool written = w.close(path.toLocal8Bit().constData());
    SafeSaveFile::setWriteFailHook({});
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path), fixtureBytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.bin"});
}

TEST_F(CanSdk, FileNameFromTheLocalTimeAtOpen) {
    const struct tm at = fixedTime();
    canBinaryReport w;
    w.open(nullptr, &at);
    // The made-up name is Vq, this name, an underscore, then year, month, day, hour, minute and
    // second without separators.
    w.setName("CAN");
    w.setFolder(""); // none: the name alone
    char name[400];
    w.fileName("", name, sizeof name);
    EXPECT_STREQ(name, "VqCAN_20260305140709.bin");
    w.fileName(nullptr, name, sizeof name);
    EXPECT_STREQ(name, "VqCAN_20260305140709.bin");
    // A given name is used as it stands; the name and the time play no part in it.
    w.fileName("/data/run1.bin", name, sizeof name);
    EXPECT_STREQ(name, "/data/run1.bin");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is put in front of the name unchanged, so it has to bring its own closing slash.
    const std::string folder = dir.path().toStdString() + "/";
    w.setFolder(folder.c_str());
    w.fileName("", name, sizeof name);
    EXPECT_EQ(std::string(name), folder + "VqCAN_20260305140709.bin");
    // A folder that does not exist is left out, and the result is the same as with none set.
    w.setFolder("/no/such/folder/");
    w.fileName("", name, sizeof name);
    EXPECT_STREQ(name, "VqCAN_20260305140709.bin");
    // A folder that cannot be written to leaves the old file as it was.
    EXPECT_FALSE(w.close("/no/such/folder/report.bin"));
}

// A bad file is an error code, never a read past its bytes.
TEST_F(CanSdk, BadReportFilesGiveAnError) {
    const std::vector<uint8_t> good = fixtureBytes();
    // Offsets in the fixture: the field count at 100, and the only frame at 188 with its item
    // count at 196 and its items from 197.
    const size_t table = 100, frames = 100 + 4 + 3 * 28;
    // Overwrites bytes in place and keeps the length, so at plus the number of bytes must stay
    // within the fixture.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> v = good;
        std::copy(bytes.begin(), bytes.end(), v.begin() + long(at));
        return v;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    auto plus = [&](std::vector<uint8_t> extra) {
        std::vector<uint8_t> v = good;
        v.insert(v.end(), extra.begin(), extra.end());
        return v;
    };
    // Each case breaks one rule of the format. For example, frames + 9 + 2 is 199, the field
    // number of the third item; changed from 2 to 3 it names a field the table lacks. An item
    // count of 4 asks for one item more than the bytes hold.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"empty", {}},
        {"header cut", cut(60)},
        {"no field count", cut(100)},
        {"header size not 100", with(0, {99})},
        {"not this format", with(20, {0x21})},
        {"49 fields", with(table, {49})},
        {"field table cut", cut(table + 4 + 2 * 28)},
        {"field marker missing", with(table + 4, {0})},
        {"field name without its end", with(table + 4 + 4, std::vector<uint8_t>(16, 'x'))},
        {"more frames counted than present", with(96, {2})},
        {"fewer frames counted than present", with(96, {0})},
        {"frame cut in its time", cut(frames + 5)},
        {"value cut", cut(good.size() - 3)},
        {"item of no field", with(frames + 9 + 2, {3})},
        {"frame of no items", with(frames + 8, {0})},
        {"item count past the bytes", with(frames + 8, {4})},
        {"bytes after the last frame", plus({0})},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/bad.bin";
    ASSERT_TRUE(writeFile(path, good));
    // This also leaves a good report open, so the first bad file shows that a failed init does not
    // keep serving the old one.
    ASSERT_EQ(wqtaSDKRdRPTInit(path.toLocal8Bit().constData()), 1) << "the fixture itself reads";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(path, c.bytes));
        EXPECT_EQ(wqtaSDKRdRPTInit(path.toLocal8Bit().constData()), 0);
        EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaNoReport));
        EXPECT_EQ(wqtaSDKRdRPTLineNum(), 0u);
        EXPECT_EQ(wqtaSDKRdRPTFieldNum(), 0u);
        // The query itself sets the last error again, so the code checked next belongs to it and
        // not to the init.
        EXPECT_EQ(wqtaSDKRdRPTTimestamp(0), -1);
        EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaNoReport));
    }
    EXPECT_EQ(wqtaSDKRdRPTInit((dir.path() + "/missing.bin").toLocal8Bit().constData()), 0);
    EXPECT_EQ(wqtaSDKRdRPTInit(nullptr), 0);
    EXPECT_EQ(wqtaSDKGetLastErr(), uint32_t(kWqtaNoReport));
}

// A decoded bus under the capture path, read back through the exports: the
// frames' ids, DLCs and data are those sigrok-cli's CAN decoder reads.
TEST_F(CanSdk, DecodedBusReadsBackAsSigrokReadsIt) {
    if (sigrokCli().isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    CanBus bus(kT, 0, 80, true);
    bus.idle(20);
    addRandomClassicFrames(bus, 241, 30);
    bus.idle(20).install();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.path() + "/bus.vcd", report = dir.path() + "/bus.bin";
    ASSERT_TRUE(bus.writeVcd(vcd.toLocal8Bit().constData(), kRate));
    // The analysis below writes its report under this path, which is why the capture call comes
    // first.
    ASSERT_EQ(wqtaSDKCapture(nullptr, report.toLocal8Bit().constData()), 1);

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kRate;
    ctx.settingsFlags = uint16_t(kModeTx | 1u << 5);
    ctx.settingWords[0] = int32_t(500u << 16);
    ctx.displayFlags |= 0x200;
    snprintf(ctx.reportName, sizeof ctx.reportName, "%s", "binary");
    VkCan vk;
    ASSERT_GT(vk.analysis(&ctx), 0);

    ASSERT_EQ(wqtaSDKRdRPTInit(report.toLocal8Bit().constData()), 1);
    std::vector<Word> words; // the items again, as the decoder's words
    for (uint32_t line = 0; line < wqtaSDKRdRPTLineNum(); ++line) {
        uint8_t kind;
        const uint8_t* data;
        for (uint32_t k = 0; wqtaSDKRdRPTData(line, k, &kind, &data); ++k) {
            // Rebuilds the word sequence: the field number as one word and, if there is a value,
            // its low 32 bits as the next. The positions are set to 0.
            words.push_back({0, kind});
            if (data) {
                uint64_t v;
                memcpy(&v, data, 8);
                words.push_back({0, uint32_t(v)});
            }
        }
    }
    const std::vector<FrameContent> ours = framesOfWords(words);
    std::vector<FrameContent> theirs;
    ASSERT_TRUE(sigrokFrames(vcd, 500000, &theirs));
    // The exact count keeps two empty lists from passing as equal.
    ASSERT_EQ(ours.size(), 30u);
    EXPECT_EQ(theirs, ours);
}

} // namespace

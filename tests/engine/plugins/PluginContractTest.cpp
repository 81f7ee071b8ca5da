// The exported-function contract, through a small decoder plug-in built on the
// framework and loaded from plugin/x64 as the host loads it.
#include "FakeHost.h"
#include "tests/common/TestSupport.h"
#include "engine/plugins/PluginInterface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLibrary>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <vector>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loads a built decoder plug-in as a shared library and drives its exports with a made-up capture,
// checking return values, published result arrays, reports and files on disk. The fixture resolves
// the exports, sends the working directory, then prepares the capture and context before a test
// decodes. A report leaves through a shared memory section named by reportName or through the
// host's text callback; takeSection reads the section and removes it. The stream exports write
// into a StreamHost instead of the context's arrays. The fake host's waveform and report pieces
// are shared state, so SetUp renews them.
std::string takeSection(const std::string& reportName) {
    const std::string name = "/" + reportName;
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    // A marker text keeps a section that does not exist apart from one that is empty.
    if (fd < 0)
        return "<none>";
    struct stat st;
    fstat(fd, &st);
    std::string text;
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
        // The section can be larger than its text: the text ends at the first NUL, or at the
        // section's size when there is none.
        text.assign(static_cast<const char*>(p), strnlen(static_cast<const char*>(p), size_t(st.st_size)));
        munmap(p, size_t(st.st_size));
    }
    close(fd);
    // Removing the name makes a later section with the same name proof of a new report.
    shm_unlink(name.c_str());
    return text;
}

// Opens the section without removing it, so a test can ask before and after the step that should
// delete it.
bool sectionExists(const std::string& reportName) {
    const int fd = shm_open(("/" + reportName).c_str(), O_RDONLY, 0);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

class PluginContract : public ::testing::Test {
protected:
    void SetUp() override {
        // The name has no file suffix; QLibrary tries the platform's own.
        m_lib.setFileName(sxatest::binDir() + "/plugin/x64/VqTestDecoder64");
        ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
        getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(m_lib.resolve("GetPluginInfo"));
        setMsgInfo = reinterpret_cast<PFN_SetMsgInfo>(m_lib.resolve("SetMsgInfo"));
        defaultSettings = reinterpret_cast<PFN_DefaultSettings>(m_lib.resolve("DefaultSettings"));
        analysis = reinterpret_cast<PFN_Analysis>(m_lib.resolve("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(m_lib.resolve("DataConv"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(m_lib.resolve("GetReportColumnStr"));
        deleteNotify = reinterpret_cast<PFN_DeleteNotify>(m_lib.resolve("DeleteNotify"));
        // Two further exports let the tests look inside the plug-in: its stored messages and the
        // paths of its spill files.
        getMsg = reinterpret_cast<int32_t (*)(uint32_t, void*)>(m_lib.resolve("TestGetMsgInfo"));
        spillPath = reinterpret_cast<const char* (*)(int)>(m_lib.resolve("TestSpillPath"));
        // A fatal failure in SetUp keeps the test body from running, so no test calls through a
        // null pointer.
        ASSERT_TRUE(getPluginInfo && setMsgInfo && defaultSettings && analysis && dataConv && columns &&
                    deleteNotify && getMsg && spillPath);
        // These are checked for presence and are not called here.
        for (const char* name : {"ConfigDialog", "ChannelName", "DrawIt", "SearchPattern", "ClearDataArray"})
            EXPECT_NE(m_lib.resolve(name), nullptr) << name;

        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash matters: spill paths are expected to start with this text followed
        // directly by "Temp/Vq".
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());

        fakehost::squareWave(0, 5, 100); // edges at 100 .. 500, tail 600
        fakehost::initContext(&m_ctx, &m_abort);
        defaultSettings(&m_ctx);
        // The process id keeps test processes running at the same time from sharing a section
        // name.
        m_report = "TMP" + std::to_string(getpid()) + "_VqTestDecoder64.so";
        strcpy(m_ctx.reportName, m_report.c_str());
        fakehost::reportPieces().clear();
    }
    // One test unloads the library itself, hence the check. Unloading here, before the members are
    // destroyed, lets the plug-in delete its spill files while the temporary directory still
    // exists. The unlink also clears a section left by a test that did not read it; a missing name
    // does no harm.
    void TearDown() override {
        if (m_lib.isLoaded())
            m_lib.unload();
        shm_unlink(("/" + m_report).c_str());
    }

    QLibrary m_lib;
    QTemporaryDir m_dir;
    std::string m_wd, m_report;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_SetMsgInfo setMsgInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DeleteNotify deleteNotify = nullptr;
    int32_t (*getMsg)(uint32_t, void*) = nullptr;
    const char* (*spillPath)(int) = nullptr;
};

TEST_F(PluginContract, PluginInfoBytes) {
    EXPECT_EQ(getPluginInfo(nullptr), 0);
    unsigned char info[176];
    // The fill shows that the plug-in writes the whole record, its zero bytes included.
    memset(info, 0xAA, sizeof info);
    ASSERT_EQ(getPluginInfo(reinterpret_cast<PluginInfo*>(info)), 1);
    const QByteArray expected = sxatest::hexBytes("b0000000 00020000 9c000040 01000000 01000000"
                                                  "54455354 00000000 00000000 00000000 00000000");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(info), 40).toHex(), expected.toHex());
    // This field is known to be nonzero but its value is not fixed, so it is left out of the byte
    // compare; memcpy reads it without alignment or aliasing trouble.
    uint64_t widths;
    memcpy(&widths, info + 40, 8);
    EXPECT_NE(widths, 0u);
    for (int i = 48; i < 176; ++i)
        ASSERT_EQ(info[i], 0) << "byte " << i;
}

TEST_F(PluginContract, MessagesAreKeptByThePlugin) {
    const int32_t v = 77;
    // The upper 16 bits of the message word carry the channel index: 24 is kept, 25 is dropped.
    setMsgInfo(VQ_MSG_CHANNEL_VALUE | (24u << 16), &v);
    setMsgInfo(VQ_MSG_CHANNEL_VALUE | (25u << 16), &v);
    int32_t out = 0;
    EXPECT_TRUE(getMsg(VQ_MSG_CHANNEL_VALUE | (24u << 16), &out));
    EXPECT_EQ(out, 77);
    EXPECT_FALSE(getMsg(VQ_MSG_CHANNEL_VALUE | (25u << 16), &out));

    setMsgInfo(VQ_MSG_VIEWER, "Zepranos"); // nine bytes and a NUL: not the text
    // With a null destination the call still tells whether the message was kept.
    EXPECT_FALSE(getMsg(VQ_MSG_VIEWER, nullptr));
    setMsgInfo(VQ_MSG_VIEWER, "Zepranost");
    EXPECT_TRUE(getMsg(VQ_MSG_VIEWER, nullptr));

    CaptureTimeInfo t{};
    // The sender announces 96 bytes, but 88 are kept. lastPosition sits at offset 88, just past
    // that, so it is the member that shows where the copy stops.
    t.size = 96;
    t.sampleRate = 50000000;
    t.lastPosition = 99;
    setMsgInfo(VQ_MSG_CAPTURE_TIME, &t);
    // A null pointer sent afterwards must not clear the record already stored.
    setMsgInfo(VQ_MSG_CAPTURE_TIME, nullptr);
    setMsgInfo(13, &t);
    CaptureTimeInfo back{};
    // The pattern marks bytes that getMsg leaves alone; lastPosition still holds it at the end.
    memset(&back, 0x55, sizeof back);
    back.size = 0;
    EXPECT_TRUE(getMsg(VQ_MSG_CAPTURE_TIME, &back));
    EXPECT_EQ(back.size, 88u);
    EXPECT_EQ(back.sampleRate, 50000000u);
    EXPECT_EQ(back.lastPosition, 0x5555555555555555u); // the 96-byte tail is not kept
}

TEST_F(PluginContract, AnalysisPublishesViewsAndTheReport) {
    // Seven items: the start at 0, the five edges at 100 to 500, and the closing item at 600.
    ASSERT_EQ(analysis(&m_ctx), 7);
    ASSERT_NE(m_ctx.resultCodes, nullptr);
    ASSERT_NE(m_ctx.resultPositions, nullptr);
    const int64_t positions[7] = {0, 100, 200, 300, 400, 500, 600};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m_ctx.resultPositions[i], positions[i]) << i;
    EXPECT_EQ(m_ctx.resultCodes[1], 0x101u);
    EXPECT_EQ(m_ctx.resultCodes[6], 0xF0000000u);
    EXPECT_EQ(m_ctx.progress, 1000); // one pass, and the decode whole

    const std::string text = takeSection(m_report);
    EXPECT_EQ(text.rfind("||000000FFFFFF0000003099FF", 0), 0u) << text;
    // The column line ends the report's head, so what follows it is rows.
    const size_t rows = text.find("||Clock,Level,Note\r\n");
    ASSERT_NE(rows, std::string::npos);
    const std::string body = text.substr(rows + strlen("||Clock,Level,Note\r\n"));
    // Quotes inside a cell come out with a backslash before them: the file holds "first \"edge\"."
    // between the cell's own quotes.
    EXPECT_EQ(body.substr(0, body.find("\r\n") + 2), "|@018923|@0,\"0\",\"first \\\"edge\\\".\"\r\n");
    int lines = 0;
    // Stepping by 2 moves past the line end just found; without it the search would find the same
    // one forever.
    for (size_t p = 0; (p = body.find("\r\n", p)) != std::string::npos; p += 2)
        ++lines;
    EXPECT_EQ(lines, 6); // every item but the last

    // Texts and colours on demand; the views stay readable between decodes.
    char item[128];
    // Set before the call because the same two values must come back for the IDLE item.
    m_ctx.textColour = 0xFFFFFF;
    m_ctx.backColour = 0;
    EXPECT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[6], item, sizeof item), 0);
    EXPECT_STREQ(item, "IDLE");
    EXPECT_EQ(m_ctx.backColour, 0u);
    EXPECT_EQ(m_ctx.textColour, 0xFFFFFFu);
    EXPECT_EQ(m_ctx.colourValid, 24u);
    EXPECT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[1], item, sizeof item), 1);
    char cols[1024];
    EXPECT_EQ(columns(&m_ctx, cols, sizeof cols), 1);
    EXPECT_STREQ(cols, "Clock,Level,Note");
    // The notification must not release the arrays: position 6 is read again right after it.
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    EXPECT_EQ(m_ctx.resultPositions[6], 600);

    // The next decode replaces the views.
    fakehost::squareWave(0, 2, 50);
    // The context was set up for the longer capture, so its end has to be moved along with the new
    // waveform.
    m_ctx.PositionTable[0] = 150;
    m_ctx.captureEnd = 150;
    ASSERT_EQ(analysis(&m_ctx), 4);
    EXPECT_EQ(m_ctx.resultPositions[3], 150);
    EXPECT_EQ(m_ctx.resultCodes[2], 0x200u);
    // The first report's section was removed when it was read, so this one comes from the second
    // decode.
    EXPECT_NE(takeSection(m_report), "<none>");
}

TEST_F(PluginContract, RangeEndBeforeStartIsSwapped) {
    m_ctx.PositionTable[VQ_POS_TRIGGER] = 150;
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = 420;
    m_ctx.settingWords[0] = 0x12;   // from cursor A to the trigger
    // The range was given as 420 to 150; swapped, it starts at 150, and the edge at 500 falls
    // outside.
    ASSERT_EQ(analysis(&m_ctx), 5); // 150, 200, 300, 400, then IDLE at 420
    EXPECT_EQ(m_ctx.resultPositions[0], 150);
    EXPECT_EQ(m_ctx.resultPositions[4], 420);

    // Markers past the capture clamp to its end: nothing left to decode.
    m_ctx.PositionTable[VQ_POS_TRIGGER] = 5000;
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = 4000;
    // 5000 and 4000 both become 600, which leaves an empty range. The arrays of the decode before
    // must not remain visible, so the pointer is null.
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

TEST_F(PluginContract, ReportSectionThatCannotBeCreatedKeepsTheItems) {
    // Slashes inside the name make shm_open fail, while the decode still has to return its items.
    strcpy(m_ctx.reportName, "no/such/section");
    EXPECT_EQ(analysis(&m_ctx), 7);
    EXPECT_EQ(m_ctx.resultPositions[6], 600);
}

TEST_F(PluginContract, NoReportWithoutANameOrWithoutData) {
    // An empty name turns the report off without touching the decode.
    m_ctx.reportName[0] = 0;
    EXPECT_EQ(analysis(&m_ctx), 7);
    EXPECT_FALSE(sectionExists(m_report));

    strcpy(m_ctx.reportName, m_report.c_str());
    // This callback makes the decode find no data. The context still points at the previous
    // results, so the null checks below show that they are withdrawn.
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    EXPECT_EQ(m_ctx.resultPositions, nullptr);
    EXPECT_FALSE(sectionExists(m_report));
}

TEST_F(PluginContract, ReportThroughTheHostCallback) {
    // The callback takes the place of the section even though reportName is still set.
    m_ctx.reportTextCallback = fakehost::reportText;
    ASSERT_EQ(analysis(&m_ctx), 7);
    EXPECT_FALSE(sectionExists(m_report));
    const auto& pieces = fakehost::reportPieces();
    ASSERT_EQ(pieces.size(), 8u); // header, six rows, end
    EXPECT_NE(pieces[0].find("||Clock,Level,Note\r\n"), std::string::npos);
    EXPECT_EQ(pieces[1].rfind("|@018923|@0,", 0), 0u);
    EXPECT_EQ(pieces.back(), "<end>");
}

// A host of the stream interface: each stream a list of elements, each call logged.
struct StreamHost {
    // Filled by declare and used by append to know how many bytes to copy, so a stream has to be
    // declared before anything is appended to it.
    std::map<int, int> elementSize;
    std::map<int, std::vector<std::vector<uint8_t>>> data;
    std::vector<std::string> log;
    // Copies the element into a zeroed 64-bit value, which suits four-byte and eight-byte elements
    // on a little-endian machine. Larger elements would overrun it, and at() throws for a missing
    // stream or index.
    int64_t value(int stream, size_t i) const {
        int64_t v = 0;
        const std::vector<uint8_t>& e = data.at(stream).at(i);
        memcpy(&v, e.data(), e.size());
        return v;
    }
};

// The table stores the address of h, so h has to outlive it. The lambdas capture nothing, as
// conversion to plain function pointers requires, and reach the host through the user pointer.
HostStreamTable streamTable(StreamHost& h) {
    // The braces leave entries that are not assigned below as null.
    HostStreamTable t{};
    t.user = &h;
    t.declare = [](void* u, int32_t s, int32_t size) {
        auto* host = static_cast<StreamHost*>(u);
        host->elementSize[s] = size;
        host->log.push_back("declare" + std::to_string(s) + ":" + std::to_string(size));
        return 1;
    };
    t.streamCall = [](void* u, int32_t s) {
        static_cast<StreamHost*>(u)->log.push_back("open" + std::to_string(s));
        return 1;
    };
    t.reset = [](void* u, int32_t s) {
        static_cast<StreamHost*>(u)->data[s].clear();
        static_cast<StreamHost*>(u)->log.push_back("reset" + std::to_string(s));
        return 1;
    };
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<StreamHost*>(u)->data[s].size()); };
    t.append = [](void* u, int32_t s, const void* e) {
        auto* host = static_cast<StreamHost*>(u);
        const uint8_t* b = static_cast<const uint8_t*>(e);
        // Stores a copy, so the plug-in may reuse its element buffer after the call.
        host->data[s].emplace_back(b, b + host->elementSize[s]);
        return 1;
    };
    // The pointer leads into the stored element and is good until that stream is reset; an empty
    // stream gives null.
    t.last = [](void* u, int32_t s) -> const void* {
        auto& v = static_cast<StreamHost*>(u)->data[s];
        return v.empty() ? nullptr : v.back().data();
    };
    return t;
}

TEST_F(PluginContract, StreamExportsWorkOnTheHostsStreams) {
    const auto initProc = reinterpret_cast<PFN_InitProc>(m_lib.resolve("InitProc"));
    const auto decodeProc = reinterpret_cast<PFN_DecodeProc>(m_lib.resolve("DecodeProc"));
    const auto reportProc = reinterpret_cast<PFN_ReportProc>(m_lib.resolve("ReportProc"));
    ASSERT_TRUE(initProc && decodeProc && reportProc);
    StreamHost h;
    const HostStreamTable t = streamTable(h);
    EXPECT_EQ(initProc(&m_ctx, &t), 1);
    // Stream 0 holds eight-byte positions and stream 1 four-byte codes, and both sizes are
    // declared before either stream is opened.
    EXPECT_EQ(h.log, (std::vector<std::string>{"declare0:8", "declare1:4", "open0", "open1"}));

    // Switches the context to stream mode, which changes what the report pass below writes.
    m_ctx.streamWord = 1;
    h.log.clear();
    EXPECT_EQ(decodeProc(&m_ctx, &t), 1);
    EXPECT_EQ(h.log, (std::vector<std::string>{"reset1", "reset0"})); // emptied, never released
    ASSERT_EQ(h.data[0].size(), 7u);
    ASSERT_EQ(h.data[1].size(), 7u);
    EXPECT_EQ(h.value(0, 1), 100);
    EXPECT_EQ(h.value(0, 6), 600);
    EXPECT_EQ(uint32_t(h.value(1, 6)), 0xF0000000u);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty()); // no spill file
    EXPECT_TRUE(QDir(m_dir.path() + "/Temp").entryList(QDir::Files).isEmpty());

    // The report runs to the last item the streams hold, though nobody sets the
    // abort word, after the notice that a live decode draws nothing.
    m_ctx.reportTextCallback = fakehost::reportText;
    m_ctx.displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
    EXPECT_EQ(reportProc(&m_ctx, &t), 1);
    // A reference to the fake host's own list, so after the clear further down it shows the second
    // pass.
    const auto& pieces = fakehost::reportPieces();
    ASSERT_EQ(pieces.size(), 10u); // header, notice, seven rows, end
    EXPECT_NE(pieces[1].find("Live mode does not support waveform drawing"), std::string::npos);
    EXPECT_NE(pieces[8].find("|@600,"), std::string::npos); // the newest item reads back
    EXPECT_EQ(pieces.back(), "<end>");

    // Outside stream mode the same pass stops before the closing item.
    m_ctx.streamWord = 0;
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&m_ctx, &t), 1);
    // The notice is gone although VQ_DISPLAY_PLUGIN_DRAWS is still set, so it depends on stream
    // mode as well as on the flag.
    EXPECT_EQ(pieces.size(), 8u);    // header, six rows, end
    EXPECT_EQ(h.data[0].size(), 7u); // a report pass leaves the streams as they are
}

TEST_F(PluginContract, AbortStopsTheWalkButPublishes) {
    // The context was given this variable's address in SetUp, so the plug-in sees the change while
    // it decodes.
    m_abort = 1;
    ASSERT_EQ(analysis(&m_ctx), 2); // the first item and the closing IDLE
    EXPECT_EQ(m_ctx.resultPositions[1], 600);
}

TEST_F(PluginContract, UnloadDeletesSpillFilesAndTheSection) {
    ASSERT_EQ(analysis(&m_ctx), 7);
    // Copied into strings because the returned pointers belong to the library, which is unloaded
    // before the paths are used again.
    const std::string codes = spillPath(0), positions = spillPath(1);
    EXPECT_EQ(codes.rfind(m_wd + "Temp/Vq", 0), 0u) << codes;
    EXPECT_EQ(access(codes.c_str(), F_OK), 0);
    EXPECT_EQ(access(positions.c_str(), F_OK), 0);
    EXPECT_TRUE(sectionExists(m_report)); // the host has not read it
    // The cleanup has to run as part of the unload itself; no other export is called for it.
    ASSERT_TRUE(m_lib.unload());
    EXPECT_NE(access(codes.c_str(), F_OK), 0);
    EXPECT_NE(access(positions.c_str(), F_OK), 0);
    EXPECT_FALSE(sectionExists(m_report));
}

} // namespace

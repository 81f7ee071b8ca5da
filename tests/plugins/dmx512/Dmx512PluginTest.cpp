// The DMX512 plug-in as the host loads it: identity, columns, channel name
// and defaults, Analysis with its widths, stream mode over three host
// streams (the third the baud rate), and the settings dialog offscreen.
#include "DmxLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/dmx512/DMX512Dlg.h"
#include "plugins/dmx512/VkDMX512.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace dmx512;
using namespace dmxtest;

namespace {

// Each test reaches the plug-in only through entry points looked up by name with fn, as a host
// would, and passes them the one m_ctx that SetUp has filled.
class Dmx512Plugin : public PluginLibraryTest {
protected:
    Dmx512Plugin() : PluginLibraryTest("VqDMX51264.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the next line would look up an entry point in a library that may not have loaded.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
        // Set after DefaultSettings, so that the test's rate stands whatever the defaults write.
        m_ctx.sampleRate = kRate;
    }
    void install(const Line& line) {
        line.install();
        // The context must be told the line's length too. now() is one past the last sample
        // written, so for onePacket() both become 3120 while the closing item sits at 3119.
        m_ctx.PositionTable[0] = uint64_t(line.now());
        m_ctx.captureEnd = line.now();
    }
};

// Decodes to nine items: MBB at 0, BREAK at 400, MAB at 1280, slots at 1360, 1800 and 2240, the
// idle at 2680, the closing space at 3080 and the end item at 3119.
Line onePacket() {
    Line line;
    line.mark(400).packet({0x00, 0x7F, 0xFF}).mark(400).space(40);
    return line;
}

// The host's side of stream mode. Elements of either size are kept widened to 64 bits, and sizes
// remembers the declared width so that they can be handed back in it.
struct Host {
    std::map<int, std::vector<int64_t>> streams;
    std::map<int, int> sizes;
    uint32_t last4 = 0;
    int64_t last8 = 0;
};
// The callbacks are plain function pointers and cannot capture, so they get the Host back through
// user. The table keeps the address of h, which therefore has to outlive it.
HostStreamTable tableFor(Host& h) {
    HostStreamTable t{};
    t.user = &h;
    t.declare = [](void* u, int32_t s, int32_t size) {
        static_cast<Host*>(u)->sizes[s] = size;
        return 1;
    };
    t.streamCall = [](void*, int32_t) { return 1; };
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<Host*>(u)->streams[s].size()); };
    t.append = [](void* u, int32_t s, const void* e) {
        Host* h = static_cast<Host*>(u);
        // The declared size decides how many bytes are read from e. A stream that was never
        // declared has size 0 here and is read as 4 bytes.
        const int64_t v =
            h->sizes[s] == 8 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        h->streams[s].push_back(v);
        return 1;
    };
    t.last = [](void* u, int32_t s) -> const void* {
        Host* h = static_cast<Host*>(u);
        if (h->streams[s].empty())
            return nullptr;
        // The caller gets a pointer, so the value is copied into the Host, where it outlives this
        // call and a later append that moves the vector. The next call of last, for whichever
        // stream, overwrites it.
        h->last8 = h->streams[s].back();
        h->last4 = uint32_t(h->last8);
        return h->sizes[s] == 8 ? static_cast<const void*>(&h->last8) : &h->last4;
    };
    return t;
}

// Joins the pieces before searching, so that a text split over two callbacks is still found; the
// end marker is left out.
std::string reportText() {
    std::string all;
    for (const auto& p : fakehost::reportPieces())
        if (p != "<end>")
            all += p;
    return all;
}

} // namespace

TEST_F(Dmx512Plugin, IdentityColumnsAndDefaults) {
    PluginInfo info;
    // A null info is refused with 0 rather than written to.
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "DMX512");
    EXPECT_EQ(info.columnWidths[0], 0u) << "no widths before the first Analysis";
    // These two entry points are expected to be absent, while the loop below demands the others.
    EXPECT_EQ(fn<void*>("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(fn<void*>("GetDisplayName"), nullptr);
    for (const char* name : {"SetMsgInfo", "ConfigDialog", "DeleteNotify", "DrawIt", "InitProc", "DecodeProc",
                             "ReportProc", "ChannelName", "DataConv"})
        EXPECT_NE(fn<void*>(name), nullptr) << name;

    char text[256];
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,State,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,Information");
    m_ctx.roleChannels[0] = 3;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 Data");

    EXPECT_EQ(m_ctx.settingsFlags, 1u);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    EXPECT_EQ(m_ctx.settingWords[1], 16) << "\"Auto Detect\" shown";
    EXPECT_EQ(m_ctx.settingWords[2], 250000) << "yet the fixed rate decodes";
    EXPECT_EQ(m_ctx.dialogResult, 1);

    install(onePacket());
    // Takes back the channel 3 used for the name check before Analysis runs on the installed line.
    m_ctx.roleChannels[0] = 0;
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 9);
    EXPECT_EQ(m_ctx.resultCodes[3], kSlot + 0x00);
    // info is not fetched again: Analysis itself has filled the widths in the struct passed
    // earlier. The plug-in holds on to that pointer, so info must stay alive until Analysis is
    // done.
    std::vector<uint32_t> widths(info.columnWidths, info.columnWidths + 19);
    std::vector<uint32_t> want(19, 40);
    want[0] = 80;
    want[17] = 200;
    want[18] = 0;
    EXPECT_EQ(widths, want);
    EXPECT_EQ(m_ctx.progress, 1000);
}

TEST_F(Dmx512Plugin, StreamModeCarriesTheBaudRateInItsThirdStream) {
    auto init = fn<PFN_InitProc>("InitProc");
    auto decodeProc = fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = fn<PFN_ReportProc>("ReportProc");
    install(onePacket());
    // Analysis gives the reference that the streams are compared with. Its items are copied out
    // because DecodeProc gets the same context and may write to it.
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i < n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    Host host;
    const HostStreamTable table = tableFor(host);
    ASSERT_EQ(init(&m_ctx, &table), 1);
    // Stream 0 holds 8-byte positions, stream 1 the 4-byte codes that go with them by index, and
    // stream 2 the 4-byte baud rate.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}, {2, 4}}));
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    EXPECT_EQ(host.streams[2], std::vector<int64_t>{250000});

    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "DMXSTREAM");
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    EXPECT_NE(reportText().find("Baud rate = 250000 bps"), std::string::npos);

    // An empty third stream: the report without a baud text.
    host.streams[2].clear();
    // Without this the baud text of the first report would still be there and the last check would
    // fail.
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    const std::string text = reportText();
    // The header shows that a report was written at all, so the missing baud text below is not
    // just empty output.
    EXPECT_NE(text.find("||Clock,State,D0"), std::string::npos) << text;
    EXPECT_EQ(text.find("Baud rate"), std::string::npos);
}

namespace {
// Kept in a function because the message box hook is a plain function with no fixture to store its
// calls in.
QStringList& boxes() {
    static QStringList b;
    return b;
}
// Records the box as "title|text" and answers Ok at once, so no modal box waits for a user.
QMessageBox::StandardButton answer(QWidget*, const QString& title, const QString& text,
                                   QMessageBox::StandardButtons) {
    boxes() << title + "|" + text;
    return QMessageBox::Ok;
}
} // namespace

// Works on the dialog class and a context directly, without loading the plug-in library.
class Dmx512Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        writeDefaults(&ctx);
        vqplugin::setMessageBoxHook(answer);
        boxes().clear();
    }
    // The hook outlives the fixture, so it is taken out again for the tests that follow.
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    template <class T> T* child(DMX512Dlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(Dmx512Dialog, BaudTextsOnOk) {
    struct Case {
        const char* text;
        int32_t stored; // 0: the box, the dialog stays open
    } const cases[] = {
        {"250000", 250000}, {"1", 1}, {"999999", 999999}, {"1000000", 0},
        {"0", 0},           {"", 0},  {"25k", 0},         {"-5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes().clear();
        // A value that none of the cases uses, so a refused text can be told from one that was
        // stored.
        ctx.settingWords[kWordBaud] = 1234;
        ctx.dialogResult = 0;
        DMX512Dlg d(&ctx);
        // The defaults open the dialog with auto detection on, and the typed rate counts only once
        // it is off.
        child<QCheckBox>(d, "autoDetect")->setChecked(false);
        EXPECT_TRUE(child<QLineEdit>(d, "baudRate")->isEnabled());
        child<QLineEdit>(d, "baudRate")->setText(QString::fromLatin1(c.text));
        // Called directly in place of a click on OK, so no event loop is needed.
        d.accept();
        if (c.stored) {
            EXPECT_TRUE(boxes().isEmpty());
            EXPECT_EQ(ctx.settingWords[kWordBaud], c.stored);
            EXPECT_EQ(ctx.settingWords[kWordDialog], 0);
            EXPECT_EQ(ctx.dialogResult, 1);
        } else {
            // Both limits are exclusive: 1 and 999999 are stored, 0 and 1000000 bring up the box.
            EXPECT_EQ(boxes(), QStringList{"Baud rate error!|0 < Baud rate < 1000000"});
            EXPECT_EQ(ctx.settingWords[kWordBaud], 1234) << "nothing stored";
            EXPECT_EQ(ctx.dialogResult, 0);
        }
    }
}

TEST_F(Dmx512Dialog, OpensStoresDefaultsAndCancels) {
    ctx.channelCount = 4;
    {
        // Stored, auto detection off: the field as it is.
        ctx.settingWords[kWordDialog] = 0;
        ctx.settingWords[kWordBaud] = 115200;
        ctx.roleChannels[0] = 2;
        // The low four bits are the start choice and the next four the end choice: 0x32 shows as
        // index 2 in rangeFrom and 3 in rangeTo.
        ctx.settingWords[kWordRange] = 0x32;
        DMX512Dlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "DMX512 Settings");
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->count(), 4);
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->currentIndex(), 2);
        EXPECT_EQ(child<QLineEdit>(d, "baudRate")->text(), "115200");
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
        // "Auto Detect": the edit shows the fixed rate, disabled; OK stores 0.
        child<QCheckBox>(d, "autoDetect")->setChecked(true);
        EXPECT_FALSE(child<QLineEdit>(d, "baudRate")->isEnabled());
        d.accept();
        EXPECT_EQ(ctx.settingWords[kWordBaud], 0);
        EXPECT_EQ(ctx.settingWords[kWordDialog], 16);
        EXPECT_EQ(ctx.roleChannels[0], 2);
        EXPECT_EQ(ctx.settingWords[kWordRange], 0x32);
    }
    {
        // Opens on what the block above stored, baud 0 and dialog word 16, so the order of these
        // blocks matters.
        DMX512Dlg d(&ctx);
        EXPECT_TRUE(child<QCheckBox>(d, "autoDetect")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "baudRate")->text(), "250000");
        // Changes only the widgets. The context still holds channel 2, which the check after
        // reject() relies on.
        d.onDefault();
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
        d.reject();
        EXPECT_EQ(ctx.dialogResult, 2);
        EXPECT_EQ(ctx.roleChannels[0], 2) << "Cancel stores nothing";
    }
    {
        // Never configured: the defaults.
        ctx.settingsFlags = 0;
        ctx.roleChannels[0] = 3;
        DMX512Dlg d(&ctx);
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->currentIndex(), 0);
        EXPECT_TRUE(child<QCheckBox>(d, "autoDetect")->isChecked());
        EXPECT_FALSE(child<QLineEdit>(d, "baudRate")->isEnabled());
    }
}

TEST_F(Dmx512Dialog, ChineseTexts) {
    for (const auto& c : {std::make_pair("zh_CN", "DMX512 设置"), std::make_pair("zh_TW", "DMX512 設定")}) {
        // Has to come before the dialog is built, since the texts are checked straight after
        // construction.
        QLocale::setDefault(QLocale(QLatin1String(c.first)));
        DMX512Dlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.second)) << c.first;
        EXPECT_EQ(child<QCheckBox>(d, "autoDetect")->text(),
                  QString::fromUtf8(c.first[3] == 'C' ? "自动检测" : "自動偵測"));
    }
    // The default locale belongs to the whole process; left in Chinese, it would break tests that
    // expect the English title.
    QLocale::setDefault(QLocale::c());
}

TEST_F(Dmx512Dialog, CloseBoxCancels) {
    DMX512Dlg d(&ctx);
    // Cleared after construction, so the 2 can only come from closing.
    ctx.dialogResult = 0;
    // QDialog turns a close into reject() only while it is visible, so it must be shown first.
    d.show();
    d.close();
    EXPECT_EQ(ctx.dialogResult, 2);
}

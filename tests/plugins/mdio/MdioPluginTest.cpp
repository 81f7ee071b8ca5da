// The MDIO plug-in as the host loads it: identity, quick set-up, columns,
// channel names and defaults, a decode at the quick set-up's rate, stream
// mode over the host's streams, and the settings dialog offscreen.
#include "MdioBus.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/mdio/CMDIODlg.h"
#include "plugins/mdio/VkMDIO.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace mdio;
using namespace mdiotest;

namespace {

// Calls the built library through its exported functions, looked up by name with fn, so these
// tests cover the exports as well as the decoder behind them.
class MdioPlugin : public PluginLibraryTest {
protected:
    MdioPlugin() : PluginLibraryTest("VqMDIO64.so") {}
    // bus.install() must come first, since it sets the capture's tail, which is then copied into
    // the context as the end of the data.
    void install(Bus& bus) {
        bus.install();
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
    }
};

} // namespace

TEST_F(MdioPlugin, IdentityColumnsAndDefaults) {
    PluginInfo info;
    // Filled with a pattern so that a byte GetPluginInfo doesn't write shows up, above all in the
    // check for zeros from byte 48 on.
    memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, 64);
    // The whole field is compared, so the twelve bytes after the name must be zero too.
    EXPECT_EQ(std::string(info.name, sizeof info.name), std::string("MDIO", 4) + std::string(12, '\0'));
    // One width for each of the six report columns, then a 0.
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 7),
              (std::vector<uint32_t>{90, 100, 80, 200, 400, 180, 0}));
    for (size_t i = 48; i < sizeof info; ++i)
        ASSERT_EQ(reinterpret_cast<const uint8_t*>(&info)[i], 0) << "byte " << i;
    QuickSetInfo quick{};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&quick), 1);
    EXPECT_EQ(quick.channelCount, 2u);
    EXPECT_EQ(quick.level, 1600u);
    EXPECT_EQ(quick.sampleRate, 200000000u);
    // This export must be absent, while the ones in the loop below must be there.
    EXPECT_EQ(fn<void*>("GetDisplayName"), nullptr);
    for (const char* name :
         {"InitProc", "DecodeProc", "ReportProc", "DeleteNotify", "DrawIt", "ConfigDialog"})
        EXPECT_NE(fn<void*>(name), nullptr) << name;
    EXPECT_EQ(fn<PFN_DrawItQ>("DrawItQ")(&m_ctx, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(fn<PFN_DeleteNotify>("DeleteNotify")(&m_ctx), 1);

    char text[256];
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,ST,OP,PHYADR,REGADR/DEVTYPE,ADDR/DATA");

    // Cleared first, so that the 1 checked below can only come from DefaultSettings.
    m_ctx.dialogResult = 0;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    // Four bits a colour from the low end: ST 0, OP 1, PHYADR 2, REGADR 3, TA 4, DEVTYPE 5, ADDR
    // 5, DATA 6.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), 0x65543210u);
    EXPECT_EQ(m_ctx.settingWords[kWordMode], 26);
    EXPECT_EQ(m_ctx.dialogResult, 1);
    // Moved off its default to show that the name carries the assigned channel, not the number of
    // the role.
    m_ctx.roleChannels[0] = 4;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "4 MDC");
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "1 MDIO");
}

// The defaults decode at the quick set-up's 200 MHz, MDC at 5 MHz there.
TEST_F(MdioPlugin, DefaultsDecodeAtTheQuickSetRate) {
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    // Set after DefaultSettings. A bus clock is 40 samples, which at 200 MHz is 200 ns.
    m_ctx.sampleRate = 200000000;
    Bus bus;
    bus.frame(false, 2, 3, 1, 0xABCD).idle(400).frame(true, 0, 1, 1, 0x0000).idle(400);
    install(bus);
    // The index of the last item: a leading idle, twice eight items and a closing idle are 18. The
    // second frame's items lie eight after the first's, so the data at 7 is matched by the address
    // at 15, and 13 is the device type.
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 17);
    EXPECT_EQ(m_ctx.resultCodes[7], code(kData, 0xABCD));
    EXPECT_EQ(m_ctx.resultPositions[7], bus.sample(48));
    EXPECT_EQ(m_ctx.resultCodes[15], code(kAddress, 0, kClause45Flag));
    EXPECT_EQ(m_ctx.resultCodes[17], code(kIdle, 0));
    EXPECT_EQ(m_ctx.progress, 1000) << "a whole decode, no report asked";
    char text[64];
    EXPECT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, m_ctx.resultCodes[13], text, sizeof text), 1);
    EXPECT_STREQ(text, "DEVTYPE: PMD/PMA (01)");
}

TEST_F(MdioPlugin, StreamModeDecodesAndReportsUpToTheLastItem) {
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    Bus bus;
    bus.frame(true, 0, 1, 1, 0x0000).idle(400).frame(true, 3, 1, 1, 0x2040).idle(400);
    install(bus);
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_EQ(n, 17);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    // Copied before the stream run, which works on the same context. The count is the last index,
    // so it is included.
    for (int32_t i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 takes the 8-byte positions and stream 1 the 4-byte codes; InitProc has to announce
    // both sizes before DecodeProc writes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    // Both ways of decoding must give the same items at the same positions, the idles included.
    EXPECT_EQ(streamed, analysed);

    // A live host sets no abort flag: the report ends at the streams' last
    // item (a host stream offers only that one to read back).
    m_ctx.streamWord = 1;
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "MDIOSTREAM");
    // The pieces are shared by the whole process; what an earlier report left would otherwise be
    // searched as well.
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    const std::string text = fakehost::joinedReport();
    EXPECT_NE(text.find("||Clock,ST,OP,PHYADR,REGADR/DEVTYPE,ADDR/DATA"), std::string::npos) << text;
}

namespace {
// The hook is a plain function and can't carry state, so the boxes it sees are collected in this
// one list.
QStringList& mdioBoxes() {
    static QStringList b;
    return b;
}
// Stands in for the message box: notes "title|text" and answers OK at once, so no test waits for a
// click.
QMessageBox::StandardButton mdioAnswer(QWidget*, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons) {
    mdioBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}
} // namespace

// Tests the dialog class directly, without loading the library. The dialog works on ctx, and the
// tests read there what opening, OK, Default and Cancel have stored.
class MdioDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        // Sets the upper limit of the channel boxes, 15.
        ctx.channelCount = 16;
        writeDefaults(&ctx);
        vqplugin::setMessageBoxHook(mdioAnswer);
        mdioBoxes().clear();
    }
    // The hook is global, so it is taken out again for the tests that follow.
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    // Finds a widget by its object name, which makes those names part of what the dialog must
    // keep. It uses EXPECT because ASSERT can't be used in a function that returns a value.
    template <class T> T* child(CMDIODlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(MdioDialog, OpensOnTheDefaultsAndStoresOk) {
    // Set before opening, so that the 0 checked below shows the dialog has cleared it.
    ctx.displayFlags = VQ_DISPLAY_PLUGIN_DRAWS;
    {
        // The dialog lives in its own block and is gone before the second one opens on the stored
        // record.
        CMDIODlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "MDIO Settings");
        EXPECT_EQ(child<QSpinBox>(d, "mdcChannel")->value(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "mdioChannel")->value(), 1);
        EXPECT_EQ(child<QSpinBox>(d, "mdioChannel")->maximum(), 15);
        EXPECT_EQ(child<QLabel>(d, "mdioLabel")->text(), " CH 1");
        EXPECT_TRUE(child<QRadioButton>(d, "rising")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "length")->value(), 32);
        EXPECT_EQ(child<QLabel>(d, "lengthText")->text(), "32");
        EXPECT_FALSE(child<QCheckBox>(d, "enableBitCount")->isChecked());
        // The length can be edited only while the box for it is checked.
        EXPECT_FALSE(child<QSpinBox>(d, "length")->isEnabled());
        EXPECT_EQ(child<QComboBox>(d, "colourPreamble")->currentIndex(), 10);
        EXPECT_EQ(child<QComboBox>(d, "colourData")->currentIndex(), 6);
        EXPECT_EQ(ctx.displayFlags, 0u) << "bit 15 cleared on opening";

        child<QCheckBox>(d, "enableBitCount")->setChecked(true);
        EXPECT_TRUE(child<QSpinBox>(d, "length")->isEnabled());
        child<QSpinBox>(d, "length")->setValue(24);
        EXPECT_EQ(child<QLabel>(d, "lengthText")->text(), "24");
        child<QRadioButton>(d, "falling")->setChecked(true);
        child<QSpinBox>(d, "mdcChannel")->setValue(5);
        child<QSpinBox>(d, "mdioChannel")->setValue(6);
        child<QComboBox>(d, "colourTA")->setCurrentIndex(9);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(3);
        // Set once more, since opening has already cleared it: OK must clear it too.
        ctx.displayFlags = VQ_DISPLAY_PLUGIN_DRAWS;
        ctx.dialogResult = 0;
        d.accept();
    }
    EXPECT_EQ(ctx.roleChannels[0], 5);
    EXPECT_EQ(ctx.roleChannels[1], 6);
    // The end of the range is in the upper four bits, the start in the lower: list entries 3 and
    // 2.
    EXPECT_EQ(ctx.settingWords[kWordRange], 0x32);
    // Only the fifth digit from the right, TA, has changed from 4 to 9.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x65593210u);
    // The preamble colour 10, the falling edge 32, the length 24 << 6 = 1536 and the checked box
    // 16384 add up to 17962.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordMode]), 10u + 32u + (24u << 6) + (1u << 14));
    // Bit 14 marks the length as stored unchanged, the second of the forms in the next test.
    EXPECT_EQ(ctx.settingsFlags, 0x5000u);
    EXPECT_EQ(ctx.displayFlags, 0u);
    EXPECT_EQ(ctx.dialogResult, 1);

    // Reopened: 24 and the box checked; any range opens as the whole buffer,
    // and OK stores what the lists show.
    CMDIODlg d(&ctx);
    EXPECT_EQ(child<QSpinBox>(d, "length")->value(), 24);
    EXPECT_TRUE(child<QCheckBox>(d, "enableBitCount")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "falling")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentText(), "Buffer Head");
    EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentText(), "Buffer Tail");
    d.accept();
    // The 0x32 stored before is replaced, because OK writes the lists as they stand.
    EXPECT_EQ(ctx.settingWords[kWordRange], 0);
}

// The length as older and newer dialogs stored it, and the words an opening fills in.
TEST_F(MdioDialog, StoredLengthFormsAndOpeningRepairs) {
    // Flags decide how the stored length is read: with bit 13 a stored 23 means 24, with bit 14 a
    // 24 is 24, and with neither the stored value is ignored and 32 shown.
    struct Case {
        const char* name;
        uint16_t flags;
        uint32_t mode;
        int length;
        bool checked;
    } const cases[] = {
        {"kept one lower (bit 13)", 0x3000, 10u | 23u << 6 | kModeBitCount, 24, true},
        {"kept as it is (bit 14)", 0x5000, 10u | 24u << 6 | kModeBitCount, 24, true},
        {"neither: 32", 0x1000, 10u | 24u << 6, 32, false},
        {"below 3 is held at 3", 0x5000, 10u | 1u << 6 | kModeBitCount, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.settingsFlags = c.flags;
        ctx.settingWords[kWordMode] = int32_t(c.mode);
        CMDIODlg d(&ctx);
        EXPECT_EQ(child<QSpinBox>(d, "length")->value(), c.length);
        EXPECT_EQ(child<QCheckBox>(d, "enableBitCount")->isChecked(), c.checked);
        EXPECT_EQ(child<QSpinBox>(d, "length")->isEnabled(), c.checked);
        EXPECT_TRUE(child<QRadioButton>(d, "rising")->isChecked()) << "neither edge stored: rising";
    }
    // Never written by the dialog, both channels 0, colour and mode 0: the
    // opening stores MDIO 1, the default colours and mode 10.
    ctx.settingsFlags = 0;
    ctx.roleChannels[0] = ctx.roleChannels[1] = 0;
    ctx.settingWords[kWordColour] = 0;
    ctx.settingWords[kWordMode] = 0;
    {
        // Opening alone makes the repairs, so they stay in ctx although the dialog is rejected.
        CMDIODlg d(&ctx);
        EXPECT_EQ(child<QSpinBox>(d, "mdioChannel")->value(), 1);
        d.reject();
    }
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x65543210u);
    // Just the preamble colour: the repair adds no edge bit, unlike the full default of 26.
    EXPECT_EQ(ctx.settingWords[kWordMode], 10);
    // Cancel leaves 2 here, OK leaves 1.
    EXPECT_EQ(ctx.dialogResult, 2);
}

TEST_F(MdioDialog, DefaultWritesAtOnceAndCancelKeepsIt) {
    // Every setting starts away from its default, so that each check below proves a change.
    ctx.settingsFlags = 0x5000;
    ctx.roleChannels[0] = 7;
    ctx.roleChannels[1] = 8;
    ctx.settingWords[kWordRange] = 0x21;
    ctx.settingWords[kWordColour] = 0x11111111;
    ctx.settingWords[kWordMode] = int32_t(3u | kModeFalling | 20u << 6 | kModeBitCount);
    CMDIODlg d(&ctx);
    EXPECT_EQ(child<QSpinBox>(d, "length")->value(), 20);
    // The button writes to ctx at once, without OK, and refreshes the widgets too.
    child<QPushButton>(d, "defaultButton")->click();
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x65543210u);
    // The stored mode has lost the bit count flag, although the check box stays checked.
    EXPECT_EQ(ctx.settingWords[kWordMode], 26);
    EXPECT_EQ(child<QSpinBox>(d, "mdcChannel")->value(), 0);
    EXPECT_EQ(child<QSpinBox>(d, "length")->value(), 32);
    EXPECT_TRUE(child<QRadioButton>(d, "rising")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "colourST")->currentIndex(), 0);
    EXPECT_TRUE(child<QCheckBox>(d, "enableBitCount")->isChecked()) << "keeps its state";
    child<QPushButton>(d, "cancelButton")->click();
    EXPECT_EQ(ctx.dialogResult, 2);
    EXPECT_EQ(ctx.settingWords[kWordMode], 26) << "the defaults stay stored";
}

TEST_F(MdioDialog, ChineseTexts) {
    for (const auto& c : {std::make_pair("zh_CN", "MDIO 设置"), std::make_pair("zh_TW", "MDIO 設定")}) {
        // The locale must be set before the dialog is built, as the constructor picks the texts.
        QLocale::setDefault(QLocale(QLatin1String(c.first)));
        CMDIODlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.second)) << c.first;
        // The fourth character tells the two locales apart: C in zh_CN, T in zh_TW.
        EXPECT_EQ(child<QCheckBox>(d, "enableBitCount")->text(),
                  QString::fromUtf8(c.first[3] == 'C' ? "启用位数" : "啟用位元數"));
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->itemText(0),
                  QString::fromUtf8(c.first[3] == 'C' ? "记录起点" : "記錄起點"));
    }
    // The default locale holds for the whole process, and other tests compare English texts.
    QLocale::setDefault(QLocale::c());
}

TEST_F(MdioDialog, RecordOfAnotherSizeIsLeftAlone) {
    // A size the dialog doesn't accept; 7 is a result that neither OK nor Cancel writes.
    ctx.size = 1900;
    ctx.dialogResult = 7;
    DecodeDataSetting before;
    // Copied before the dialog is built, so that a write during opening would be caught as well.
    memcpy(&before, &ctx, sizeof ctx);
    CMDIODlg d(&ctx);
    // exec() has to return by itself here, since nobody is there to close the dialog.
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    // One box with an empty title, hence the text starting with the bar.
    EXPECT_EQ(mdioBoxes(), QStringList{"|Plugin Version Incompatible!"});
    // Default and OK are called directly, and even they must not change a byte of the record.
    d.onDefault();
    d.accept();
    EXPECT_EQ(memcmp(&before, &ctx, sizeof ctx), 0);
}

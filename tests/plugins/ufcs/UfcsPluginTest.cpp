// The UFCS plug-in through its exports, loaded from plugin/x64 as the host
// loads it: info, quick set-up, defaults, channel names with the direction
// bit, item texts, report columns and the settings dialog run modally.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginDialogKit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Resolves the exports anew for each test and calls them through plain function pointers, as a
// host would. The context m_ctx comes from the base fixture.
class UfcsPlugin : public PluginLibraryTest {
protected:
    UfcsPlugin() : PluginLibraryTest("VqUFCS64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // lookups would go on after a failed load.
        if (HasFatalFailure())
            return;
        info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        dialog = m_lib.fn<PFN_ConfigDialog>("ConfigDialog");
        columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        dataConv = m_lib.fn<PFN_DataConv>("DataConv");
        channelName = m_lib.fn<PFN_ChannelName>("ChannelName");
        // A missing export stops the test before its body could call a null pointer.
        ASSERT_TRUE(info && defaults && dialog && columns && dataConv && channelName);
        m_ctx.channelCount = 16;
    }

    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) { sxatest::runConfigDialog(dialog, &m_ctx, act); }
    // Finds a widget by its object name, so renaming one in the dialog breaks these tests. It is
    // static so that a lambda without captures can call it.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The buffer starts with a marker text, which shows whether DataConv wrote to it at all.
    std::string text(uint32_t code, int32_t* result = nullptr) {
        char t[64] = "unchanged";
        const int32_t r = dataConv(&m_ctx, code, t, sizeof t);
        if (result)
            *result = r;
        return t;
    }

    PFN_GetPluginInfo info = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_ConfigDialog dialog = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
};

TEST_F(UfcsPlugin, InfoQuickSetDefaultsAndColumns) {
    // Filled with 0xAA so that a byte the plug-in leaves alone cannot pass for a zero it wrote.
    unsigned char bytes[176];
    memset(bytes, 0xAA, sizeof bytes);
    ASSERT_EQ(info(reinterpret_cast<PluginInfo*>(bytes)), 1);
    PluginInfo pi;
    memcpy(&pi, bytes, sizeof pi);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 2u);
    EXPECT_EQ(pi.channelCount2, 2);
    EXPECT_STREQ(pi.name, "UFCS");
    ASSERT_NE(pi.columnWidths, nullptr);
    // From offset 48 to the end the plug-in has to have cleared the bytes itself.
    for (int i = 48; i < 176; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(info(nullptr), 0);

    QuickSetInfo q = {};
    ASSERT_EQ(m_lib.fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 50000000u);
    char name[32] = {};
    ASSERT_EQ(m_lib.fn<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "UFCS");

    // Every value checked below first gets a different one, so the test fails if DefaultSettings
    // skips it.
    memset(m_ctx.settingWords, 0x55, sizeof m_ctx.settingWords);
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[1] = 9;
    m_ctx.settingsFlags = 1;
    ASSERT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.settingsFlags, 0);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    EXPECT_EQ(m_ctx.settingWords[1], 0);
    // One colour per nibble: Tx is 2 in the low one, Rx is 3 in the next. The dialog test sees the
    // same two as combo box indices.
    EXPECT_EQ(m_ctx.settingWords[2], 0x32);
    EXPECT_EQ(m_ctx.dialogResult, 1);

    char t[256];
    ASSERT_EQ(columns(&m_ctx, t, sizeof t), 1);
    EXPECT_STREQ(t, "Clock,State,Header Info,CMD/DataMsg/Vendor,No,Data,CRC,Information");

    // The widths fill at the first Analysis.
    fakehost::squareWave(0, 4, 100);
    // The context is set up after the wave, and the defaults are written again before Analysis
    // runs on it.
    fakehost::initContext(&m_ctx, &m_abort);
    defaults(&m_ctx);
    m_lib.fn<PFN_Analysis>("Analysis")(&m_ctx);
    const uint32_t widths[] = {35, 280, 280, 150, 280, 50, 280, 0};
    // pi was copied before Analysis ran, but columnWidths is a pointer into the plug-in's own
    // table, so the widths filled in later are visible through it. There is one for each of the
    // eight columns named above.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pi.columnWidths[i], widths[i]) << i;
}

TEST_F(UfcsPlugin, ChannelNamesFollowTheDirectionBit) {
    m_ctx.roleChannels[0] = 4;
    m_ctx.roleChannels[1] = 7;
    char t[32];
    struct {
        bool rxShown;
        int role;
        const char* name;
    } const cases[] = {{false, 0, "4 Tx"}, {false, 1, "7 Rx"}, {true, 0, "4 Rx"}, {true, 1, "7 Tx"}};
    for (const auto& c : cases) {
        // Bit 27 swaps only the direction in the label. The role keeps its channel, so role 0 on
        // channel 4 goes from "4 Tx" to "4 Rx".
        m_ctx.settingWords[0] = c.rxShown ? int32_t(1u << 27) : 0;
        ASSERT_EQ(channelName(&m_ctx, c.role, t, sizeof t), 1);
        EXPECT_STREQ(t, c.name);
    }
}

TEST_F(UfcsPlugin, ItemTexts) {
    // The index in bits 15-8 decides the label. Index 0 is the command in control and data
    // messages; data then has its length at 1 and payload from 2, so index 2 reads D0. In user
    // messages 0 and 1 are the vendor, 2 the length, and payload starts at 3. Index 300 keeps its
    // low byte, 44, and less 2 that gives D42. IDLE returns 0 although its text is written, and
    // the unknown kind returns 1 with the buffer untouched.
    struct {
        uint32_t code;
        const char* text;
        int32_t result;
    } const cases[] = {
        {0x00000000u, "IDLE", 0},
        {0x00FFFFFFu, "IDLE", 0},
        {0x800000AAu, "SYNC", 1},
        {0x40000100u | 0x12, "Header[15:8]:12", 1},
        {0x40000200u | 0x09, "Header[7:0]:09", 1},
        {0x20000000u | 0x06, "Control CMDGet_Output_Capabilities:06", 1},
        {0x20000100u | 0x44, "D0:44", 1},
        {0x10000000u | 0x02, "DataMsg CMD:02", 1},
        {0x10000100u | 0x10, "Len:16", 1},
        {0x10000200u | 0xAB, "D0:AB", 1},
        {0x10000000u | 300u << 8 | 0x01, "D42:01", 1}, // index 300 read modulo 256
        {0x08000000u | 0x12, "VendorID:12", 1},
        {0x08000100u | 0x34, "VendorID:34", 1},
        {0x08000200u | 0x05, "Len:5", 1},
        {0x08000300u | 0x66, "D0:66", 1},
        {0x04000500u | 0x77, "R5:77", 1},
        {0x020000C3u, "CRC:C3", 1},
        {0x01000000u, "unchanged", 1},
    };
    for (const auto& c : cases) {
        int32_t r = -1;
        EXPECT_EQ(text(c.code, &r), c.text) << std::hex << c.code;
        EXPECT_EQ(r, c.result) << std::hex << c.code;
    }
    // None of the conversions above marks a colour as valid in the context.
    EXPECT_EQ(m_ctx.colourValid, 0u);
    EXPECT_EQ(dataConv(&m_ctx, 0x800000AAu, nullptr, 8), 0);
}

TEST_F(UfcsPlugin, DialogKeepsDirectionsApart) {
    defaults(&m_ctx);
    // The dialog is modal, so this lambda works on it while ConfigDialog is still running, and the
    // final click is what lets the call return.
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "UFCS Settings");
        EXPECT_EQ(child<QSpinBox>(d, "txChannel")->value(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "rxChannel")->value(), 1);
        EXPECT_EQ(child<QComboBox>(d, "colourTx")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "colourRx")->currentIndex(), 3);
        child<QSpinBox>(d, "txChannel")->setValue(4);
        child<QSpinBox>(d, "rxChannel")->setValue(7);
        // The label follows the spin box at once, before OK is pressed.
        EXPECT_EQ(child<QLabel>(d, "rxChannelLabel")->text(), " CH 7");
        // Index 1 puts Rx in the waveform, which makes OK store the Rx channel in slot 0 and set
        // bit 27.
        child<QComboBox>(d, "waveformDecode")->setCurrentIndex(1);
        child<QComboBox>(d, "colourTx")->setCurrentIndex(5);
        child<QComboBox>(d, "colourRx")->setCurrentIndex(9);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(3);
        child<QPushButton>(d, "okButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 7); // slot 0 is the direction the waveform shows
    EXPECT_EQ(m_ctx.roleChannels[1], 4);
    // The range's start is in bits 3-0 and its end in bits 7-4, so 2 and 3 with bit 27 make
    // 0x08000032.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 2u | 3u << 4 | 1u << 27);
    EXPECT_EQ(m_ctx.settingWords[1], 0);
    // Tx colour 5 is in the low nibble and Rx colour 9 in the next. Unlike the channels, the
    // colours do not change places when Rx is shown.
    EXPECT_EQ(m_ctx.settingWords[2], 0x95);

    // Reopened, Tx and Rx show where they were put; Default writes the
    // channels at once and keeps the dialog open; Cancel keeps the rest.
    run([this](QDialog* d) {
        // The dialog has to undo the swap when it loads: slot 0 holds 7, yet 7 appears under Rx
        // because bit 27 is set.
        EXPECT_EQ(child<QSpinBox>(d, "txChannel")->value(), 4);
        EXPECT_EQ(child<QSpinBox>(d, "rxChannel")->value(), 7);
        EXPECT_EQ(child<QComboBox>(d, "waveformDecode")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_TRUE(d->isVisible());
        // Read while the dialog is still open, which proves that the channels do not wait for OK.
        // The widgets below are reset too, but their values have not been stored.
        EXPECT_EQ(m_ctx.roleChannels[0], 0);
        EXPECT_EQ(m_ctx.roleChannels[1], 1);
        EXPECT_EQ(child<QComboBox>(d, "waveformDecode")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(d, "colourTx")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 0);
        child<QPushButton>(d, "cancelButton")->click();
    });
    // Cancel reports 2 where OK reported 1, and the range word still has the values from the first
    // run.
    EXPECT_EQ(m_ctx.dialogResult, 2);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 2u | 3u << 4 | 1u << 27);
}

} // namespace

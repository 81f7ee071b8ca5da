// The 8080 bus plug-in as the host loads it: identity, channel names,
// columns and defaults, Analysis through the export; and the settings
// dialog offscreen through its object.
#include "I80Lines.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/i80/VqI80Analysis.h"
#include "plugins/i80/VqI80Dlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <cstring>
#include <string>

using namespace i80;
using namespace i80test;

namespace {

// Runs against the built shared library, so what these tests check passes through the exported
// functions. The base fixture supplies the loaded library, the lookup by export name and the
// context they share.
class I80Plugin : public PluginLibraryTest {
protected:
    I80Plugin() : PluginLibraryTest("VqI8064.so") {}
    // Expects the export to report success and returns its text. The zeroed buffer keeps the
    // result a valid, empty string if nothing is written.
    std::string channelName(int role) {
        char t[64] = {};
        EXPECT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, role, t, sizeof t), 1);
        return t;
    }
};

// Builds the dialog class directly instead of going through the library. The dialog gets a pointer
// to m_ctx, so the tests prepare that context before construction and read the stored settings
// back from it.
class I80Dialog : public ::testing::Test {
protected:
    void SetUp() override { fakehost::initContext(&m_ctx, &m_abort); }
    // Finds a widget by its object name, so these names are a contract with the dialog: renaming a
    // widget there means renaming it here too.
    template <class T> T* child(VqI80Dlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(I80Plugin, IdentityNamesColumnsAndDefaults) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    // Three control lines (WR, RD, CS) plus the eight data lines of the default bus.
    EXPECT_EQ(info.roleCount, 11u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "I80");
    ASSERT_NE(info.columnWidths, nullptr);
    const uint32_t widths[] = {100, 90, 100, 70};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(info.columnWidths[i], widths[i]);
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(m_lib.resolve("InitProc"), nullptr);

    // Fills the channels with a value that is no slot's default, so the identity mapping checked
    // below can only come from DefaultSettings.
    memset(&m_ctx.roleChannels, 0x7F, sizeof m_ctx.roleChannels);
    m_ctx.dialogResult = 0;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 11);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    for (int i = 0; i < kSlots; ++i)
        EXPECT_EQ(m_ctx.roleChannels[i], i);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    // One colour index per nibble, from the lowest: Command 0, Data 2, Read 3, Write 5.
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x5320);
    // The low nibble is the width index, and 1 means 8 bits. Bit 4 is clear, which selects LSB
    // First.
    EXPECT_EQ(m_ctx.settingWords[kWordBus], 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    EXPECT_EQ(channelName(0), "0 WR");
    EXPECT_EQ(channelName(2), "2 CS");
    EXPECT_EQ(channelName(10), "10 D7");
    // Slot 11 lies just past an 8-bit bus. It is named D8 while D/C is off and D/C once the flag
    // is set, because D/C takes slot 3 + width. The number in front is the assigned channel, not
    // the slot, hence 14 below.
    EXPECT_EQ(channelName(11), "11 D8");
    m_ctx.settingsFlags |= kFlagDc;
    m_ctx.roleChannels[11] = 14;
    EXPECT_EQ(channelName(11), "14 D/C");

    char columnsText[128];
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, columnsText, sizeof columnsText), 1);
    EXPECT_STREQ(columnsText, "Clock,Data/Command,Write/Read,Data,ASCII");
}

// The defaults decode at the host's rate: one write, its text through the export.
TEST_F(I80Plugin, AnalysisThroughTheExports) {
    BusLines lines;
    lines.select(true);
    const int64_t at = lines.cycle(kWrLine, 0x01);
    lines.install();
    fakehost::initContext(&m_ctx, &m_abort);
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    // Three items: the opening idle, the write and the closing idle. DefaultSettings has to run
    // first, since Analysis takes its channels and bus word from the context.
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 3);
    EXPECT_EQ(m_ctx.resultPositions[1], at);
    // Only D0 is high, and the default LSB First order puts D0 in bit 7 of the 8-bit value, so
    // 0x01 on the lines reads as 0x80.
    EXPECT_EQ(m_ctx.resultCodes[1], 0x80 | kWrite | kData);
    char t[64];
    EXPECT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, m_ctx.resultCodes[1], t, sizeof t), 1);
    EXPECT_STREQ(t, "Write: 80");
}

TEST_F(I80Dialog, WidthListFollowsTheChannelCount) {
    struct Case {
        int channels;
        int widths;
    };
    // 3 + w + 1 must fit: 16 channels list 4, 8, 9 and 12 bits.
    const Case cases[] = {{7, 0}, {8, 1}, {12, 2}, {13, 3}, {16, 4}, {20, 5}, {28, 8}, {64, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        m_ctx.channelCount = c.channels;
        m_ctx.settingsFlags = 0;
        // The dialog is constructed anew for each case, after the channel count is set. With 12
        // channels 8 bits just fit (3 + 8 + 1), while 9 bits need 13.
        VqI80Dlg d(&m_ctx);
        auto* bus = child<QComboBox>(d, "dataBus");
        ASSERT_EQ(bus->count(), c.widths);
        if (c.widths)
            EXPECT_EQ(bus->itemText(c.widths - 1), QString::number(kBusWidths[c.widths - 1]) + " Bit");
        // With no width to choose OK stays disabled and stores nothing.
        EXPECT_EQ(child<QPushButton>(d, "okButton")->isEnabled(), c.widths > 0);
        if (!c.widths) {
            // A marker value shows whether anything was stored. Calling accept() directly goes
            // past the disabled button, so the dialog itself must refuse.
            m_ctx.settingWords[kWordBus] = 0x77;
            d.accept();
            EXPECT_EQ(m_ctx.settingWords[kWordBus], 0x77);
        }
    }
}

TEST_F(I80Dialog, OkStoresTheDcSlotAndReopens) {
    m_ctx.channelCount = 32;
    m_ctx.settingsFlags = 0; // fresh: the dialog shows the defaults
    {
        VqI80Dlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), "I80 Settings");
        // 28 selectors in two columns: the dialog fits a small screen.
        d.resize(d.sizeHint());
        EXPECT_LE(d.height(), 700);
        EXPECT_GE(d.width(), d.minimumSizeHint().width());
        EXPECT_EQ(child<QComboBox>(d, "dataBus")->currentIndex(), 1);
        EXPECT_FALSE(child<QCheckBox>(d, "dcInUse")->isChecked());
        EXPECT_FALSE(child<QSpinBox>(d, "channelDC")->isEnabled());
        EXPECT_TRUE(child<QSpinBox>(d, "channelD7")->isEnabled());
        EXPECT_FALSE(child<QSpinBox>(d, "channelD8")->isEnabled());
        child<QCheckBox>(d, "dcInUse")->click();
        EXPECT_TRUE(child<QSpinBox>(d, "channelDC")->isEnabled());
        EXPECT_TRUE(child<CColorPicker>(d, "colourCommand")->isEnabled());
        child<QSpinBox>(d, "channelDC")->setValue(20);
        child<QSpinBox>(d, "channelWR")->setValue(5);
        child<QComboBox>(d, "bitOrder")->setCurrentIndex(1);
        child<QComboBox>(d, "reportData")->setCurrentIndex(1);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(3);
        child<QPushButton>(d, "okButton")->click();
    }
    EXPECT_EQ(m_ctx.settingsFlags, 3);
    // WR, RD and CS, eight data lines and D/C.
    EXPECT_EQ(m_ctx.roleCount, 12);
    // The D/C channel is stored twice: in slot 3 + width, where the decoder looks for it, and in
    // the last slot, 27.
    EXPECT_EQ(m_ctx.roleChannels[11], 20); // D/C in D8's slot
    EXPECT_EQ(m_ctx.roleChannels[27], 20);
    EXPECT_EQ(m_ctx.roleChannels[0], 5);
    // Width index 1, plus 0x10 for the second bit order (MSB First) and 0x100 for the second
    // report choice.
    EXPECT_EQ(m_ctx.settingWords[kWordBus], 0x111);
    // The start selector sits in the low nibble and the end selector in the high one: 2 and 3 give
    // 0x32.
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0x32);
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x5320);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    // Reopened: the D/C selector shows the channel of slot 3 + w.
    m_ctx.roleChannels[27] = 9;
    // Slots 27 and 11 now disagree, so showing 21 proves which of them the dialog loads.
    m_ctx.roleChannels[11] = 21;
    VqI80Dlg d(&m_ctx);
    EXPECT_TRUE(child<QCheckBox>(d, "dcInUse")->isChecked());
    EXPECT_EQ(child<QSpinBox>(d, "channelDC")->value(), 21);
    EXPECT_EQ(child<QLabel>(d, "labelDC")->text().trimmed(), QStringLiteral("CH 21"));
    EXPECT_EQ(child<QSpinBox>(d, "channelWR")->value(), 5);
    EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
    // A wider bus enables its lines from their slots.
    m_ctx.roleChannels[12] = 30;
    // Index 4 is 16 bits, so D9 becomes active and shows slot 3 + 9 = 12, while D16 stays beyond
    // the bus. D/C remains enabled because its box is still checked.
    child<QComboBox>(d, "dataBus")->setCurrentIndex(4);
    EXPECT_TRUE(child<QSpinBox>(d, "channelD9")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(d, "channelD9")->value(), 30);
    EXPECT_FALSE(child<QSpinBox>(d, "channelD16")->isEnabled());
    EXPECT_TRUE(child<QSpinBox>(d, "channelDC")->isEnabled());
}

TEST_F(I80Dialog, DefaultThenCancelKeepsOnlyTheIdentityChannels) {
    m_ctx.channelCount = 32;
    m_ctx.settingsFlags = kFlagStored | kFlagDc;
    // Runs from 31 down to 4, within the 32 channels. No slot starts at its own index, so the
    // identity mapping found at the end must have been written by the dialog.
    for (int i = 0; i < kSlots; ++i)
        m_ctx.roleChannels[i] = 31 - i;
    m_ctx.settingWords[kWordBus] = 0x104;
    m_ctx.settingWords[kWordColour] = 0x1111;
    m_ctx.settingWords[kWordRange] = 0x21;
    m_ctx.roleCount = 20;
    VqI80Dlg d(&m_ctx);
    EXPECT_EQ(child<QComboBox>(d, "dataBus")->currentIndex(), 4);
    child<QPushButton>(d, "defaultButton")->click();
    EXPECT_EQ(child<QComboBox>(d, "dataBus")->currentIndex(), 1);
    EXPECT_FALSE(child<QCheckBox>(d, "dcInUse")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    child<QPushButton>(d, "cancelButton")->click();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    for (int i = 0; i < kSlots; ++i)
        EXPECT_EQ(m_ctx.roleChannels[i], i);
    // Apart from the channels, the settings Default changed on screen do not reach the context
    // without OK. The role count of 20 still matches 16 bits with D/C: 3 + 16 + 1.
    EXPECT_EQ(m_ctx.settingsFlags, kFlagStored | kFlagDc);
    EXPECT_EQ(m_ctx.settingWords[kWordBus], 0x104);
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x1111);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0x21);
    EXPECT_EQ(m_ctx.roleCount, 20);
}

// Stored values past their lists select the first entry, never an index past a table.
TEST_F(I80Dialog, StoredValuesOutsideTheirListsLoadSafely) {
    m_ctx.channelCount = 16;
    m_ctx.settingsFlags = kFlagStored;
    // The low nibble gives width index 15, but 16 channels list only four widths.
    m_ctx.settingWords[kWordBus] = 0xFFF;
    m_ctx.settingWords[kWordRange] = 0xEE;
    m_ctx.roleChannels[0] = 500;
    VqI80Dlg d(&m_ctx);
    EXPECT_EQ(child<QComboBox>(d, "dataBus")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    // Channel 500 is limited to the last one of the capture, 15.
    EXPECT_EQ(child<QSpinBox>(d, "channelWR")->value(), 15);
    // Accepting writes the corrected selections back. The width becomes index 0, which is 4 bits,
    // whereas the decoder on its own reads an index of 15 as 8 bits.
    d.accept();
    EXPECT_EQ(m_ctx.settingWords[kWordBus] & 0xF, 0);
    EXPECT_EQ(m_ctx.roleChannels[0], 15);
}

// The I2C filter panel and settings page: strict hexadecimal entries, the
// filter they write, and the clock-stretching options that reach the
// capture set-up block.
#include "I2CWordsSupport.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/i2c/I2CFilterWidget.h"
#include "engine/pa/protocols/i2c/I2CHexText.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "widgets/pa/protocols/i2c/cI2CSetDlg.h"
#include "widgets/triggers/cSetClkStretchingDlg.h"
#include "widgets/pa/protocols/i2c/I2CWidgetsRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The module's row, as the program registers it.
[[maybe_unused]] const bool kI2CPanelsRegistered = (registerI2CWidgets(), true);

// Covers both parsers and the formatter. Data entries are one or two hex digits each, split by
// blanks or tabs, at most eight; an address may also carry a 0x prefix and leading zeros, with its
// limit set by the caller.
TEST(I2CHexText, AcceptedAndRefusedEntries) {
    struct Case {
        const char* name;
        const char* text;
        int count; // -1 refused
        std::vector<quint32> values;
    } cases[] = {
        {"three bytes", "1A 2B 3C", 3, {0x1A, 0x2B, 0x3C}},
        {"one digit is a byte", "1A 2B 3", 3, {0x1A, 0x2B, 0x3}},
        {"lower case, blanks around", "  0a\tff  ", 2, {0x0A, 0xFF}},
        {"eight bytes", "1 2 3 4 5 6 7 8", 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"blank", "   ", 0, {}},
        {"three digits", "123 45", -1, {}},
        {"nine bytes", "1 2 3 4 5 6 7 8 9", -1, {}},
        {"not hex", "1A 2G", -1, {}},
        {"comma", "1A,2B", -1, {}},
        {"prefix", "0x1A", -1, {}},
        {"line end", "1A\n2B", -1, {}},
    };
    for (const Case& c : cases) {
        // Preset to a value that the table does not expect, so the check on v[0] can tell a
        // refused text from one that was partly stored.
        quint32 v[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(i2chex::parseDataBytes(c.text, v), c.count) << c.name;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(v[i], c.values[i]) << c.name << " value " << i;
        if (c.count < 0)
            EXPECT_EQ(v[0], 0xEEu) << c.name << ": a refused text writes nothing";
    }

    // The maximum itself is allowed: FF passes with a limit of 0xFF and 100 does not. "0012"
    // passes because the value counts, not the number of digits.
    struct AddressCase {
        const char* text;
        int max;
        bool ok;
        int value;
    } addresses[] = {{"2A", 0xFF, true, 0x2A},    {"0x2a", 0xFF, true, 0x2A}, {" 7f ", 0xFF, true, 0x7F},
                     {"FF", 0xFF, true, 0xFF},    {"100", 0xFF, false, 0},    {"0012", 0xFF, true, 0x12},
                     {"3FF", 0x3FF, true, 0x3FF}, {"400", 0x3FF, false, 0},   {"5G", 0xFF, false, 0},
                     {"", 0xFF, false, 0},        {"0x", 0xFF, false, 0},     {"2 A", 0xFF, false, 0},
                     {"-1", 0xFF, false, 0}};
    for (const AddressCase& c : addresses) {
        // A refused text must leave the caller's variable at -5.
        int v = -5;
        EXPECT_EQ(i2chex::parseAddress(c.text, c.max, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -5) << c.text;
    }
    const quint32 two[] = {0x1A, 0x2B};
    // Each byte is followed by a blank, the last one too. The parser accepts trailing blanks, so
    // this text can be read back.
    EXPECT_EQ(i2chex::dataBytesText(two, 2), "1A 2B ");
}

TEST(I2CFilterPanel, AppliesWholeOrNotAtAllAndShowsTheFilterBack) {
    PAProtocolInstance instance;
    ASSERT_EQ(instance.selectProtocol(100), 1);
    auto* panel = qobject_cast<I2CFilterWidget*>(instance.createFilterWidget(0, 0));
    ASSERT_TRUE(panel);
    // A reference to the instance's own filter blob, so the checks below see what the panel writes
    // without fetching it again.
    I2CFilterBlob& f = static_cast<cI2CFilter*>(instance.filter)->blob();
    auto* a7 = panel->findChild<QLineEdit*>("m_edAddrValue");
    auto* data = panel->findChild<QLineEdit*>("m_edDataValue");

    // Nothing filled in: the enable word stays as it was.
    panel->FilterApply();
    EXPECT_EQ(f.header.enable, 0);

    a7->setText("2A");
    panel->findChild<QCheckBox*>("m_CK_Read")->setChecked(true);
    // "123" has three digits and spoils the entry, while the address and the Read box are fine.
    // Applying must then store nothing, not even the good parts.
    data->setText("1A 2B 123");
    EXPECT_FALSE(panel->inputValid());
    EXPECT_FALSE(data->styleSheet().isEmpty());
    panel->FilterApply();
    EXPECT_EQ(f.header.enable, 0);
    EXPECT_EQ(f.address7On, 0);
    EXPECT_EQ(f.hideRead, 0);

    data->setText("1A 2B");
    // The mark goes as soon as the text is corrected, before the filter is applied.
    EXPECT_TRUE(data->styleSheet().isEmpty());
    panel->FilterApply();
    EXPECT_EQ(f.header.enable, 1);
    EXPECT_EQ(f.address7On, 1);
    EXPECT_EQ(f.address7, 0x2A);
    EXPECT_EQ(f.dataOn, 1);
    EXPECT_EQ(f.dataCount, 2);
    EXPECT_EQ(f.dataValues[1], 0x2B);
    // The stored value is the direction number of a read, 2, not a plain 1 for "checked".
    EXPECT_EQ(f.hideRead, 2);
    EXPECT_FALSE(panel->m_changed);

    // Clearing empties the fields and the criteria but leaves the blob's size at 124, the size a
    // stored filter must have to be accepted.
    panel->FilterClear();
    EXPECT_TRUE(a7->text().isEmpty());
    EXPECT_EQ(f.header.enable, 0);
    EXPECT_EQ(f.header.size, 124);
    // The blob is filled directly, so the texts below can come from nowhere but FilterUpdate2UI.
    f.header.enable = 1;
    f.address7On = 1;
    f.address7 = 0x2A;
    f.dataOn = 1;
    f.dataCount = 2;
    f.dataValues[0] = 0x1A;
    f.dataValues[1] = 0x2B;
    panel->FilterUpdate2UI();
    // The address is shown in lower case and the data bytes in upper case with a trailing blank;
    // both still count as valid input.
    EXPECT_EQ(a7->text(), "2a");
    EXPECT_EQ(data->text(), "1A 2B ");
    EXPECT_TRUE(panel->inputValid());
    // The test owns the panel and deletes it while the instance it works on is still alive.
    delete panel;
}

// Follows the options from the page through the sub-dialog into the blob and on to the set-up
// block. The dialog's OK stores its options at once; the stretching switch, rate and address mode
// wait for SettingOK.
TEST(I2CSettingsPage, ClockStretchingOptionsReachTheSetUpBlock) {
    PAProtocolInstance instance;
    ASSERT_EQ(instance.selectProtocol(100), 1);
    I2CSettingsBlob& s = static_cast<cI2CParam*>(instance.param)->blob();
    s.clockStretching = 0;
    s.stretchDetect = 1; // stale options of a switched-off stretching
    s.addressMode = 2;
    auto* page = qobject_cast<cI2CSetDlg*>(instance.createSettingDlg(0));
    ASSERT_TRUE(page);
    // Opening the page is enough to clear the stale option, because stretching is off in the blob.
    EXPECT_EQ(s.stretchDetect, 0);
    // The stored mode 2 is shown as entry 0, and that is what OK writes back later.
    EXPECT_EQ(page->findChild<QComboBox*>("m_CB_AddrMode")->currentIndex(), 0);
    auto* check = page->findChild<QCheckBox*>("ckClkStretching");
    auto* more = page->findChild<QToolButton*>("bnClkStretching");
    EXPECT_FALSE(more->isEnabled());
    // click() emits clicked() as a user's click does; setChecked() would not.
    check->click();
    EXPECT_TRUE(more->isEnabled());

    // A time-out out of range is marked and OK refuses it; Cancel writes nothing.
    page->runClkDialog = [](cSetClkStretchingDlg* d) {
        d->ckTrigTimeout->click();
        // One more than 67108860, which at 4 ns per sample is 0xFFFFFF, the largest count that
        // fits the block's three time-out bytes.
        d->leTimeout->setText("67108861");
        EXPECT_FALSE(d->bnOK->isEnabled());
        EXPECT_FALSE(d->leTimeout->styleSheet().isEmpty());
        // Calls the slot directly, past the disabled button: the dialog itself must also refuse,
        // so its result stays Rejected.
        d->on_bnOK_clicked();
        EXPECT_EQ(d->result(), QDialog::Rejected);
        d->bnCancel->click();
        return d->result();
    };
    // The hook stands in for showing the dialog and has finished when click() returns, so the blob
    // can be checked right away.
    more->click();
    EXPECT_EQ(s.timeoutCheck, 0);

    page->runClkDialog = [](cSetClkStretchingDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Clock Stretching Settings");
        d->ckTrigClkStretching->setChecked(true);
        d->ckTrigTimeout->click();
        d->leTimeout->setText("1000000");
        d->ckViolation->setChecked(true);
        EXPECT_TRUE(d->bnOK->isEnabled());
        d->bnOK->click();
        return d->result();
    };
    more->click();
    // Already in the blob although SettingOK has not been called yet.
    EXPECT_EQ(s.stretchDetect, 1);
    EXPECT_EQ(s.timeoutCheck, 1);
    EXPECT_EQ(s.violationCheck, 1);
    EXPECT_EQ(s.timeoutNs, 1000000);

    // The dialog shows what the blob holds when opened again.
    page->runClkDialog = [](cSetClkStretchingDlg* d) {
        EXPECT_TRUE(d->ckTrigTimeout->isChecked());
        EXPECT_EQ(d->leTimeout->text(), "1000000");
        // Answers as if cancelled, so this look at the dialog changes nothing.
        return int(QDialog::Rejected);
    };
    more->click();

    page->SettingOK();
    EXPECT_EQ(s.clockStretching, 1);
    EXPECT_EQ(s.addressMode, 0);
    // Rate, index and period have to agree: entry 2 is 5 MHz, and 1000000000 / 5000000 gives 200
    // ns.
    EXPECT_EQ(s.rateIndex, 2);
    EXPECT_EQ(s.header.sampleRate, 5000000u);
    EXPECT_EQ(s.samplePeriodNs, 200);
    EXPECT_EQ(s.header.layoutSelector, 32);

    void* out = nullptr;
    ASSERT_EQ(instance.buildDeviceConfig(&out), kI2CDeviceConfigSize);
    const auto* area = static_cast<const quint8*>(out);
    // All three options are on, so the five flag bits appear together, 0xF8.
    EXPECT_EQ(area[112], 0x80 | 0x40 | 0x20 | 0x10 | 0x08);
    // 1 ms at 200 ns per sample: 5000 samples.
    EXPECT_EQ(area[113] | area[114] << 8 | area[115] << 16, 5000);
    // The block belongs to the caller and is freed as the quint8 array it was allocated as.
    delete[] static_cast<quint8*>(out);

    // Unchecking clears the three options at once, before OK.
    check->click();
    EXPECT_FALSE(more->isEnabled());
    EXPECT_EQ(s.stretchDetect, 0);
    EXPECT_EQ(s.timeoutCheck, 0);
    EXPECT_EQ(s.violationCheck, 0);
    // The switch itself is stored by SettingOK, unlike the three options it has just cleared.
    EXPECT_EQ(s.clockStretching, 1); // until OK
    delete page;
}

TEST(I2CSettingsPage, OkKeepsTheRowsChannelsWithThePortAndDefaultResets) {
    struct Case {
        const char* name;
        bool port;
        int sck, sda; // what the channel rows show
        int rate;     // index in the sample-rate list
        // With the port the mask is bits 14 and 15, although the rows show 5 and 7. With LA
        // channels it follows the rows: 2 and 3 give 0x04 | 0x08 = 0x0C.
        int mask;
    } cases[] = {
        // Unlike the SMBus page, the port keeps the rows' channels in the blob.
        {"dedicated port", true, 5, 7, 4, 0xC000},
        {"LA channels 2 and 3", false, 2, 3, 0, 0x000C},
    };
    for (const Case& c : cases) {
        PAProtocolInstance instance;
        ASSERT_EQ(instance.selectProtocol(kI2CProtocolCode), 1);
        I2CSettingsBlob& s = static_cast<cI2CParam*>(instance.param)->blob();
        auto* page = qobject_cast<cI2CSetDlg*>(instance.createSettingDlg(0));
        ASSERT_TRUE(page) << c.name;
        auto* channels = page->findChild<cChannelWidget*>();
        channels->setExtPortSelected(c.port);
        // Row 0 is the clock and row 1 the data line, as the checks on sclChannel and sdaChannel
        // show.
        channels->setChannel(0, c.sck);
        channels->setChannel(1, c.sda);
        page->findChild<QComboBox*>("cbSampleRate")->setCurrentIndex(c.rate);
        page->findChild<QComboBox*>("m_CB_AddrMode")->setCurrentIndex(1);
        page->findChild<cThresWidget*>()->setThreshold(1800);
        page->SettingOK();
        EXPECT_EQ(s.header.extPort, c.port ? 1 : 0) << c.name;
        EXPECT_EQ(s.sclChannel, c.sck) << c.name;
        EXPECT_EQ(s.sdaChannel, c.sda) << c.name;
        EXPECT_EQ(s.header.channelMask, c.mask) << c.name;
        EXPECT_EQ(s.addressMode, 1) << c.name;
        EXPECT_EQ(s.rateIndex, c.rate) << c.name;
        EXPECT_EQ(s.header.sampleRate, cI2CSetDlg::kRates[c.rate]) << c.name;
        // The same value is expected with the port and with LA channels.
        EXPECT_EQ(s.portKind, 5) << c.name;
        // The page has one threshold entry, and its value goes into both threshold fields.
        EXPECT_EQ(s.header.laThreshold, 1800) << c.name;
        EXPECT_EQ(s.header.extThreshold, 1800) << c.name;

        // Resets the widgets alone. The cases use rates 4 and 0, both different from the default
        // 2, so the last check can tell that the blob was left as it was.
        page->SettingDefault();
        EXPECT_TRUE(channels->isExtPortSelected()) << c.name;
        EXPECT_EQ(page->findChild<QComboBox*>("cbSampleRate")->currentIndex(), 2) << c.name;
        EXPECT_EQ(page->findChild<QComboBox*>("m_CB_AddrMode")->currentIndex(), 0) << c.name;
        EXPECT_EQ(page->findChild<cThresWidget*>()->threshold(), 1600) << c.name;
        EXPECT_EQ(s.rateIndex, c.rate) << c.name; // nothing stored before OK
        delete page;
    }
}

TEST(I2CSettingsPage, NegativeStoredTimeoutOpensAsZero) {
    PAProtocolInstance instance;
    ASSERT_EQ(instance.selectProtocol(kI2CProtocolCode), 1);
    I2CSettingsBlob& s = static_cast<cI2CParam*>(instance.param)->blob();
    // Has to be on: with stretching off, opening the page would clear the time-out check.
    s.clockStretching = 1;
    s.timeoutCheck = 1;
    s.timeoutNs = -5;
    auto* page = qobject_cast<cI2CSetDlg*>(instance.createSettingDlg(0));
    ASSERT_TRUE(page);
    QString shown;
    // Captures the text by reference; the hook runs inside click() below, while the variable still
    // exists.
    page->runClkDialog = [&shown](cSetClkStretchingDlg* d) {
        shown = d->leTimeout->text();
        d->bnOK->click();
        return d->result();
    };
    page->findChild<QToolButton*>("bnClkStretching")->click();
    EXPECT_EQ(shown, "0");
    // Confirming the dialog replaces the stored -5 with the 0 it displayed.
    EXPECT_EQ(s.timeoutNs, 0);
    delete page;
}

} // namespace

// The 3-wire settings dialog through its object, offscreen: the defaults a
// fresh block gets even when cancelled, the application switch with its
// forced chip select, the RD row, the words OK stores, Default, and a record
// of another size refused with its box.
#include "engine/plugins/PluginInterface.h"
#include "plugins/three_wire/Vq3WireAnalysis.h"
#include "plugins/three_wire/Vq3WireDlg.h"
#include "tests/engine/plugins/FakeHost.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <cstring>

namespace {

using namespace threewire;

// The list is shared by all tests because the hook is a plain function and has no object to record
// into.
QStringList& threeWireBoxes() {
    static QStringList b;
    return b;
}
// Stands in for the message box: it records title and text joined by a bar and answers OK at once,
// so no test waits for a click.
QMessageBox::StandardButton threeWireAnswer(QWidget*, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons) {
    threeWireBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}

class ThreeWireDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 16;
        vqplugin::setMessageBoxHook(threeWireAnswer);
        // The list outlives a test, so boxes of an earlier one have to be dropped here.
        threeWireBoxes().clear();
    }
    // Takes the hook out again so that it does not stay set for tests that run later in the same
    // program.
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(ThreeWireDialog, FreshBlockGetsTheDefaultsEvenWhenCancelled) {
    m_ctx.settingsFlags = 0;
    // A value the dialog itself does not store (it writes 3 or 4), so the check at the end shows
    // that the count was left alone.
    m_ctx.roleCount = 7;
    {
        Vq3WireDlg d(&m_ctx);
        EXPECT_EQ(d.channel(Vq3WireDlg::kRoleRd)->value(), 3);
        EXPECT_TRUE(d.application(0)->isChecked());
        EXPECT_TRUE(d.activeLow()->isChecked());
        EXPECT_TRUE(d.rdLine()->isChecked());
        EXPECT_FALSE(d.lcdChip()->isEnabled());
        EXPECT_FALSE(d.eepromChip()->isEnabled());
        EXPECT_FALSE(d.colour(4)->isEnabled()); // START is the EEPROM's
        EXPECT_EQ(d.channelText(Vq3WireDlg::kRoleClock)->text(), " CH 1");
        d.reject();
    }
    // Checked after the dialog is gone: the defaults have to be in the caller's record and not
    // only in the widgets.
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordDevice]), kDefaultDevice);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), kDefaultColours);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordLine]), kDefaultLine);
    EXPECT_EQ(m_ctx.roleCount, 7); // the defaults leave the role count
}

TEST_F(ThreeWireDialog, EepromForcesActiveHighAndOkStoresEverything) {
    m_ctx.settingsFlags = 1;
    for (int r = 0; r < 4; ++r)
        m_ctx.roleChannels[r] = 4 + r;
    // The lowest four bits hold the start choice and the next four the end choice, so 0x21 shows
    // as 1 and 2. The LCD chip sits from bit 14 and the EEPROM chip from bit 18.
    m_ctx.settingWords[kWordDevice] = int32_t(0x21 | kAppLed | 3u << 14 | 1u << 18);
    m_ctx.settingWords[kWordColour] = int32_t(kDefaultColours);
    m_ctx.settingWords[kWordLine] = int32_t(kDefaultLine);
    Vq3WireDlg d(&m_ctx);
    EXPECT_EQ(d.start()->currentIndex(), 1);
    EXPECT_EQ(d.end()->currentIndex(), 2);
    EXPECT_EQ(d.lcdChip()->currentIndex(), 3);
    EXPECT_EQ(d.eepromChip()->currentIndex(), 1);
    EXPECT_EQ(d.rowLabel(Vq3WireDlg::kRoleClock)->text(), "WR");

    // Uses click(), which sends the clicked signal as a user's click does; setChecked() would not
    // send it.
    d.application(2)->click();
    EXPECT_TRUE(d.activeHigh()->isChecked());
    EXPECT_FALSE(d.activeLow()->isChecked());
    EXPECT_TRUE(d.eepromChip()->isEnabled());
    EXPECT_TRUE(d.organisation()->isEnabled());
    EXPECT_TRUE(d.colour(4)->isEnabled());
    EXPECT_FALSE(d.lcdChip()->isEnabled());
    EXPECT_EQ(d.rowLabel(Vq3WireDlg::kRoleClock)->text(), "SK");
    EXPECT_EQ(d.rowLabel(Vq3WireDlg::kRoleRd)->text(), "DO");
    EXPECT_EQ(d.rowLabel(Vq3WireDlg::kRoleData)->text(), "DI");

    d.organisation()->setCurrentIndex(1);
    // The data channel goes from 6 to 7, the channel RD already has. The dialog accepts the same
    // channel for two roles and stores both.
    d.channel(Vq3WireDlg::kRoleData)->stepBy(1);
    EXPECT_EQ(d.channelText(Vq3WireDlg::kRoleData)->text(), " CH 7");
    d.rdLine()->click(); // off: the RD row is disabled and role count 3 stored
    EXPECT_FALSE(d.channel(Vq3WireDlg::kRoleRd)->isEnabled());
    d.falling()->setChecked(true);
    d.accept();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(std::vector<int>(m_ctx.roleChannels, m_ctx.roleChannels + 4), (std::vector<int>{4, 5, 7, 7}));
    // The LCD chip list, though disabled, keeps its choice.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordDevice]), 0x21u | kAppEeprom | 3u << 14 | 1u << 18);
    // The organisation is kept in bits 16 to 19 of the colour word: index 1 gives 0x10000, and the
    // other bits keep the default colours.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), (kDefaultColours & ~0xF0000u) | 0x10000u);
    // The exact value also shows that the RD bit is gone after the click on its box.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordLine]), kLineActiveHigh | kLineFalling);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleCount, 3);
}

TEST_F(ThreeWireDialog, StoredBlockWithoutApplicationShowsTheLedDriver) {
    m_ctx.settingsFlags = 3;
    m_ctx.settingWords[kWordDevice] = 0;
    m_ctx.settingWords[kWordLine] = int32_t(kLineRd | kLineActiveLow | kLineRising);
    Vq3WireDlg d(&m_ctx);
    // The constructor has already put the LED application into the record, before OK or Default is
    // used.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordDevice]), kAppLed);
    EXPECT_TRUE(d.application(0)->isChecked());
    d.onDefault();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), kDefaultColours);
    d.accept();
    // OK keeps flags that are already set; 3 does not fall back to 1. The role count is 4 because
    // RD is in use.
    EXPECT_EQ(m_ctx.settingsFlags, 3);
    EXPECT_EQ(m_ctx.roleCount, 4);
}

TEST_F(ThreeWireDialog, RecordOfAnotherSizeIsRefused) {
    m_ctx.size = 1900;
    DecodeDataSetting before;
    // Copied after the size is changed, so the comparison at the end can cover the whole record,
    // padding included.
    memcpy(&before, &m_ctx, sizeof before);
    Vq3WireDlg d(&m_ctx);
    // exec() has to return by itself, as nobody is there to close the dialog.
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    EXPECT_EQ(threeWireBoxes(), QStringList{"|Plugin Version Incompatible!"});
    // Not a byte may change, so a refused record does not get a dialog result or defaults either.
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
}

} // namespace

// The settings dialog through ConfigDialog, driven while it runs modally.
#include "PmbusPlugin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

namespace {

// Drives the plug-in's ConfigDialog and checks the settings in both directions: stored words into
// widgets, and widgets back into words on OK. configDialog does not return until the dialog
// closes, so each test hands run() a callback that a timer starts from the dialog's own event
// loop. The callback finds widgets by object name, checks or edits them and ends with a click on
// OK or Cancel. The test then reads the outcome from m_ctx, the context it filled in before the
// call.
class PmbusDialog : public PmbusPluginTest {
protected:
    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        // Stays false when the callback finds no modal dialog. Without it the checks inside act
        // would be skipped and the test would still pass.
        bool acted = false;
        // A zero timer fires once an event loop turns, here the one the modal dialog runs, so it
        // has to be queued before configDialog is called.
        QTimer::singleShot(0, [&] {
            QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            acted = true;
            act(d);
        });
        // Never hang on a dialog the test did not find.
        QTimer guard;
        // The guard is local to run(), so it dies with the call and cannot reject a dialog that a
        // later run() opens.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        });
        guard.start(5000);
        configDialog(&m_ctx);
        EXPECT_TRUE(acted);
    }
    template <class T> static T* child(QDialog* d, const char* name) {
        // findChild matches the object name and the widget type together, so a control that was
        // renamed or became another class is reported here by its name.
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QDialog* d, const char* name) { child<QPushButton>(d, name)->click(); }
    static int colour(QDialog* d, const char* name) { return child<QComboBox>(d, name)->currentIndex(); }
};

TEST_F(PmbusDialog, DefaultSettingsOpenInTheDefaultStateAndOkPacksThem) {
    defaultSettings(&m_ctx); // flags 0: not valid
    m_ctx.channelCount = 16;
    // A stale channel that must not show: with the valid bit clear the dialog starts from SCK 0
    // and SDA 1, and OK writes 0 over the 5.
    m_ctx.roleChannels[0] = 5;
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "PMBus Rev. 1.3.1 Settings");
        EXPECT_EQ(child<QSpinBox>(d, "sckChannel")->value(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->value(), 1);
        EXPECT_EQ(child<QLabel>(d, "sdaLabel")->text(), " CH 1");
        EXPECT_FALSE(child<QCheckBox>(d, "decodeWithPec")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "ignoreGlitch")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "filter")->value(), 2);
        EXPECT_EQ(child<QLabel>(d, "filterValue")->text(), "2");
        EXPECT_EQ(child<QLineEdit>(d, "timeout")->text(), "35000");
        EXPECT_FALSE(child<QCheckBox>(d, "timeoutCheck")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d, "timeout")->isEnabled());
        EXPECT_EQ(colour(d, "colourStart"), 0);
        EXPECT_EQ(colour(d, "colourAck"), 10);
        EXPECT_EQ(colour(d, "colourStop"), 11);
        EXPECT_FALSE(child<QComboBox>(d, "colourPec")->isVisible());
        click(d, "okButton");
    });
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.settingsFlags & 0xFF, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.settingWords[0], 0);
    // The low nibbles 0, 1, 2, 3 are colour indexes, Start lowest and Read fourth; bit 16 is the
    // glitch switch.
    EXPECT_EQ(m_ctx.settingWords[1], 0x13210);
    // The filter goes from width 1 (off) to 2.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x100BAC65u);
}

TEST_F(PmbusDialog, StoredSettingsOpenAndTheTimeoutIsSplit) {
    m_ctx.channelCount = 16;
    // Valid, PEC, 8-bit address, timeout check and clock stretching, in that order.
    m_ctx.settingsFlags = 1 | 0x02 | 0x04 | 0x08 | 0x80;
    m_ctx.roleChannels[0] = 3;
    m_ctx.roleChannels[1] = 7;
    m_ctx.settingWords[0] = 0x9 << 4 | 0x2; // "To" off the list: first item
    m_ctx.settingWords[1] = 0x4321;         // glitch switch off
    // The top nibble is the filter width less one, so 4 shows as 5. The low five nibbles are
    // colours, from 5 for Command to 9 for Stop.
    m_ctx.settingWords[2] = int32_t(0x40098765u);
    // The timeout is kept as whole part, fraction and number of fraction digits: the 3 digits make
    // 25 read as .025, giving "12.025".
    m_ctx.settingWords[3] = 12;
    m_ctx.settingWords[4] = 25;
    m_ctx.settingWords[5] = 3;
    run([](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "sckChannel")->value(), 3);
        EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->value(), 7);
        EXPECT_TRUE(child<QCheckBox>(d, "decodeWithPec")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "eightBit")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "clockStretching")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "timeoutCheck")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "timeout")->text(), "12.025");
        EXPECT_FALSE(child<QCheckBox>(d, "ignoreGlitch")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "filter")->value(), 5);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 0);
        EXPECT_EQ(colour(d, "colourRead"), 4);
        EXPECT_EQ(colour(d, "colourCommand"), 5);
        EXPECT_EQ(colour(d, "colourAck"), 8);
        EXPECT_EQ(colour(d, "colourStop"), 9);
        child<QLineEdit>(d, "timeout")->setText("35.5");
        click(d, "okButton");
    });
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.settingsFlags & 0xFF, 0x8F);
    // OK stores what the dialog showed: "To" fell back to index 0, so 0x92 comes back as 0x02.
    EXPECT_EQ(m_ctx.settingWords[0], 0x02);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x40098765u);
    EXPECT_EQ(m_ctx.settingWords[3], 35);
    // "35.5" is stored as fraction 50 over 2 digits, that is 35.50.
    EXPECT_EQ(m_ctx.settingWords[4], 50);
    EXPECT_EQ(m_ctx.settingWords[5], 2);

    // This opening starts from the words the first OK wrote, so a timeout without a point has to
    // clear the old fraction of 50.
    run([](QDialog* d) {
        child<QLineEdit>(d, "timeout")->setText("35000");
        click(d, "okButton");
    });
    EXPECT_EQ(m_ctx.settingWords[3], 35000);
    EXPECT_EQ(m_ctx.settingWords[4], 0);
}

TEST_F(PmbusDialog, StretchingGovernsTheTimeoutAndABadTimeoutHoldsOk) {
    m_ctx.channelCount = 16;
    m_ctx.settingsFlags = 1 | 0x80;
    run([](QDialog* d) {
        auto* stretching = child<QCheckBox>(d, "clockStretching");
        auto* check = child<QCheckBox>(d, "timeoutCheck");
        auto* edit = child<QLineEdit>(d, "timeout");
        auto* ok = child<QPushButton>(d, "okButton");
        EXPECT_TRUE(check->isEnabled());
        EXPECT_FALSE(edit->isEnabled());
        check->click();
        EXPECT_TRUE(edit->isEnabled());
        edit->setText("-");
        EXPECT_FALSE(ok->isEnabled());
        edit->setText("1.2.3");
        EXPECT_FALSE(ok->isEnabled());
        edit->setText("40");
        EXPECT_TRUE(ok->isEnabled());
        // Leaves a bad text in place on purpose: once stretching is off the field is disabled and
        // its text must no longer hold OK back.
        edit->setText("x");
        stretching->click(); // off: the timeout check goes with it
        EXPECT_FALSE(check->isChecked());
        EXPECT_FALSE(check->isEnabled());
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_TRUE(ok->isEnabled());
        click(d, "okButton");
    });
    // Both the stretching bit 0x80 and the timeout bit 0x08 are gone; the valid bit remains.
    EXPECT_EQ(m_ctx.settingsFlags & 0xFF, 1);
}

TEST_F(PmbusDialog, CancelChangesNothing) {
    m_ctx.channelCount = 16;
    m_ctx.settingsFlags = 1 | 0x02;
    m_ctx.settingWords[1] = 0x15555;
    DecodeDataSetting before;
    // A byte copy takes the padding along, which a plain assignment need not do, so the memcmp
    // below compares like with like.
    memcpy(&before, &m_ctx, sizeof before);
    run([](QDialog* d) {
        click(d, "defaultButton");
        child<QCheckBox>(d, "eightBit")->setChecked(true);
        click(d, "cancelButton");
    });
    EXPECT_EQ(m_ctx.dialogResult, 2);
    // dialogResult is the one field Cancel may write, so it is put back before the whole context
    // is compared.
    m_ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof before), 0);
}

} // namespace

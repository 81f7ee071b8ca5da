// The settings dialog through ConfigDialog, driven while it runs modally.
#include "I2cPlugin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

namespace {

// Drives the real settings dialog of the loaded plug-in. Each test prepares m_ctx, operates the
// widgets from inside run(), and then checks which settings words, flags and channels were written
// back to m_ctx.
class I2cDialog : public I2cPluginTest {
protected:
    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        bool acted = false;
        // The timer is queued before the blocking call to configDialog() and fires in the dialog's
        // own event loop, when the dialog is already the active modal widget.
        QTimer::singleShot(0, [&] {
            QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            acted = true;
            act(d);
        });
        // Never hang on a dialog the test did not find.
        QTimer guard;
        guard.setSingleShot(true);
        // Rejecting the visible dialogs ends the modal loop, so configDialog() can return. The
        // guard is a local object, so a pending timeout dies with it when run() ends normally.
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
        });
        guard.start(5000);
        configDialog(&m_ctx);
        // Still false if no modal dialog was open when the zero timer fired, so a dialog that
        // never showed fails the test.
        EXPECT_TRUE(acted);
    }
    // Finds a widget by object name and type, so the strings in these tests must match the names
    // the dialog gives its widgets.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void ok(QDialog* d) { child<QPushButton>(d, "okButton")->click(); }
};

TEST_F(I2cDialog, NeverWrittenSettingsOpenWithTheDefaults) {
    memset(m_ctx.settingWords, 0, sizeof m_ctx.settingWords);
    // SetUp() sets bit 0, which marks the settings as written. With it clear, the dialog must
    // ignore the zeroed words and the stored channel 3 and start from its defaults.
    m_ctx.settingsFlags = 0;
    m_ctx.roleChannels[0] = 3;
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "I2C Ver. 2.1 Settings");
        EXPECT_EQ(child<QSpinBox>(d, "sclChannel")->value(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->value(), 1);
        EXPECT_TRUE(child<QRadioButton>(d, "sevenBit")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "ignoreGlitch")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "filter")->value(), 2);
        EXPECT_EQ(child<QComboBox>(d, "colourStart")->currentIndex(), 12);
        EXPECT_FALSE(child<QLineEdit>(d, "timeout")->isEnabled());
        ok(d);
    });
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x80000000u);
    // Colour indices are packed four bits each. The lowest digit 5 is the address colour, digit C
    // the START colour 12 shown above, and digit B the STOP colour 11.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x0B8C0645u);
    // Filter 2 in the dialog stores 1 (pulses under 3 samples); the defaults store 0.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x10000001u);
}

TEST_F(I2cDialog, OkWritesEveryChoice) {
    // Sixteen channels make 15 the highest number the channel boxes accept.
    m_ctx.channelCount = 16;
    run([](QDialog* d) {
        child<QSpinBox>(d, "sclChannel")->setValue(4);
        child<QSpinBox>(d, "sdaChannel")->setValue(20); // past the last channel: held at 15
        child<QRadioButton>(d, "eightBit")->setChecked(true);
        child<QComboBox>(d, "columns")->setCurrentIndex(1);
        child<QCheckBox>(d, "showNack")->setChecked(true);
        child<QCheckBox>(d, "unwrapAscii")->setChecked(true);
        child<QCheckBox>(d, "ignoreGlitch")->setChecked(false);
        child<QSpinBox>(d, "filter")->setValue(5);
        EXPECT_EQ(child<QLabel>(d, "filterValue")->text(), "5");
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(6);
        child<QComboBox>(d, "colourAddress")->setCurrentIndex(1);
        child<QComboBox>(d, "colourStop")->setCurrentIndex(14);
        ok(d);
    });
    EXPECT_EQ(m_ctx.roleChannels[0], 4);
    EXPECT_EQ(m_ctx.roleChannels[1], 15);
    // The range start 2 sits in the low four bits and the range end 6 in the next four; 0x40000000
    // is the 8-bit address choice.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x40000000u | 2u | 6u << 4 | 256u);
    // Only two digits differ from the default 0x0B8C0645: address colour 5 became 1 and STOP
    // colour B became E.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x0E8C0641u);
    // Filter 5 is stored as 4 from bit 28 up, 0x100 selects the second column choice, and bit 0 is
    // clear because glitches are not ignored.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x40000100u);
    EXPECT_EQ(m_ctx.settingsFlags, 1 | 2 | 16);

    // Reopened, the dialog shows what it wrote, and OK writes it back unchanged.
    const DecodeDataSetting before = m_ctx;
    run([](QDialog* d) {
        EXPECT_TRUE(child<QRadioButton>(d, "eightBit")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "filter")->value(), 5);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 6);
        ok(d);
    });
    EXPECT_EQ(memcmp(before.settingWords, m_ctx.settingWords, sizeof before.settingWords), 0);
    EXPECT_EQ(before.settingsFlags, m_ctx.settingsFlags);
}

// The value is integer + fraction / 10^digits, where digits is one more than the number of
// decimals: "1.15" gives 1 + 150 / 1000. Text without a point stores its length as digits, so "10"
// gives 2 and "abc" gives 0, 0, 3.
TEST_F(I2cDialog, TimeoutTextIsStoredAsThreeWords) {
    struct Row {
        const char* text;
        int32_t integer, fraction, digits;
    } rows[] = {
        {"12.5", 12, 50, 2}, {"10", 10, 0, 2}, {"1.15", 1, 150, 3}, {"abc", 0, 0, 3}, {"0.001", 0, 10, 4}};
    for (const Row& r : rows) {
        run([&](QDialog* d) {
            child<QCheckBox>(d, "clockStretching")->setChecked(true);
            EXPECT_TRUE(child<QLineEdit>(d, "timeout")->isEnabled());
            child<QLineEdit>(d, "timeout")->setText(r.text);
            ok(d);
        });
        EXPECT_EQ(m_ctx.settingWords[3], r.integer) << r.text;
        EXPECT_EQ(m_ctx.settingWords[4], r.fraction) << r.text;
        EXPECT_EQ(m_ctx.settingWords[5], r.digits) << r.text;
        EXPECT_EQ(m_ctx.settingsFlags & 8, 8);
    }
    // Reopened, the edit shows the stored value itself.
    m_ctx.settingWords[3] = 12;
    // 12 + 50 / 100 is 12.5, and the edit must show it without the trailing zero.
    m_ctx.settingWords[4] = 50;
    m_ctx.settingWords[5] = 2;
    run([](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "timeout")->text(), "12.5");
        ok(d);
    });
    EXPECT_EQ(m_ctx.settingWords[4], 50);
    // Without clock stretching the words keep their values.
    run([](QDialog* d) {
        child<QCheckBox>(d, "clockStretching")->setChecked(false);
        // setText() works on a disabled edit too, so the text really changes; OK must still leave
        // word 3 at 12.
        child<QLineEdit>(d, "timeout")->setText("99");
        ok(d);
    });
    EXPECT_EQ(m_ctx.settingWords[3], 12);
    EXPECT_EQ(m_ctx.settingsFlags & 8, 0);
}

TEST_F(I2cDialog, CancelWritesOnlyTheResult) {
    const DecodeDataSetting before = m_ctx;
    run([](QDialog* d) {
        child<QSpinBox>(d, "sclChannel")->setValue(7);
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, 2);
    // The result is the one field Cancel may change, so it is put back before the whole structure
    // is compared. This also lets the next check prove that closing the window writes 2 again.
    m_ctx.dialogResult = before.dialogResult;
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof before), 0);
    run([](QDialog* d) { d->close(); });
    EXPECT_EQ(m_ctx.dialogResult, 2);
}

TEST_F(I2cDialog, ChannelLabelsFollowTheDisplayFlags) {
    // Channel 33 needs a count above 33 to be a valid choice.
    m_ctx.channelCount = 64;
    m_ctx.roleChannels[0] = 33;
    m_ctx.roleChannels[1] = 2;
    m_ctx.displayFlags = VQ_DISPLAY_GROUP_LETTERS;
    run([](QDialog* d) {
        // Groups hold 32 channels: 33 is group 1, position 1, so "B1", while channel 2 stays in
        // group A.
        EXPECT_EQ(child<QLabel>(d, "sclLabel")->text(), " B1");
        EXPECT_EQ(child<QLabel>(d, "sdaLabel")->text(), " A2");
        child<QSpinBox>(d, "sdaChannel")->stepUp();
        EXPECT_EQ(child<QLabel>(d, "sdaLabel")->text(), " A3");
        ok(d);
    });
    EXPECT_EQ(m_ctx.roleChannels[1], 3);
    m_ctx.displayFlags = 0;
    run([](QDialog* d) {
        EXPECT_EQ(child<QLabel>(d, "sclLabel")->text(), " CH 33");
        d->reject();
    });
}

} // namespace

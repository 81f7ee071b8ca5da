// The settings dialog through ConfigDialog, driven while it runs modally.
#include "OneWirePlugin.h"
#include "tests/common/ModalAnswer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <functional>

namespace {

// An index into this list is the number box() takes. It is not the order of the stored words: box
// 0 lands in settingWords[3], box 4 in word 4, box 7 in word 7 and box 9 in word 10. The defaults
// array in the first test follows the order used here, so a name moved here must move there too.
const char* const kOneWireBoxNames[12] = {"slotMin",     "slotMax",     "intervalMin", "intervalMax",
                                          "resetMin",    "resetMax",    "presenceMin", "presenceMax",
                                          "writeOneMin", "writeOneMax", "writeZeroMin", "writeZeroMax"};

// Successive run() calls in one test share m_ctx, so what one OK stores is what the next dialog
// opens with.
class OneWireDialog : public OneWirePluginTest {
protected:
    void SetUp() override {
        OneWirePluginTest::SetUp();
        m_ctx.channelCount = 16;
    }
    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        bool acted = false;
        // The answer is registered first because configDialog runs the dialog modally and returns
        // only once it is closed.
        sxatest::answerNextModal([&](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d)
                return false;
            acted = true;
            act(d);
            return true;
        });
        configDialog(&m_ctx);
        // Without this check a dialog that never opened would skip the expectations inside `act`
        // and the test could still pass.
        EXPECT_TRUE(acted);
    }
    // findChild matches both the type T and the object name, so a widget of another class fails
    // here as well. EXPECT_NE is used because gtest's ASSERT macros need a function returning
    // void.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QLineEdit* box(QDialog* d, int i) { return child<QLineEdit>(d, kOneWireBoxNames[i]); }
    static QPushButton* ok(QDialog* d) { return child<QPushButton>(d, "okButton"); }
};

TEST_F(OneWireDialog, OpensWithTheDefaultsAndOkStoresTheirWords) {
    m_ctx.settingsFlags = 0; // nothing stored
    m_ctx.dialogResult = 0;
    run([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "1-Wire Settings");
        const QSize screen = QApplication::primaryScreen()->availableSize();
        d->adjustSize();
        // The floor of 1024 by 768 keeps a smaller screen from failing the test: on 800 by 600 the
        // limit is still 1024 by 768.
        EXPECT_LE(d->sizeHint().width(), std::max(screen.width(), 1024));
        EXPECT_LE(d->sizeHint().height(), std::max(screen.height(), 768));
        const char* defaults[12] = {"60", "120", "1", "5", "480", "640", "60", "240", "1", "15", "60", "120"};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(box(d, i)->text(), defaults[i]) << i;
        EXPECT_TRUE(child<QRadioButton>(d, "lsbFirst")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "msbFirst")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "chipSet")->currentText(), "Raw Data");
        EXPECT_EQ(child<QComboBox>(d, "chipSet")->count(), 2);
        EXPECT_EQ(child<QComboBox>(d, "bytesPerRow")->currentText(), "8");
        EXPECT_EQ(child<QComboBox>(d, "colourPresence")->currentIndex(), 3);
        EXPECT_EQ(child<QComboBox>(d, "colourData")->currentIndex(), 6);
        EXPECT_EQ(child<QLabel>(d, "channelLabel")->text(), " CH 0");
        ok(d)->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Bit 0 marks a stored record and the timing format starts at bit 3, so 0x0011 is 1 | 2 << 3:
    // OK writes format 2.
    EXPECT_EQ(m_ctx.settingsFlags, 0x0011);
    // Times are stored in nanoseconds while the boxes show microseconds: 480 becomes 480000. Word
    // 2 packs colour indices, 0x630 holding data 6, presence 3 and reset 0 from the high digit
    // down.
    const int32_t words[15] = {1000, 0, 0x630, 60000, 480000, 640000, 60000, 240000,
                               1000, 5000, 15000, 60000, 120000, 120000, 0};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(m_ctx.settingWords[i], words[i]) << i;
}

TEST_F(OneWireDialog, ChoicesAreStoredAndReopen) {
    run([](QDialog* d) {
        child<QSpinBox>(d, "channel")->setValue(7);
        child<QRadioButton>(d, "msbFirst")->setChecked(true);
        EXPECT_FALSE(child<QRadioButton>(d, "lsbFirst")->isChecked()); // they exclude each other
        child<QComboBox>(d, "bytesPerRow")->setCurrentIndex(2);
        child<QComboBox>(d, "colourReset")->setCurrentIndex(9);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(4);
        box(d, 0)->setText("61.5");
        box(d, 4)->setText("");    // empty: its default
        box(d, 7)->setText("0");   // zero: its default
        box(d, 9)->setText("0.25");
        ok(d)->click();
    });
    EXPECT_EQ(m_ctx.roleChannels[0], 7);
    // 0x0011 plus bit 2, which stands for MSB first.
    EXPECT_EQ(m_ctx.settingsFlags, 0x0015);
    // The middle digit is the rangeTo index 4; the outer two are the 2s chosen for bytesPerRow and
    // rangeFrom.
    EXPECT_EQ(m_ctx.settingWords[1], 0x242);
    EXPECT_EQ(m_ctx.settingWords[2], 0x639);
    EXPECT_EQ(m_ctx.settingWords[3], 61500);
    EXPECT_EQ(m_ctx.settingWords[4], 480000);
    EXPECT_EQ(m_ctx.settingWords[7], 240000);
    EXPECT_EQ(m_ctx.settingWords[10], 250);
    run([](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 7);
        EXPECT_TRUE(child<QRadioButton>(d, "msbFirst")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "bytesPerRow")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 4);
        // 61500 ns comes back with two decimals, although the defaults of an unstored record open
        // as plain numbers such as 60.
        EXPECT_EQ(box(d, 0)->text(), "61.50");
        EXPECT_EQ(box(d, 9)->text(), "0.25");
        d->reject();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(m_ctx.settingWords[3], 61500);
}

TEST_F(OneWireDialog, Ds2401LocksLsbFirstAndTheByteAmount) {
    run([](QDialog* d) {
        QComboBox* chip = child<QComboBox>(d, "chipSet");
        // MSB first is chosen beforehand so that the lock has to move the selection, not merely
        // disable the other button.
        child<QRadioButton>(d, "msbFirst")->setChecked(true);
        chip->setCurrentIndex(1);
        EXPECT_TRUE(child<QRadioButton>(d, "lsbFirst")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "lsbFirst")->isEnabled());
        EXPECT_FALSE(child<QRadioButton>(d, "msbFirst")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "bytesPerRow")->isEnabled());
        chip->setCurrentIndex(0);
        EXPECT_TRUE(child<QRadioButton>(d, "msbFirst")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(d, "bytesPerRow")->isEnabled());
        chip->setCurrentIndex(1);
        ok(d)->click();
    });
    // Word 14 holds the chip set index; bit 2 of the flags stays clear because the lock forced LSB
    // first.
    EXPECT_EQ(m_ctx.settingWords[14], 1);
    EXPECT_EQ(m_ctx.settingsFlags & 4, 0);
    // Reopened, the stored chip set applies its rule again.
    run([](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "chipSet")->currentText(), "DS2401");
        EXPECT_FALSE(child<QRadioButton>(d, "msbFirst")->isEnabled());
        d->reject();
    });
}

TEST_F(OneWireDialog, InvalidTimesKeepOkDisabledAndCancelKeepsTheRecord) {
    const DecodeDataSetting before = m_ctx;
    run([](QDialog* d) {
        // Besides text that is no positive finite number, the list has values too large once
        // scaled: 3000000 us is 3000000000 ns, above the signed 32-bit limit of 2147483647.
        for (const char* text : {"abc", "-5", "1e9", "3000000", "inf"}) {
            box(d, 5)->setText(QString::fromLatin1(text));
            EXPECT_FALSE(ok(d)->isEnabled()) << text;
        }
        box(d, 5)->setText("2000000"); // 2 s in ns still fits the word
        EXPECT_TRUE(ok(d)->isEnabled());
        box(d, 5)->setText("x");
        ok(d)->click(); // disabled: nothing happens
        EXPECT_TRUE(d->isVisible());
        child<QPushButton>(d, "defaultButton")->click();
        EXPECT_EQ(box(d, 5)->text(), "640");
        EXPECT_TRUE(ok(d)->isEnabled());
        child<QPushButton>(d, "cancelButton")->click();
    });
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(memcmp(m_ctx.settingWords, before.settingWords, sizeof before.settingWords), 0);
    EXPECT_EQ(m_ctx.settingsFlags, before.settingsFlags);
}

TEST_F(OneWireDialog, OldestTimingFormatOpensWithTheDefaultsButTheChannel) {
    m_ctx.settingsFlags = 1; // stored, timing format 0
    m_ctx.roleChannels[0] = 3;
    // Values unlike the defaults, 100 us against 480 and chip set 1 against 0, show that the
    // dialog ignores them in this format.
    m_ctx.settingWords[4] = 100000;
    m_ctx.settingWords[14] = 1;
    run([](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 3);
        EXPECT_EQ(box(d, 4)->text(), "480");
        EXPECT_EQ(child<QComboBox>(d, "chipSet")->currentIndex(), 0);
        d->reject();
    });
    // Format 1 shows the stored times but takes the first chip set.
    m_ctx.settingsFlags = 1 | 1 << 3;
    run([](QDialog* d) {
        // The first run was rejected, so word 4 still holds 100000 and now appears as 100.00.
        EXPECT_EQ(box(d, 4)->text(), "100.00");
        EXPECT_EQ(child<QComboBox>(d, "chipSet")->currentIndex(), 0);
        d->reject();
    });
}

} // namespace

// The I2C EEPROM settings dialog through its object, offscreen: a record of
// another size, opening on the defaults and on stored settings, the
// addressing dependencies, Default, the words OK writes, Cancel; and the
// ConfigDialog export running it modally. Message boxes are answered by the hook.
#include "EepromPlugin.h"
#include "plugins/i2c_eeprom/I2CEEPROMDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <cstring>

using namespace eepromtest;

namespace {

// Collects the message boxes as "title|text". The list lives as long as the process, so SetUp
// empties it before each test.
QStringList& eepromBoxes() {
    static QStringList b;
    return b;
}
// Stands in for the real message box and answers Ok at once, so no box waits for a user.
QMessageBox::StandardButton eepromAnswer(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons) {
    eepromBoxes() << title + "|" + text;
    return QMessageBox::Ok;
}

// Object names in the order in which the colours are packed into the setting words, four bits
// each: the first eight go into settingWords[1], lowest digit first, the other five into
// settingWords[2].
const char* const kEepromPickers[13] = {
    "colourStart",         "colourControl", "colourAddress", "colourRead",         "colourWrite",
    "colourAck",           "colourNack",    "colourChip",    "colourOutputEnable", "colourDeviceId",
    "colourCommandSelect", "colourData",    "colourStop"};
// Parallel to kEepromPickers, so the two lists must keep the same order. For example, entry 8
// gives colourOutputEnable the index 11.
const int kEepromDefaultPalette[13] = {6, 1, 2, 3, 4, 5, 8, 9, 11, 10, 12, 13, 6};

class EepromDialog : public EepromPluginTest {
protected:
    // The base class sets up first, then the record gets the plug-in's defaults, so each test
    // starts from settings that were never stored.
    void SetUp() override {
        EepromPluginTest::SetUp();
        defaultSettings(&m_ctx);
        vqplugin::setMessageBoxHook(eepromAnswer);
        eepromBoxes().clear();
    }
    // Takes the hook out again so that it does not answer boxes of tests in other suites.
    void TearDown() override {
        vqplugin::setMessageBoxHook(nullptr);
        EepromPluginTest::TearDown();
    }
    // Looks a control up by its object name, so renaming one in the dialog breaks these tests. The
    // name is part of the failure message.
    template <class T> static T* child(QWidget& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QRadioButton* radio(QWidget& d, const char* name) { return child<QRadioButton>(d, name); }
    static QCheckBox* box(QWidget& d, const char* name) { return child<QCheckBox>(d, name); }
    static QComboBox* width(QWidget& d) { return child<QComboBox>(d, "addressWidth"); }
    // Reads the pickers in the order of kEepromPickers, so the result can be compared directly
    // with kEepromDefaultPalette.
    static std::vector<int> palette(QWidget& d) {
        std::vector<int> out;
        for (const char* n : kEepromPickers)
            out.push_back(child<CColorPicker>(d, n)->currentIndex());
        return out;
    }
};

TEST_F(EepromDialog, RecordOfAnotherSizeIsLeftAlone) {
    // A size the dialog does not accept as its record.
    m_ctx.size = 1900;
    // A marker value: a dialog that wrote its result in spite of the refusal would change it.
    m_ctx.dialogResult = 7;
    DecodeDataSetting before;
    // Copied as raw bytes to match the memcmp below, which also compares any padding.
    memcpy(&before, &m_ctx, sizeof m_ctx);
    I2CEEPROMDlg d(&m_ctx);
    // exec() has to return by itself here, since nothing in this test closes the dialog.
    EXPECT_EQ(d.exec(), int(QDialog::Rejected));
    EXPECT_EQ(eepromBoxes(), QStringList{"|Plugin Version Incompatible!"});
    // OK and Default are called directly on the refused dialog, and neither may touch the record.
    d.accept();
    d.onDefault();
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
}

TEST_F(EepromDialog, OpensOnTheDefaultsAsControlCodeWithWidthEight) {
    m_ctx.roleChannels[1] = 0; // never stored, both on channel 0: SDA shows 1
    I2CEEPROMDlg d(&m_ctx);
    ASSERT_TRUE(d.recordAccepted());
    EXPECT_EQ(d.windowTitle(), "I2C(EEPROM 24 Series) Settings");
    EXPECT_EQ(child<QSpinBox>(d, "sclChannel")->value(), 0);
    EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->value(), 1);
    EXPECT_EQ(child<QLabel>(d, "sdaLabel")->text(), " CH 1");
    // Channels count from 0, so the highest one is the channel count less one.
    EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->maximum(), m_ctx.channelCount - 1);
    EXPECT_TRUE(radio(d, "controlCode")->isChecked());
    EXPECT_FALSE(radio(d, "sevenBit")->isChecked());
    EXPECT_FALSE(radio(d, "eightBit")->isChecked());
    EXPECT_EQ(width(d)->currentText(), "8");
    EXPECT_TRUE(width(d)->isEnabled());
    EXPECT_FALSE(box(d, "lcs")->isChecked());
    EXPECT_TRUE(box(d, "lcs")->isEnabled());
    EXPECT_TRUE(box(d, "ignoreGlitch")->isChecked());
    // The dialog is never shown, so isVisible() would be false for every control. isVisibleTo()
    // tells whether the box would appear if the dialog did.
    EXPECT_FALSE(box(d, "eightBitHidden")->isVisibleTo(&d));
    EXPECT_EQ(palette(d), std::vector<int>(kEepromDefaultPalette, kEepromDefaultPalette + 13));
    EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
    QStringList widths;
    for (int i = 0; i < width(d)->count(); ++i)
        widths << width(d)->itemText(i);
    // The position in this list is the stored width index: 0 is "4", 2 is "8" and 7 is "16".
    EXPECT_EQ(widths, QStringList({"4", "7", "8", "12", "13", "14", "15", "16"}));
}

// Opens the dialog on hand-made records and reads the controls, without pressing OK.
TEST_F(EepromDialog, StoredSettingsOpenAsTheyAre) {
    const struct {
        const char* name;
        // The low digit is the width index. Index 0xC is past the eight entries and shows "8".
        // 0x200 belongs to the hidden box and wins over kControl in the same word.
        uint32_t flags;
        const char* radio;
        const char* width;
        bool lcs, widthEnabled;
    } cases[] = {
        {"7-bit, width 12", kOk | kSeven | kWidth12, "sevenBit", "12", false, true},
        {"control code with the 24LCS61/62", kOk | kControl | kLcs | kWidth8, "controlCode", "8", true,
         false},
        {"the hidden 8-bit box selects 8-bit addressing", kOk | kControl | 0x200 | kWidth16, "eightBit", "16",
         false, true},
        {"a width index past the list shows 8", kOk | kControl | 0xC, "controlCode", "8", false, true},
        {"never stored: width index 0 becomes 8", kSeven, "controlCode", "8", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.settingsFlags = uint16_t(c.flags);
        m_ctx.roleChannels[0] = 4;
        m_ctx.roleChannels[1] = 9;
        // The low digit 2 is the start and the high digit 3 the end, as the two combo boxes show
        // below.
        m_ctx.settingWords[0] = 0x32;
        // Five colour digits, lowest first: 2 for colourOutputEnable up to 5 for colourStop.
        // Nothing is set above them, so Ignore glitch opens unchecked.
        m_ctx.settingWords[2] = 0x0054322;
        I2CEEPROMDlg d(&m_ctx);
        EXPECT_TRUE(radio(d, c.radio)->isChecked());
        EXPECT_EQ(width(d)->currentText(), c.width);
        EXPECT_EQ(box(d, "lcs")->isChecked(), c.lcs);
        EXPECT_EQ(width(d)->isEnabled(), c.widthEnabled);
        EXPECT_EQ(child<QSpinBox>(d, "sclChannel")->value(), 4);
        EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->value(), 9);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
        EXPECT_FALSE(box(d, "ignoreGlitch")->isChecked());
        EXPECT_EQ(child<CColorPicker>(d, "colourOutputEnable")->currentIndex(), 2);
        EXPECT_EQ(child<CColorPicker>(d, "colourStop")->currentIndex(), 5);
    }
    // Range selectors past the list show the buffer's ends.
    m_ctx.settingWords[0] = 0xF9;
    {
        I2CEEPROMDlg d(&m_ctx);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentText(), "Buffer Head");
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentText(), "Buffer Tail");
    }
    // A colour word of 0 opens on its defaults.
    m_ctx.settingsFlags = uint16_t(kOk | kControl | kWidth8);
    m_ctx.settingWords[1] = 0;
    m_ctx.settingWords[2] = 0;
    I2CEEPROMDlg d(&m_ctx);
    EXPECT_EQ(palette(d), std::vector<int>(kEepromDefaultPalette, kEepromDefaultPalette + 13));
    // A zero word also brings Ignore glitch back to its default, unlike the non-zero word in the
    // cases above, which opens it unchecked.
    EXPECT_TRUE(box(d, "ignoreGlitch")->isChecked());
}

// Uses click(), which emits the same signals as a user's click, so the dialog's own connections do
// the work.
TEST_F(EepromDialog, AddressingDependencies) {
    I2CEEPROMDlg d(&m_ctx);
    QCheckBox* lcs = box(d, "lcs");
    lcs->click();
    EXPECT_TRUE(lcs->isChecked());
    EXPECT_FALSE(width(d)->isEnabled()) << "the 24LCS61/62 box disables the width";
    // Leaving control-code addressing has to clear the box as well as disable it, otherwise the
    // width would stay locked.
    radio(d, "sevenBit")->click();
    EXPECT_FALSE(lcs->isChecked()) << "7-bit addressing clears the 24LCS61/62 box";
    EXPECT_FALSE(lcs->isEnabled());
    EXPECT_TRUE(width(d)->isEnabled());
    radio(d, "controlCode")->click();
    EXPECT_TRUE(lcs->isEnabled());
    // The box came back enabled but unchecked, so this click checks it. Only then does the switch
    // to 8-bit addressing have something to clear.
    lcs->click();
    radio(d, "eightBit")->click();
    EXPECT_FALSE(lcs->isChecked());
    EXPECT_FALSE(lcs->isEnabled());
    EXPECT_TRUE(width(d)->isEnabled());
    radio(d, "controlCode")->click();
    // Checks the box and unchecks it again; the width must follow both ways, not only when the
    // addressing changes.
    lcs->click();
    lcs->click();
    EXPECT_TRUE(width(d)->isEnabled()) << "unchecked again, the width is back";
}

// First Default and Cancel, which must leave the stored settings alone, then OK for each
// addressing style, with the words compared digit by digit.
TEST_F(EepromDialog, OkWritesTheWordsDefaultAndCancelDoNot) {
    {
        I2CEEPROMDlg d(&m_ctx);
        child<QSpinBox>(d, "sclChannel")->setValue(3);
        child<QSpinBox>(d, "sdaChannel")->setValue(5);
        radio(d, "eightBit")->click();
        width(d)->setCurrentIndex(7);
        box(d, "ignoreGlitch")->setChecked(false);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(4);
        for (int i = 0; i < 13; ++i)
            child<CColorPicker>(d, kEepromPickers[i])->setCurrentIndex(i + 1);
        // Default puts the defaults in the controls and leaves the record.
        const DecodeDataSetting before = m_ctx;
        d.onDefault();
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
        EXPECT_TRUE(radio(d, "controlCode")->isChecked());
        EXPECT_FALSE(radio(d, "eightBit")->isChecked());
        EXPECT_EQ(width(d)->currentText(), "8");
        EXPECT_TRUE(box(d, "lcs")->isEnabled());
        EXPECT_TRUE(box(d, "ignoreGlitch")->isChecked());
        EXPECT_EQ(child<QSpinBox>(d, "sclChannel")->value(), 0);
        EXPECT_EQ(child<QSpinBox>(d, "sdaChannel")->value(), 1);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 0);
        EXPECT_EQ(palette(d), std::vector<int>(kEepromDefaultPalette, kEepromDefaultPalette + 13));
        d.reject();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        // Still 0, the never-stored state: neither the edits, Default nor Cancel wrote the flags.
        EXPECT_EQ(m_ctx.settingsFlags, 0);
    }
    const struct {
        const char* name;
        const char* radio;
        bool lcs;
        int width;
        // Width index in the low digit, 0x10 for the 24LCS61/62 box, then 0x400 for control code,
        // 0x800 for 7-bit or 0x2000 for 8-bit addressing; 0x1100 is in all three words. The first
        // case adds up to 0x3107.
        uint32_t flags;
    } oks[] = {
        {"8-bit addressing, width 16", "eightBit", false, 7, 0x7u | 0x2000u | 0x100u | 0x1000u},
        {"7-bit addressing, width 4", "sevenBit", false, 0, 0x0u | 0x800u | 0x1100u},
        {"control code with the 24LCS61/62", "controlCode", true, 2, 0x2u | 0x10u | 0x400u | 0x1100u},
    };
    for (const auto& c : oks) {
        SCOPED_TRACE(c.name);
        // From the second case on, the dialog opens on what the case before it stored, so each
        // case sets again the controls it checks.
        I2CEEPROMDlg d(&m_ctx);
        child<QSpinBox>(d, "sclChannel")->setValue(3);
        child<QSpinBox>(d, "sdaChannel")->setValue(5);
        radio(d, c.radio)->click();
        width(d)->setCurrentIndex(c.width);
        // The addressing must be chosen first. The case before this one stored 7-bit addressing,
        // where the box is disabled, and click() does nothing on a disabled button.
        if (c.lcs)
            box(d, "lcs")->click();
        box(d, "ignoreGlitch")->setChecked(false);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(4);
        for (int i = 0; i < 13; ++i)
            child<CColorPicker>(d, kEepromPickers[i])->setCurrentIndex(i + 1);
        // Cleared so that the accepted result below comes from this OK and not from the case
        // before.
        m_ctx.dialogResult = 0;
        d.accept();
        EXPECT_EQ(m_ctx.settingsFlags, c.flags);
        EXPECT_EQ(m_ctx.roleChannels[0], 3);
        EXPECT_EQ(m_ctx.roleChannels[1], 5);
        // The end index 4 goes into the high digit and the start index 2 into the low one, 0x42.
        EXPECT_EQ(m_ctx.settingWords[0], 4 * 16 + 2);
        // Pickers 1 to 8 hold the values 1 to 8, the first in the lowest digit. The eighth sets
        // the top bit, so the word is compared as unsigned.
        EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x87654321u);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x0DCBA9u) << "Ignore glitch off";
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
        // What OK writes opens again as it was chosen.
        I2CEEPROMDlg again(&m_ctx);
        EXPECT_TRUE(radio(again, c.radio)->isChecked());
        EXPECT_EQ(width(again)->currentIndex(), c.width);
        EXPECT_EQ(box(again, "lcs")->isChecked(), c.lcs);
        EXPECT_EQ(palette(again), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    }
}

// The dialog in the host's language: Traditional and Simplified Chinese, and
// English for any other.
TEST_F(EepromDialog, TextsInTheHostsLanguage) {
    const struct {
        const char* locale;
        const char* title;
        const char* sevenBit;
        const char* from;
        const char* ok;
    } cases[] = {
        {"zh_TW", "I2C(EEPROM 24 系列) 設定", "7 位元定址", "記錄起點", "確定"},
        {"zh_CN", "I2C(EEPROM 24 系列) 设置", "7 位寻址", "记录起点", "确定"},
        {"de_DE", "I2C(EEPROM 24 Series) Settings", "7-bit addressing", "Buffer Head", "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Must come before the dialog is built, since the test reads the texts of the fresh dialog
        // and changes nothing afterwards.
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        I2CEEPROMDlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(radio(d, "sevenBit")->text(), QString::fromUtf8(c.sevenBit));
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->itemText(0), QString::fromUtf8(c.from));
        EXPECT_EQ(child<QPushButton>(d, "okButton")->text(), QString::fromUtf8(c.ok));
    }
    // The default locale is global to the process, so it is reset for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

// ConfigDialog runs the dialog modally on the host's record.
TEST_F(EepromDialog, ConfigDialogExportRunsTheDialog) {
    bool seen = false;
    // configDialog() blocks until the dialog closes, so the clicks are queued beforehand and run
    // in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = d->windowTitle() == "I2C(EEPROM 24 Series) Settings";
        d->findChild<QRadioButton*>("sevenBit")->click();
        // Ends the modal loop, which lets configDialog() return.
        d->accept();
    });
    QTimer guard; // never hang on a dialog the test did not find
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        // Rejects whatever dialog is still visible after five seconds. The test then fails on its
        // checks instead of waiting forever.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
    });
    guard.start(5000);
    configDialog(&m_ctx);
    EXPECT_TRUE(seen);
    // Only the addressing was clicked, so width 8 comes from the defaults the dialog opened on.
    EXPECT_EQ(m_ctx.settingsFlags, kOk | kSeven | kWidth8);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

} // namespace

// The PROFIBUS settings dialog through its object: the first opening, the
// controls of a stored block, Default then Cancel, a typed bit rate and one
// that is no number, the words OK stores, and the Chinese texts.
#include "engine/plugins/PluginInterface.h"
#include "plugins/profibus/cVqProfiBusAnalysis.h"
#include "plugins/profibus/cVqProfiBusDlg.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>

#include <cstring>

using namespace profibus;

namespace {

// The zeroing in the constructor matters to the tests: flags without kFlagStored stand for a first
// opening, and dialogResult starts at 0, so a later change to it can only come from the dialog.
struct Block {
    DecodeDataSetting ctx;
    Block() {
        memset(&ctx, 0, sizeof ctx);
        ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
        ctx.channelCount = 16;
    }
};

// Looks a control up by its object name, so renaming one in the dialog fails here with that name
// in the message. EXPECT is used because gtest's ASSERT macros need a function returning void.
template <class T> T* child(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

} // namespace

TEST(ProfiBusDialog, FirstOpeningStartsFromTheDefaults) {
    Block b;
    // These values differ from the defaults, so the checks below show that the constructor itself
    // overwrote them before any button was pressed.
    b.ctx.roleChannels[0] = 7;
    b.ctx.settingWords[kWordBitRate] = 12345;
    b.ctx.settingWords[kWordColours] = 0x7FFFFFFF;
    b.ctx.settingsFlags = kFlagShowScale; // never stored by the dialog
    cVqProfiBusDlg d(&b.ctx);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("ProfiBus Ver. 1.0 Settings"));
    EXPECT_EQ(b.ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(b.ctx.settingWords[0]), kDefaultRangeColours);
    EXPECT_EQ(uint32_t(b.ctx.settingWords[1]), kDefaultColours);
    EXPECT_EQ(b.ctx.settingWords[2], 9600);
    // Opening adds the auto-detect flag and leaves the show-scale flag as it was; kFlagStored is
    // not set merely by opening.
    EXPECT_EQ(b.ctx.settingsFlags, kFlagShowScale | kFlagAutoDetect);
    EXPECT_EQ(d.bitRate()->currentText(), QStringLiteral("9600"));
    EXPECT_TRUE(d.autoDetect()->isChecked());
    EXPECT_FALSE(d.bitRate()->isEnabled()) << "the rate is measured";
    EXPECT_EQ(child<CColorPicker>(&d, "colourSD")->currentIndex(), 3);
    EXPECT_EQ(child<CColorPicker>(&d, "colourStop")->currentIndex(), 1) << "a hidden colour";
    EXPECT_EQ(child<CColorPicker>(&d, "colourED")->currentIndex(), 0xC);
    // Channels count from 0, so a channelCount of 16 gives 15 as the highest choice.
    EXPECT_EQ(child<QSpinBox>(&d, "channel")->maximum(), 15);
    EXPECT_EQ(d.bitRate()->count(), 10);
}

// A stored block shows as it is; Default writes the defaults at once, and a
// later Cancel keeps them with the cancelled result.
TEST(ProfiBusDialog, DefaultThenCancelKeepsTheDefaults) {
    Block b;
    b.ctx.roleChannels[0] = 3;
    // The low nibble is the start of the range and the next one its end: 0x21 gives rangeFrom 1
    // and rangeTo 2. The top nibble, 1, is colourDA.
    b.ctx.settingWords[kWordRangeColours] = int32_t(0x12345621u);
    b.ctx.settingWords[kWordColours] = int32_t(0x5CBA9876u); // MSB first, polarity 1
    b.ctx.settingWords[kWordBitRate] = 500000;
    b.ctx.settingsFlags = kFlagStored | kFlagShowScale;
    cVqProfiBusDlg d(&b.ctx);
    EXPECT_EQ(child<QSpinBox>(&d, "channel")->value(), 3);
    EXPECT_EQ(d.bitRate()->currentText(), QStringLiteral("500000"));
    EXPECT_TRUE(d.bitRate()->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(&d, "msbFirst")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(&d, "showScale")->isChecked());
    EXPECT_EQ(child<QComboBox>(&d, "polarity")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(&d, "rangeFrom")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(&d, "rangeTo")->currentIndex(), 2);
    EXPECT_EQ(child<CColorPicker>(&d, "colourDA")->currentIndex(), 1);

    // click() runs the connected slots before it returns, so the block can be checked without an
    // event loop.
    child<QPushButton>(&d, "defaultButton")->click();
    EXPECT_EQ(b.ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(b.ctx.settingWords[1]), kDefaultColours);
    EXPECT_EQ(b.ctx.settingWords[2], 9600);
    EXPECT_EQ(b.ctx.settingsFlags, kFlagAutoDetect) << "every other flag cleared, the stored mark too";
    EXPECT_TRUE(d.autoDetect()->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&d, "msbFirst")->isChecked());
    child<QPushButton>(&d, "cancelButton")->click();
    EXPECT_EQ(b.ctx.dialogResult, VQ_DIALOG_CANCELLED);
    // Cancel does not bring back the 500000 the block held when the dialog opened.
    EXPECT_EQ(b.ctx.settingWords[2], 9600);
}

TEST(ProfiBusDialog, OkStoresTheControls) {
    Block b;
    // With the stored mark set, the zeros are taken as real settings and not replaced by defaults,
    // which the expected words below depend on.
    b.ctx.settingsFlags = kFlagStored;
    cVqProfiBusDlg d(&b.ctx);
    d.autoDetect()->setChecked(false);
    EXPECT_TRUE(d.bitRate()->isEnabled());
    // setEditText leaves the current index alone, so OK has to read the text and not the selected
    // entry.
    d.bitRate()->setEditText(QStringLiteral("250000")); // not in the list
    child<QSpinBox>(&d, "channel")->setValue(5);
    child<QComboBox>(&d, "polarity")->setCurrentIndex(1);
    child<QCheckBox>(&d, "msbFirst")->setChecked(true);
    child<QCheckBox>(&d, "showScale")->setChecked(true);
    child<QComboBox>(&d, "rangeFrom")->setCurrentIndex(2);
    child<QComboBox>(&d, "rangeTo")->setCurrentIndex(3);
    child<CColorPicker>(&d, "colourSD")->setCurrentIndex(1);
    child<CColorPicker>(&d, "colourED")->setCurrentIndex(15);
    // click() does nothing on a disabled button, so the accepted result also shows that the typed
    // rate left OK enabled.
    child<QPushButton>(&d, "okButton")->click();
    EXPECT_EQ(b.ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(b.ctx.roleChannels[0], 5);
    EXPECT_EQ(b.ctx.settingWords[2], 250000);
    // The block held zeros: the other colours stay at palette index 0.
    EXPECT_EQ(uint32_t(b.ctx.settingWords[0]), 0x00100032u);
    // colourED 15 is the F in bits 24 to 27; the 5 above it combines polarity 1 with MSB first.
    EXPECT_EQ(uint32_t(b.ctx.settingWords[1]), 0x5F000000u);
    EXPECT_EQ(b.ctx.settingsFlags, kFlagStored | kFlagShowScale);
}

// A rate text that is no number keeps OK back and stores nothing.
TEST(ProfiBusDialog, ARateThatIsNoNumberHoldsOkBack) {
    Block b;
    b.ctx.settingsFlags = kFlagStored;
    b.ctx.settingWords[kWordBitRate] = 19200;
    cVqProfiBusDlg d(&b.ctx);
    d.autoDetect()->setChecked(false);
    QPushButton* ok = child<QPushButton>(&d, "okButton");
    // Covers letters, empty text, a trailing letter, a negative number and a value above
    // 4294967295, the most a uint32_t holds.
    for (const char* text : {"abc", "", "12k", "-5", "99999999999"}) {
        SCOPED_TRACE(text);
        d.bitRate()->setEditText(QLatin1String(text));
        EXPECT_FALSE(ok->isEnabled());
        // Called directly because the disabled button would swallow a click; accept() must refuse
        // the text by itself.
        d.accept();
        EXPECT_EQ(b.ctx.settingWords[2], 19200);
        EXPECT_EQ(b.ctx.dialogResult, 0);
    }
    // Blanks around the number are allowed, and OK comes back once the text is valid again.
    d.bitRate()->setEditText(QStringLiteral(" 45450 "));
    EXPECT_TRUE(ok->isEnabled());
    uint32_t rate = 0;
    EXPECT_TRUE(cVqProfiBusDlg::parseBitRate(QStringLiteral("0"), &rate));
    EXPECT_EQ(rate, 0u) << "0 is a number: the decoder reports it as a settings error";
}

TEST(ProfiBusDialog, ChineseTextsAreCompiledIn) {
    for (const char* lang : {"zh_CN", "zh_TW"}) {
        SCOPED_TRACE(lang);
        QTranslator t;
        // ASSERT ends the test on a failed load, since the lookup below would mean nothing without
        // the file.
        ASSERT_TRUE(t.load(QStringLiteral(":/profibus/lang/profibus_%1.qm").arg(QLatin1String(lang))));
        // The translator is asked directly without being installed, so the context and source text
        // must match the catalogue entry exactly.
        const QString s = t.translate("cVqProfiBusDlg", "Auto Detect");
        // The QByteArray makes == compare characters; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(s, QString::fromUtf8(QByteArray(lang) == "zh_CN" ? "自动侦测" : "自動偵測"));
    }
}

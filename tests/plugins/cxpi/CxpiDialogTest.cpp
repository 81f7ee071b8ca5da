// The CXPI settings dialog through its object: defaults on a never-confirmed
// block (kept by Cancel), OK storing every control, the custom-rate edit, and
// the dialog's texts in its three languages.
#include "plugins/cxpi/CxpiSettings.h"
#include "plugins/cxpi/cVqCXPIDlg.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>

using namespace cxpi;

namespace {

// Drives the settings dialog without showing it: a test prepares m_params, builds cVqCXPIDlg on
// that block, works the controls through its accessors and then reads the block back. The block is
// the state shared by test and dialog, so its contents before construction decide what the
// controls show. settingsFlags matters most: left at 0 the block counts as never confirmed and the
// constructor fills in defaults, while 1 makes the dialog take the stored values. The last test
// instead grabs the dialog as an image and compares pixels.
class CxpiDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroing also leaves settingsFlags at 0, so a test that wants its own settings kept must
        // set the flag to 1 before it builds the dialog.
        memset(&m_params, 0, sizeof m_params);
        m_params.size = vqplugin::kDecodeParamsSize;
        // The channel spin box takes its limit from this count: 16 channels give a maximum of 15.
        m_params.channelCount = 16;
    }
    // The default locale belongs to the whole process. TextsInEachLanguage ends on Chinese, and
    // without this reset later tests that compare English texts such as "Buffer Start" would
    // depend on the order of the run.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    vqplugin::DecodeParams m_params;
};

TEST_F(CxpiDialog, FreshBlockGetsDefaultsThatCancelKeeps) {
    // All bits set is a pattern no default matches, so a field the constructor failed to overwrite
    // would show up in the comparison of the whole word below.
    m_params.settingWords[0] = -1; // never confirmed: whatever is there gives way
    m_params.roles[0] = 9;
    cVqCXPIDlg dlg(&m_params);
    EXPECT_EQ(dlg.channelSpin()->value(), 0);
    EXPECT_EQ(dlg.channelSpin()->maximum(), 15);
    EXPECT_EQ(dlg.channelText()->text(), QStringLiteral("CH 0"));
    EXPECT_EQ(dlg.bitRate()->currentIndex(), 0);
    EXPECT_EQ(dlg.tolerance()->currentText(), QStringLiteral("20%"));
    EXPECT_EQ(dlg.samplePoint()->currentText(), QStringLiteral("50%"));
    EXPECT_TRUE(dlg.detectPtype()->isChecked());
    EXPECT_TRUE(dlg.checkCounter()->isChecked());
    EXPECT_EQ(dlg.customRate()->text(), QStringLiteral("20000"));
    EXPECT_FALSE(dlg.customRate()->isEnabled());
    EXPECT_EQ(dlg.colourPicker(3)->currentIndex(), 5);
    EXPECT_EQ(dlg.rangeFrom()->currentText(), QStringLiteral("Buffer Start"));
    EXPECT_EQ(dlg.rangeTo()->itemText(6), QStringLiteral("Cursor E"));
    // Buttons are found by object name, which does not change with the language. The click runs
    // its handler before returning, so the result can be read on the next line without an event
    // loop.
    dlg.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(m_params.dialogAccepted, 0); // the adapter reports 2
    // Cancel leaves the flag at 0, so the block still counts as never confirmed although the
    // defaults below have already been written into it.
    EXPECT_EQ(m_params.settingsFlags, 0);
    // The whole word is compared, so fields whose default is 0, such as the bit rate index, are
    // covered too. The cast avoids comparing a signed word with an unsigned mask.
    EXPECT_EQ(uint32_t(m_params.settingWords[0]), (3u << 14) | (3u << 18) | (1u << 26) | (1u << 27));
    EXPECT_EQ(m_params.roles[0], 0);
    EXPECT_EQ(m_params.settingWords[3], 20000);
}

TEST_F(CxpiDialog, OkStoresEveryControl) {
    loadDefaults(&m_params);
    // Marks the block as confirmed. With 0 here the constructor would load defaults over the -7,
    // and the 20000 in the edit would say nothing about how a bad stored rate is shown.
    m_params.settingsFlags = 1;
    m_params.settingWords[3] = -7; // shown as 20000
    cVqCXPIDlg dlg(&m_params);
    EXPECT_EQ(dlg.customRate()->text(), QStringLiteral("20000"));
    dlg.channelSpin()->setValue(12);
    // The label follows the spin box at once, before OK is pressed.
    EXPECT_EQ(dlg.channelText()->text(), QStringLiteral("CH 12"));
    dlg.rangeFrom()->setCurrentIndex(2);
    dlg.rangeTo()->setCurrentIndex(6);
    dlg.colourPicker(0)->setCurrentIndex(9);
    // Picking the custom entry is what enables the rate edit; under the default entry it is
    // disabled. The index is stored as it stands, so the bit rate field reads 6 below.
    dlg.bitRate()->setCurrentIndex(kRateCustom);
    EXPECT_TRUE(dlg.customRate()->isEnabled());
    dlg.customRate()->setText(QStringLiteral("12345"));
    dlg.encoding()->setCurrentIndex(1);
    dlg.polarity()->setCurrentIndex(1);
    // The new choices differ from the defaults, here 6 against 3 and for the tolerance 9 against
    // 3, so a control that OK forgot to store would leave its old value behind.
    dlg.samplePoint()->setCurrentIndex(6);
    dlg.tolerance()->setCurrentIndex(9);
    dlg.crc8()->setCurrentIndex(kCrc8None);
    dlg.crc16()->setCurrentIndex(1);
    dlg.detectPtype()->setChecked(false);
    dlg.dataColumns()->setCurrentIndex(1);
    dlg.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_params.dialogAccepted, 1);
    EXPECT_EQ(m_params.settingsFlags, 1);
    // Settings land in three kinds of place: the channel in roles[0], the custom rate as a plain
    // number in settingWords[3], and the choices in packed fields read back through field() and
    // getColourIndex().
    EXPECT_EQ(m_params.roles[0], 12);
    const vqplugin::DecodeParams* b = &m_params;
    EXPECT_EQ(field(b, kRangeStart), 2u);
    EXPECT_EQ(field(b, kRangeEnd), 6u);
    EXPECT_EQ(vqplugin::getColourIndex(b, 0), 9);
    EXPECT_EQ(field(b, kBitRate), 6u);
    EXPECT_EQ(field(b, kEncoding), 1u);
    EXPECT_EQ(field(b, kPolarity), 1u);
    EXPECT_EQ(field(b, kSamplePoint), 6u);
    EXPECT_EQ(field(b, kTolerance), 9u);
    EXPECT_EQ(field(b, kCrc8), 5u);
    EXPECT_EQ(field(b, kCrc16), 1u);
    EXPECT_EQ(field(b, kDetectPtype), 0u);
    // The counter box was not touched, so its default of 1 must survive the rewriting of its
    // neighbours.
    EXPECT_EQ(field(b, kCheckCounter), 1u);
    EXPECT_EQ(field(b, kDataColumns), 1u);
    EXPECT_EQ(m_params.settingWords[3], 12345);

    // Text that is no number stores 0 (decoded at 20000 bps), a negative one 0 too.
    for (const char* t : {"fast", "-50"}) {
        // A new dialog on the same block, which still holds the custom rate choice from the first
        // OK, so configuredRate() has to look at settingWords[3]. It turns the stored 0 into 20000
        // instead of handing on a rate of zero.
        cVqCXPIDlg again(&m_params);
        again.customRate()->setText(QLatin1String(t));
        // Called directly in place of a click on OK; it must store the controls just the same.
        again.accept();
        EXPECT_EQ(m_params.settingWords[3], 0) << t;
        EXPECT_EQ(configuredRate(&m_params), 20000) << t;
    }
}

TEST_F(CxpiDialog, DefaultButtonResetsTheControls) {
    loadDefaults(&m_params);
    m_params.settingsFlags = 1;
    // A stored value other than the default, so the first expectation shows that the dialog read
    // the block and the later one that the button changed something.
    setField(&m_params, kEncoding, 1);
    cVqCXPIDlg dlg(&m_params);
    EXPECT_EQ(dlg.encoding()->currentIndex(), 1);
    dlg.encoding()->setCurrentIndex(1);
    dlg.findChild<QPushButton*>(QStringLiteral("default"))->click();
    EXPECT_EQ(dlg.encoding()->currentIndex(), 0);
    // The block already reads as accepted here, though OK has not been clicked.
    EXPECT_EQ(m_params.dialogAccepted, 1);
}

TEST_F(CxpiDialog, TextsInEachLanguage) {
    // Expected texts are UTF-8 bytes and go through QString::fromUtf8 before a comparison. The two
    // Chinese rows share a language and differ by territory; "通道" is the same in both, so the
    // title, range and buffer texts tell them apart.
    struct Case {
        QLocale locale;
        const char* title;
        const char* channel;
        const char* range;
        const char* cancel;
        const char* bufferStart;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "CXPI Settings", "Channel", "Range", "Cancel",
         "Buffer Start"},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "CXPI 設定", "通道", "範圍", "取消", "緩衝區開頭"},
        {QLocale(QLocale::Chinese, QLocale::China), "CXPI 设置", "通道", "范围", "取消", "缓冲区开头"},
    };
    // Keeps the zeroed block as it is; the texts compared here do not depend on which entries are
    // selected.
    m_params.settingsFlags = 1;
    for (const Case& c : cases) {
        // Must come before the dialog is built, because the texts are chosen from the default
        // locale at construction.
        QLocale::setDefault(c.locale);
        cVqCXPIDlg dlg(&m_params);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title)) << c.title;
        QStringList groups;
        // Group boxes are collected by type and searched by title, so their order in the dialog
        // does not matter.
        for (QGroupBox* g : dlg.findChildren<QGroupBox*>())
            groups << g->title();
        EXPECT_TRUE(groups.contains(QString::fromUtf8(c.channel))) << c.title;
        EXPECT_TRUE(groups.contains(QString::fromUtf8(c.range))) << c.title;
        EXPECT_EQ(dlg.cancelButton()->text(), QString::fromUtf8(c.cancel)) << c.title;
        EXPECT_EQ(dlg.rangeFrom()->itemText(0), QString::fromUtf8(c.bufferStart)) << c.title;
        // Technical labels stay English.
        EXPECT_EQ(dlg.encoding()->itemText(0), QStringLiteral("PWM")) << c.title;
    }
}

} // namespace

namespace {

// The shared frame paints the etched line above the buttons and the group
// symbols over their placeholders, transparent where their masks are white.
TEST_F(CxpiDialog, FramePaintsTheEtchedLineAndGroupIcons) {
    m_params.settingsFlags = 1;
    cVqCXPIDlg dlg(&m_params);
    // The dialog is never shown, so the layout is run by hand: once to settle the size hint, and
    // again after the resize to give the children their final places. The positions read below
    // would otherwise be stale.
    dlg.layout()->activate();
    dlg.resize(dlg.sizeHint());
    dlg.layout()->activate();
    const QImage img = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The etched line is two pixel rows, grey with white beneath, and the grey one lies 10 pixels
    // above the top of the Cancel button.
    const int y = dlg.cancelButton()->geometry().top() - 10;
    EXPECT_EQ(img.pixel(dlg.width() / 2, y) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(img.pixel(dlg.width() / 2, y + 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(img.pixel(2, y) & 0xFFFFFF, 0x808080u); // 5 pixels in from the side

    // The strip holds three 32 by 32 symbols side by side with their masks in the row below.
    // Symbol 2, for example, covers x 64 to 95, its picture y 0 to 31 and its mask y 32 to 63.
    const QImage icons = vqplugin::gen2GroupIcons().toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i) {
        const QPoint at = dlg.iconPlaceholder(i)->mapTo(&dlg, QPoint(0, 0));
        // The bottom right pixel of the placeholder serves as the background sample, which relies
        // on the mask being clear there for all three symbols.
        const QRgb background = img.pixel(at.x() + 31, at.y() + 31) & 0xFFFFFF; // a clear corner
        int shown = 0, wrong = 0, clear = 0;
        for (int yy = 0; yy < 32; ++yy)
            for (int xx = 0; xx < 32; ++xx) {
                const QRgb got = img.pixel(at.x() + xx, at.y() + yy) & 0xFFFFFF;
                // A black mask pixel means the symbol's own colour must appear; other mask pixels
                // should let the dialog background through.
                if ((icons.pixel(i * 32 + xx, 32 + yy) & 0xFFFFFF) == 0) {
                    ++shown;
                    wrong += got != (icons.pixel(i * 32 + xx, yy) & 0xFFFFFF);
                } else {
                    clear += got == background;
                }
            }
        // Without a minimum of painted pixels, an empty mask would give zero wrong ones and pass.
        // The count of clear pixels likewise rules out a symbol drawn as a solid square; both are
        // out of 1024.
        EXPECT_GT(shown, 20) << i;
        EXPECT_EQ(wrong, 0) << i;
        EXPECT_GT(clear, 300) << i;
    }
}

} // namespace

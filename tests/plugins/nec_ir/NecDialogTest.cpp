// "NEC Settings" through its object: the Default button's choices shown for
// a record without valid settings (Ignore glitch on, where the defaults
// routine leaves it off), a stored record shown, OK writing every word,
// Cancel none, and the sectioned frame painted.
#include "NecKit.h"
#include "plugins/nec_ir/NECDlg.h"
#include "plugins/nec_ir/VqNECAnalysis.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace nec;

namespace {

// The lookup is by object name, so these names are part of what the dialog must keep. A missing
// widget is reported here by its name.
template <class T> T* necChild(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// The order is that of the hex digits in the colour word, lowest first: in 0x07654321 the leader
// has 1 and the stop 7.
const char* const kNecColourNames[7] = {"colourLeader",  "colourAddress",    "colourInvAddress",
                                        "colourCommand", "colourInvCommand", "colourRepeat",
                                        "colourStop"};

} // namespace

TEST(NecDialog, DefaultsStoredOkAndCancel) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.channelCount = 16;
    // With no valid flag the record counts as empty, so the dialog shows channel 0 although 9 is
    // stored. The 9 also proves below that Cancel leaves the record alone.
    ctx.settingsFlags = 0;
    ctx.roleChannels[0] = 9;
    {
        NECDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("NEC Settings"));
        // The stop colour is 8, not 7, so the defaults are not simply the position plus one.
        const int colours[7] = {1, 2, 3, 4, 5, 6, 8};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(necChild<QComboBox>(&d, kNecColourNames[i])->currentIndex(), colours[i]) << i;
        EXPECT_EQ(necChild<QSpinBox>(&d, "channel")->value(), 0);
        EXPECT_EQ(necChild<QLabel>(&d, "channelLabel")->text(), QStringLiteral(" CH 0"));
        EXPECT_FALSE(necChild<QCheckBox>(&d, "extendedMode")->isChecked());
        EXPECT_TRUE(necChild<QCheckBox>(&d, "withoutIdle")->isChecked());
        EXPECT_FALSE(necChild<QCheckBox>(&d, "swapBits")->isChecked());
        EXPECT_TRUE(necChild<QCheckBox>(&d, "ignoreGlitch")->isChecked());
        d.reject();
        EXPECT_EQ(ctx.settingsFlags, 0);
        EXPECT_EQ(ctx.roleChannels[0], 9);
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    }
    // The defaults routine beside the Default button: Ignore glitch off.
    NECDlg::loadDefaults(&ctx);
    EXPECT_EQ(ctx.settingsFlags, kValid | kNoIdle);
    // These flags are the opposite of the defaults in all four boxes, so a box that ignored the
    // record would show the wrong state.
    ctx.settingsFlags = kValid | kExtended | kSwapBits;
    ctx.roleChannels[0] = 5;
    ctx.settingWords[kWordColours] = 0x07654321;
    // The low digit is the start of the range and the next one its end, so 0x32 reads as from 2 to
    // 3.
    ctx.settingWords[kWordRange] = 0x32;
    NECDlg d(&ctx);
    EXPECT_EQ(necChild<QSpinBox>(&d, "channel")->value(), 5);
    EXPECT_EQ(necChild<QLabel>(&d, "channelLabel")->text(), QStringLiteral(" CH 5"));
    EXPECT_TRUE(necChild<QCheckBox>(&d, "extendedMode")->isChecked());
    EXPECT_FALSE(necChild<QCheckBox>(&d, "withoutIdle")->isChecked());
    EXPECT_TRUE(necChild<QCheckBox>(&d, "swapBits")->isChecked());
    EXPECT_FALSE(necChild<QCheckBox>(&d, "ignoreGlitch")->isChecked());
    EXPECT_EQ(necChild<QComboBox>(&d, "colourStop")->currentIndex(), 7);
    EXPECT_EQ(necChild<QComboBox>(&d, "rangeFrom")->currentIndex(), 2);
    EXPECT_EQ(necChild<QComboBox>(&d, "rangeTo")->currentIndex(), 3);
    necChild<QComboBox>(&d, "colourLeader")->setCurrentIndex(9);
    necChild<QCheckBox>(&d, "ignoreGlitch")->setChecked(true);
    // The label has to follow the spin box at once, before anything is stored.
    necChild<QSpinBox>(&d, "channel")->setValue(7);
    EXPECT_EQ(necChild<QLabel>(&d, "channelLabel")->text(), QStringLiteral(" CH 7"));
    d.accept();
    // Only the leader's digit changes, from 1 to 9. The other six colours are written back as they
    // were read.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColours]), 0x07654329u);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0x32);
    EXPECT_EQ(ctx.roleChannels[0], 7);
    EXPECT_EQ(ctx.settingsFlags, kValid | kExtended | kSwapBits | kIgnoreGlitch);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Default puts the Default button's choices back, stored only by OK.
    d.onDefault();
    EXPECT_EQ(necChild<QSpinBox>(&d, "channel")->value(), 0);
    EXPECT_EQ(necChild<QLabel>(&d, "channelLabel")->text(), QStringLiteral(" CH 0"));
    EXPECT_EQ(ctx.roleChannels[0], 7);
    d.accept();
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColours]), kDefaultColours);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(ctx.settingsFlags, kValid | kNoIdle | kIgnoreGlitch);
}

TEST(NecDialog, PaintsTheSectionFrame) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.channelCount = 16;
    NECDlg d(&ctx);
    // The dialog is never shown, so its size and layout have to be settled here, before the image
    // is made and label positions are read.
    d.adjustSize();
    QImage img(d.size(), QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    // With empty render flags Qt draws neither the window background nor the child widgets, so
    // only the dialog's own painting lands on the grey image. The fill matters for this reason: it
    // differs from both line colours.
    d.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    int titles = 0;
    for (QLabel* l : d.findChildren<QLabel*>()) {
        const QString t = l->text();
        if (t != QLatin1String("Channel") && t != QLatin1String("Color") && t != QLatin1String("Range"))
            continue;
        ++titles;
        // Labels give positions relative to their parent, so the rectangle is mapped to the
        // dialog, whose coordinates match the image.
        const QRect r(l->mapTo(&d, QPoint(0, 0)), l->size());
        const int y = r.top() + r.height() / 2;
        // Each section line is a grey row at the middle of the title's height with a white row
        // just below. It is probed 5 pixels right of the title and near the right edge. The mask
        // drops the alpha byte that pixel() returns.
        EXPECT_EQ(img.pixel(r.left() + r.width() + 5, y) & 0xFFFFFF, 0x808080u) << t.toStdString();
        EXPECT_EQ(img.pixel(d.width() - 6, y + 1) & 0xFFFFFF, 0xFFFFFFu) << t.toStdString();
    }
    // The checks above run only for labels that are found, so without this count a renamed title
    // would pass unnoticed.
    EXPECT_EQ(titles, 3);
    const QPushButton* cancel = d.findChild<QPushButton*>(QStringLiteral("cancelButton"));
    ASSERT_TRUE(cancel);
    // One more line runs 10 pixels above the buttons. geometry() is relative to the button's
    // parent, so this position holds only while the button sits directly in the dialog.
    EXPECT_EQ(img.pixel(5, cancel->geometry().top() - 10) & 0xFFFFFF, 0x808080u);
}

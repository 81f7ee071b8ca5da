// "CEC Settings" through its object: the defaults shown for a record without
// valid settings, a stored record shown, OK writing every word, Cancel none.
#include "CecKit.h"
#include "plugins/cec/CECDlg.h"
#include "plugins/cec/VqCEC_Analysis.h"
#include "widgets/plugins/CColorPicker.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace cec;

namespace {

// Finds a child by object name. A wrong or renamed object is reported by that name before the
// caller uses the pointer.
template <class T> T* cecChild(QWidget* d, const char* name) {
    T* w = d->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

} // namespace

TEST(CecDialog, DefaultsStoredAndOk) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.channelCount = 16;
    // Zero marks the record as holding no valid settings, so the dialog shows its defaults.
    ctx.settingsFlags = 0;
    {
        CECDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("CEC Settings"));
        EXPECT_EQ(cecChild<QComboBox>(&d, "colourHeader")->currentIndex(), 3);
        EXPECT_EQ(cecChild<QComboBox>(&d, "colourOpcode")->currentIndex(), 1);
        EXPECT_TRUE(cecChild<QRadioButton>(&d, "formatDefault")->isChecked());
        d.reject();
        // Cancel leaves the record marked as without settings; only the result word changes.
        EXPECT_EQ(ctx.settingsFlags, 0);
        EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_CANCELLED);
    }
    ctx.settingsFlags = 1;
    ctx.roleChannels[0] = 5;
    ctx.settingWords[kWordFormat] = int32_t(0x228530u | kAdvancedFlag);
    // Each end of the range takes one hex digit: the low digit 2 is the from index, the next digit
    // 3 the to index.
    ctx.settingWords[kWordRange] = 0x32;
    CECDlg d(&ctx);
    EXPECT_EQ(cecChild<QSpinBox>(&d, "channel")->value(), 5);
    EXPECT_TRUE(cecChild<QRadioButton>(&d, "formatAdvanced")->isChecked());
    EXPECT_EQ(cecChild<QComboBox>(&d, "rangeFrom")->currentIndex(), 2);
    EXPECT_EQ(cecChild<QComboBox>(&d, "rangeTo")->currentIndex(), 3);
    cecChild<QComboBox>(&d, "colourStart")->setCurrentIndex(9);
    cecChild<QRadioButton>(&d, "formatDefault")->setChecked(true);
    cecChild<QSpinBox>(&d, "channel")->setValue(7);
    d.accept();
    // The start colour is the lowest digit, so index 9 turns 0x228530 into 0x228539. Choosing the
    // default format clears the advanced flag.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordFormat]), 0x228539u);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0x32);
    EXPECT_EQ(ctx.roleChannels[0], 7);
    EXPECT_EQ(ctx.settingsFlags, 1);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // Default puts the default choices back, stored only by OK.
    d.onDefault();
    d.accept();
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordFormat]), kDefaultFormat);
    EXPECT_EQ(ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(ctx.roleChannels[0], 0);
}

// Draws the dialog into an image and probes single pixels: each section title is followed by a
// grey line with a white one directly below.
TEST(CecDialog, PaintsTheSectionFrame) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.channelCount = 16;
    CECDlg d(&ctx);
    d.adjustSize();
    QImage img(d.size(), QImage::Format_RGB32);
    // A background unlike both line colours, so a line that was not drawn cannot match.
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    // Empty flags leave out the window background and the child widgets, so only what the dialog
    // paints itself lands on the fill.
    d.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    int titles = 0;
    for (QLabel* l : d.findChildren<QLabel*>()) {
        const QString t = l->text();
        if (t != QLatin1String("Channel") && t != QLatin1String("Color") && t != QLatin1String("Range"))
            continue;
        ++titles;
        // Mapped to dialog coordinates, since a label's own position is relative to its parent.
        const QRect r(l->mapTo(&d, QPoint(0, 0)), l->size());
        const int y = r.top() + r.height() / 2;
        // The grey line is probed 5 pixels past the title at half its height, the white one a
        // pixel lower near the right edge. The mask drops the alpha byte.
        EXPECT_EQ(img.pixel(r.left() + r.width() + 5, y) & 0xFFFFFF, 0x808080u) << t.toStdString();
        EXPECT_EQ(img.pixel(d.width() - 6, y + 1) & 0xFFFFFF, 0xFFFFFFu) << t.toStdString();
    }
    // Guards against the loop skipping all labels and checking nothing.
    EXPECT_EQ(titles, 3);
    const QPushButton* cancel = d.findChild<QPushButton*>(QStringLiteral("cancelButton"));
    ASSERT_TRUE(cancel);
    // The line above the buttons is placed relative to Cancel: grey 10 pixels above its top, white
    // 9 above.
    EXPECT_EQ(img.pixel(5, cancel->geometry().top() - 10) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(img.pixel(5, cancel->geometry().top() - 9) & 0xFFFFFF, 0xFFFFFFu);
}

/*
 * Checks the colour list's fill and paint helpers: a picker gets sixteen items however often it is
 * filled, an editable list is refused untouched, and one item is drawn into a small image whose
 * pixels are read back.
 */
#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

TEST(ColorPicker, FillsSixteenItemsIntoADropDownListOnly) {
    CColorPicker picker;
    EXPECT_TRUE(vqplugin::fillItems(&picker));
    EXPECT_EQ(picker.count(), 16);
    EXPECT_EQ(picker.currentIndex(), 0);
    EXPECT_TRUE(vqplugin::fillItems(&picker)); // refilled, not appended
    EXPECT_EQ(picker.count(), 16);

    QComboBox editable;
    editable.setEditable(true);
    editable.addItem("keep");
    EXPECT_FALSE(vqplugin::fillItems(&editable));
    EXPECT_EQ(editable.count(), 1);
}

TEST(ColorPicker, ItemShowsItsPaletteColourInsideABlackFrame) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QPalette pal;
    pal.setColor(QPalette::Base, Qt::white);
    vqplugin::drawColourItem(&p, QRect(0, 0, 40, 20), 14, false, pal);
    // Index 16 is one past the last item. It goes over the finished item 14, so if it painted
    // there, the pixel checks below would catch it.
    vqplugin::drawColourItem(&p, QRect(0, 0, 40, 20), 16, false, pal); // nothing
    p.end();
    const uint32_t c = vqplugin::backgroundColour(14); // 0x00BBGGRR
    EXPECT_EQ(img.pixel(20, 10), qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace

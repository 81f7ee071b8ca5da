// The sectioned dialog frame: where its rules lie, and the icons' mask
// composition on a hand-made sheet, byte for byte.
#include "widgets/plugins/BlitBitmap.h"
#include "widgets/plugins/DialogSections.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

struct SectionRuleCase {
    const char* name;
    int width;
    std::vector<QRect> titles;
    int cancelTop;
    std::vector<QLine> grey; // each with its white twin one pixel below
};

TEST(DialogSections, RulesAfterTitlesAndAboveCancel) {
    const SectionRuleCase cases[] = {
        {"three titles and Cancel",
         300,
         {QRect(40, 10, 50, 14), QRect(40, 80, 30, 13), QRect(200, 80, 40, 14)},
         200,
         {QLine(95, 17, 294, 17), QLine(75, 86, 294, 86), QLine(245, 87, 294, 87), QLine(5, 190, 294, 190)}},
        {"no Cancel", 120, {QRect(0, 0, 10, 10)}, -1, {QLine(15, 5, 114, 5)}},
        {"a title up to the edge leaves no rule", 100, {QRect(60, 0, 40, 10)}, 50, {QLine(5, 40, 94, 40)}},
        {"an empty title is passed over", 100, {QRect()}, -1, {}},
    };
    for (const SectionRuleCase& c : cases) {
        const std::vector<vqplugin::DialogRule> rules = vqplugin::dialogSectionRules(c.width, c.titles, c.cancelTop);
        ASSERT_EQ(rules.size(), c.grey.size() * 2) << c.name;
        for (size_t i = 0; i < c.grey.size(); ++i) {
            EXPECT_EQ(rules[2 * i].line, c.grey[i]) << c.name;
            EXPECT_EQ(rules[2 * i].colour, QColor(0x80, 0x80, 0x80)) << c.name;
            EXPECT_EQ(rules[2 * i + 1].line, c.grey[i].translated(0, 1)) << c.name;
            EXPECT_EQ(rules[2 * i + 1].colour, QColor(Qt::white)) << c.name;
        }
    }
}

TEST(DialogSections, IconsComposeImageXorMaskAndImageXor) {
    // A 96x64 sheet: icon 1's image pixel (k, 0) and mask pixel (k, 32)
    // hand-set below, everything else black image and white mask.
    QImage sheet(96, 64, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            sheet.setPixel(x, y, 0xFFFFFFFFu);
    struct Px {
        QRgb image, mask, screen, expected;
    };
    const Px px[] = {
        {0xFF000000, 0xFFFFFFFF, 0xFF123456, 0xFF123456}, // transparent: the screen
        {0xFF2040A0, 0xFF000000, 0xFF123456, 0xFF2040A0}, // opaque: the image
        {0xFF0F0F0F, 0xFFF0F0F0, 0xFF335577, 0xFF3F5F7F}, // ((s ^ i) & m) ^ i
        {0xFFFF0000, 0xFF00FFFF, 0xFF00FF00, 0xFFFFFF00},
    };
    for (int k = 0; k < 4; ++k) {
        sheet.setPixel(32 + k, 0, px[k].image);
        sheet.setPixel(32 + k, 32, px[k].mask);
    }
    QImage screen(34, 34, QImage::Format_RGB32);
    screen.fill(QColor(0x55, 0xAA, 0x11));
    for (int k = 0; k < 4; ++k)
        screen.setPixel(1 + k, 1, px[k].screen);
    const QImage before = screen;
    {
        QPainter p(&screen);
        vqplugin::blitGroupIcon(&p, 1, 1, QPixmap::fromImage(sheet), 1);
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(screen.pixel(1 + k, 1) & 0xFFFFFF, px[k].expected & 0xFFFFFF) << k;
    // Every other pixel, inside the icon's square and around it, is left as it was.
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 34; ++x)
            if (!(y == 1 && x >= 1 && x < 5))
                ASSERT_EQ(screen.pixel(x, y) & 0xFFFFFF, before.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

// A dialog painting the frame, rendered offscreen.
class SectionsProbe : public QWidget {
public:
    SectionsProbe() {
        resize(200, 150);
        for (int i = 0; i < 3; ++i) {
            titles[i] = new QLabel(this);
            titles[i]->setGeometry(40, 10 + 40 * i, 30, 12);
            pictures[i] = new QWidget(this);
            pictures[i]->setGeometry(4, 4 + 40 * i, 32, 32);
        }
        cancel = new QPushButton(this);
        cancel->setGeometry(120, 130, 60, 18);
    }
    QWidget* titles[3];
    QWidget* pictures[3];
    QPushButton* cancel;

protected:
    void paintEvent(QPaintEvent*) override {
        vqplugin::paintDialogSections(this, titles, cancel, pictures, vqplugin::dialogSectionIcons());
    }
};

TEST(DialogSections, PaintsRulesAndMaskedIconsOnTheDialog) {
    SectionsProbe d;
    QImage img(d.size(), QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    d.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int i = 0; i < 3; ++i) {
        const int y = 16 + 40 * i;
        EXPECT_EQ(img.pixel(75, y) & 0xFFFFFF, 0x808080u) << i;
        EXPECT_EQ(img.pixel(194, y + 1) & 0xFFFFFF, 0xFFFFFFu) << i;
    }
    EXPECT_EQ(img.pixel(5, 120) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(img.pixel(194, 121) & 0xFFFFFF, 0xFFFFFFu);
    // The icons: the sheet's image where its mask is black, the dialog elsewhere.
    const QImage sheet = vqplugin::dialogSectionIcons().toImage();
    int drawn = 0;
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool opaque = (sheet.pixel(32 * i + x, 32 + y) & 0xFFFFFF) == 0;
                const QRgb want = opaque ? sheet.pixel(32 * i + x, y) : qRgb(0xF0, 0xF0, 0xF0);
                drawn += opaque;
                ASSERT_EQ(img.pixel(4 + x, 4 + 40 * i + y) & 0xFFFFFF, want & 0xFFFFFF) << i << ":" << x << "," << y;
            }
    EXPECT_GT(drawn, 100);
}

} // namespace

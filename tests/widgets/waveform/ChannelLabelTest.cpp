/*
 * Checks the geometry, colours and painting of ChannelLabel, the widget that draws the name cell
 * of a waveform row. The tests set its public fields directly, then ask its helpers where the
 * arrow, settings icon, decoder name and scope picture lie. The hit tests take points in the
 * parent's coordinates, so a label placed away from the origin is used for them. Painting is only
 * run through once per state; its pixels are not compared.
 */
#include "widgets/waveform/ChannelLabel.h"

#include "engine/waveform/ChInfo.h"

#include <gtest/gtest.h>

#include <QPixmap>

namespace {

// A label at (100, 50) in its parent, so the hit tests map their points.
struct Placed {
    // The parent is declared before the label because the label is constructed with its address.
    // It also owns the label and deletes it, so there is no delete here.
    QWidget parent;
    ChannelLabel* label;
    Placed(int w, int h) : label(new ChannelLabel(&parent)) { label->setGeometry(100, 50, w, h); }
};

} // namespace

TEST(ChannelLabel, DefaultsAndTexts) {
    QWidget parent;
    ChannelLabel l(&parent);
    EXPECT_EQ(l.m_strLabel, "Label");
    EXPECT_EQ(l.m_strDecode, "Decode");
    EXPECT_EQ(l.windowTitle(), "Form");
    l.setTexts("SDA", "I2C");
    EXPECT_EQ(l.m_strLabel, "SDA");
    EXPECT_EQ(l.m_strDecode, "I2C");
}

TEST(ChannelLabel, ExpandArrowSquareCornersIncluded) {
    // The square is 12 pixels wide and centred vertically: (40 - 12) / 2 = 14, so its rows are 14
    // to 25. Both end rows and columns count as hits.
    Placed p(200, 40); // t = 14: the square (5, 14) .. (16, 25)
    struct {
        int x, y;
        bool hit;
    } cases[] = {{5, 14, true},   {16, 25, true}, {10, 20, true}, {4, 14, false},
                 {17, 20, false}, {5, 13, false}, {16, 26, false}};
    for (const auto& c : cases)
        EXPECT_EQ(p.label->hitExpandArrow(QPoint(100 + c.x, 50 + c.y)), c.hit) << c.x << "," << c.y;
    // (13 - 12) / 2 is 0 in integer division, so the square starts on the label's first row and
    // the point one row higher misses.
    Placed odd(200, 13); // t = 0
    EXPECT_TRUE(odd.label->hitExpandArrow(QPoint(105, 50)));
    EXPECT_FALSE(odd.label->hitExpandArrow(QPoint(105, 49)));
}

TEST(ChannelLabel, SettingsIconOnlyOnBusAndDecodeRows) {
    // The icon keeps 3 pixels from the right edge: 200 - 3 - 15 = 182, and its last column is 196.
    Placed p(200, 73); // s = 15: (182, 2) .. (196, 17)
    EXPECT_EQ(p.label->settingsIconSize(), 15);
    const QPoint inside(100 + 190, 50 + 10);
    // The flag stays on through the loop, so the refusals there come from the label's kind alone.
    p.label->m_fSettingsIcon = true;
    for (int kind : {LABEL_CHANNEL, LABEL_EXT_SCOPE, LABEL_STACKED_SCOPE}) {
        p.label->m_iLabelType = kind;
        EXPECT_FALSE(p.label->hitSettingsIcon(inside)) << kind;
    }
    p.label->m_iLabelType = LABEL_PROTOCOL;
    EXPECT_TRUE(p.label->hitSettingsIcon(inside));
    EXPECT_TRUE(p.label->hitSettingsIcon(QPoint(100 + 182, 50 + 2)));
    EXPECT_TRUE(p.label->hitSettingsIcon(QPoint(100 + 196, 50 + 17)));
    EXPECT_FALSE(p.label->hitSettingsIcon(QPoint(100 + 181, 50 + 10)));
    EXPECT_FALSE(p.label->hitSettingsIcon(QPoint(100 + 197, 50 + 10)));
    // Row 17 still hits and row 18 does not, so the area that answers is 16 rows high for an icon
    // size of 15.
    EXPECT_FALSE(p.label->hitSettingsIcon(QPoint(100 + 190, 50 + 18)));
    p.label->m_fSettingsIcon = false; // embedded view
    EXPECT_FALSE(p.label->hitSettingsIcon(inside));

    Placed small(200, 13);
    EXPECT_EQ(small.label->settingsIconSize(), 10);
}

TEST(ChannelLabel, BackgroundByKindAndSelection) {
    QWidget parent;
    ChannelLabel l(&parent);
    struct {
        int kind;
        QColor color;
    } cases[] = {{LABEL_CHANNEL, QColor(240, 240, 240)},       {LABEL_BUS, QColor(255, 255, 196)},
                 {LABEL_PROTOCOL, QColor(200, 255, 255)},      {LABEL_EXT_SCOPE, QColor(254, 220, 230)},
                 {LABEL_STACKED_SCOPE, QColor(255, 220, 169)}, {3, QColor(240, 240, 240)}};
    // Selection wins over the kind in each case, and kind 3 gets the same grey as LABEL_CHANNEL.
    for (const auto& c : cases) {
        l.m_iLabelType = c.kind;
        l.m_fSelected = false;
        EXPECT_EQ(l.backgroundColor(), c.color) << c.kind;
        l.m_fSelected = true;
        EXPECT_EQ(l.backgroundColor(), QColor(0, 0, 255)) << c.kind;
    }
}

TEST(ChannelLabel, DecoderNameAlignment) {
    // Narrower: ends at the right edge; wider: starts at the left edge.
    EXPECT_EQ(ChannelLabel::decodeTextLeft(21, 100, 30), 91);
    // The left edge is 21 + 100 - text width, but not below 21. A width of 30 gives 91, 100 gives
    // exactly 21, and 140 would give -19 and is held at 21.
    EXPECT_EQ(ChannelLabel::decodeTextLeft(21, 100, 100), 21);
    EXPECT_EQ(ChannelLabel::decodeTextLeft(21, 100, 140), 21);
}

TEST(ChannelLabel, ScopePictureNeverLargerThanItself) {
    const QSize pic(48, 48);
    // The side is the label's height less 2 pixels above and below, 40 - 4 = 36. At height 100
    // that would be 96, so the picture's own 48 applies, centred at (100 - 48) / 2 = 26.
    EXPECT_EQ(ChannelLabel::scopePictureRect(QSize(200, 40), pic), QRect(199 - 36, 2, 36, 36));
    EXPECT_EQ(ChannelLabel::scopePictureRect(QSize(200, 100), pic), QRect(199 - 48, 26, 48, 48));
}

// The pictures come from the program's resources; painting every state runs
// through once without them going missing.
TEST(ChannelLabel, PicturesAndPainting) {
    QWidget parent;
    ChannelLabel l(&parent);
    EXPECT_FALSE(QPixmap(":icon/res/MSO_JX_SIG.png").isNull());
    EXPECT_FALSE(QPixmap(":icon/res/VAV_BN_ADV.png").isNull());
    l.resize(150, 30);
    for (int kind : {LABEL_CHANNEL, LABEL_BUS, LABEL_PROTOCOL, LABEL_EXT_SCOPE, LABEL_STACKED_SCOPE})
        for (bool sel : {false, true}) {
            l.m_iLabelType = kind;
            l.m_fSelected = sel;
            l.m_fExpandable = l.m_fExpanded = l.m_fSettingsIcon = l.m_fGlitchMark = true;
            // grab() renders the widget into a pixmap without showing it, which makes the paint
            // code run for this state.
            EXPECT_FALSE(l.grab().isNull());
        }
}

TEST(ChannelLabel, DecoderNameStaysLeftOfTheSettingsIcon) {
    QWidget parent;
    ChannelLabel l(&parent);
    l.resize(100, 20);
    l.m_iLabelType = LABEL_PROTOCOL;
    l.m_fExpandable = true;
    const int s = l.settingsIconSize();
    const int iconLeft = l.width() - 3 - s;
    for (bool icon : {true, false}) {
        l.m_fSettingsIcon = icon;
        for (int textWidth : {20, 70, 200}) {
            // The box has to fit between textAreaLeft() and the icon, or the label's edge without
            // one. A text of 200 is wider than the whole label, so here the box is limited and not
            // the text's own width.
            const QRect r = l.decodeTextRect(textWidth);
            EXPECT_GE(r.left(), l.textAreaLeft()) << textWidth;
            if (icon) {
                EXPECT_LT(r.right(), iconLeft) << textWidth;
            } else {
                // QRect::right() is left + width - 1, so the last column of the 100-pixel label is
                // 99.
                EXPECT_EQ(r.right(), l.width() - 1) << textWidth;
            }
            // A short name is right-aligned in its box.
            if (textWidth == 20)
                EXPECT_EQ(r.width(), 20) << icon;
        }
    }
}

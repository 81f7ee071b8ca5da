// "Graphic Settings": the period's unit, the range controls, the colour menu
// and what OK and Cancel hand back.
#include "widgets/pa/chart/VqGraphicSettingDlg.h"

#include "tests/engine/foundation/EnvFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using VqGraphicSettingDlgTest = EnvFixture;

// The fields are colour, attribute and width. The two lines differ in all three, so a test can
// tell whose values the dialog shows or hands back.
QList<GraphicLineSetting> twoLines() {
    return {{graphicPalette(0), 0, 1}, {graphicPalette(1), 1, 4}};
}

// The period is in picoseconds. The y fields keep their defaults, which RangeControlsAndOk relies
// on when it expects yMode and yMax to be 0.
GraphicRangeSetting range(int xMode, quint64 period, quint64 points = 1) {
    GraphicRangeSetting r;
    r.xMode = xMode;
    r.period = period;
    r.lastPoints = points;
    return r;
}

} // namespace

TEST_F(VqGraphicSettingDlgTest, PeriodOpensInItsLargestWholeUnit) {
    struct Case {
        quint64 period;
        const char* text;
        const char* unit;
    } cases[] = {{1, "100", "ns"},
                 {999, "100", "ns"},
                 {1000000, "1", "us"},
                 {1500000, "1500", "ns"},
                 {20000000000ULL, "20", "ms"},
                 {3000000000000ULL, "3", "s"},
                 {5000000000000000ULL, "5000", "s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        VqGraphicSettingDlg d(twoLines(), {"a", "b"}, "V", range(2, c.period));
        EXPECT_EQ(d.windowTitle(), "Graphic Settings");
        EXPECT_EQ(d.edXRange->text(), c.text);
        EXPECT_EQ(d.bnXRangeUnit->text(), c.unit);
        // isHidden() reads the widget's own hidden state. The dialog is not shown here, so
        // isVisible() would be false for all its children and could not tell the controls apart.
        EXPECT_FALSE(d.edXRange->isHidden());
        EXPECT_FALSE(d.bnXRangeUnit->isHidden());
        EXPECT_TRUE(d.lbXRangeUnit->isHidden());
    }
}

TEST_F(VqGraphicSettingDlgTest, RangeControlsAndOk) {
    VqGraphicSettingDlg d(twoLines(), {"a", "b"}, "V", range(1, 1000, 500));
    EXPECT_EQ(d.edXRange->text(), "500");
    EXPECT_FALSE(d.lbXRangeUnit->isHidden());
    EXPECT_TRUE(d.bnXRangeUnit->isHidden());
    EXPECT_TRUE(d.spYMax->isHidden()); // automatic
    // The boxes open at 10 and -10 although yMax in the range passed in is 0, so the yMax check
    // after OK can tell the two apart.
    EXPECT_EQ(d.spYMax->value(), 10);
    EXPECT_EQ(d.spYMin->value(), -10);
    EXPECT_EQ(d.lbYMax_Unit->text(), "V");
    EXPECT_TRUE(d.spLineWidth->isHidden());
    // Modes 0 and 3 take no number, so the edit goes away; mode 1 uses it for a point count and
    // mode 2 for a period.
    for (int x : {0, 3}) {
        d.cbViewRange->setCurrentIndex(x);
        EXPECT_TRUE(d.edXRange->isHidden());
    }
    // The unit button goes round: ns, us, ms, s, ns.
    d.cbViewRange->setCurrentIndex(2);
    // The period of 1000 ps is exactly 1 ns, so the round starts at ns.
    const QString start = d.bnXRangeUnit->text();
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        d.bnXRangeUnit->click();
        seen << d.bnXRangeUnit->text();
    }
    EXPECT_EQ(start, "ns");
    EXPECT_EQ(seen, QStringList({"us", "ms", "s", "ns"}));
    EXPECT_EQ(d.bnXRangeUnit->text(), start);
    // 20 in ms.
    d.bnXRangeUnit->click();
    d.bnXRangeUnit->click();
    // Set after the two clicks from ns to ms, so OK reads it as 20 ms, which is 20 * 1000000000
    // ps.
    d.edXRange->setText("20");
    // Values typed under "Auto Scale" are not taken over.
    d.cbYRange->setCurrentIndex(1);
    EXPECT_FALSE(d.spYMax->isHidden());
    d.spYMax->setValue(55);
    d.cbYRange->setCurrentIndex(0);
    EXPECT_TRUE(d.spYMax->isHidden());
    d.pbOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const GraphicRangeSetting r = d.rangeSetting();
    EXPECT_EQ(r.xMode, 2);
    EXPECT_EQ(r.period, 20000000000ULL);
    // The edit held the period when OK was clicked, so the point count is still the one the dialog
    // opened with.
    EXPECT_EQ(r.lastPoints, 500u);
    EXPECT_EQ(r.yMode, 0);
    // Still the value passed in, neither the 55 typed nor the 10 the box opened with.
    EXPECT_EQ(r.yMax, 0);
}

// A point count of 0 is refused; text that is no number keeps the values.
TEST_F(VqGraphicSettingDlgTest, PointCountAndBadNumbers) {
    {
        VqGraphicSettingDlg d(twoLines(), {"a", "b"}, "", range(1, 1000, 7));
        d.edXRange->setText("0");
        d.pbOK->click();
        // The refused OK leaves the dialog usable: the same object takes 12 below, and the old
        // count of 7 stands until then.
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_EQ(d.rangeSetting().lastPoints, 7u);
        d.edXRange->setText("12");
        d.pbOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.rangeSetting().lastPoints, 12u);
    }
    // None of these reads as a whole number of zero or more. Unlike a point count of 0, they do
    // not stop OK.
    for (const char* text : {"abc", "-5", "1.5", ""}) {
        SCOPED_TRACE(text);
        VqGraphicSettingDlg d(twoLines(), {"a", "b"}, "", range(1, 4000, 7));
        d.cbViewRange->setCurrentIndex(2);
        d.edXRange->setText(text);
        d.pbOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // The new mode is taken over even though its number is dropped; the period stays at the
        // 4000 ps passed in.
        EXPECT_EQ(d.rangeSetting().xMode, 2);
        EXPECT_EQ(d.rangeSetting().period, 4000u);
        EXPECT_EQ(d.rangeSetting().lastPoints, 7u);
    }
}

TEST_F(VqGraphicSettingDlgTest, ColoursPerLine) {
    VqGraphicSettingDlg d(twoLines(), {"a", "b"}, "", range(0, 1));
    ASSERT_EQ(d.cbModelSel->count(), 2);
    EXPECT_EQ(d.cbModelSel->itemText(1), "b");
    // Asserted, not just expected, because action 9 is triggered below by its index.
    ASSERT_EQ(d.colourMenu->actions().size(), 16);
    EXPECT_EQ(d.bnColorSel->menu(), d.colourMenu);
    d.cbModelSel->setCurrentIndex(1);
    // Selecting a line loads its width into the spin box, which holds the value even while hidden.
    EXPECT_EQ(d.spLineWidth->value(), 4);
    const qint64 before = d.cbModelSel->itemIcon(1).pixmap(20, 20).toImage().cacheKey();
    d.colourMenu->actions()[9]->trigger();
    EXPECT_NE(d.cbModelSel->itemIcon(1).pixmap(20, 20).toImage().cacheKey(), before);
    EXPECT_EQ(d.bnColorSel->text(), "  ");
    // Switching away and back keeps each line's colour and width.
    d.cbModelSel->setCurrentIndex(0);
    EXPECT_EQ(d.spLineWidth->value(), 1);
    d.cbModelSel->setCurrentIndex(1);
    EXPECT_EQ(d.spLineWidth->value(), 4);
    d.pbOK->click();
    EXPECT_EQ(d.lineSetting(0).colour, graphicPalette(0));
    EXPECT_EQ(d.lineSetting(1).colour, graphicPalette(9));
    EXPECT_EQ(d.lineSetting(1).width, 4);
    EXPECT_EQ(d.lineSetting(1).attribute, 1);
    EXPECT_EQ(d.lineSetting(7).colour, graphicPalette(0)); // out of range: line 0

    // A view without series opens and hands back a default line.
    VqGraphicSettingDlg none({}, {}, "", range(0, 1));
    EXPECT_FALSE(none.bnColorSel->isEnabled());
    none.pbOK->click();
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_EQ(none.lineSetting(0).width, 1);
}

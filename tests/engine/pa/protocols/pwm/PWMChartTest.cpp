// The PWM chart in a window's chart container, offscreen: a new chart by
// mode with its signed range, a kept chart taken over series by series (and
// the missing ones added), and a capture's points on the series.
#include "engine/pa/chart/GraphicTrace.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/pwm/PWMOpsRow.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "widgets/pa/chart/VqGraphicView.h"
#include "widgets/pa/protocols/pwm/PWMWidgetsRow.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Returns a reference into the instance's own param, so a test's changes take effect without a
// store step.
PWMSettingsBlob& blobOf(PAProtocolInstance& instance) {
    return static_cast<cPWMParam*>(instance.param)->blob();
}

TEST(PWMChart, NewChartByModeAndRange) {
    struct {
        const char* name;
        std::function<void(PWMSettingsBlob&)> set;
        const char *yUnit, *xUnit;
        double min, max;
        QStringList series;
    } rows[] = {
        {"duty", [](PWMSettingsBlob&) {}, "%", "ps", 0, 100, {"PWM #1"}},
        {"duty, a direction of an unmeasured PWM signs it",
         [](PWMSettingsBlob& s) { s.dirEnable[3] = 1; },
         "%",
         "ps",
         -100,
         100,
         {"PWM #1"}},
        {"frequency, PWMs #1, #2 and #6",
         [](PWMSettingsBlob& s) {
             // Frequency mode swaps the percent scale for 0 to 16 KHz, and the gap between PWMs #2
             // and #6 shows that only enabled ones get a series.
             s.modeFreq = 1;
             s.pwmEnable[1] = s.pwmEnable[5] = 1;
         },
         "KHz",
         "ps",
         0,
         16,
         {"PWM #1", "PWM #2", "PWM #6"}},
        {"periods per second, signed",
         [](PWMSettingsBlob& s) {
             // Both modes are set, and the expected empty unit and seconds axis show that modeRpm
             // wins over modeFreq.
             s.modeRpm = s.modeFreq = 1;
             s.dirEnable[0] = 1;
         },
         "",
         "s",
         -1000,
         1000,
         {"PWM #1"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        ASSERT_EQ(1, pwmCreateInstance(&instance, kPWMProtocolCode));
        // The settings are changed before the chart is attached, because attaching derives units,
        // range and series from them.
        r.set(blobOf(instance));
        VqGraphicContainer chart;
        ASSERT_TRUE(pwmAttachGraph(&instance, &chart));
        ASSERT_EQ(1, chart.viewCount());
        VqGraphicView* v = chart.view(0);
        EXPECT_EQ(QString(r.yUnit), v->yUnit());
        EXPECT_EQ(QString(r.xUnit), v->xUnit());
        EXPECT_TRUE(v->userRange());
        EXPECT_EQ(r.min, v->userMin());
        EXPECT_EQ(r.max, v->userMax());
        EXPECT_EQ(VqGraphicView::ViewLastPoints, v->mode());
        EXPECT_EQ(500u, v->lastPoints());
        QStringList names;
        for (GraphicTrace* t : chart.traceList(0))
            names << t->name();
        EXPECT_EQ(r.series, names);
        auto* p = static_cast<cPWMParam*>(instance.param);
        // k runs over all PWMs while j counts only the enabled ones, which is the position in the
        // chart. With #1, #2 and #6 enabled, k = 5 is compared with trace 2.
        int j = 0;
        for (int k = 0; k < kPWMCount; ++k) {
            if (!blobOf(instance).pwmEnable[k]) {
                EXPECT_EQ(nullptr, p->series(k));
                continue;
            }
            EXPECT_EQ(chart.traceList(0).at(j), p->series(k));
            EXPECT_EQ(QColor::fromRgb(QRgb(cPWMParam::seriesColour(k))), v->lines().at(j).colour);
            EXPECT_EQ(1, v->lines().at(j).width);
            EXPECT_EQ(1, v->lines().at(j).attribute);
            ++j;
        }
    }
}

TEST(PWMChart, KeptChartIsTakenOverAndMissingSeriesAdded) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, pwmCreateInstance(&instance, kPWMProtocolCode));
    VqGraphicContainer chart;
    VqGraphicView* v = chart.addView("KHz", "ps");
    // A range and a unit that the default duty mode would not choose, so it shows if attaching
    // overwrites a view that already exists.
    v->setUserYRange(-5, 5);
    GraphicTrace* first = chart.addTrace(0, "PWM #1");
    GraphicTrace* second = chart.addTrace(0, "PWM #2");
    PWMSettingsBlob& s = blobOf(instance);
    // PWM #1 is on by default, so three are enabled while the chart holds only two traces; PWM #4
    // has to be added.
    s.pwmEnable[1] = s.pwmEnable[3] = 1;
    ASSERT_TRUE(pwmAttachGraph(&instance, &chart));
    EXPECT_EQ(1, chart.viewCount());
    EXPECT_EQ(QString("KHz"), v->yUnit());
    EXPECT_EQ(-5, v->userMin());
    auto* p = static_cast<cPWMParam*>(instance.param);
    // The same trace objects must be reused, not replaced by new ones of the same name, or the
    // points they hold would be lost to the chart.
    EXPECT_EQ(first, p->series(0));
    EXPECT_EQ(second, p->series(1));
    ASSERT_EQ(3, chart.traceList(0).size());
    EXPECT_EQ(chart.traceList(0).at(2), p->series(3));
    EXPECT_EQ(QString("PWM #4"), p->series(3)->name());
    EXPECT_EQ(QColor(255, 242, 0), v->lines().at(2).colour);
    // A trace that was already there gets the colour of its PWM too, not just the added one.
    EXPECT_EQ(QColor(237, 28, 36), v->lines().at(1).colour);

    // A capture appends to the series the chart holds.
    const quint32 words[] = {0x80000100u, 0x800A0101u, 0x800A0100u, 0x801E0101u};
    // Each word carries ticks since the previous one from bit 16 up and the levels in the low 16
    // bits. Bit 0 rises at 10, falls at 20 and rises at 50, so it is high for 10 of 40 ticks, the
    // 25 percent checked below. The size is passed in bytes.
    pwmProcessData(&instance, words, sizeof words, 3);
    EXPECT_EQ(1u, first->total());
    EXPECT_EQ(1u, second->total()); // PWM #2 reads bit 0 too by default
    EXPECT_DOUBLE_EQ(25.0, first->maximum());

    // Through the row, as the window calls it.
    registerPWMWidgets();
    // Looked up after the registration; its entries must be the very functions this test has
    // called directly.
    const PAProtocolOps* row = paBuiltinProtocolRow(kPWMProtocolCode);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(&pwmAttachGraph, row->AttachGraph);
    EXPECT_EQ(&pwmProcessData, row->ProcessData);
}

} // namespace

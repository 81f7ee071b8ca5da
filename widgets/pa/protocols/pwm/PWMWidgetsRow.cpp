/*
 * Connects the PWM parameter object to the series of a chart and registers the PWM row. Attaching
 * first drops the old series pointers, then finds or creates the view, then gives each enabled PWM
 * a trace and its colour. Registration comes before the attach function is set, because the row
 * has to exist to receive it.
 */
#include "widgets/pa/protocols/pwm/PWMWidgetsRow.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/pwm/PWMOpsRow.h"
#include "engine/pa/protocols/pwm/cPWMFilter.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/chart/VqGraphicContainer.h"
#include "widgets/pa/chart/VqGraphicView.h"
#include "widgets/pa/protocols/pwm/PWMFilterWidget.h"
#include "widgets/pa/protocols/pwm/cPWMSetDlg.h"

#include <QColor>

namespace {
QString seriesName(int k) {
    return QStringLiteral("PWM #%1").arg(k + 1);
}

void styleSeries(VqGraphicView* view, int index, int k) {
    view->setLineSetting(index, QColor::fromRgb(QRgb(cPWMParam::seriesColour(k))), 1, 1);
}
} // namespace

bool pwmAttachGraph(PAProtocolInstance* instance, VqGraphicContainer* chart) {
    auto* p = instance ? dynamic_cast<cPWMParam*>(instance->param) : nullptr;
    if (!p || !chart)
        return false;
    const PWMSettingsBlob& s = p->blob();
    // Every pointer is cleared first, so a PWM that is no longer enabled does not keep a trace
    // from an earlier chart.
    for (int k = 0; k < kPWMCount; ++k)
        p->setSeries(k, nullptr);
    VqGraphicView* view = chart->view(0);
    if (!view) {
        // Axis units and the Y range are set only on a new view; a kept one retains its own.
        const PWMChartPlan plan = p->chartPlan();
        view = chart->addView(QString::fromLatin1(plan.yUnit), QString::fromLatin1(plan.xUnit));
        if (!view)
            return true;
        view->setUserYRange(plan.yMin, plan.yMax);
        view->showLastPoints(500);
    }
    // A kept chart: PWM k takes the series at position k; one the chart does
    // not have (the measured set grew since it was made) is added, so that
    // no PWM loses its points.
    for (int k = 0; k < kPWMCount; ++k) {
        if (!s.pwmEnable[k])
            continue;
        const QList<GraphicTrace*> traces = chart->traceList(0);
        // An existing trace is styled at position k. An added one is styled at the trace count
        // taken before the addition, which is where an appended trace lands.
        int index = k;
        GraphicTrace* t = k < traces.size() ? traces.at(k) : nullptr;
        if (!t) {
            t = chart->addTrace(0, seriesName(k));
            index = traces.size();
        }
        if (!t)
            continue;
        p->setSeries(k, t);
        styleSeries(view, index, k);
    }
    return true;
}

void registerPWMWidgets() {
    paRegisterWidgetsRow<cPWMParam, cPWMSetDlg, cPWMFilter, PWMFilterWidget>(kPWMProtocolCode,
                                                                             registerPWMOps);
    if (PAProtocolOps* row = paBuiltinProtocolRow(kPWMProtocolCode))
        row->AttachGraph = pwmAttachGraph;
}

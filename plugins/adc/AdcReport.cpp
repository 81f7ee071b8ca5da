// The ADC report: one row a value, idle entries left out.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/adc/CVqADCAnalysis.h"

using namespace adc;

void CVqADCAnalysis::buildReport(DecodeDataSetting* context, int64_t items) {
    writeSection(context, items, true);
    setProgressWord(context, 1000);
}

void CVqADCAnalysis::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    m_settings = settingsOf(c);
    const Settings& s = m_settings;
    const char* const names[] = {s.isSigned() ? "DATA (Signed Mode)" : "DATA(Unsigned Mode)", nullptr};
    w->setColourPair(0, vqplugin::textColour(s.dataColour()), vqplugin::backgroundColour(s.dataColour()));
    vqplugin::reportDeclareColumns(w, names);
    const bool live = c->streamWord != 0;
    if (vqplugin::liveModeNoticeNeeded(c, (c->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS) != 0, false, false)) {
        w->setTime(0);
        w->setCell(0, vqplugin::liveModeNotice());
        w->writeRow();
    }
    paCodeArray& pc = pairCodes();
    paPositionArray& pp = pairPositions();
    const int64_t count = pc.count() < pp.count() ? pc.count() : pp.count();
    if (count <= 0 && !live)
        return;
    w->setColumnColour(0, 0);
    const uint32_t idle = s.idleCode();
    const int64_t step = count / 1000 * 2;
    const uint32_t* codeView = live ? nullptr : pc.view();
    const int64_t* positionView = live ? nullptr : pp.view();
    char text[128];
    for (int64_t i = 0;; ++i) {
        if (abortRequested(c) ||
            (live ? i >= (pc.count() < pp.count() ? pc.count() : pp.count()) : i >= count))
            break;
        if (step != 0 && (i & 1023) == 0)
            setProgressWord(c, int32_t(500 + i / step));
        const uint32_t code = codeView ? codeView[i] : pc.at(i);
        if (code == idle)
            continue;
        w->setTime(positionView ? positionView[i] : pp.at(i));
        valueText(c, s, code, text, sizeof text);
        w->setCell(0, text);
        w->writeRow();
    }
}

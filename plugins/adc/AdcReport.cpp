// The ADC report: one row a value, idle entries left out.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/adc/CVqADCAnalysis.h"

#include <cstring>
#include <vector>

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
    // A bus of up to 12 lines has few values: each one's text is made once
    // and kept by its low bits (a signed value is sign-extended from them),
    // in a slot of the text, its NUL and, last, its length (0xFF until made).
    // A live pass formats each row, as its settings may change meanwhile.
    constexpr int kTabledWidth = 12;
    constexpr int kSlot = 16;
    const bool tabled = !live && s.width >= 1 && s.width <= kTabledWidth;
    const uint32_t mask = tabled ? (1u << s.width) - 1 : 0;
    std::vector<char> texts(tabled ? size_t(mask + 1) * kSlot : 0, char(0xFF));
    const auto inTable = [&](uint32_t code) {
        if (!tabled)
            return false;
        if (!s.isSigned())
            return code <= mask;
        const int32_t v = int32_t(code), half = int32_t(1) << (s.width - 1);
        return v >= -half && v < half;
    };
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
        if (inTable(code)) {
            char* slot = texts.data() + size_t(code & mask) * kSlot;
            if (uint8_t(slot[kSlot - 1]) == 0xFF) {
                valueText(c, s, code, text, sizeof text);
                const size_t n = strlen(text);
                if (n + 1 < size_t(kSlot)) {
                    memcpy(slot, text, n + 1);
                    slot[kSlot - 1] = char(n);
                } else {
                    w->setCell(0, text);
                    w->writeRow();
                    continue;
                }
            }
            w->setCell(0, slot, uint8_t(slot[kSlot - 1]));
        } else {
            valueText(c, s, code, text, sizeof text);
            w->setCell(0, text);
        }
        w->writeRow();
    }
}

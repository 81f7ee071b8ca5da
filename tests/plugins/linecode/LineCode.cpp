/*
 * Builds a waveform as a list of level changes, publishes it to the fake host and decodes it. The
 * line has to be installed before decode runs, because decode takes the changes and the tail from
 * the host's capture, not from a Line. The context is set up before a test's own settings, since
 * that step writes the mode word.
 */
#include "LineCode.h"

namespace lctest {

Line& Line::hold(int level, int64_t units) {
    if (level != m_level) {
        m_level = level;
        // A level change before any time has passed rewrites the starting entry, so no second
        // change lands at 0.
        if (m_t == 0)
            m_changes.back().levels = uint64_t(level);
        else
            m_changes.push_back({m_t, uint64_t(level)});
    }
    m_t += units * m_unit;
    return *this;
}

Line& Line::edgeAt(int64_t position) {
    m_level ^= 1;
    m_changes.push_back({position, uint64_t(m_level)});
    m_t = position;
    return *this;
}

Line& Line::manchester(const std::vector<uint8_t>& bytes, bool ieee) {
    for (uint8_t v : bytes)
        for (int i = 7; i >= 0; --i) {
            const int b = (v >> i) & 1;
            // In IEEE form a 0 is high then low, so the leading 0 of 0x3C is held as 1, 0.
            const int first = ieee ? 1 - b : b;
            hold(first).hold(1 - first);
        }
    return *this;
}

Line& Line::nrzi(const std::vector<int>& bits, int mark) {
    for (int b : bits)
        hold(b == mark ? 1 - m_level : m_level);
    return *this;
}

std::vector<int64_t> Line::edges() const {
    std::vector<int64_t> out;
    // Entry 0 is the starting level, not a transition.
    for (size_t i = 1; i < m_changes.size(); ++i)
        out.push_back(m_changes[i].position);
    return out;
}

void Line::install(int64_t tailExtra) const {
    fakehost::Capture& c = fakehost::capture();
    c.changes = m_changes;
    c.tail = m_t + tailExtra;
}

void initContext(DecodeDataSetting& ctx, uint32_t mode, int32_t* abortWord) {
    fakehost::initContext(&ctx, abortWord);
    ctx.settingsFlags = 1;
    ctx.displayFlags = linecode::kPluginDraws;
    ctx.settingWords[linecode::kModeWord] = int32_t(mode);
}

std::vector<Item> decode(VkDecode& d, DecodeDataSetting& ctx) {
    const fakehost::Capture& c = fakehost::capture();
    // This counts level changes, not samples; the length of the capture goes in as the tail.
    ctx.sampleCount = int64_t(c.changes.size());
    ctx.PositionTable[0] = uint64_t(c.tail);
    ctx.captureEnd = c.tail;
    const int32_t n = d.runAnalysis(&ctx);
    std::vector<Item> items;
    for (int32_t i = 0; i < n; ++i)
        items.push_back({ctx.resultPositions[i], ctx.resultCodes[i]});
    return items;
}

} // namespace lctest

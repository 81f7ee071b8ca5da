/*
 * Turns bits into a synthetic one-wire LED signal, places it in the fake host's capture and runs
 * the plug-in's exports on it. The line builder keeps a running sample position and a list of
 * level changes, which install() copies into the shared capture. The fixture's SetUp installs a
 * short resting line and prepares a context with default settings. A test then installs its own
 * line before calling decodeAll, which takes the change count and end position from that capture.
 */
#include "LedCtrlPlugin.h"

#include <cstdio>
#include <cstring>
#include <ostream>

namespace ledtest {

// The entry at position 0 gives the line a defined level from its first sample.
LedLine::LedLine(bool inverted) : m_inverted(inverted) {
    m_changes.push_back({0, inverted ? 1u : 0u});
}

// Takes the logical level and stores the wire level, flipped on an inverted line. A second change
// at the same position replaces the first, so positions strictly increase: a pulse at position 0
// overwrites the constructor's entry.
void LedLine::set(int level) {
    m_level = level;
    const uint64_t raw = uint64_t(level) ^ (m_inverted ? 1u : 0u);
    if (!m_changes.empty() && m_changes.back().position == m_t)
        m_changes.back().levels = raw;
    else
        m_changes.push_back({m_t, raw});
}

LedLine& LedLine::rest(int64_t samples) {
    m_t += samples;
    return *this;
}

LedLine& LedLine::pulse(int64_t high, int64_t low) {
    // Every bit is one pulse, so rises[n] is the start of bit n, and rises[8] opens the second
    // byte.
    rises.push_back(m_t);
    set(1);
    m_t += high;
    set(0);
    lastFall = m_t;
    m_t += low;
    return *this;
}

LedLine& LedLine::bits(uint32_t value, int count) {
    // Sends the highest of the `count` bits first: bits(0x16, 5) gives 1, 0, 1, 1, 0.
    for (int i = count - 1; i >= 0; --i) {
        if ((value >> i) & 1)
            pulse(kHigh1, kLow1);
        else
            pulse(kHigh0, kLow0);
    }
    return *this;
}

LedLine& LedLine::bytes(std::initializer_list<uint8_t> values) {
    for (uint8_t v : values)
        bits(v, 8);
    return *this;
}

void LedLine::install(int64_t tailExtra) const {
    fakehost::capture().changes = m_changes;
    fakehost::capture().tail = m_t + tailExtra;
}

bool LedLine::writeVcd(const char* path, int64_t sampleRate) const {
    FILE* f = fopen(path, "w");
    if (!f)
        return false;
    // Timestamps stay in samples and the timescale gives their length: 100 MHz makes one unit 10
    // ns.
    fprintf(f,
            "$timescale %lld ns $end\n$scope module led $end\n$var wire 1 ! din $end\n$upscope $end\n"
            "$enddefinitions $end\n",
            (long long)(1000000000 / sampleRate));
    for (const auto& c : m_changes)
        fprintf(f, "#%lld\n%d!\n", (long long)c.position, int(c.levels & 1));
    fprintf(f, "#%lld\n", (long long)(m_t + 1000));
    // Buffered output may fail only when flushed, so the result of closing counts too.
    return fclose(f) == 0;
}

} // namespace ledtest

std::ostream& operator<<(std::ostream& os, const LedItem& i) {
    char code[16];
    snprintf(code, sizeof code, "%08X", i.code);
    return os << "{" << i.pos << ", " << code << "}";
}

void LedCtrlPluginTest::SetUp() {
    loadExports("VqLED_Ctrl64.so");
    // A fatal assertion inside loadExports only leaves that function, so SetUp has to stop here
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    initProc = m_lib.fn<PFN_InitProc>("InitProc");
    decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                columns && displayName && deleteNotify && drawIt && setMsgInfo && initProc && decodeProc &&
                reportProc);
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);

    ledtest::LedLine().rest(100).install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = ledtest::kRate;
    defaultSettings(&m_ctx);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "LedTestReport");
    fakehost::reportPieces().clear();
}

std::vector<LedItem> LedCtrlPluginTest::decodeAll(int32_t* count) {
    fakehost::reportPieces().clear();
    // The sample count is the number of stored changes, not the length of the line; the length
    // goes in as the tail position.
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysis(&m_ctx);
    if (count)
        *count = n;
    std::vector<LedItem> items;
    // A count of n comes with n + 1 entries, the last being the closing one. A count of zero or
    // less gives an empty list.
    if (n > 0 && m_ctx.resultPositions && m_ctx.resultCodes)
        for (int32_t i = 0; i <= n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    return items;
}

std::string LedCtrlPluginTest::groupText(std::initializer_list<uint32_t> codes, int32_t* result) {
    DataConvCodeList list = {};
    for (uint32_t c : codes)
        list.codes[list.count++] = c;
    const uint32_t flags = m_ctx.displayFlags;
    // With this flag set, the value argument carries the address of a code list instead of a
    // single code. The list lives on the stack for the length of the call, and the caller's flags
    // are put back afterwards.
    m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    char buf[128] = {};
    const int32_t r = dataConv(&m_ctx, uint64_t(uintptr_t(&list)), buf, sizeof buf);
    m_ctx.displayFlags = flags;
    if (result)
        *result = r;
    return buf;
}

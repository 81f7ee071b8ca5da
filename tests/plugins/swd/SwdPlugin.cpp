/*
 * Builds SWD waveforms as lists of level changes and runs the plug-in's exports on them. A line
 * keeps a current time and both levels; cycle() moves them on, and bits, requests and transactions
 * are made of cycles. install() puts the changes into the fake host's shared capture, and
 * decodeItems() takes its sizes from there, so a line must be installed before it is decoded.
 * SetUp() installs a line at rest first.
 */
#include "SwdPlugin.h"

#include <cstdio>
#include <cstring>
#include <ostream>

namespace swdtest {

SwdLine::SwdLine() {
    m_changes.push_back({0, 0});
}

void SwdLine::set(int clk, int dio) {
    m_clk = clk;
    m_dio = dio;
    const uint64_t raw = uint64_t(clk) | uint64_t(dio) << 1;
    // A second change at the same time replaces the first, so each position has one entry.
    if (!m_changes.empty() && m_changes.back().position == m_t)
        m_changes.back().levels = raw;
    else
        m_changes.push_back({m_t, raw});
}

SwdLine& SwdLine::rest(int64_t samples) {
    m_t += samples;
    return *this;
}

SwdLine& SwdLine::park(int64_t samples) {
    set(0, m_dio);
    m_t += samples;
    return *this;
}

// With kHalf 5 and a start at 100: fall at 100, host's bit at 102, rise at 105, target's bit at
// 107, end at 110 with SWCLK high. A level of -1 leaves SWDIO as it stands.
SwdLine& SwdLine::cycle(int host, int target) {
    const int64_t t = m_t;
    falls.push_back(t);
    // SWCLK is already low after park() or on a new line; the start still goes into falls, keeping
    // the cycle indexes whole.
    if (m_clk)
        set(0, m_dio);
    m_t = t + 2;
    if (host >= 0 && host != m_dio)
        set(0, host);
    m_t = t + kHalf;
    rises.push_back(m_t);
    set(1, m_dio);
    m_t = t + kHalf + 2;
    if (target >= 0 && target != m_dio)
        set(1, target);
    m_t = t + 2 * kHalf;
    return *this;
}

SwdLine& SwdLine::hostBits(uint64_t value, int count) {
    for (int i = 0; i < count; ++i)
        cycle(int((value >> i) & 1));
    return *this;
}

SwdLine& SwdLine::request(int ap, int rnw, int offset, int parity) {
    const int a2 = (offset >> 2) & 1, a3 = (offset >> 3) & 1;
    // Even parity over the four bits: AP write at offset 4 gives 1^0^1^0 = 0.
    if (parity < 0)
        parity = ap ^ rnw ^ a2 ^ a3;
    const int bits[8] = {1, ap, rnw, a2, a3, parity, 0, 1};
    for (int b : bits)
        cycle(b);
    return *this;
}

SwdLine& SwdLine::transaction(int ap, int rnw, int offset, int ack, uint32_t data, bool badParity,
                              bool msbFirst) {
    request(ap, rnw, offset);
    cycle(-1, (ack >> 2) & 1); // the turnaround; the target's first ACK bit comes up
    cycle(-1, (ack >> 1) & 1);
    cycle(-1, ack & 1);
    const int parity = (__builtin_popcount(data) & 1) ^ int(badParity);
    const auto bit = [&](int i) { return int((data >> (msbFirst ? 31 - i : i)) & 1); };
    // Without an OK there is no data phase: 12 cycles in all, against 45 for an OK read and 46 for
    // an OK write.
    if (ack != 4) {
        cycle(); // back to the host
        return *this;
    }
    if (rnw) {
        for (int i = 0; i < 32; ++i)
            cycle(-1, bit(i));
        cycle(-1, parity);
        cycle();
    } else {
        cycle();
        cycle();
        for (int i = 0; i < 32; ++i)
            cycle(bit(i));
        cycle(parity);
    }
    return *this;
}

// Changes at position and position + 1 are folded into the two new entries, so a real edge there
// survives the pulse. The line's time and levels stay as they were; to append cycles afterwards,
// position + 1 must not lie past now().
SwdLine& SwdLine::glitch(int line, int64_t position) {
    uint64_t at = 0, after = 0;
    for (const auto& c : m_changes) {
        if (c.position <= position)
            at = c.levels;
        if (c.position <= position + 1)
            after = c.levels;
    }
    std::vector<fakehost::Change> out;
    for (const auto& c : m_changes)
        if (c.position < position)
            out.push_back(c);
    out.push_back({position, at ^ (1u << line)});
    out.push_back({position + 1, after});
    for (const auto& c : m_changes)
        if (c.position > position + 1)
            out.push_back(c);
    m_changes = out;
    return *this;
}

void SwdLine::install(int64_t tailExtra) const {
    fakehost::capture().changes = m_changes;
    fakehost::capture().tail = m_t + tailExtra;
}

// Timestamps are sample numbers, so the timescale is one sample period: 10 MHz gives 100 ns.
bool SwdLine::writeVcd(const char* path, int64_t sampleRate) const {
    FILE* f = fopen(path, "w");
    if (!f)
        return false;
    fprintf(f,
            "$timescale %lld ns $end\n$scope module swd $end\n$var wire 1 ! swclk $end\n"
            "$var wire 1 \" swdio $end\n$upscope $end\n$enddefinitions $end\n",
            (long long)(1000000000 / sampleRate));
    for (const auto& c : m_changes)
        fprintf(f, "#%lld\n%d!\n%d\"\n", (long long)c.position, int(c.levels & 1), int((c.levels >> 1) & 1));
    fprintf(f, "#%lld\n", (long long)(m_t + 100));
    return fclose(f) == 0;
}

} // namespace swdtest

std::ostream& operator<<(std::ostream& os, const SwdItem& i) {
    return os << "{" << i.pos << ", " << i.kind << ", " << int32_t(i.first) << ", 0x" << std::hex << i.second
              << std::dec << "}";
}

void SwdPluginTest::SetUp() {
    loadExports("VqSWD64.so");
    // A fatal failure inside loadExports() only leaves that function; this stops the set-up too.
    ASSERT_FALSE(HasFatalFailure());
    initProc = m_lib.fn<PFN_InitProc>("InitProc");
    decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                columns && quickSet && displayName && deleteNotify && drawIt && setMsgInfo && initProc &&
                decodeProc && reportProc);

    swdtest::SwdLine().rest(100).install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = swdtest::kRate;
    defaultSettings(&m_ctx);
    m_ctx.reportTextCallback = fakehost::reportText;
    m_ctx.reportName[0] = 0;
    fakehost::reportPieces().clear();
}

std::vector<SwdItem> SwdPluginTest::decodeItems(int32_t* count, uint32_t* closing) {
    fakehost::reportPieces().clear();
    // The count is of level changes, not of elapsed samples.
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysis(&m_ctx);
    if (count)
        *count = n;
    std::vector<SwdItem> items;
    if (n <= 0 || !m_ctx.resultPositions || !m_ctx.resultCodes)
        return items;
    // Seven codes make two items, at 0 and 3, and leave code 6 as the closing one.
    for (int32_t i = 0; i + 2 < n; i += 3) {
        EXPECT_EQ(m_ctx.resultPositions[i], m_ctx.resultPositions[i + 1]);
        EXPECT_EQ(m_ctx.resultPositions[i], m_ctx.resultPositions[i + 2]);
        items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i], m_ctx.resultCodes[i + 1],
                         m_ctx.resultCodes[i + 2]});
    }
    EXPECT_EQ(n % 3, 1) << "the lone closing code";
    if (closing)
        *closing = m_ctx.resultCodes[n - 1];
    return items;
}

std::string SwdPluginTest::groupText(std::vector<uint32_t> codes, int32_t* result) {
    DataConvCodeList list = {};
    for (uint32_t c : codes)
        list.codes[list.count++] = c;
    const uint32_t flags = m_ctx.displayFlags;
    // The flag makes the value argument the address of a code list; the old flags return after the
    // call so later conversions are unaffected.
    m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    char buf[160] = {};
    const int32_t r = dataConv(&m_ctx, uint64_t(uintptr_t(&list)), buf, sizeof buf);
    m_ctx.displayFlags = flags;
    if (result)
        *result = r;
    return buf;
}

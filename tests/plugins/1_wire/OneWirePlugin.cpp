/*
 * Builds a 1-Wire waveform edge by edge and decodes it through the loaded plug-in. The builder
 * calls advance one clock, m_t, and append level changes, so they must be made in time order.
 * install() then copies the changes into the fake host's capture, which is what decodeAll()
 * analyses. The fixture's SetUp() has to succeed first, as it resolves the entry points and leaves
 * an idle line in the capture.
 */
#include "OneWirePlugin.h"

#include <cstdio>
#include <cstring>

namespace onewiretest {

OneWireLine::OneWireLine() {
    m_changes.push_back({0, 1});
}

void OneWireLine::set(int level) {
    m_changes.push_back({m_t, uint64_t(level)});
}

OneWireLine& OneWireLine::idle(int64_t us) {
    m_t += us;
    return *this;
}

OneWireLine& OneWireLine::low(int64_t lowUs, int64_t highUs) {
    falls.push_back(m_t);
    set(0);
    m_t += lowUs;
    rises.push_back(m_t);
    set(1);
    m_t += highUs;
    return *this;
}

OneWireLine& OneWireLine::resetPresence() {
    // Both pulses lie inside the dialog's default ranges: 500 in 480 to 640 and 100 in 60 to 240.
    return low(500, 30).low(100, 400);
}

OneWireLine& OneWireLine::bit(int b, int64_t period) {
    // At the default period of 70 a 1 is 6 low and 64 high, a 0 the reverse. A 0 needs a period of
    // at least 64, or the clock would run backwards.
    const int64_t l = b ? 6 : 64;
    return low(l, period - l);
}

OneWireLine& OneWireLine::byte(uint8_t v, bool msbFirst) {
    for (int i = 0; i < 8; ++i)
        bit((v >> (msbFirst ? 7 - i : i)) & 1);
    return *this;
}

OneWireLine& OneWireLine::bytes(std::initializer_list<uint8_t> values) {
    for (uint8_t v : values)
        byte(v);
    return *this;
}

void OneWireLine::install(int64_t tailExtra) const {
    fakehost::capture().changes = m_changes;
    fakehost::capture().tail = m_t + tailExtra;
}

bool OneWireLine::writeVcd(const char* path) const {
    FILE* f = fopen(path, "w");
    if (!f)
        return false;
    fprintf(f, "$timescale 1 us $end\n$scope module ow $end\n$var wire 1 ! owr $end\n$upscope $end\n"
               "$enddefinitions $end\n");
    for (const auto& c : m_changes)
        fprintf(f, "#%lld\n%d!\n", (long long)c.position, int(c.levels & 1));
    // A final time stamp without a change gives the last level its length.
    fprintf(f, "#%lld\n", (long long)(m_t + 1000));
    return fclose(f) == 0;
}

} // namespace onewiretest

std::ostream& operator<<(std::ostream& os, const OneWireItem& i) {
    char code[16];
    snprintf(code, sizeof code, "%08X", i.code);
    return os << "{" << i.pos << ", " << code << "}";
}

void OneWirePluginTest::SetUp() {
    loadPlugin("Vq1_wire64.so", "OneWireTestReport");
    // A fatal failure inside loadPlugin only leaves that function, so it is checked here before
    // the library is used.
    ASSERT_FALSE(HasFatalFailure());
    initProc = m_lib.fn<PFN_InitProc>("InitProc");
    decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(initProc && decodeProc && reportProc);
    m_ctx.sampleRate = onewiretest::kRate;
    onewiretest::OneWireLine().install();
}

std::vector<OneWireItem> OneWirePluginTest::decodeAll(int32_t* count) {
    const std::vector<::Item> shown = decode();
    if (count)
        *count = int32_t(shown.size());
    std::vector<OneWireItem> items;
    for (const ::Item& i : shown)
        items.push_back({i.pos, i.code});
    if (!shown.empty()) // the closing Idle follows the counted items
        items.push_back({m_ctx.resultPositions[shown.size()], m_ctx.resultCodes[shown.size()]});
    return items;
}

std::vector<uint32_t> OneWirePluginTest::shownCodes() {
    std::vector<uint32_t> out;
    for (const OneWireItem& i : decodeAll())
        if (i.code != onewiretest::IDLE)
            out.push_back(i.code);
    return out;
}

// The MCTP decoder over 10^6 SMBus packets at 400 kHz (sampled at 100 MHz):
// MCTP control messages and a mix of the other message types (PLDM discovery,
// sensor readings, PDR records and firmware update; NC-SI responses;
// Ethernet frames with VLAN tags; NVMe-MI admin commands; CXL responses;
// vendor-defined),
// in level changes per second, beside a plain cursor walk of the same
// changes. Goal: at least 20 M changes/s; the ratio decode / plain walk is
// printed both ways. The same mix with an SPDM session start is timed
// beside it.
//
// The capture is too large to store (some 4 * 10^8 changes), so the host
// callback computes it: every packet lies in a slot of one length, and slot
// i plays packet pattern i modulo the number of patterns, each pattern kept
// as its own list of changes.
#include "DecodeBenchHost.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

constexpr int64_t kPackets = 1000000;
constexpr int kPatterns = 61;
constexpr int64_t kRate = 100000000;
constexpr int64_t kHalf = 125; // 400 kHz SCL
constexpr int64_t kLead = 8 * kHalf;

struct Pattern {
    std::vector<int64_t> rel;    // change positions from the slot's start
    std::vector<uint8_t> levels; // bit 0 SCL, bit 1 SDA after the change
};

struct Capture {
    std::vector<Pattern> patterns;
    int64_t slot = 0;
    int64_t tail = 0;
    int64_t changes = 0;
    // The last answer, so that a walk forward costs one step per change.
    int64_t lastSlot = -1;
    size_t lastIndex = 0;
};

// The bytes after the START of one packet: address, binding header, transport
// header, an MCTP control message, PEC.
std::vector<uint32_t> controlPacket(std::mt19937& rng) {
    std::vector<uint32_t> b = {0x58,
                               0x0F,
                               0,
                               0x41,
                               0x01,
                               0x09,
                               0x08,
                               uint32_t(0xC8 | (rng() & 7)),
                               0x00,
                               0x81,
                               uint32_t(rng() % 0x15)};
    const int n = int(rng() % 8);
    for (int i = 0; i < n; ++i)
        b.push_back(rng() & 0xFF);
    return b;
}

// A PLDM message to 0x30 of one of the layouts with counts and repeats.
std::vector<uint32_t> pldmPacket(std::mt19937& rng) {
    std::vector<uint32_t> b = {0x60, 0x0F, 0, 0x41, 0x01, 0x09, 0x08, uint32_t(0xC8 | (rng() & 7)), 0x01};
    auto add = [&](std::initializer_list<uint32_t> x) { b.insert(b.end(), x.begin(), x.end()); };
    switch (rng() % 4) {
    case 0: // GetPLDMTypes response
        add({0x01, 0x00, 0x04, 0x00, 0x1D, 0, 0, 0, 0, 0, 0, 0});
        break;
    case 1: { // Get State Sensor Readings response with 1 to 3 entries
        const uint32_t n = 1 + rng() % 3;
        add({0x01, 0x02, 0x21, 0x00, n});
        for (uint32_t i = 0; i < 4 * n; ++i)
            b.push_back(rng() & 0xFF);
        break;
    }
    case 2: { // GetPDR response, the last part with up to 6 record bytes and its CRC
        const uint32_t n = rng() % 7;
        add({0x01, 0x02, 0x51, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0x04, n, 0});
        for (uint32_t i = 0; i < n; ++i)
            b.push_back(rng() & 0xFF);
        b.push_back(rng() & 0xFF);
        break;
    }
    default: // Update Component request
        add({0x81, 0x05, 0x14, 0x0A, 0x00, 0x01, 0x00, 0x00, 1, 2, 3,   4,
             0,    0x10, 0,    0,    0,    0,    0,    0,    1, 2, 0xAB});
        break;
    }
    return b;
}

// A message of the other types, each to an address of its device type.
std::vector<uint32_t> otherPacket(std::mt19937& rng) {
    const uint32_t tag = uint32_t(0xC8 | (rng() & 7));
    auto start = [&](uint32_t address, uint32_t type) {
        return std::vector<uint32_t>{address << 1, 0x0F, 0, 0x41, 0x01, 0x09, 0x08, tag, type};
    };
    std::vector<uint32_t> b;
    auto add = [&](std::initializer_list<uint32_t> x) { b.insert(b.end(), x.begin(), x.end()); };
    switch (rng() % 5) {
    case 0: { // NC-SI response with 2 to 9 payload bytes, padding and checksum
        b = start(0x38, 0x02);
        const uint32_t n = 4 + rng() % 6;
        add({0x00, 0x01, 0x00, 0x05, 0x85, 0x00, 0x00, n, 0, 0, 0, 0, 0, 0, 0, 0});
        for (uint32_t i = 0; i < n; ++i)
            b.push_back(i < 4 ? 0 : rng() & 0xFF);
        for (uint32_t i = 0; i < ((4 - n % 4) & 3) + 4; ++i)
            b.push_back(rng() & 0xFF);
        break;
    }
    case 1: // Ethernet frame with one VLAN tag
        b = start(0x3C, 0x03);
        add({2,    0x11, 0x12, 0x13, 0x14, 0x15, 0x21, 0x22, 0x23, 0x24, 0x25,
             0x26, 0x81, 0x00, 0x00, 0x05, 0x08, 0x00, 0x45, 0x00, 0x00, 0x1C});
        break;
    case 2: // NVMe admin command request
        b = start(0x40, 0x04);
        add({0x10, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00});
        b.insert(b.end(), 61, 0);
        break;
    case 3: // CXL component command response
        b = start(0x40, 0x08);
        add({0x01, 0x07, 0x00, 0x00, 0x40, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 1, 2, 3, 4});
        break;
    default: // vendor-defined, IANA
        b = start(0x40, 0x7F);
        add({0x00, 0x00, 0x01, 0x57, 0xB1, 0xB2, 0xB3});
        break;
    }
    return b;
}

Pattern pattern(std::vector<uint32_t> b) {
    b[2] = uint32_t(b.size() - 3);
    uint8_t pec = 0;
    for (uint32_t x : b)
        pec = mctp::pecStep(pec, uint8_t(x));
    b.push_back(pec);
    Pattern p;
    int64_t t = kLead;
    int scl = 1, sda = 1;
    auto set = [&](int s, int d) {
        if (s != scl || d != sda) {
            p.rel.push_back(t);
            p.levels.push_back(uint8_t(s | d << 1));
            scl = s;
            sda = d;
        }
        t += kHalf;
    };
    auto bit = [&](int v) {
        set(0, v);
        set(1, v);
        set(0, v);
    };
    set(1, 0);
    set(0, 0);
    for (uint32_t x : b) {
        for (int i = 7; i >= 0; --i)
            bit(int(x >> i & 1));
        bit(0);
    }
    set(0, 0);
    set(1, 0);
    set(1, 1);
    return p;
}

Capture build(const std::vector<std::vector<uint32_t>>& extra) {
    Capture c;
    std::mt19937 rng(81);
    for (int i = 0; i < kPatterns; ++i)
        c.patterns.push_back(pattern(i % 3 == 0   ? controlPacket(rng)
                                     : i % 3 == 1 ? pldmPacket(rng)
                                                  : otherPacket(rng)));
    for (const std::vector<uint32_t>& b : extra)
        c.patterns.push_back(pattern(b));
    for (const Pattern& p : c.patterns)
        c.slot = std::max(c.slot, p.rel.back() + 4 * kHalf);
    const int64_t n = int64_t(c.patterns.size());
    for (int64_t i = 0; i < kPackets; ++i)
        c.changes += int64_t(c.patterns[size_t(i % n)].rel.size());
    c.tail = kPackets * c.slot;
    return c;
}

// The packets of one SPDM message (message type byte first) to 0x48, at
// most 60 payload bytes each.
void spdmMessage(std::vector<std::vector<uint32_t>>& out, const std::vector<uint32_t>& payload) {
    for (size_t at = 0, seq = 0; at < payload.size(); at += 60, ++seq) {
        const size_t n = std::min<size_t>(payload.size() - at, 60);
        const uint32_t flags =
            (at == 0 ? 0x80u : 0u) | (at + n == payload.size() ? 0x40u : 0u) | uint32_t(seq & 3) << 4 | 0x08u;
        std::vector<uint32_t> b = {0x48 << 1, 0x0F, 0, 0x41, 0x01, 0x09, 0x08, flags};
        b.insert(b.end(), payload.begin() + std::ptrdiff_t(at), payload.begin() + std::ptrdiff_t(at + n));
        out.push_back(b);
    }
}

// An SPDM session start after the plain mix: version, capabilities,
// algorithms (SHA-256, RSA-2048), digests, CHALLENGE with the summary hash
// and its CHALLENGE_AUTH over several packets, measurements with a signature.
std::vector<std::vector<uint32_t>> spdmExchanges() {
    std::vector<std::vector<uint32_t>> out;
    auto msg = [&out](std::initializer_list<uint32_t> head, size_t fill, uint32_t with) {
        std::vector<uint32_t> b(head);
        b.insert(b.end(), fill, with);
        spdmMessage(out, b);
    };
    msg({0x05, 0x10, 0x84, 0x00, 0x00}, 0, 0);
    msg({0x05, 0x10, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x12, 0x00, 0x11}, 0, 0);
    msg({0x05, 0x12, 0xE1, 0x00, 0x00}, 15, 0);
    msg({0x05, 0x12, 0x61, 0x00, 0x00}, 15, 0x10);
    std::vector<uint32_t> alg = {0x05, 0x12, 0x63, 0x00, 0x00, 0x34, 0x00, 0x01, 0x00, 0x02, 0x00,
                                 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    alg.insert(alg.end(), 16, 0);
    spdmMessage(out, alg);
    msg({0x05, 0x12, 0x81, 0x00, 0x00}, 0, 0);
    msg({0x05, 0x12, 0x01, 0x00, 0x01}, 32, 0xD1);
    msg({0x05, 0x12, 0x83, 0x00, 0x01}, 32, 0x11);
    std::vector<uint32_t> auth = {0x05, 0x12, 0x03, 0x00, 0x01};
    auth.insert(auth.end(), 96, 0xC1);
    auth.insert(auth.end(), {0x02, 0x00, 0x0D, 0x0D});
    auth.insert(auth.end(), 256, 0x51);
    spdmMessage(out, auth);
    msg({0x05, 0x12, 0xE0, 0x01, 0x00}, 33, 0x22);
    return out;
}

Capture& plainCapture() {
    static Capture c = build({});
    return c;
}
Capture& spdmCapture() {
    static Capture c = build(spdmExchanges());
    return c;
}
Capture* g_capture = nullptr; // the capture the host callback plays

Capture& capture() {
    if (!g_capture)
        g_capture = &plainCapture();
    return *g_capture;
}

int64_t sampleState(int64_t position, uint8_t state[16]) {
    Capture& c = capture();
    memset(state, 0, 16);
    if (position < 0 || position > c.tail)
        return -1;
    const int64_t s = std::min(position / c.slot, kPackets - 1);
    const int64_t rel = position - s * c.slot;
    const int64_t count = int64_t(c.patterns.size());
    const Pattern& p = c.patterns[size_t(s % count)];
    const size_t n = p.rel.size();
    size_t i;
    if (s == c.lastSlot && p.rel[c.lastIndex] <= rel) {
        i = c.lastIndex;
        while (i + 1 < n && p.rel[i + 1] <= rel)
            ++i;
    } else {
        i = size_t(std::upper_bound(p.rel.begin(), p.rel.end(), rel) - p.rel.begin());
        if (i == 0) { // before the START: idle, the START is next
            state[0] = 3;
            return s * c.slot + p.rel[0];
        }
        --i;
    }
    c.lastSlot = s;
    c.lastIndex = i;
    state[0] = p.levels[i];
    if (i + 1 < n)
        return s * c.slot + p.rel[i + 1];
    return s + 1 < kPackets ? (s + 1) * c.slot + c.patterns[size_t((s + 1) % count)].rel[0] : -1;
}

int32_t stopCheck(void*, DecodeDataSetting*, int32_t) {
    return 0;
}

struct Setup {
    QTemporaryDir dir;
    std::string wd;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    vqplugin::DecodeParams params;
    explicit Setup(Capture& c) {
        wd = QDir(dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
        memset(&ctx, 0, sizeof ctx);
        ctx.size = VQ_DECODE_DATA_SETTING_SIZE;
        ctx.sampleStateCallback = sampleState;
        ctx.stopCheckCallback = stopCheck;
        ctx.channelCount = 16;
        ctx.sampleCount = c.changes;
        ctx.PositionTable[0] = uint64_t(c.tail);
        ctx.captureEnd = c.tail;
        ctx.sampleRate = kRate;
        ctx.abortFlag = &abortWord;
        ctx.roleChannels[1] = 1;
        vqplugin::fromContext(&ctx, &params);
        mctp::MctpSettingsView(&params).loadDefaults();
        params.settingsFlags = 1;
    }
};

Setup& setup() {
    static Setup s(plainCapture());
    g_capture = &plainCapture();
    return s;
}

// The items of a run folded into one number, so that a change of the
// decoder shows whether its items stayed.
uint64_t itemChecksum(const paCodeArray& codes, const paPositionArray& positions) {
    uint64_t sum = 1469598103934665603ull;
    for (int64_t i = 0; i < codes.count(); ++i)
        sum = (sum ^ (uint64_t(codes.at(i)) << 32 ^ uint64_t(positions.at(i)))) * 1099511628211ull;
    return sum;
}

benchhost::DecodeWalkRatio g_ratio("MCTP", "changes");
double g_decodeRate = 0; // of the last decode run

// Baseline: the same changes walked with the sample cursor, nothing decoded.
void BM_CursorWalk(benchmark::State& state) {
    Setup& s = setup();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        capture().lastSlot = -1;
        paSampleCursor cursor;
        cursor.setRange(&s.ctx, 0, capture().tail);
        uint8_t st[16];
        cursor.seek(0, st);
        int64_t positions[256];
        uint8_t states[256][16];
        int64_t n = 0;
        uint32_t x = 0;
        for (int got; (got = cursor.nextChanges(positions, states, 256)) > 0;) {
            n += got;
            for (int i = 0; i < got; ++i)
                x += states[i][0];
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(x);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["changes"] = double(n);
    }
    g_ratio.setWalk(total > 0 ? double(state.iterations()) * double(capture().changes) / total : 0);
    state.SetItemsProcessed(int64_t(state.iterations()) * capture().changes);
}
BENCHMARK(BM_CursorWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One decode of the whole capture; its item count, and its codes in *codes.
int32_t decodeOnce(cVqMCTPAnalysis& dec, Setup& s, uint32_t** codes) {
    capture().lastSlot = -1;
    vqplugin::setCurrentContext(&s.ctx);
    int64_t* p = nullptr;
    uint32_t* c = nullptr;
    const int32_t n = dec.analysis(&s.params, &p, &c);
    if (codes)
        *codes = c;
    return n;
}

// Two decodes: the second one finds the buffers of the first, as the
// decodes of a session after the first do.
void BM_MctpDecode(benchmark::State& state) {
    Setup& s = setup();
    static cVqMCTPAnalysis dec;
    int32_t items = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        items = decodeOnce(dec, s, nullptr);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    int64_t ends = 0;
    for (int64_t i = 0; i < dec.mctpCodes().count(); i += 4)
        ends += dec.mctpCodes().at(i) == i3c::code(i3c::kRoleType, mctp::kKeyEndOfPacket);
    state.counters["mctp_codes"] = double(items);
    state.counters["packets"] = double(ends);
    fprintf(stderr, "MCTP item checksum: %016llx\n",
            (unsigned long long)itemChecksum(dec.mctpCodes(), dec.mctpPositions()));
    g_decodeRate = total > 0 ? double(state.iterations()) * double(capture().changes) / total : 0;
    g_ratio.setDecode(g_decodeRate);
    state.SetItemsProcessed(int64_t(state.iterations()) * capture().changes);
}
BENCHMARK(BM_MctpDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The decode, then the text and colour of every item as the decode list asks
// for them, beside the decode alone. Goal: at least half its rate.
void BM_MctpDecodeAndTexts(benchmark::State& state) {
    Setup& s = setup();
    static cVqMCTPAnalysis dec;
    double total = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        uint32_t* c = nullptr;
        const int32_t n = decodeOnce(dec, s, &c);
        char text[128];
        int32_t colour = 0;
        for (int32_t i = 0; c && i + 3 < n; i += 4) {
            const DataConvCodeList item = {4, {c[i], c[i + 1], c[i + 2], c[i + 3]}};
            text[0] = 0;
            dec.itemText(&s.params, &item, text, int32_t(sizeof text), &colour);
            sum += uint8_t(text[0]) + uint32_t(colour);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    benchmark::DoNotOptimize(sum);
    const double rate = total > 0 ? double(state.iterations()) * double(capture().changes) / total : 0;
    if (g_decodeRate > 0)
        fprintf(stderr,
                "MCTP decode + texts: %.1f M changes/s, decode alone %.1f M changes/s (%.2fx of it)\n",
                rate / 1e6, g_decodeRate / 1e6, rate / g_decodeRate);
    state.SetItemsProcessed(int64_t(state.iterations()) * capture().changes);
}
BENCHMARK(BM_MctpDecodeAndTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The same mix with an SPDM session start among its packets, beside the
// plain mix. Goal: at least half its rate.
void BM_MctpDecodeSpdm(benchmark::State& state) {
    static Setup s(spdmCapture());
    static cVqMCTPAnalysis dec;
    g_capture = &spdmCapture();
    double total = 0;
    int32_t items = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        items = decodeOnce(dec, s, nullptr);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double rate = total > 0 ? double(state.iterations()) * double(capture().changes) / total : 0;
    state.counters["mctp_codes"] = double(items);
    if (g_decodeRate > 0)
        fprintf(stderr, "MCTP decode with SPDM: %.1f M changes/s, plain mix %.1f M changes/s (%.2fx of it)\n",
                rate / 1e6, g_decodeRate / 1e6, rate / g_decodeRate);
    state.SetItemsProcessed(int64_t(state.iterations()) * capture().changes);
    g_capture = &plainCapture();
}
BENCHMARK(BM_MctpDecodeSpdm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();

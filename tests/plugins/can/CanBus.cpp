/*
 * Builds a CAN line as a list of level changes and, alongside it, the words a decoder should
 * report. All line time passes through put(), so chained calls lay their bits down in call order
 * from the current position. frame() first turns fields into bits, then adds CRC and stuff bits,
 * and only at the end gives each bit a duration; the field index carried by a field's first bit
 * tells that last step where a word belongs. install() and writeVcd() read the finished edges and
 * leave the builder unchanged.
 */
#include "CanBus.h"
#include "tests/engine/plugins/FakeHost.h"

#include <cstdio>

namespace cantest {

// The top register bit XOR the input bit decides whether poly is applied after the shift. With
// length 15, init 0 and the single bit 1, the feedback is 1 and the result is poly itself, 0x4599.
// The length must stay below 32 for the mask shift.
uint32_t crc(const std::vector<int>& bits, int length, uint32_t poly, uint32_t init) {
    const uint32_t mask = (1u << length) - 1u;
    uint32_t r = init;
    for (int b : bits) {
        const uint32_t feedback = ((r >> (length - 1)) & 1u) ^ uint32_t(b);
        r = (r << 1) & mask;
        if (feedback)
            r ^= poly;
    }
    return r;
}

CanBus::CanBus(int64_t t, int64_t td, int samplePoint, bool txLine)
    : m_T(t), m_Td(td ? td : t), m_sp(samplePoint), m_tx(txLine) {
    // This edge matches the initial m_level of 1, so leading idle time adds no second edge.
    m_edges.push_back({0, 1});
}

// Equal neighbouring levels merge into one run: two dominant bits after idle add one edge but
// advance m_t twice.
void CanBus::put(int bit, int64_t duration) {
    if (bit != m_level) {
        m_edges.push_back({m_t, bit});
        m_level = bit;
    }
    m_t += duration;
}

CanBus& CanBus::idle(int bits) {
    put(1, m_T * bits);
    return *this;
}

CanBus& CanBus::bits(int value, int count) {
    put(value, m_T * count);
    return *this;
}

CanBus& CanBus::pulse(int value, int64_t samples) {
    put(value, samples);
    return *this;
}

namespace {

// The bits sent and the word reported can differ: a classic DLC of 12 sends 12 but shows 8.
struct Field {
    uint32_t code;
    int width;
    uint32_t value;
    bool hasValue;
    uint32_t shown; // the value word
};

const int kFdLength[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};

// A sent bit: its value, the field it opens (-1 none), whether it is a stuff bit.
struct Bit {
    int value;
    int opens;
    bool stuff;
    bool dataPhase;
};

// Bits go out most significant first, and only the first carries the field's index. Width 4 and
// value 12 give 1, 1, 0, 0. The index counts in the shared fields list, so it stays valid
// whichever bit list is filled.
void addField(std::vector<Field>& fields, std::vector<std::pair<int, int>>& bits, Field f) {
    const int index = int(fields.size());
    fields.push_back(f);
    for (int i = f.width - 1; i >= 0; --i)
        bits.push_back({int((f.value >> i) & 1u), i == f.width - 1 ? index : -1});
}

} // namespace

CanBus& CanBus::frame(const Frame& f) {
    std::vector<Field> fields;
    std::vector<std::pair<int, int>> dyn; // value, field opened
    const bool remote = f.rtr && !f.fd;
    addField(fields, dyn, {3, 1, 0, false, 0});
    if (!f.ext) {
        addField(fields, dyn, {4, 11, f.id & 0x7FF, true, f.id & 0x7FF});
        addField(fields, dyn, {8, 1, remote ? 1u : 0u, true, remote ? 1u : 0u});
        addField(fields, dyn, {7, 1, 0, true, 0});
        addField(fields, dyn, {9, 1, f.fd ? 1u : 0u, true, f.fd ? 1u : 0u});
    } else {
        // The upper 11 of the 29 identifier bits go first: 0x1ABCDEF5 splits into 0x6AF and
        // 0xDEF5.
        const uint32_t base = (f.id >> 18) & 0x7FF, ext = f.id & 0x3FFFF;
        addField(fields, dyn, {4, 11, base, true, base});
        addField(fields, dyn, {6, 1, 1, true, 1});
        addField(fields, dyn, {7, 1, 1, true, 1});
        addField(fields, dyn, {5, 18, ext, true, ext});
        addField(fields, dyn, {8, 1, remote ? 1u : 0u, true, remote ? 1u : 0u});
        addField(fields, dyn, {10, 1, f.fd ? 1u : 0u, true, f.fd ? 1u : 0u});
        if (!f.fd)
            addField(fields, dyn, {9, 1, 0, true, 0});
    }
    size_t brsBit = 0;
    if (f.fd) {
        addField(fields, dyn, {15, 1, 0, true, 0});
        // Taken before the BRS bit is added, so it is that bit's index with stuff bits left out;
        // the timing loop counts the same way.
        brsBit = dyn.size();
        addField(fields, dyn, {16, 1, f.brs ? 1u : 0u, true, f.brs ? 1u : 0u});
        addField(fields, dyn, {17, 1, 0, true, 0});
    }
    const uint32_t dlc = uint32_t(f.dlc) & 15;
    int length;
    uint32_t shownDlc;
    if (f.fd) {
        length = kFdLength[dlc];
        shownDlc = uint32_t(length);
    } else if (remote) {
        length = 0;
        shownDlc = dlc;
    } else {
        length = dlc > 8 ? 8 : int(dlc);
        shownDlc = uint32_t(length);
    }
    addField(fields, dyn, {11, 4, dlc, true, shownDlc});
    for (int i = 0; i < length; ++i) {
        const uint32_t byte = i < int(f.data.size()) ? f.data[size_t(i)] : 0;
        addField(fields, dyn, {i == 0 ? 12u : 13u, 8, byte, true, byte});
    }

    std::vector<int> unstuffed;
    for (auto& b : dyn)
        unstuffed.push_back(b.first);
    std::vector<std::pair<int, int>> fixedPart;
    int crcField = -1;
    if (!f.fd) {
        // The classic CRC covers the bits before stuffing. The FD one has to wait until the stuff
        // bits are known.
        uint32_t c = crc(unstuffed, 15, 0x4599, 0);
        if (f.crcFlip >= 0)
            c ^= 1u << (14 - f.crcFlip);
        crcField = int(fields.size());
        addField(fields, dyn, {14, 15, c, true, c | (f.crcFlip >= 0 ? 0x80000000u : 0u)});
    }

    // Dynamic stuffing.
    std::vector<Bit> sent;
    // A stuff bit starts a new run of one, so it counts towards the next five: after 00000 and its
    // stuff bit 1, four more ones force another stuff bit.
    int prev = -1, same = 0, stuffCount = 0;
    for (size_t i = 0; i < dyn.size(); ++i) {
        const int b = dyn[i].first;
        if (same == 5) {
            sent.push_back({!prev, -1, true, false});
            prev = !prev;
            same = 1;
            ++stuffCount;
        }
        sent.push_back({b, dyn[i].second, false, false});
        same = b == prev ? same + 1 : 1;
        prev = b;
    }
    // The loop stuffs only ahead of a following bit, so a run of five ending on the last CRC bit
    // is handled here. In FD a fixed stuff bit comes next instead.
    if (!f.fd && same == 5) {
        sent.push_back({!prev, -1, true, false});
        prev = !prev;
    }

    if (f.fd) {
        // CRC over the stuffed bits since SOF and the stuff count.
        std::vector<int> seq;
        for (const Bit& b : sent)
            seq.push_back(b.value);
        std::vector<std::pair<int, int>> fix;
        if (f.iso) {
            // The count modulo 8 is Gray coded and followed by even parity: 5 stuff bits give g =
            // 7, parity 1 and sc = 15. These four bits enter the CRC, the fixed stuff bits do not.
            const uint32_t g = uint32_t(stuffCount % 8) ^ (uint32_t(stuffCount % 8) >> 1);
            const uint32_t parity = ((g >> 2) ^ (g >> 1) ^ g) & 1u;
            const uint32_t sc = g << 1 | parity;
            addField(fields, fix, {18, 4, sc, true, sc});
            for (int i = 3; i >= 0; --i)
                seq.push_back(int((sc >> i) & 1u));
        }
        const int L = length <= 16 ? 17 : 21;
        const uint32_t poly = L == 17 ? 0x1685B : 0x102899;
        uint32_t c = crc(seq, L, poly, f.iso ? 1u << (L - 1) : 0u);
        if (f.crcFlip >= 0)
            c ^= 1u << (L - 1 - f.crcFlip);
        crcField = int(fields.size());
        addField(fields, fix,
                 {L == 17 ? 19u : 20u, L, c, true,
                  c | (L == 17 ? 1u : 2u) << 29 | (f.crcFlip >= 0 ? 0x80000000u : 0u)});
        // Fixed stuff bits: one before the field, then after every fourth bit.
        for (size_t i = 0; i < fix.size(); ++i) {
            // An ISO frame with a 17-bit CRC has 21 bits here and so gets six fixed stuff bits, at
            // i = 0, 4, 8, 12, 16 and 20.
            if (i % 4 == 0) {
                sent.push_back({!prev, -1, true, true});
                prev = !prev;
            }
            sent.push_back({fix[i].first, fix[i].second, false, true});
            prev = fix[i].first;
        }
    }
    (void)crcField;
    std::vector<std::pair<int, int>> tail;
    // The tail is built after stuffing because its seven recessive end bits must go out without
    // stuff bits.
    addField(fields, tail, {21, 1, 1, true, 1});
    // Bit 31 marks the unexpected level: a recessive ACK on the bus, but a dominant one on a Tx
    // line.
    const bool ackFlagged = m_tx ? f.ack == 0 : f.ack != 0;
    addField(fields, tail, {22, 1, uint32_t(f.ack), true, uint32_t(f.ack) | (ackFlagged ? 0x80000000u : 0u)});
    addField(fields, tail, {23, 1, 1, true, 1});
    addField(fields, tail, {24, 7, 0x7F, true, 0});
    for (auto& b : tail)
        sent.push_back({b.first, b.second, false, false});

    // Timing: the data phase runs from the sample point of BRS to the end of the CRC.
    const bool fast = f.fd && f.brs;
    bool inData = false;
    size_t fieldBit = 0;
    int64_t bsPos = -1;
    for (size_t i = 0; i < sent.size(); ++i) {
        const Bit& b = sent[i];
        if (b.opens >= 0 && fields[size_t(b.opens)].code == 21)
            inData = false;
        const int64_t start = m_t;
        int64_t d = inData ? m_Td : m_T;
        bool isBrs = false;
        if (!b.stuff) {
            isBrs = f.fd && fieldBit == brsBit;
            ++fieldBit;
        }
        if (isBrs && fast) {
            // The BRS bit is cut at its sample point, so 100 samples at 80 percent give 80; the
            // bits after it take m_Td.
            d = m_T * m_sp / 100;
            inData = true;
        }
        if (b.opens >= 0 && (fields[size_t(b.opens)].code == 14 || fields[size_t(b.opens)].code == 19 ||
                             fields[size_t(b.opens)].code == 20))
            lastCrcStart = start;
        put(b.value, d);
        if (b.stuff) {
            bsPos = start;
            continue;
        }
        if (b.opens >= 0) {
            const Field& fl = fields[size_t(b.opens)];
            // A stuff word is expected only when the stuff bit directly precedes a field's first
            // bit; one inside a field is forgotten at the next ordinary bit.
            if (bsPos >= 0 && i > 0 && sent[i - 1].stuff)
                expected.push_back({bsPos, 2});
            expected.push_back({start, fl.code});
            if (fl.hasValue)
                expected.push_back({start, fl.shown});
        }
        bsPos = -1;
    }
    // EOF_FINISH becomes Idle with the next recessive bit.
    expected.push_back({m_t, 1});
    return *this;
}

void CanBus::install(int64_t tail) const {
    auto& c = fakehost::capture();
    c.changes.clear();
    for (const auto& e : m_edges) {
        // Edges are in time order, so the first one past the tail ends the copy.
        if (e.first > tail)
            break;
        // CAN_H is high when dominant; a Tx line carries the bit itself.
        const int level = m_tx ? e.second : !e.second;
        c.changes.push_back({e.first, uint64_t(level)});
    }
    c.tail = tail;
}

bool CanBus::writeVcd(const char* path, int64_t sampleRate) const {
    FILE* f = fopen(path, "w");
    if (!f)
        return false;
    fprintf(f,
            "$timescale %lld ns $end\n$scope module bus $end\n$var wire 1 ! can_rx $end\n$upscope $end\n"
            "$enddefinitions $end\n",
            (long long)(1000000000 / sampleRate));
    for (const auto& e : m_edges)
        fprintf(f, "#%lld\n%d!\n", (long long)e.first, e.second);
    // The closing time stamp keeps the stretch after the last edge in the file.
    fprintf(f, "#%lld\n", (long long)m_t);
    // Buffered output may fail only on closing, so the result of fclose decides.
    return fclose(f) == 0;
}

} // namespace cantest

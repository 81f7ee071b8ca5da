#pragma once
// FlexRay lines built bit by bit from the coding rules for the tests: idle
// high, a TSS low, the FSS high, every byte as a byte-start sequence (1, 0)
// and eight bits most significant first, the FES (0, 1), an optional DTS,
// then idle. The data line is channel 0, an enable line (low while the frame
// is sent) channel 1; `marks` keeps where each field starts, in bits.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace flexraytest {

// References of the two CRCs, written apart from the decoder's: the header
// CRC as the polynomial division of its 20 bits by x^11 + x^9 + x^8 + x^7 +
// x^2 + 1 from 0x01A; the frame CRC by x^24 + x^22 + x^20 + x^19 + x^18 +
// x^16 + x^14 + x^13 + x^11 + x^10 + x^8 + x^7 + x^6 + x^3 + x + 1 (its
// values pinned against python3-crcmod in the decode test).
inline uint32_t refHeaderCrc(uint32_t bits20) {
    uint32_t crc = 0x01A;
    for (int i = 19; i >= 0; --i) {
        const bool feedback = ((crc >> 10) ^ (bits20 >> i)) & 1;
        crc = (crc << 1) & 0x7FF;
        if (feedback)
            crc ^= (1u << 9) | (1u << 8) | (1u << 7) | (1u << 2) | 1u;
    }
    return crc;
}
inline uint32_t refFrameCrc(const std::vector<uint8_t>& bytes, bool channelB) {
    const uint32_t poly = 0x5D6DCB;
    uint32_t crc = channelB ? 0xABCDEF : 0xFEDCBA;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i) {
            const bool feedback = ((crc >> 23) ^ (b >> i)) & 1;
            crc = (crc << 1) & 0xFFFFFF;
            if (feedback)
                crc ^= poly;
        }
    return crc;
}

struct Frame {
    uint32_t id = 123;
    std::vector<uint8_t> payload;
    uint32_t cycle = 5;
    uint32_t indicators = 0x06; // R P N C S: payload preamble 0, null frame 1, sync 1, startup 0
    bool channelB = false;
    int tssBits = 5;
    bool dts = false;
    int headerCrcFlip = 0; // XORed into the header CRC sent
    uint32_t frameCrcFlip = 0;
    int payloadLength = -1; // the length field sent, else payload.size() / 2
};

// Where the fields of one frame start, in bits from the line start.
struct Marks {
    int64_t tss = 0, fss = 0, fes = 0;
    std::vector<int64_t> bss;  // the high bit of each byte-start sequence
    std::vector<int64_t> data; // the first bit of each byte
    std::vector<uint8_t> bytes;
    uint32_t headerCrc = 0, frameCrc = 0;
    int length = 0;
};

class Line {
public:
    std::vector<uint8_t> data, enable;

    Line& bit(int d, int e = 0) {
        data.push_back(uint8_t(d));
        enable.push_back(uint8_t(e));
        return *this;
    }
    Line& run(int d, int64_t n, int e = 0) {
        for (int64_t i = 0; i < n; ++i)
            bit(d, e);
        return *this;
    }
    Line& idle(int64_t n) { return run(1, n, 1); }
    int64_t at() const { return int64_t(data.size()); }

    void byte(uint8_t b, Marks& m) {
        m.bss.push_back(at());
        bit(1).bit(0);
        m.data.push_back(at());
        m.bytes.push_back(b);
        for (int i = 7; i >= 0; --i)
            bit((b >> i) & 1);
    }

    Marks frame(const Frame& f) {
        Marks m;
        const uint32_t len =
            f.payloadLength >= 0 ? uint32_t(f.payloadLength) : uint32_t(f.payload.size() / 2);
        m.length = int(len);
        const uint32_t sync = (f.indicators >> 1) & 1, startup = f.indicators & 1;
        m.headerCrc = (refHeaderCrc(sync << 19 | startup << 18 | (f.id & 0x7FF) << 7 | (len & 0x7F)) ^
                       uint32_t(f.headerCrcFlip)) &
                      0x7FF;
        std::vector<uint8_t> h = {uint8_t((f.indicators & 0x1F) << 3 | ((f.id >> 8) & 7)), uint8_t(f.id),
                                  uint8_t((len & 0x7F) << 1 | (m.headerCrc >> 10)), uint8_t(m.headerCrc >> 2),
                                  uint8_t((m.headerCrc & 3) << 6 | (f.cycle & 0x3F))};
        std::vector<uint8_t> all = h;
        all.insert(all.end(), f.payload.begin(), f.payload.end());
        m.frameCrc = (refFrameCrc(all, f.channelB) ^ f.frameCrcFlip) & 0xFFFFFF;
        all.push_back(uint8_t(m.frameCrc >> 16));
        all.push_back(uint8_t(m.frameCrc >> 8));
        all.push_back(uint8_t(m.frameCrc));
        m.tss = at();
        run(0, f.tssBits);
        m.fss = at();
        bit(1);
        for (uint8_t b : all)
            byte(b, m);
        m.fes = at();
        bit(0).bit(1);
        if (f.dts)
            run(0, 3).bit(1);
        return m;
    }

    // The line as changes of channels 0 and 1, `spb` samples a bit, from
    // sample `offset`; channel 1 carries the enable line when `withEnable`.
    void install(int64_t spb, bool withEnable = false, int64_t offset = 0, int64_t tailBits = 10) const {
        auto& cap = fakehost::capture();
        cap.changes.clear();
        uint64_t last = ~uint64_t(0);
        for (size_t i = 0; i < data.size(); ++i) {
            const uint64_t l = uint64_t(data[i]) | (withEnable ? uint64_t(enable[i]) << 1 : 0);
            if (l != last)
                cap.changes.push_back({i == 0 ? 0 : offset + int64_t(i) * spb, l});
            last = l;
        }
        cap.tail = offset + (int64_t(data.size()) + tailBits) * spb;
    }

    // The data line as a VCD of one wire "fr_rx", one sample a bit.
    std::string vcd(int64_t bitRate) const {
        std::string s = "$timescale " + std::to_string(1000000000 / bitRate) +
                        " ns $end\n$scope module top $end\n$var wire 1 ! fr_rx $end\n$upscope $end\n"
                        "$enddefinitions $end\n";
        int last = -1;
        for (size_t i = 0; i < data.size(); ++i)
            if (data[i] != last) {
                s += "#" + std::to_string(i) + "\n" + char('0' + data[i]) + "!\n";
                last = data[i];
            }
        s += "#" + std::to_string(data.size() + 10) + "\n";
        return s;
    }
};

// A frame of the default header around the payload.
inline Frame withPayload(std::vector<uint8_t> payload) {
    Frame f;
    f.payload = std::move(payload);
    return f;
}

} // namespace flexraytest

#pragma once
// The USB 1.1 tests' shared kit: a decode of the fake host's capture with the
// decoder's settings words, and a builder of D+ / D- levels on channels 0 and 1.
#include "plugins/usb11/CVkUsb.h"
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <vector>

namespace usbline {

struct UsbRun {
    int32_t count = 0;
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions; // each item's start, then the last one's end
};

inline UsbRun usbDecode(int64_t rate, uint16_t mode, uint32_t option = 0, uint32_t range = 0, int dPlus = 0,
                        int dMinus = 1) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = rate;
    ctx.roleChannels[0] = dPlus;
    ctx.roleChannels[1] = dMinus;
    ctx.settingsFlags = mode;
    ctx.settingWords[usb11::kWordOption] = int32_t(option);
    ctx.settingWords[usb11::kWordRange] = int32_t(range);
    CVkUsb d;
    UsbRun r;
    r.count = d.analysis(&ctx);
    for (int i = 0; i < r.count && ctx.resultCodes; ++i)
        r.codes.push_back(ctx.resultCodes[i]);
    for (int i = 0; i <= r.count && ctx.resultPositions; ++i)
        r.positions.push_back(ctx.resultPositions[i]);
    return r;
}

// Levels held for a number of samples; J, K and SE0 at the chosen speed.
class Line {
public:
    explicit Line(bool lowSpeed = false) : m_low(lowSpeed) { fakehost::capture() = fakehost::Capture(); }
    ~Line() { end(); }
    Line& hold(int dp, int dm, int64_t samples) {
        const uint64_t levels = uint64_t(dp & 1) | uint64_t(dm & 1) << 1;
        fakehost::Capture& c = fakehost::capture();
        if (c.changes.empty() || c.changes.back().levels != levels)
            c.changes.push_back({m_now, levels});
        m_now += samples;
        return *this;
    }
    Line& j(int64_t samples) { return m_low ? hold(0, 1, samples) : hold(1, 0, samples); }
    Line& k(int64_t samples) { return m_low ? hold(1, 0, samples) : hold(0, 1, samples); }
    Line& se0(int64_t samples) { return hold(0, 0, samples); }
    // NRZI cells of `bits` (least significant first per byte given), w samples
    // a bit, with stuffing; starts from J.
    Line& bits(const std::vector<int>& b, int64_t w, bool stuff = true) {
        int ones = 0;
        for (int bit : b) {
            if (!bit)
                m_k = !m_k;
            cell(w);
            ones = bit ? ones + 1 : 0;
            if (stuff && ones == 6) {
                m_k = !m_k;
                cell(w);
                ones = 0;
            }
        }
        return *this;
    }
    // SYNC, the PID byte and `bytes` (each least significant bit first).
    Line& packet(uint8_t pidNibble, const std::vector<uint8_t>& bytes, int64_t w, int64_t eopBits = 2,
                 bool stuff = true) {
        m_k = false;
        std::vector<int> b = {0, 0, 0, 0, 0, 0, 0, 1};
        const uint8_t pid = uint8_t(pidNibble | (~pidNibble & 0xF) << 4);
        for (int i = 0; i < 8; ++i)
            b.push_back((pid >> i) & 1);
        for (uint8_t byte : bytes)
            for (int i = 0; i < 8; ++i)
                b.push_back((byte >> i) & 1);
        starts.push_back(m_now);
        bits(b, w, stuff);
        se0(eopBits * w);
        j(w);
        return *this;
    }
    int64_t now() const { return m_now; }
    // Both lines low for one sample where change `index` (a J/K swap) was.
    Line& glitchAt(size_t index) {
        std::vector<fakehost::Change>& c = fakehost::capture().changes;
        c.insert(c.begin() + long(index), {c[index].position, 0});
        c[index + 1].position += 1;
        return *this;
    }
    void end() { fakehost::capture().tail = m_now; }
    std::vector<int64_t> starts; // each packet's SYNC start

private:
    void cell(int64_t w) {
        if (m_k)
            k(w);
        else
            j(w);
    }
    bool m_low;
    bool m_k = false;
    int64_t m_now = 0;
};

} // namespace usbline

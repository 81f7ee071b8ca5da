#pragma once
// What the USB PD benches share: the symbols of a generated packet turned
// into device words, and the word-stream base's scan with the USB PD word
// fields (each word's fields summed), their baseline.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"

#include <vector>

namespace usbpdbench {

constexpr quint32 kSymbolTicks = 167; // 5 bits at 300 kbit/s, 10 MHz

// The data symbols of the n low nibbles of v, least significant first.
inline void appendNibbles(std::vector<int>& s, quint32 v, int n) {
    for (int i = 0; i < n; ++i)
        s.push_back(USBPDSymbol::kData[(v >> (4 * i)) & 15]);
}

// A time word of gapTicks, then each symbol after a time word of one
// symbol: start flag on the first, end flag and error code on the last.
inline void appendPacketWords(std::vector<quint32>& w, const std::vector<int>& s, quint32 gapTicks,
                              quint32 error = 0) {
    w.push_back(0xC0000000u | gapTicks);
    for (size_t i = 0; i < s.size(); ++i) {
        quint32 bits = USBPDWord::kSymbolValid | quint32(s[i]);
        if (i == 0)
            bits |= USBPDWord::kStart;
        if (i + 1 == s.size())
            bits |= USBPDWord::kEnd | error << USBPDWord::kErrorShift;
        w.push_back(0xC0000000u | kSymbolTicks);
        w.push_back(0x80000000u | bits);
    }
}

} // namespace usbpdbench

class USBPDScanDecoder final : public cPAFWData {
public:
    USBPDScanDecoder() : cPAFWData(nullptr) {
        const PAWordField fields[] = {
            {&symbol, 4, 5, 0, 0}, {&end, 5, 1, 0, 0},           {&start, 6, 1, 0, 0},  {&valid, 7, 1, 0, 0},
            {&error, 10, 3, 0, 0}, {&m_waveValue, 27, 16, 0, 0}, {nullptr, 0, 0, 0, 0},
        };
        setWordFields(fields);
    }
    void processWord() override { sum += quint64(symbol + end + start + valid + error); }
    void emitRecord() override {}
    int symbol = 0, end = 0, start = 0, valid = 0, error = 0;
    quint64 sum = 0;
};

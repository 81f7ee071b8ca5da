#pragma once
// The word-stream base's scan with the USB PD word fields, each word's
// fields summed: the USB PD benches' baseline.
#include "engine/pa/framework/PADeviceWord.h"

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

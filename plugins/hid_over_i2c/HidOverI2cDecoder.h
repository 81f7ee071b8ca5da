#pragma once
// The HID over I2C decoder: the bus pass turns SCL and SDA into intermediate
// bus items (idle, start, addresses, R/W, acknowledges, data bytes, stop);
// after every step the transaction pass reads the items appended so far and
// writes the result items the host shows.
#include "plugins/hid_over_i2c/HidCustomFormats.h"
#include "plugins/hid_over_i2c/HidItemArrays.h"
#include "plugins/hid_over_i2c/HidTransactions.h"

#include <cstdint>

namespace vqplugin {
struct DecodeParams;
}
class paReportSection;

namespace hidi2c {

// Intermediate code kinds (bits 28-31; the value is bits 0-7).
enum : uint32_t {
    kKindDuration = 0x0,
    kKindDataAck = 0x1,
    kKindAddr10Second = 0x5,
    kKindAddr10First = 0x6,
    kKindAddr8 = 0x7,
    kKindStop = 0x8,
    kKindWriteData = 0x9,
    kKindReadData = 0xA,
    kKindAddrAck = 0xB,
    kKindRw = 0xC,
    kKindAddr7 = 0xD,
    kKindStart = 0xE,
    kKindIdle = 0xF
};
constexpr uint32_t item(uint32_t kind, uint32_t value = 0) {
    return kind << 28 | (value & 0xFFu);
}
constexpr uint32_t kindOf(uint32_t code) {
    return code >> 28;
}

// Settings words of the block.
enum : int { kWordRange = 0, kWordColours = 1, kWordMode = 2 };
// Mode word bits.
enum : uint32_t { kMode7Bit = 0x1, kMode8Bit = 0x2, kMode10Bit = 0x4, kModeIgnoreGlitch = 0x8 };
constexpr uint32_t kDefaultColourWord = 0x06ED3415u;
constexpr uint32_t kDefaultModeWord = 0x20000009u;
// Settings flags: duration mode, set by the host.
constexpr uint16_t kFlagDuration = 0x8;

class HidOverI2cDecoder {
public:
    HidOverI2cDecoder() = default;
    virtual ~HidOverI2cDecoder() { release(); }
    HidOverI2cDecoder(const HidOverI2cDecoder&) = delete;
    HidOverI2cDecoder& operator=(const HidOverI2cDecoder&) = delete;

    // The Analysis body: true when the result lists are non-empty and of one length.
    bool runAnalysis(vqplugin::DecodeParams* params);
    // The report of the last decode: closes the previous report's section and
    // writes the rows when there are results; the section the host reads, or null.
    paReportSection* buildHidReport(vqplugin::DecodeParams* params);
    // What the library's unload frees, in its order: the format store and
    // name table, the last report section, the item lists.
    void release();
    // The bus pass over the three cursors runAnalysis opened; always false.
    bool decodeBus(vqplugin::DecodeParams* params);

    VQcUIntArray interCodes;
    VQcI64Array interPositions;
    VQcUIntArray resultCodes;
    VQcI64Array resultPositions;

    int64_t rangeStart() const { return m_rangeStart; }
    int64_t rangeEnd() const { return m_rangeEnd; }
    const CustomFormats& formats() const { return m_formats; }

protected:
    // The transaction pass over the intermediate items appended since its last call.
    virtual void interpretTransactions();

    int64_t m_interpreted = 0; // intermediate items the transaction pass has seen

private:
    int64_t m_rangeStart = 0;
    int64_t m_rangeEnd = 0;
    vqplugin::DecodeParams* m_params = nullptr;
    uint32_t m_fromSelector = 0;
    uint32_t m_toSelector = 0;
    CustomFormats m_formats;
    TransactionInterpreter m_interpreter;
    paReportSection* m_report = nullptr;
};

} // namespace hidi2c

#pragma once
// What the simulated instrument sees on its channels, and the device records
// it writes for an LA capture of it (16 channels; a trigger also reads 16..31).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vqsim {

// One step of the scene: from `time` (picoseconds into the period) on, the
// channels read `value`.
struct SceneEvent {
    uint64_t time;
    uint32_t value;
};

// A scene repeats with `period`; events are sorted, the first at time 0.
struct Scene {
    std::vector<SceneEvent> events;
    uint64_t period = 1;
};

// The built-in scene: I2C at 100 kHz on channels 0 (SCL) and 1 (SDA), a UART
// line at 115200 baud on 2, SPI mode 0 on 3 (SCLK), 4 (MOSI), 5 (MISO) and
// 6 (CS), CAN at 500 kbit/s on 7 (a transceiver's RX, dominant low) and an
// 8-bit counter on 8..15 counting every microsecond.
const Scene& defaultScene();

// The CAN CRC (x^15 + x^14 + x^10 + x^8 + x^7 + x^4 + x^3 + 1) of n bits,
// one a byte, from the start of frame on.
uint16_t canCrc15(const uint8_t* bits, int n);

// Text the UART line sends and bytes of the other buses, for tests and users.
extern const char kSceneUartText[];

// Reads a VCD file: its signals in declaration order onto channels 0, 1, ...
// (a vector takes one channel per bit, bit 0 first; channels past 31 are
// dropped). False with a message on a malformed file.
bool loadVcdScene(const std::string& path, Scene* scene, std::string* error);
bool parseVcdScene(const std::string& text, Scene* scene, std::string* error);

// Record layout of one LA mode row.
struct RecordFormat {
    int recordBytes; // 4 or 2
    int valueBits;   // V
    int countBits;   // N
    int timeBits;    // T
    int typeShift;   // M - 3
};
RecordFormat recordFormatFor(uint32_t laMode);

// Writes the records of a scene sampled at `rate`, resumably, one chunk at a
// time. Channels outside `mask` read 0. Channels 16..31 of `watched` are
// followed too, for the trigger unit: the records never carry them.
class RecordWriter {
public:
    // gapsAsValues: long gaps repeat the last value instead of time records
    // (detection words know no time records).
    RecordWriter(const Scene& scene, const RecordFormat& format, uint64_t rate, uint16_t mask,
                 uint64_t eventBudget, bool gapsAsValues = false, uint32_t watched = 0);
    // Fills up to maxRecords records into out; returns the count written.
    size_t fill(uint8_t* out, size_t maxRecords);
    uint64_t sampleIndex() const { return m_lastRecordSample; }
    // The channels as of the last record written.
    uint32_t value() const { return m_value; }
    // The next change not yet written: its sample (UINT64_MAX when nothing
    // changes any more) and the value it brings.
    uint64_t nextChangeSample();
    uint32_t nextChangeValue() const { return m_pendingValue; }
    // True while that change is still to be written.
    bool changePending() const { return m_pending; }
    // The records written next end exactly at `sample` (before the next
    // change) with a record of the unchanged value; cutWritten() tells when
    // the last record written was that one.
    void cutAt(uint64_t sample);
    bool cutWritten() const { return m_cutWritten; }

private:
    bool findNextChange();
    uint64_t eventSample(size_t idx, uint64_t rep) const;
    void put(uint8_t* out, uint32_t record) const;

    std::vector<SceneEvent> m_events; // value changes only, masked
    uint64_t m_period;
    uint64_t m_periodSamples = 0;         // non-zero: the period is whole samples
    std::vector<uint64_t> m_eventSamples; // and the sample of each event in it
    RecordFormat m_fmt;
    uint64_t m_rate;
    uint64_t m_budget;
    bool m_gapsAsValues;
    bool m_started = false;
    uint32_t m_recordMask = 0;
    uint32_t m_value = 0;
    size_t m_idx = 0;
    uint64_t m_rep = 0;
    uint64_t m_lastRecordSample = 0;
    bool m_pending = false;
    uint32_t m_pendingValue = 0;
    uint64_t m_pendingSample = 0;
    uint64_t m_gap = 0;
    uint64_t m_cut = 0; // non-zero: samples from the position to the cut
    bool m_cutWritten = false;
};

} // namespace vqsim

#pragma once
// The 1-Wire plug-in loaded as the host loads it, and a builder of the 1-Wire
// line it decodes (channel 0, idle high) at 1 MHz, one sample a microsecond.
#include "tests/plugins/i2c/I2cPlugin.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace onewiretest {

constexpr int64_t kRate = 1000000;
constexpr uint32_t IDLE = 0xF0000000u;
constexpr uint32_t UNKNOWN = 0xE0000000u;
constexpr uint32_t RESET = 0xD0000000u;
constexpr uint32_t PRESENCE = 0xC0000000u;
inline uint32_t data(uint32_t b) {
    return 0xB0000000u | b;
}
inline uint32_t uncomplete(uint32_t bits) {
    return 0xA0000000u | bits;
}
inline uint32_t ds(uint32_t step, uint32_t value, uint32_t extra = 0) {
    return 0x90000000u | extra << 16 | step << 8 | value;
}

class OneWireLine {
public:
    OneWireLine();
    int64_t now() const { return m_t; }
    std::vector<int64_t> falls, rises; // of every low pulse

    OneWireLine& idle(int64_t us);
    // A low pulse of `lowUs`, then high for `highUs`.
    OneWireLine& low(int64_t lowUs, int64_t highUs);
    // The master's reset and the device's presence, as a bus shows them.
    OneWireLine& resetPresence();
    // One bit slot of `period` us: a 1 is 6 us low, a 0 64 us low.
    OneWireLine& bit(int b, int64_t period = 70);
    OneWireLine& byte(uint8_t v, bool msbFirst = false);
    OneWireLine& bytes(std::initializer_list<uint8_t> values);
    // Into the fake host's capture, the tail `tailExtra` after the last change.
    void install(int64_t tailExtra = 1000) const;
    bool writeVcd(const char* path) const;

private:
    void set(int level);
    int64_t m_t = 100;
    std::vector<fakehost::Change> m_changes;
};

} // namespace onewiretest

struct OneWireItem {
    int64_t pos;
    uint32_t code;
    bool operator==(const OneWireItem& o) const { return pos == o.pos && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const OneWireItem& i);

class OneWirePluginTest : public I2cPluginTest {
protected:
    void SetUp() override;
    // Analysis on the installed line: the items shown and the closing Idle.
    std::vector<OneWireItem> decodeAll(int32_t* count = nullptr);
    // The codes of decodeAll without the Idle items.
    std::vector<uint32_t> shownCodes();

    PFN_InitProc initProc = nullptr;
    PFN_DecodeProc decodeProc = nullptr;
    PFN_ReportProc reportProc = nullptr;
};

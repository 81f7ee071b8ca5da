#pragma once
// The PMBus plug-in loaded as the host loads it, on the I2C tests' fake host
// and bus builder (SCK on channel 0, SDA on channel 1).
#include "tests/plugins/i2c/I2cPlugin.h"

#include <initializer_list>

class PmbusPluginTest : public I2cPluginTest {
protected:
    void SetUp() override;
};

namespace pmbustest {

// Item codes as the decoder writes them.
constexpr uint32_t IDLE = 0, S = 1, Sr = 2, Rd = 7, Wr = 8, P = 17;
inline uint32_t addr7(uint32_t a) {
    return 3 | a << 8;
}
inline uint32_t addr8(uint32_t a) {
    return 4 | a << 8;
}
inline uint32_t ack(uint32_t count = 0) {
    return 9 | count << 16;
}
inline uint32_t nak(uint32_t count = 0) {
    return 10 | count << 16;
}
inline uint32_t byteItem(uint32_t type, uint32_t value, uint32_t index) {
    return type | value << 8 | index << 16;
}

// The SMBus PEC of some bytes, worked out bit by bit apart from the plug-in.
uint8_t pec(std::initializer_list<uint8_t> bytes);

} // namespace pmbustest

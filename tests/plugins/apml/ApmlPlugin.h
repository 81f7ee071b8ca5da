#pragma once
// The APML plug-in loaded as the host loads it, on the I2C tests' fake host
// and bus builder (SCL on channel 0, SDA on channel 1).
#include "tests/plugins/i2c/I2cPlugin.h"

#include <initializer_list>

class ApmlPluginTest : public I2cPluginTest {
protected:
    // Binds the exports the plug-in has: no dialog and no quick set-up.
    void SetUp() override;
};

namespace apmltest {

// The SMBus PEC of some bytes; the tables' constants were taken from
// python3-crcmod (crcmod.mkCrcFun(0x107, initCrc=0, rev=False)), which
// ApmlDecode.PecConstantsMatchCrcmod asks again.
uint8_t pec(std::initializer_list<uint8_t> bytes);

// Bits of the decoder's item codes: the direction and the register set.
constexpr uint32_t Wr = 0x10000000, Rd = 0x20000000;
constexpr uint32_t RMI = 0x00200000, TSI = 0x00400000, TSIDATA = 0x00100000;

} // namespace apmltest

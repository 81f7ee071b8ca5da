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

} // namespace apmltest

#include "PmbusPlugin.h"
#include "tests/common/TestSupport.h"

#include <cstring>

void PmbusPluginTest::SetUp() {
    loadPlugin("VqPMBus64.so", "PmbusTestReport");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(quickSet && displayName);
    m_ctx.settingsFlags |= 1;
}

namespace pmbustest {

uint8_t pec(std::initializer_list<uint8_t> bytes) {
    // Long division by x^8 + x^2 + x + 1 over the message followed by 8 zero bits.
    uint32_t r = 0;
    auto feed = [&](int bit) {
        r = (r << 1) | uint32_t(bit);
        if (r & 0x100)
            r ^= 0x107;
    };
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i)
            feed((b >> i) & 1);
    for (int i = 0; i < 8; ++i)
        feed(0);
    return uint8_t(r);
}

} // namespace pmbustest

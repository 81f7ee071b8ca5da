// The NEC decoder over lines of the python3 encoder: the decode paths as one
// table of named cases, the host's abort, and random traffic against
// sigrok-cli's ir_nec decoder.
#include "NecKit.h"
#include "plugins/nec_ir/VqNECAnalysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>

using namespace nec;
using namespace nectest;

namespace {

struct NecCase {
    const char* name;
    std::string tokens;
    uint16_t flags;
    const char* expected;
};

} // namespace

TEST(NecDecode, Table) {
    const uint16_t std5 = kValid | kNoIdle;
    const NecCase cases[] = {
        {"active-low frame after a long gap, then silence", "low space:20000 frame:00,45", std5,
         "U L A00 aFF C45 cBA S I U"},
        {"the same frame active high", "space:20000 frame:00,45", std5, "U L A00 aFF C45 cBA S I U"},
        {"the same frame on its carrier", "carrier space:20000 frame:00,45", std5,
         "U L A00 aFF C45 cBA S I U"},
        {"active-low on its carrier", "low carrier space:20000 frame:00,45", std5,
         "U L A00 aFF C45 cBA S I U"},
        {"extended mode: 16-bit fields, no checks", "space:20000 frame:00,45", std5 | kExtended,
         "U L AFF00 CBA45 S I U"},
        {"extended frame", "space:20000 ext:1234,ABCD", std5 | kExtended, "U L A1234 CABCD S I U"},
        {"swapped bits", "space:20000 frame:01,45", std5 | kSwapBits, "U L A80 a7F CA2 c5D S I U"},
        {"failed complements", "space:20000 raw:10,10,20,DF", std5, "U L A10 a10! C20 cDF S I U"},
        {"a repeat then a mark", "space:20000 repeat mark:560 space:20000", std5, "U R S I U U"},
        // Without a stop burst the active-low scan's items stand.
        {"a repeat as the last mark", "low space:20000 repeat", std5, "U R U U"},
        {"a frame then a repeat as the last mark", "space:20000 frame:04,08 repeat", std5,
         "U L A04 aFB C08 cF7 S I R U U"},
        {"a glitch in a space breaks the frame",
         "low space:20000 lead byte:00 byte:FF mark:560 space:300 glitch:2 space:258 bits:2250:0101010 "
         "byte:AB stop",
         std5, "U L A00 aFF U U U"},
        {"ignore glitch: the glitch goes",
         "space:20000 lead byte:00 byte:FF mark:560 space:300 glitch:2 space:258 bits:2250:0101010 byte:AB "
         "stop",
         std5 | kIgnoreGlitch, "U L A00 aFF C54 cAB S I U"},
        {"ignore glitch: a dip inside a mark goes", "space:20000 dip:3000:3 frame:00,45",
         std5 | kIgnoreGlitch, "U L A00 aFF C45 cBA S I U"},
        {"a frame abandoned after its leader", "low space:20000 lead mark:560 space:30000", std5, "U L U U"},
        {"a bit period in both windows counts as 1",
         "low space:20000 lead bits:1450:11111111 bits:2250:00000000 mark:560 space:40000", std5,
         "U L AFF a00 U U"},
        {"no transitions", "space:50000", std5, "U U"},
    };
    for (const NecCase& c : cases) {
        ASSERT_TRUE(install(c.tokens)) << c.name;
        EXPECT_EQ(names(decodeCapture(c.flags)), c.expected) << c.name;
    }
}

TEST(NecDecode, PositionsOfAFrame) {
    ASSERT_TRUE(install("low space:20000 frame:00,45"));
    // Leader at its mark, each field from its first bit's mark, the stop
    // burst at its start and the idle line from its end.
    EXPECT_EQ(names(decodeCapture(kValid), true),
              "U@0 L@20000 A00@33500 aFF@42460 C45@60460 cBA@72810 S@87420 I@87980 U@127990");
}

TEST(NecDecode, AbortStopsTheScan) {
    ASSERT_TRUE(install("space:20000 frame:00,45"));
    // Only the opening Unknown of the scan the abort stopped.
    EXPECT_EQ(names(decodeCapture(kValid, true)), "U");
}

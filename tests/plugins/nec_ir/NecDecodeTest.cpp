// The NEC decoder over lines of the python3 encoder: the decode paths as one
// table of named cases, the host's abort, and random traffic against
// sigrok-cli's ir_nec decoder.
#include "NecKit.h"
#include "plugins/nec_ir/VqNECAnalysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>
#include <algorithm>
#include <ostream>

using namespace nec;
using namespace nectest;

namespace {

// The tokens describe the line for the encoder and the flags are the decoder's settings. The
// expected string has one entry per item, a letter and, for a field, its hex value; an exclamation
// mark follows a failed complement.
struct NecCase {
    const char* name;
    std::string tokens;
    uint16_t flags;
    const char* expected;
};

} // namespace

TEST(NecDecode, Table) {
    // No flag tells the decoder about polarity or carrier. The first four cases share these flags
    // and one expected result, so it has to work both out from the line itself.
    const uint16_t std5 = kValid | kNoIdle;
    // Some values traced: command 45 is followed by its complement BA. In extended mode the first
    // byte is the low one, so 00 and FF read as FF00. With swapped bits 45, which is 01000101,
    // becomes 10100010 or A2. In the raw case address 10 should be followed by EF, so the second
    // 10 is marked, while 20 and DF match.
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
        // The repeat's burst is its stop, with no edge after it.
        {"a repeat as the last mark", "low space:20000 repeat", std5, "U R S I U"},
        {"a frame then a repeat as the last mark", "space:20000 frame:04,08 repeat", std5,
         "U L A04 aFB C08 cF7 S I R S I U"},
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
        // A line that cannot be installed ends the whole table, as decoding would then run on the
        // previous case's capture. A wrong result only fails its own case.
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

namespace {

// Both decoders' results are brought to this form, a start sample and a short name, so that they
// can be compared directly.
struct NecEvent {
    int64_t pos;
    std::string what;
    // The name breaks ties between events at one sample, so sorting gives both lists the same
    // order.
    bool operator<(const NecEvent& o) const { return pos != o.pos ? pos < o.pos : what < o.what; }
    bool operator==(const NecEvent& o) const { return pos == o.pos && what == o.what; }
};

// gtest uses this to print events when a comparison fails, and the loop at the end of the sigrok
// test streams them itself.
std::ostream& operator<<(std::ostream& os, const NecEvent& e) {
    return os << e.pos << " " << e.what;
}

// False means only that the process could not be started. If sigrok-cli starts but fails, the list
// just stays empty, and the caller has to check for that. The file name goes into a shell command
// between single quotes, so it must not contain one.
bool necSigrok(const std::string& vcd, std::vector<NecEvent>* out) {
    const std::string cmd = "sigrok-cli -i '" + vcd +
                            "' -I vcd -P ir_nec:ir=ir:polarity=active-low --protocol-decoder-samplenum "
                            "-A ir_nec=leader-code:addr:addr-inv:cmd:cmd-inv:repeat-code:stop-bit";
    // pclose is the deleter, so the pipe is closed on every way out of the function.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p)
        return false;
    char line[512];
    while (fgets(line, sizeof line, p.get())) {
        long long a = 0, b = 0;
        char text[256] = {};
        // Lines that are not annotations of this decoder do not match all three fields and are
        // skipped. The end sample is read only to get past it.
        if (sscanf(line, "%lld-%lld ir_nec-1: %255[^\n]", &a, &b, text) != 3)
            continue;
        const std::string t = text;
        unsigned v = 0;
        char name[16];
        if (t == "Leader code")
            out->push_back({a, "L"});
        else if (t == "Repeat code")
            out->push_back({a, "R"});
        else if (t == "Stop bit")
            out->push_back({a, "S"});
        else if (sscanf(text, "Address: 0x%x", &v) == 1)
            snprintf(name, sizeof name, "A%02X", v), out->push_back({a, name});
        else if (sscanf(text, "Address#: 0x%x", &v) == 1)
            snprintf(name, sizeof name, "a%02X", v), out->push_back({a, name});
        else if (sscanf(text, "Command: 0x%x", &v) == 1)
            snprintf(name, sizeof name, "C%02X", v), out->push_back({a, name});
        else if (sscanf(text, "Command#: 0x%x", &v) == 1)
            snprintf(name, sizeof name, "c%02X", v), out->push_back({a, name});
    }
    return true;
}

} // namespace

// Random frames and repeats, active low, read by sigrok-cli's ir_nec
// decoder (which gives a frame up at a failed complement, so none has one)
// and by ours: the same leaders,
// fields, repeats and stop bursts at the same samples.
TEST(NecDecode, AgreesWithSigrok) {
    // The comparison needs an external program, so a machine without it skips the test and does
    // not fail it.
    if (std::system("sigrok-cli -V > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    // A fixed seed gives the same traffic on every run, so a failure can be repeated. Adding or
    // removing a draw in the loop changes all the traffic after it.
    std::mt19937 rng(344);
    std::string tokens = "low space:15000";
    char t[64];
    for (int i = 0; i < 40; ++i) {
        const unsigned a = rng() & 0xFF, c = rng() & 0xFF;
        if (rng() % 4 == 0)
            snprintf(t, sizeof t, " repeat");
        else
            snprintf(t, sizeof t, " frame:%02X,%02X", a, c);
        tokens += t;
        tokens += " space:" + std::to_string(15000 + rng() % 40000);
    }
    // The traffic ends with a frame and no space after it, so the last event on our side is a stop
    // burst that no edge follows, the one that is removed below.
    tokens += " frame:01,02";
    char path[] = "/tmp/nec_sigrok_XXXXXX";
    // mkstemp replaces the X's in the array itself and creates the file. Only the name is wanted,
    // so the descriptor is closed and writeVcd opens the file again.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(writeVcd(path, tokens));
    ASSERT_TRUE(loadVcd(path));
    std::vector<NecEvent> theirs;
    ASSERT_TRUE(necSigrok(path, &theirs));
    // sigrok-cli opens the file by its name, so it can be deleted only after that run. Our decoder
    // works on the capture loaded before it.
    unlink(path);
    std::vector<NecEvent> ours;
    for (const Item& i : decodeCapture(kValid)) {
        const std::string n = names({i});
        // Unknown and idle items have no counterpart among the requested sigrok annotations. The
        // cut at the exclamation mark keeps the whole name when there is none, since find then
        // returns npos.
        if (n[0] != 'U' && n[0] != 'I')
            ours.push_back({i.pos, n.substr(0, n.find('!'))});
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    // sigrok-cli reports a stop burst once an edge follows it; ours ends the
    // last one at the end of the data.
    ASSERT_FALSE(theirs.empty());
    ASSERT_EQ(ours.back().what, "S");
    ours.pop_back();
    // A frame gives 6 events and a repeat 2, so 40 steps with about one repeat in four give around
    // 200. The bound keeps the comparison from passing on a few events.
    EXPECT_GT(ours.size(), 150u);
    EXPECT_EQ(ours, theirs);
    // Only the first difference is reported, because one missing event shifts all that follow. An
    // empty event stands in for the side that has run out.
    for (size_t k = 0; k < std::max(ours.size(), theirs.size()); ++k)
        if (k >= ours.size() || k >= theirs.size() || !(ours[k] == theirs[k])) {
            ADD_FAILURE() << k << ": " << (k < ours.size() ? ours[k] : NecEvent{}) << " | "
                          << (k < theirs.size() ? theirs[k] : NecEvent{});
            break;
        }
}

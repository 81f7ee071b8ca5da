// Generated PWM traffic read by sigrok-cli's pwm decoder and by ours, from the
// same VCD: every period's start, frequency and duty agree.
#include "PwmLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/pwm/VkPWM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pwm;

TEST(PwmOracle, PeriodAndDutyAgreeWithSigrok) {
    if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    // Random high and low phases, 100 MHz (10 ns a tick).
    uint32_t seed = 12345;
    // A fixed seed gives the same traffic on every run. The low eight bits are dropped because
    // they repeat quickly in this kind of generator, and both limits are included in the range.
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    pwmtest::Lines lines;
    std::string vcd = "$timescale 10 ns $end\n$scope module pwm $end\n$var wire 1 ! pwm $end\n"
                      "$upscope $end\n$enddefinitions $end\n#0\n0!\n";
    int64_t t = 100;
    char buf[64];
    for (int i = 0; i < 300; ++i) {
        const int high = next(1, 2000), low = next(1, 2000);
        // The same two edges go into the fake capture and into the VCD text, so both decoders read
        // identical samples.
        lines.edge(0, t, 1).edge(0, t + high, 0);
        snprintf(buf, sizeof buf, "#%lld\n1!\n#%lld\n0!\n", (long long)t, (long long)(t + high));
        vcd += buf;
        t += high + low;
    }
    const int64_t tail = t + 50;
    snprintf(buf, sizeof buf, "#%lld\n", (long long)tail);
    vcd += buf;
    // mkstemp writes the final name into this array, so it cannot be a const string.
    char path[] = "/tmp/pwm_oracle_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, vcd.data(), vcd.size()), ssize_t(vcd.size()));
    close(fd);
    const std::string cmd =
        std::string("sigrok-cli -i ") + path +
        " -I vcd -P pwm:data=pwm -A pwm=duty-cycle --protocol-decoder-samplenum 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    struct Period {
        long long start, end;
        double duty;
    };
    std::vector<Period> theirs;
    char line[256];
    while (fgets(line, sizeof line, p)) {
        Period q;
        // Lines of any other form are skipped.
        if (sscanf(line, "%lld-%lld pwm-1: %lf%%", &q.start, &q.end, &q.duty) == 3)
            theirs.push_back(q);
    }
    pclose(p);
    unlink(path);
    // Without this a changed output format would leave the list empty and the comparison would
    // prove little.
    ASSERT_GT(theirs.size(), 250u);

    lines.install(tail);
    int32_t abortWord = 0;
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    VkPWM dec;
    const int32_t n = dec.analysis(&ctx);
    // Two leading entries, two for each period and one closing entry; period i therefore starts at
    // index 2 + 2i.
    ASSERT_EQ(size_t(n), 2 + 2 * theirs.size() + 1);
    for (size_t i = 0; i < theirs.size(); ++i) {
        const Period& q = theirs[i];
        const int64_t at = ctx.resultPositions[2 + 2 * i];
        const uint32_t code = ctx.resultCodes[2 + 2 * i], fine = ctx.resultCodes[3 + 2 * i];
        EXPECT_EQ(at, q.start) << i;
        const int64_t f = (code >> 8) & 0x3FFFFF;
        // Integer division rounded to the nearest hertz: 3000 ticks at 100 MHz give 200003000 /
        // 6000 = 33333. The flag means the field counts kilohertz.
        EXPECT_EQ(f * (code & kKiloHertz ? 1000 : 1),
                  (2 * ctx.sampleRate + (q.end - q.start)) / (2 * (q.end - q.start)))
            << i;
        // The duty is kept in thousandths of a percent, so 45.678% is 45678. The small addition
        // stops floor from losing one when the product lands just below a whole number.
        EXPECT_EQ(int64_t(fine), int64_t(std::floor(q.duty * 1000 + 1e-6))) << i;
    }
}

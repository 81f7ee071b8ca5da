// The encoder's outputs read by independent decoders on random data: the
// two-level codes by the line-code decoder (VqDecode64's engine), Miller and
// Modified Miller by sigrok-cli's miller decoder, the three-level codes
// against a python3 reference written from their definitions.
#include "EncodeKit.h"
#include "plugins/linecode/LineCodeCommon.h"
#include "plugins/linecode/VkDecode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <unistd.h>

using namespace enctest;
using namespace lineencode;

namespace {

std::string randomBits(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    for (int i = 0; i < n; ++i)
        s += char('0' + (rng() & 1));
    return s;
}

// The encoder's items as the fake host's line: a level from each item on.
void installItems(const Encoded& e) {
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    uint64_t level = 2;
    for (size_t i = 0; i + 1 < e.codes.size(); ++i) {
        const uint64_t l = e.codes[i] == 1 ? 1 : 0;
        if (l == level)
            continue;
        if (!c.changes.empty() && c.changes.back().position == e.positions[i])
            c.changes.back().levels = l;
        else
            c.changes.push_back({e.positions[i], l});
        level = l;
    }
    if (c.changes.empty() || c.changes.front().position != 0)
        c.changes.insert(c.changes.begin(), {0, 1 - (c.changes.empty() ? 0 : c.changes.front().levels)});
    c.tail = e.positions.back() + 1;
}

// The data bits the line-code decoder reads (10 samples a bit, Auto-Detect
// off): its items last until the next, so each bit is read in its middle.
std::string decodedBits(int decoderCode, size_t bits, int32_t rate) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    lctest::initContext(ctx, uint32_t(decoderCode) | linecode::kManualRate, &abortWord);
    ctx.settingWords[linecode::kRateWord] = rate;
    VkDecode d;
    const std::vector<lctest::Item> items = lctest::decode(d, ctx);
    std::string s;
    size_t i = 0;
    for (size_t k = 0; k < bits; ++k) {
        const int64_t middle = int64_t(k) * kUnit + kUnit / 2;
        while (i + 1 < items.size() && items[i + 1].pos <= middle)
            ++i;
        s += items.empty() || !linecode::isData(items[i].code) ? '?' : char('0' + (items[i].code & 1));
    }
    return s;
}

TEST(EncodeOracle, TwoLevelCodesReadBackByTheLineCodeDecoder) {
    // The decoder's rate is its unit's: a bit for NRZI, half a bit for
    // Manchester.
    const struct {
        int encoderCode, decoderCode;
        int32_t rate;
    } pairs[] = {
        {kNrziOne, linecode::kNrziOne, 10000000},
        {kNrziZero, linecode::kNrziZero, 10000000},
        {kManchesterThomas, linecode::kManchesterThomas, 20000000},
        {kManchesterIeee, linecode::kManchesterIeee, 20000000},
        {kDiffManchester, linecode::kDiffManchester, 20000000},
    };
    for (unsigned seed : {1u, 2u}) {
        const std::string bits = randomBits(300, seed);
        for (const auto& p : pairs) {
            SCOPED_TRACE(std::to_string(p.encoderCode) + " seed " + std::to_string(seed));
            installBits(bits);
            const Encoded e = encode(p.encoderCode);
            installItems(e);
            const std::string back = decodedBits(p.decoderCode, bits.size(), p.rate);
            // The decoder may not know the first bit's reference level, nor
            // the last bit's end: the bits between must agree.
            EXPECT_EQ(back.substr(2, bits.size() - 4), bits.substr(2, bits.size() - 4));
        }
    }
}

// sigrok-cli's miller decoder over the encoder's line as a VCD at 100 MHz.
std::string sigrokMiller(const Encoded& e, const char* edge) {
    char path[] = "/tmp/lineencode_miller_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "?";
    close(fd);
    {
        std::ofstream out(path);
        out << "$timescale 10 ns $end\n$scope module m $end\n$var wire 1 ! data $end\n$upscope $end\n"
               "$enddefinitions $end\n";
        int level = -1;
        for (size_t i = 0; i + 1 < e.codes.size(); ++i) {
            const int l = e.codes[i] == 1 ? 1 : 0;
            if (l != level)
                out << "#" << e.positions[i] << "\n" << l << "!\n";
            level = l;
        }
        out << "#" << e.positions.back() << "\n";
    }
    const std::string cmd = std::string("sigrok-cli -i '") + path +
                            "' -I vcd -P miller:data=data:baudrate=10000000:edge=" + edge +
                            " -A miller=bit 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::string bits;
    char line[128];
    while (p && fgets(line, sizeof line, p.get())) {
        char b = 0;
        if (sscanf(line, "miller-1: %c", &b) == 1 && (b == '0' || b == '1'))
            bits += b;
    }
    unlink(path);
    return bits;
}

// The decoder reads Biphase Mark in bytes, most significant bit first, from
// the first interval on: their bits stand in the data whole.
TEST(EncodeOracle, BiphaseMarkReadBackByTheLineCodeDecoder) {
    for (unsigned seed : {7u, 8u}) {
        SCOPED_TRACE(seed);
        const std::string bits = randomBits(400, seed);
        installBits(bits);
        installItems(encode(kBiphaseMark));
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        lctest::initContext(ctx, uint32_t(linecode::kBiphaseMark) | linecode::kManualRate, &abortWord);
        ctx.settingWords[linecode::kRateWord] = 20000000; // half-bit units
        VkDecode d;
        std::string back;
        for (const lctest::Item& i : lctest::decode(d, ctx))
            if (linecode::isData(i.code))
                for (int b = 7; b >= 0; --b)
                    back += char('0' + ((i.code >> b) & 1));
        ASSERT_GE(back.size(), 300u);
        const std::string inner = back.substr(8, back.size() - 16);
        EXPECT_NE(bits.find(inner), std::string::npos) << back << "\n" << bits;
    }
}

TEST(EncodeOracle, MillerCodesAgreeWithSigrok) {
    if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    for (unsigned seed : {3u, 4u}) {
        SCOPED_TRACE(seed);
        // Miller: a message opens with a 0 that has its edge at the start;
        // the line's first edge is the second bit's (a 0 after the first 0).
        const std::string bits = "00" + randomBits(120, seed);
        installBits(bits);
        const std::string miller = sigrokMiller(encode(kMiller), "either");
        ASSERT_GE(miller.size(), 100u) << miller;
        EXPECT_EQ(miller.substr(0, 100), bits.substr(1, 100));
        // Modified Miller after 60 idle bits at 1: the pauses mark the bits;
        // sigrok starts at the first pause, the second 0.
        const std::string data = "00" + randomBits(120, seed);
        installBits(data, 60, 1);
        const std::string modified = sigrokMiller(encode(kModifiedMiller), "falling");
        ASSERT_GE(modified.size(), 100u) << modified;
        EXPECT_EQ(modified.substr(0, 100), data.substr(1, 100));
    }
}

// The python3 reference's levels, one a bit ("0", "+", "-").
std::string referenceLevels(const char* code, const std::string& bits) {
    const std::string cmd = std::string("python3 ") + LINEENCODE_REFERENCE_SCRIPT + " " + code + " " + bits;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p.get()))
        out += buf;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

TEST(EncodeOracle, ThreeLevelCodesAgreeWithTheReference) {
    const struct {
        int code;
        const char* name;
    } codes[] = {{kAmi, "ami"},
                 {kAmiB8zs, "b8zs"},
                 {kAmiHdb3, "hdb3"},
                 {kPseudoternary, "pseudoternary"},
                 {kMlt3, "mlt3"}};
    for (unsigned seed : {5u, 6u}) {
        // Long runs of zeros, so that both substitutions occur often; a mark
        // first (at the start the encoder takes the run's polarity as after
        // a positive mark).
        std::mt19937 rng(seed);
        std::string bits = "1";
        while (bits.size() < 400)
            bits += (rng() % 3 == 0) ? "1" : "0";
        for (const auto& c : codes) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            installBits(bits);
            const Encoded e = encode(c.code);
            // The level at each bit start.
            std::string ours;
            size_t i = 0;
            for (size_t k = 0; k < bits.size(); ++k) {
                const int64_t b = int64_t(k) * kUnit;
                while (i + 1 < e.codes.size() && e.positions[i + 1] <= b)
                    ++i;
                const uint32_t level = e.codes[i];
                ours += level == 1 ? '+' : level == 2 ? '-' : '0';
            }
            EXPECT_EQ(ours, referenceLevels(c.name, bits));
        }
    }
}

} // namespace

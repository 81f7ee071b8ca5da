#pragma once
// A BT.656 bus for the tests: words on data channels 1 to n, the clock on
// channel 0 rising in the middle of each word, 4 samples a word; and a model
// of the decode written from the interface standard (timing references
// FF 00 00 XY, the eight valid XY words of its protection table, Cb Y Cr Y
// active video), which knows what each line of generated video should give.
#include "tests/engine/plugins/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bt656test {

constexpr int64_t kFirstWord = 10; // sample of the first word's start
constexpr int64_t kWordSamples = 4;

// Sample of word i's rising clock edge.
inline int64_t edgeOf(size_t i) {
    return kFirstWord + int64_t(i) * kWordSamples + 2;
}

struct Bus {
    int width = 8;
    std::vector<uint32_t> words;

    void add(std::initializer_list<uint32_t> ws) { words.insert(words.end(), ws); }
    int64_t tail() const { return kFirstWord + int64_t(words.size()) * kWordSamples + 10; }
    // The level changes of the words (clock on channel 0, Data0 on channel 1).
    std::vector<fakehost::Change> changes() const {
        std::vector<fakehost::Change> c{{0, 0}};
        for (size_t i = 0; i < words.size(); ++i) {
            const uint64_t data = uint64_t(words[i]) << 1;
            c.push_back({kFirstWord + int64_t(i) * kWordSamples, data});
            c.push_back({edgeOf(i), data | 1});
        }
        c.push_back({tail(), 0});
        return c;
    }
    void install() const {
        fakehost::capture().changes = changes();
        fakehost::capture().tail = tail();
    }
    // The same as a VCD file: clk, d0 .. d<n-1> in that order, 10 ns a sample.
    bool writeVcd(const std::string& path) const {
        FILE* f = fopen(path.c_str(), "w");
        if (!f)
            return false;
        fprintf(f, "$timescale 10 ns $end\n$scope module bt656 $end\n");
        fprintf(f, "$var wire 1 ! clk $end\n");
        for (int b = 0; b < width; ++b)
            fprintf(f, "$var wire 1 %c d%d $end\n", char('"' + b), b);
        fprintf(f, "$upscope $end\n$enddefinitions $end\n");
        uint64_t last = ~uint64_t(0);
        for (const fakehost::Change& ch : changes()) {
            fprintf(f, "#%lld\n", (long long)ch.position);
            for (int b = 0; b <= width; ++b) {
                const uint64_t bit = (ch.levels >> b) & 1;
                if (last == ~uint64_t(0) || ((last >> b) & 1) != bit)
                    fprintf(f, "%d%c\n", int(bit), b == 0 ? '!' : char('"' + b - 1));
            }
            last = ch.levels;
        }
        fprintf(f, "#%lld\n", (long long)tail());
        return fclose(f) == 0;
    }
};

struct Item {
    int64_t position;
    uint32_t code;
    bool operator==(const Item& o) const { return position == o.position && code == o.code; }
};

// The standard's XY words: F, V, H with their protection bits P3-P0.
constexpr uint8_t kValidXy[8] = {0x80, 0x9D, 0xAB, 0xB6, 0xC7, 0xDA, 0xEC, 0xF1};
inline uint8_t xyWord(int f, int v, int h) {
    return kValidXy[f << 2 | v << 1 | h];
}
inline bool xyValid(uint32_t word8) {
    for (uint8_t x : kValidXy)
        if (x == word8)
            return true;
    return false;
}

// Video lines of an 8-bit stream, F and V taken from a small field layout;
// each line is EAV, blanking 80 10 .., SAV, active words. `expected` gets what
// the decoder must show for it: the EAV and SAV items at their FF words (the
// check bit set for an XY word outside the standard's table), one blanking
// run at its first 80, and Cb, Y, Cr, Y for the active words.
struct VideoModel {
    Bus bus;
    std::vector<Item> expected{{0, 0x80000000u}}; // the start marker
    uint32_t seed = 656;

    uint32_t next() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    }
    // An active-video word: 01-FE, as the standard reserves 00 and FF.
    uint32_t sample() { return 1 + next() % 0xFE; }

    void reference(uint32_t xy) {
        const size_t at = bus.words.size();
        bus.add({0xFF, 0x00, 0x00, xy});
        const uint32_t kind = (xy & 0x10) ? 0x10000000u : 0x40000000u;
        expected.push_back({edgeOf(at), kind | (xyValid(xy) ? 0 : 0x00800000u) | xy});
    }
    void line(int f, int v, int blankingPairs, int activeWords, uint32_t badXy = 0) {
        reference(badXy ? badXy : xyWord(f, v, 1));
        expected.push_back({edgeOf(bus.words.size()), 0x20000000u});
        for (int i = 0; i < blankingPairs; ++i)
            bus.add({0x80, 0x10});
        reference(xyWord(f, v, 0));
        static const uint32_t kinds[4] = {0x02000000u, 0x01000000u, 0x04000000u, 0x01000000u};
        for (int i = 0; i < activeWords; ++i) {
            const uint32_t w = sample();
            expected.push_back({edgeOf(bus.words.size()), kinds[i & 3] | w});
            bus.add({w});
        }
    }
    // Lines of two fields, the first and last of each in vertical blanking.
    void frame(int linesPerField, int activeWords) {
        for (int f = 0; f < 2; ++f)
            for (int l = 0; l < linesPerField; ++l)
                line(f, l == 0 || l == linesPerField - 1, 6, activeWords);
    }
    // The end marker at the end of the capture.
    std::vector<Item> finished() const {
        std::vector<Item> all = expected;
        all.push_back({bus.tail(), 0x80000000u});
        return all;
    }
};

} // namespace bt656test

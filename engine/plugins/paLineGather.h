#pragma once
// A bus value of a sample state, gathered by one table lookup for each state
// byte that holds one of its lines (one or two bytes for lines on
// neighbouring channels). Line i gives bit i, or bit width-1-i with
// `topFirst`; a line outside channels 0-127 reads low.
#include <cstdint>
#include <cstring>

struct paLineGather {
    int bytes[16];
    int count = 0;
    uint32_t part[16][256];

    paLineGather(const int* lines, int width, bool topFirst) {
        int slotOf[16];
        for (int& k : slotOf)
            k = -1;
        for (int i = 0; i < width; ++i) {
            const int c = lines[i];
            if (c < 0 || c >= 128)
                continue;
            const int b = c >> 3;
            if (slotOf[b] < 0) {
                slotOf[b] = count;
                bytes[count] = b;
                memset(part[count], 0, sizeof part[count]);
                ++count;
            }
            const uint32_t bit = 1u << (topFirst ? width - 1 - i : i);
            uint32_t* table = part[slotOf[b]];
            for (int v = 0; v < 256; ++v)
                if ((v >> (c & 7)) & 1)
                    table[v] |= bit;
        }
    }
    uint32_t value(const uint8_t* state) const {
        uint32_t v = 0;
        for (int k = 0; k < count; ++k)
            v |= part[k][state[bytes[k]]];
        return v;
    }
};

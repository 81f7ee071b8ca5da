// The simulated instrument's LTPI link for protocol-analyzer captures: both
// lanes of a link that trains at 25 MHz SDR (Link Detect, Link Speed,
// Advertise, Configure and Accept frames), announces DDR in a second Link
// Speed frame and then runs at 100 MHz DDR with Default I/O and Default Data
// frames, a lane-0 frame with a symbol error, a lane-0 frame that stalls
// while lane 1 sends three frames, and a lone lane-0 comma that times out.
//
// The module samples at 10 GS/s, more than the read queue's 32-bit sample
// rate holds, so the time words count 100 ps ticks whatever rate the slot
// has. Protocol word: bits 7-0 the lane 0 byte, 8 its K flag, 14 its symbol
// error, 15 lane 0 present; bits 23-16 the lane 1 byte, 24 its K flag; bits
// 31 and 30 are the word tag, so lane 1 is present in every word and carries
// 0x00 where it is idle.
//
// Frames end in a CRC-8 (polynomial 0x07, initial 0) over bytes 1-14, most-
// significant bit first; VQ_SIM_LTPI_CRC=reflected sends the same scene with
// the CRC taken least-significant bit first.
//
// tests/fixtures/pa/ltpi/sim_link_records*.txt list the records the scene
// decodes to (made by the script beside them); change them together.
#include "PaWordGenerators.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>

namespace vqsim {

namespace {

uint8_t crc8(const uint8_t* data, int n, bool reflected) {
    uint8_t crc = 0;
    for (int i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b) {
            if (reflected)
                crc = uint8_t(crc & 1 ? (crc >> 1) ^ 0xE0 : crc >> 1);
            else
                crc = uint8_t(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
        }
    }
    return crc;
}

// The lane parts of the words, by tick.
struct LaneByte {
    bool present = false;
    uint8_t byte = 0;
    bool k = false;
    bool symbolError = false;
};

struct Slot {
    LaneByte lane[2];
};

struct Link {
    bool reflected = false;
    std::map<uint64_t, Slot> slots;

    // A frame of one lane from its first byte's tick, one byte every
    // byteTicks: comma and subtype, the payload (padded with zeros to byte
    // 14) and its CRC; only the first `send` bytes go out.
    void frame(int lane, uint64_t tick, uint64_t byteTicks, uint8_t comma, uint8_t subtype,
               std::initializer_list<uint8_t> payload, int send = 16, int symbolErrorAt = -1) {
        uint8_t f[16] = {comma, subtype};
        int i = 2;
        for (uint8_t b : payload)
            if (i < 15)
                f[i++] = b;
        f[15] = crc8(f + 1, 14, reflected);
        for (int k = 0; k < send && k < 16; ++k) {
            LaneByte& b = slots[tick + uint64_t(k) * byteTicks].lane[lane];
            b.present = true;
            b.byte = f[k];
            b.k = k == 0;
            b.symbolError = k == symbolErrorAt;
        }
    }

    void write(std::vector<uint32_t>* out) const {
        PaTimedWords link{out};
        for (const auto& s : slots) {
            const LaneByte& l0 = s.second.lane[0];
            const LaneByte& l1 = s.second.lane[1];
            uint32_t w = uint32_t(l1.present ? l1.byte : 0) << 16 | (l1.present && l1.k ? 1u << 24 : 0);
            if (l0.present)
                w |= 1u << 15 | l0.byte | (l0.k ? 1u << 8 : 0) | (l0.symbolError ? 1u << 14 : 0);
            link.word(s.first, w);
        }
    }
};

// The scene in 100 ps ticks. Frames go in pairs, lane 1 first and lane 0
// two bytes later, 20 byte times apart.
void scene(Link& l) {
    // Training at 25 MHz SDR: ten bit times of 40 ns a byte.
    uint64_t tb = 4000;
    uint64_t t = 10000;
    const auto pair = [&](uint8_t comma1, uint8_t sub1, std::initializer_list<uint8_t> p1, uint8_t comma0,
                          uint8_t sub0, std::initializer_list<uint8_t> p0) {
        l.frame(1, t, tb, comma1, sub1, p1);
        l.frame(0, t + 2 * tb, tb, comma0, sub0, p0);
        t += 20 * tb;
    };
    pair(0xBC, 0x00, {0x01, 0x00, 0x4C, 0x54}, 0xBC, 0x00, {0x01, 0x00, 0x4C, 0x54});
    pair(0xBC, 0x01, {0x00, 0x03, 0x00, 0x1F}, 0xBC, 0x01, {0x00, 0x03, 0x00, 0x1F});
    pair(0xDC, 0x00, {0x01, 0x0F, 0x04, 0x02}, 0xDC, 0x00, {0x01, 0x0F, 0x04, 0x02});
    pair(0xDC, 0x02, {0x01, 0x0F}, 0xDC, 0x01, {0x01, 0x0F});

    // 100 MHz DDR from here: the Link Speed frames announce it (byte 4
    // bit 7); five ns of a bit, 50 ns a byte.
    tb = 500;
    t = 400000;
    pair(0xBC, 0x01, {0x00, 0x03, 0x80, 0x1F}, 0xBC, 0x01, {0x00, 0x03, 0x80, 0x1F});
    pair(0xFC, 0x00, {0x00, 0x5A, 0x00, 0x11}, 0xFC, 0x00, {0x00, 0xA5, 0x00, 0x22});
    l.frame(1, t, tb, 0xFC, 0x00, {0x01, 0x5A, 0x01, 0x11});
    l.frame(0, t + 2 * tb, tb, 0xFC, 0x00, {0x01, 0xA5, 0x01, 0x22}, 16, 6);
    t += 20 * tb;
    pair(0xFC, 0x01, {0x10, 0x20, 0x30, 0x40}, 0xFC, 0x01, {0x50, 0x60, 0x70, 0x80});
    // Lane 0 stalls after five bytes; lane 1's third frame gives it up.
    l.frame(0, t + 2 * tb, tb, 0xFC, 0x00, {0x02, 0xA5, 0x02}, 5);
    for (uint8_t counter = 2; counter <= 4; ++counter) {
        l.frame(1, t, tb, 0xFC, 0x00, {counter, 0x5A, counter, 0x11});
        t += 20 * tb;
    }
    // A lone lane-0 comma, then 100 us of silence: it times out when lane 0
    // speaks again.
    l.frame(0, t + 2 * tb, tb, 0xFC, 0x00, {}, 1);
    l.frame(1, t, tb, 0xFC, 0x01, {0x11, 0x22, 0x33, 0x44});
    t += 20 * tb + 1000000;
    for (uint8_t counter = 5; counter < 25; ++counter)
        pair(0xFC, 0x00, {counter, 0x5A, counter, 0x11}, 0xFC, 0x00, {counter, 0xA5, counter, 0x22});
    pair(0xFC, 0x01, {0xDE, 0xAD, 0xBE, 0xEF}, 0xFC, 0x01, {0xCA, 0xFE, 0xF0, 0x0D});
}

void* create(const PaGenContext&) {
    Link link;
    const char* order = std::getenv("VQ_SIM_LTPI_CRC");
    link.reflected = order && std::strcmp(order, "reflected") == 0;
    scene(link);
    auto* state = new PaWordList;
    link.write(&state->words);
    return state;
}

} // namespace

extern const PaWordGenerator kPaLTPIWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim

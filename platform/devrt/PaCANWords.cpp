// The simulated instrument's CAN bus for protocol-analyzer captures: a fixed
// scene of frames (standard, extended, remote, CAN FD with and without data,
// frames with error codes, a cut frame, an error frame and an overload frame)
// turned into device words at the capture's sample rate and the bit times of
// the set-up block (bytes 111 and 115: samples per bit; byte 119 bit 6: ISO
// CAN FD, which puts the stuff count before the CRC).
//
// Protocol word: bits 7-0 the frame byte, 8 end of frame, 9 start of frame,
// 10 byte valid, 14-11 event code.
//
// tests/fixtures/pa/can/sim_bus_records.txt lists the records the scene
// decodes to; change both together.
#include "PaCANWords.h"

#include "PaWordGenerators.h"

#include <algorithm>

namespace vqsim {

namespace {
const int kFdLengths[8] = {8, 12, 16, 20, 24, 32, 48, 64};

int dataLength(const CanSimFrame& f) {
    if (f.remote)
        return 0;
    return f.fd && (f.dlc & 8) ? kFdLengths[f.dlc & 7] : (f.dlc & 15);
}
} // namespace

std::vector<uint8_t> canFrameBytes(const CanSimFrame& f, bool isoCrc) {
    if (!f.raw.empty())
        return f.raw;
    std::vector<uint8_t> b;
    const uint32_t baseId = f.extended ? (f.id >> 18) & 0x7FF : f.id & 0x7FF;
    b.push_back(uint8_t(baseId >> 6));
    if (f.extended) {
        // SRR and IDE recessive; then the 18 low identifier bits, RTR, FDF.
        b.push_back(uint8_t((baseId & 0x3F) << 2 | 3));
        b.push_back(uint8_t(f.id >> 10));
        b.push_back(uint8_t(f.id >> 2));
        b.push_back(uint8_t((f.id & 3) << 3 | (f.remote ? 4 : 0) | (f.fd ? 1 : 0)));
    } else {
        b.push_back(uint8_t((baseId & 0x3F) << 2 | (f.remote ? 2 : 0)));
        b.push_back(f.fd ? 1 : 0);
    }
    b.push_back(f.dlc);
    const int n = dataLength(f);
    for (int i = 0; i < n; ++i)
        b.push_back(i < int(f.data.size()) ? f.data[size_t(i)] : 0);
    if (f.fd) {
        if (isoCrc) {
            const uint8_t gray = uint8_t((f.stuffCount ^ (f.stuffCount >> 1)) & 7);
            const uint8_t parity = uint8_t((gray ^ (gray >> 1) ^ (gray >> 2)) & 1);
            b.push_back(uint8_t(gray << 1 | parity));
        }
        // The CRC right-aligned before its delimiter (bit 0).
        const uint32_t v = n <= 16 ? ((f.crc >> 1) << 8 | (f.crc & 1) << 1 | 1)
                                   : ((f.crc >> 5) << 8 | (f.crc & 0x1F) << 1 | 1);
        b.push_back(uint8_t(v >> 16));
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    } else {
        const uint32_t v = (f.crc & 0x7FFF) << 1 | 1;
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    }
    // ACK slot (dominant when acknowledged), then recessive bits.
    b.push_back(f.acked ? 0x7F : 0xFF);
    return b;
}

void CanWordWriter::frame(const CanSimFrame& f) {
    std::vector<uint8_t> bytes = canFrameBytes(f, isoCrc);
    if (f.sendBytes >= 0 && size_t(f.sendBytes) < bytes.size())
        bytes.resize(size_t(f.sendBytes));
    // Data, stuff count and CRC of a CAN FD frame go at the data-phase rate.
    const size_t header = f.extended ? 6 : 4;
    const size_t fastEnd = bytes.size() - 1;
    double t = double(f.atNs) * double(sampleRate) / 1e9;
    PaTimedWords line{out, lastTick};
    for (size_t i = 0; i < bytes.size(); ++i) {
        t += 8 * (f.fd && i >= header && i < fastEnd ? dataBitTicks : bitTicks);
        uint32_t w = 1u << 10 | bytes[i];
        if (i == 0)
            w |= 1u << 9;
        if (i + 1 == bytes.size())
            w |= 1u << 8;
        if (f.event && int(i) == f.eventAt)
            w |= uint32_t(f.event & 15) << 11;
        line.word(uint64_t(t), w);
    }
    lastTick = line.lastTick;
}

namespace {

std::vector<uint8_t> counting(int n) {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(uint8_t(i));
    return v;
}

std::vector<CanSimFrame> scene() {
    std::vector<CanSimFrame> s;
    auto add = [&s](uint64_t atUs) -> CanSimFrame& {
        s.emplace_back();
        s.back().atNs = atUs * 1000;
        return s.back();
    };
    CanSimFrame* f = &add(100); // standard data frame
    f->id = 0x123, f->dlc = 2, f->data = {0xAB, 0xCD}, f->crc = 0x1234;
    f = &add(1000); // extended data frame
    f->id = 0x18DAF110, f->extended = true, f->dlc = 8, f->data = {0x02, 0x10, 0x03, 0, 0, 0, 0, 0},
    f->crc = 0x2A5F;
    f = &add(2000); // standard remote frame
    f->id = 0x7DF, f->remote = true, f->dlc = 8, f->crc = 0x0F0F;
    f = &add(3000); // extended remote frame
    f->id = 0x0CF00400, f->extended = true, f->remote = true, f->dlc = 4, f->crc = 0x1111;
    f = &add(4000); // CAN FD, 12 bytes: 17-bit CRC
    f->id = 0x456, f->fd = true, f->dlc = 9, f->data = counting(12), f->stuffCount = 5, f->crc = 0x1ABCD;
    f = &add(5000); // extended CAN FD, 32 bytes: 21-bit CRC
    f->id = 0x1234567, f->extended = true, f->fd = true, f->dlc = 13, f->data = counting(32),
    f->stuffCount = 3, f->crc = 0x12345;
    f = &add(6000); // CAN FD without data
    f->id = 0x0AA, f->fd = true, f->dlc = 0, f->stuffCount = 6, f->crc = 0x0F0F0;
    f = &add(7000); // CRC error on the CRC's second byte
    f->id = 0x321, f->dlc = 1, f->data = {0x55}, f->crc = 0x0666, f->event = 5, f->eventAt = 6;
    f = &add(8000); // not acknowledged
    f->id = 0x100, f->dlc = 2, f->data = {0x11, 0x22}, f->crc = 0x4321, f->acked = false, f->event = 6,
    f->eventAt = 8;
    f = &add(9000); // stuffing error in the control field: the frame breaks off
    f->id = 0x200, f->dlc = 8, f->event = 1, f->eventAt = 2, f->sendBytes = 3;
    f = &add(9100); // the error frame that follows
    f->raw = {0x00, 0x00}, f->event = 9;
    f = &add(10000); // an overload frame
    f->raw = {0x00, 0xFF}, f->event = 8;
    f = &add(11000); // and a standard frame after them
    f->id = 0x0F0, f->dlc = 8, f->data = {'S', 'X', 'A', ' ', 'C', 'A', 'N', '!'}, f->crc = 0x7ACE;
    return s;
}

using State = PaWordList;

uint16_t setupU16(const std::vector<uint8_t>& s, size_t at) {
    return uint16_t(s[at] | s[at + 1] << 8);
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    auto* state = new State;
    CanWordWriter w{&state->words, context.sampleRate, 0, 0, true};
    // Without a CAN set-up: 500 kbit/s, 2 Mbit/s in the data phase, ISO.
    w.bitTicks = double(context.sampleRate) / 500000.0;
    w.dataBitTicks = double(context.sampleRate) / 2000000.0;
    const std::vector<uint8_t>& s = context.setupBlock;
    if (s.size() >= 120) {
        if (setupU16(s, 111))
            w.bitTicks = setupU16(s, 111);
        if (setupU16(s, 115))
            w.dataBitTicks = setupU16(s, 115);
        w.isoCrc = (s[119] & 0x40) != 0;
    }
    for (const CanSimFrame& f : scene())
        w.frame(f);
    return state;
}

} // namespace

extern const PaWordGenerator kPaCANWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim

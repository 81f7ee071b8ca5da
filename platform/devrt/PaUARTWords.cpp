// The simulated instrument's UART lines for protocol-analyzer captures: a
// fixed scene of characters on Tx and Rx turned into device words at the
// capture's sample rate, framed as the set-up asks (samples per bit, data
// bits, parity, stop bits). Each protocol word follows a time word carrying
// the ticks since the previous one; a character's word comes at the end of
// its frame.
//
// Protocol word: bits 0-15 the value (cut to the data bits), 16 character
// valid, 18 idle/break event, 19-20 error (1 parity, 2 stop bit), 21 line
// (0 Tx, 1 Rx).
//
// tests/fixtures/pa/uart/sim_lines.txt lists the records the scene decodes
// to; change both together.
#include "PaUARTLine.h"

namespace vqsim {

namespace {

constexpr uint32_t kValid = 1u << 16;
constexpr uint32_t kIdleBreak = 1u << 18;
constexpr int kTx = 0, kRx = 1;
constexpr int kParityError = 1, kStopError = 2;

struct Builder : UartLineWords {
    // A character whose frame ends at character slot `slot` (in frames
    // from the capture start).
    void character(uint64_t slot, int line, int value, int error = 0) {
        word(slot * frameTicks,
             kValid | (uint32_t(value) & dataMask) | uint32_t(error & 3) << 19 | uint32_t(line & 1) << 21);
    }
    // Back-to-back characters from slot `first` on.
    void text(uint64_t first, int line, const char* s) {
        for (uint64_t k = 0; s[k]; ++k)
            character(first + k, line, static_cast<unsigned char>(s[k]));
    }
    void idleBreak(uint64_t slot, int line) {
        word(slot * frameTicks, kIdleBreak | uint32_t(line & 1) << 21);
    }
};

void buildScene(Builder& g) {
    // A terminal session: command and answer lines ended by CR LF.
    g.text(11, kTx, "Hello\r\nWorld");
    g.character(40, kRx, 'O');
    g.character(41, kRx, 'K', kParityError);
    g.text(42, kRx, "\r\n");
    g.idleBreak(50, kRx);
    // A line longer than the wrap length, one character with a bad stop bit.
    g.text(60, kTx, "AB");
    g.character(62, kTx, 'C', kStopError);
    g.text(63, kTx, "DEFGHIJKLMNOPQRST");
    // After a pause past the gap limit.
    g.text(90, kTx, "xyz");
    g.text(95, kRx, "ok");
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    Builder g;
    g.configure(context);
    buildScene(g);
    return paWordListOf(std::move(g.words));
}

} // namespace

extern const PaWordGenerator kPaUARTWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim

// Keyboard and Mouse mode: each byte by its role in the command and answer
// exchanges, key code sequences and mouse packets, the scan code set and the
// mouse type and rate as the traffic changes them.
#include "Ps2Kit.h"

#include <functional>

using namespace ps2test;

namespace {

// Both constants are parts of the options word given to setOptions: the chosen device, and the
// index of the scan code set from bit 20 on.
constexpr uint32_t kKeyboard = 0x10000u, kMouse = 0x20000u;
constexpr uint32_t kSet2 = 1u << 20, kSet3 = 2u << 20;

// Builds the traffic of one case and, beside it, the items it should give.
class Exchange {
public:
    // Only a reference is kept, so the line has to outlive this object.
    explicit Exchange(Ps2Line& l) : m_l(l) {}
    // A host byte stored as `code`.
    Exchange& host(uint8_t b, uint32_t code) {
        // 500 samples are half a millisecond at the scale used here, where 8000 samples are 8 ms.
        // That is too short to end a key sequence by silence.
        m_l.idle(500);
        const Frame f = m_l.host(b);
        byteItems(f, code);
        return *this;
    }
    // A device answer stored as `code`.
    Exchange& answer(uint8_t b, uint32_t code) {
        m_l.idle(500);
        byteItems(m_l.device(b), code);
        return *this;
    }
    // Device bytes sent on their own, `gap` apart, after `quiet` samples.
    std::vector<Frame> burst(std::initializer_list<uint8_t> bytes, int64_t quiet = 10000, int64_t gap = 300) {
        // This adds traffic but no items, since the same bytes can become a key sequence, a packet
        // or single items; the caller records that with keys, packet or byteItems. The default
        // silence of 10 ms is enough to end an earlier key sequence.
        m_l.idle(quiet);
        return m_l.burst(bytes, gap);
    }
    // A key code sequence: its brackets and bytes at the first start bit.
    Exchange& keys(const std::vector<Frame>& f, std::initializer_list<uint8_t> bytes, uint32_t kind) {
        // Brackets and bytes share the first start bit and only the idle item lies at the end, so
        // n bytes give n + 3 items. The frames must not be empty.
        m_items.push_back({f.front().start, 0x18000000u});
        for (uint8_t b : bytes)
            m_items.push_back({f.front().start, kind | b});
        m_items.push_back({f.front().start, 0x19000000u});
        m_items.push_back({f.back().end, kIdle});
        return *this;
    }
    // A mouse packet of the first `length` bytes as `kind`, the rest Unknown Byte.
    Exchange& packet(const std::vector<Frame>& f, std::initializer_list<uint8_t> bytes, uint32_t kind,
                     size_t length) {
        // length has to be between 1 and the number of frames, as the idle item takes the end of
        // frame length - 1. Five bytes with a length of 3 give six items for the packet and two
        // for each byte left over.
        const std::vector<uint8_t> b(bytes);
        m_items.push_back({f.front().start, 0x16000000u});
        for (size_t i = 0; i < length; ++i)
            m_items.push_back({f.front().start, kind | b[i]});
        m_items.push_back({f.front().start, 0x17000000u});
        m_items.push_back({f[length - 1].end, kIdle});
        for (size_t i = length; i < b.size(); ++i)
            byteItems(f[i], 0x40000000u | b[i]);
        return *this;
    }
    Exchange& byteItems(const Frame& f, uint32_t code) {
        m_items.push_back({f.start, code});
        m_items.push_back({f.end, kIdle});
        return *this;
    }
    std::vector<Item> items() const { return m_items; }

private:
    Ps2Line& m_l;
    std::vector<Item> m_items;
};

// build runs once per case and fills the line and the expected items together, so the positions
// need not be written out by hand.
struct ExchangeCase {
    const char* name;
    // The settings the decode starts from; the traffic may change the scan code set, mouse type or
    // rate after that.
    uint32_t options;
    std::function<void(Exchange&)> build;
};

const ExchangeCase kExchangeCases[] = {
    {"set 2: an extended break, then silence and another key", kKeyboard | kSet2,
     [](Exchange& x) {
         // The bytes lie 300 samples apart and stay one sequence, prefix and break code included.
         // The next key follows after 10 ms and gets brackets of its own.
         x.keys(x.burst({0xE0, 0xF0, 0x75}), {0xE0, 0xF0, 0x75}, 0x13100000u);
         x.keys(x.burst({0x1C}), {0x1C}, 0x13100000u);
     }},
    {"a key sequence ends at 8 ms of silence, not below", kKeyboard | kSet2,
     [](Exchange& x) {
         // 7900 samples between the bytes keep them together, while the 8000 before F0 start a new
         // sequence.
         const std::vector<Frame> a = x.burst({0x12, 0x1C}, 10000, 7900);
         x.keys(a, {0x12, 0x1C}, 0x13100000u);
         x.keys(x.burst({0xF0}, 8000), {0xF0}, 0x13100000u);
     }},
    {"a host request ends the key sequence", kKeyboard | kSet3,
     [](Exchange& x) {
         // The host byte comes only 500 samples after the key, so it is the request and not the
         // silence that closes the sequence.
         x.keys(x.burst({0x1C}), {0x1C}, 0x13200000u);
         x.host(0xF4, 0xC00000F4u).answer(0xFA, 0x610000FAu);
     }},
    {"set the scan code set to 3", kKeyboard | kSet2,
     [](Exchange& x) {
         // The command and its parameter are acknowledged separately. 03 is understood as a
         // parameter only because F0 came before it.
         x.host(0xF0, 0xC00000F0u)
             .answer(0xFA, 0x610000FAu)
             .host(0x03, 0x1D100003u)
             .answer(0xFA, 0x610000FAu);
         // The options still say set 2, but the key is now marked as set 3.
         x.keys(x.burst({0x1C}), {0x1C}, 0x13200000u);
     }},
    {"ask for the scan code set", kKeyboard | kSet2,
     [](Exchange& x) {
         x.host(0xF0, 0xC00000F0u).answer(0xFA, 0x610000FAu).host(0x00, 0x1D000000u);
         // After a parameter of 00 two answers are due, first the acknowledge and then the number
         // of the set.
         x.answer(0xFA, 0x610000FAu).answer(0x02, 0x1D300002u);
     }},
    {"a scan code set answer of 4 or more", kKeyboard | kSet2,
     [](Exchange& x) {
         x.host(0xF0, 0xC00000F0u).answer(0xFA, 0x610000FAu).host(0x00, 0x1D000000u);
         x.answer(0xFA, 0x610000FAu).answer(0x07, 0x1D400007u);
     }},
    {"an invalid scan code set awaits no answer", kKeyboard | kSet2,
     [](Exchange& x) {
         // 04 is no valid set, so the exchange ends with the parameter, and the set in use stays
         // as it was.
         x.host(0xF0, 0xC00000F0u).answer(0xFA, 0x610000FAu).host(0x04, 0x1D200004u);
         // The acknowledge is collected as a key byte, of the set kept.
         x.keys(x.burst({0xFA}, 500), {0xFA}, 0x13100000u);
     }},
    {"LEDs: all three, then an invalid parameter", kKeyboard | kSet2,
     [](Exchange& x) {
         x.host(0xED, 0xC00000EDu)
             .answer(0xFA, 0x610000FAu)
             .host(0x07, 0x1C000007u)
             .answer(0xFA, 0x610000FAu);
         // 08 is marked as invalid, but its acknowledge is still awaited, unlike after an invalid
         // scan code set or typematic rate.
         x.host(0xED, 0xC00000EDu)
             .answer(0xFA, 0x610000FAu)
             .host(0x08, 0x1C100008u)
             .answer(0xFA, 0x610000FAu);
     }},
    {"typematic rate: valid, then bit 7 set", kKeyboard | kSet2,
     [](Exchange& x) {
         x.host(0xF3, 0xC00000F3u)
             .answer(0xFA, 0x610000FAu)
             .host(0x2B, 0x1E00002Bu)
             .answer(0xFA, 0x610000FAu);
         // 80 has bit 7 set and ends the exchange, so the FA after it is no longer an acknowledge
         // but a key byte.
         x.host(0xF3, 0xC00000F3u).answer(0xFA, 0x610000FAu).host(0x80, 0x1E100080u);
         x.keys(x.burst({0xFA}, 500), {0xFA}, 0x13100000u);
     }},
    {"echo answered by echo, then by an acknowledge", kKeyboard | kSet2,
     [](Exchange& x) {
         // An echo expects its own byte back. FA, the usual acknowledge, gets a code of its own
         // here.
         x.host(0xEE, 0xC00000EEu).answer(0xEE, 0x1F0000EEu);
         x.host(0xEE, 0xC00000EEu).answer(0xFA, 0x1F1000FAu);
     }},
    {"resend request and a missing acknowledge", kKeyboard | kSet2,
     [](Exchange& x) {
         x.host(0xF4, 0xC00000F4u).answer(0xFE, 0x1B0000FEu);
         // Anything unexpected in place of the acknowledge is still stored as the answer, with its
         // value in the low byte.
         x.host(0xF4, 0xC00000F4u).answer(0x00, 0x62000000u);
     }},
    {"two host commands with no answer between: each completes once", kKeyboard | kSet2,
     [](Exchange& x) { x.host(0xF4, 0xC00000F4u).host(0xED, 0xC00000EDu).answer(0xFA, 0x610000FAu); }},
    {"resend: the byte sent again", kKeyboard | kSet2,
     [](Exchange& x) { x.host(0xFE, 0xC00000FEu).answer(0x1C, 0x1A00001Cu); }},
    {"reset: self-test passed, set 2 again", kKeyboard | kSet3,
     [](Exchange& x) {
         x.host(0xFF, 0xC00000FFu).answer(0xFA, 0x610000FAu).answer(0xAA, 0x300000AAu);
         // The case starts in set 3, so the mark of set 2 shows that the reset changed it.
         x.keys(x.burst({0x1C}), {0x1C}, 0x13100000u);
     }},
    {"reset: self-test failed, and an unknown answer", kKeyboard | kSet2,
     [](Exchange& x) {
         x.host(0xFF, 0xC00000FFu).answer(0xFA, 0x610000FAu).answer(0xFC, 0x310000FCu);
         // Neither AA nor FC: the byte becomes an unknown one, and the exchange is over.
         x.host(0xFF, 0xC00000FFu).answer(0xFA, 0x610000FAu).answer(0x55, 0x40000055u);
     }},
    {"identify keyboard", kKeyboard | kSet2,
     [](Exchange& x) {
         // The two identifier bytes have different codes, so they are told apart by their place
         // after the acknowledge.
         x.host(0xF2, 0xC00000F2u)
             .answer(0xFA, 0x610000FAu)
             .answer(0xAB, 0x210000ABu)
             .answer(0x83, 0x22000083u);
     }},

    {"mouse reset: self-test, identifier 3, then 4-byte packets", kMouse,
     [](Exchange& x) {
         x.host(0xFF, 0xC00000FFu)
             .answer(0xFA, 0x610000FAu)
             .answer(0xAA, 0x300000AAu)
             .answer(0x03, 0x20000003u);
         // Identifier 3 makes the packets four bytes long, although the options name the standard
         // mouse.
         x.packet(x.burst({0x08, 0x01, 0x02, 0xFF}), {0x08, 0x01, 0x02, 0xFF}, 0x11000000u, 4);
     }},
    {"mouse identifier 4: five-button packets", kMouse,
     [](Exchange& x) {
         // The identifier is also taken from an answer to F2, without a reset, and 4 selects the
         // other kind of four-byte packet.
         x.host(0xF2, 0xC00000F2u).answer(0xFA, 0x610000FAu).answer(0x04, 0x20000004u);
         x.packet(x.burst({0x08, 0x01, 0x02, 0x10}), {0x08, 0x01, 0x02, 0x10}, 0x12000000u, 4);
     }},
    {"standard mouse: a packet of 3", kMouse,
     [](Exchange& x) {
         x.packet(x.burst({0x09, 0x12, 0xF0}), {0x09, 0x12, 0xF0}, 0x10000000u, 3);
     }},
    {"standard mouse: 5 bytes, a packet and two unknown", kMouse,
     [](Exchange& x) {
         // The two bytes past the packet do not start a second, incomplete one; each is stored by
         // itself.
         x.packet(x.burst({0x09, 0x12, 0xF0, 0x01, 0x02}), {0x09, 0x12, 0xF0, 0x01, 0x02}, 0x10000000u, 3);
     }},
    {"standard mouse: 2 and 1 bytes are incomplete", kMouse,
     [](Exchange& x) {
         // A burst shorter than a packet keeps its bytes together under the incomplete code, even
         // when there is only one.
         x.packet(x.burst({0x12, 0x34}), {0x12, 0x34}, 0xD1000000u, 2);
         x.packet(x.burst({0x08}), {0x08}, 0xD1000000u, 1);
     }},
    {"self-test pairs: pass with identifier 0, fail with identifier 3", kMouse,
     [](Exchange& x) {
         // No host command precedes the pair, so it is recognised by its two bytes alone and gets
         // single items instead of packet brackets.
         const std::vector<Frame> a = x.burst({0xAA, 0x00});
         x.byteItems(a[0], 0x300000AAu).byteItems(a[1], 0x20000000u);
         const std::vector<Frame> b = x.burst({0xFC, 0x03});
         x.byteItems(b[0], 0x310000FCu).byteItems(b[1], 0x20000003u);
         // The identifier counts even after a failed self-test: the packets that follow have four
         // bytes.
         x.packet(x.burst({0x08, 0x00, 0x00, 0x01}), {0x08, 0x00, 0x00, 0x01}, 0x11000000u, 4);
     }},
    {"a self-test pair with an unknown identifier", kMouse,
     [](Exchange& x) {
         const std::vector<Frame> a = x.burst({0xAA, 0x07});
         x.byteItems(a[0], 0x300000AAu).byteItems(a[1], 0x20000007u);
         // After identifier 7 the packet length is not known. Two bytes are still incomplete, but
         // with three the first stands alone in the brackets and the others are unknown bytes.
         x.packet(x.burst({0x08, 0x01}), {0x08, 0x01}, 0xD1000000u, 2);
         x.packet(x.burst({0x08, 0x01, 0x02}), {0x08, 0x01, 0x02}, 0xD0000000u, 1);
     }},
    {"10 reports a second: 70 ms keeps the burst", kMouse,
     [](Exchange& x) {
         x.host(0xF3, 0xC00000F3u)
             .answer(0xFA, 0x610000FAu)
             .host(0x0A, 0x1400000Au)
             .answer(0xFA, 0x610000FAu);
         // The silence that ends a burst grows with the time between reports. Ten a second are 100
         // ms apart, so 70 ms still belongs to the same packet.
         x.packet(x.burst({0x08, 0x00, 0x00}, 90000, 70000), {0x08, 0x00, 0x00}, 0x10000000u, 3);
     }},
    {"10 reports a second: 80 ms ends the burst", kMouse,
     [](Exchange& x) {
         x.host(0xF3, 0xC00000F3u)
             .answer(0xFA, 0x610000FAu)
             .host(0x0A, 0x1400000Au)
             .answer(0xFA, 0x610000FAu);
         // At 80 ms the limit is reached and both bytes stand alone, so each frame goes to packet
         // as a list of one.
         const std::vector<Frame> f = x.burst({0x08, 0x00}, 90000, 80000);
         x.packet({f[0]}, {0x08}, 0xD1000000u, 1).packet({f[1]}, {0x00}, 0xD1000000u, 1);
     }},
    {"set defaults brings the rate back to 100", kMouse,
     [](Exchange& x) {
         x.host(0xF3, 0xC00000F3u)
             .answer(0xFA, 0x610000FAu)
             .host(0x0A, 0x1400000Au)
             .answer(0xFA, 0x610000FAu);
         x.host(0xF6, 0xC00000F6u).answer(0xFA, 0x610000FAu);
         // Had the rate stayed at 10, a gap of 9 ms would lie well within a packet. The split
         // shows that F6 took effect.
         const std::vector<Frame> f = x.burst({0x08, 0x00}, 90000, 9000);
         x.packet({f[0]}, {0x08}, 0xD1000000u, 1).packet({f[1]}, {0x00}, 0xD1000000u, 1);
     }},
    {"resolution, a response error and a resend", kMouse,
     [](Exchange& x) {
         x.host(0xE8, 0xC00000E8u)
             .answer(0xFA, 0x610000FAu)
             .host(0x03, 0x15000003u)
             .answer(0xFA, 0x610000FAu);
         x.host(0xF4, 0xC00000F4u).answer(0xFC, 0x630000FCu);
         // After a resend request the next byte is stored as the one sent again, even when it is
         // FA and would otherwise be an acknowledge.
         x.host(0xFE, 0xC00000FEu).answer(0xFA, 0x1A0000FAu);
     }},
    {"a stored mouse type the dialog does not offer keeps every byte", kMouse | 3u << 22,
     [](Exchange& x) {
         // The type bits hold 3 here, and the bytes are treated as after an unknown identifier:
         // one in brackets, the rest unknown.
         x.packet(x.burst({0x08, 0x01, 0x02}), {0x08, 0x01, 0x02}, 0xD0000000u, 1);
         x.packet(x.burst({0x12, 0x34}), {0x12, 0x34}, 0xD1000000u, 2);
     }},
};

} // namespace

TEST_F(Ps2PluginTest, KeyboardAndMouseExchanges) {
    for (const ExchangeCase& c : kExchangeCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh line, declared before the Exchange that refers to it.
        Ps2Line line;
        Exchange x(line);
        c.build(x);
        line.install();
        setOptions(c.options);
        std::vector<Item> expected = x.items();
        // The decode closes with an idle item on the last sample. The tail is read after install,
        // once the finished line is the capture.
        expected.push_back({fakehost::capture().tail - 1, kIdle});
        // A value no decode can return, so a count that was never written does not pass.
        int32_t count = -1;
        EXPECT_EQ(decode(&count), expected);
        EXPECT_EQ(count, int32_t(expected.size()));
    }
}

// A stop while bytes are collected stores none of them, and no closing item.
TEST_F(Ps2PluginTest, AbortDropsTheCollectedBytes) {
    Ps2Line line;
    line.burst({0x1C, 0x32});
    line.install();
    setOptions(kKeyboard | kSet2);
    // This run without a stop proves that the traffic gives items, so the empty result below can
    // only come from the abort word.
    ASSERT_EQ(decode().size(), 6u); // the sequence of two in brackets, its idle and the closing one
    m_abort = 1;
    EXPECT_TRUE(decode().empty());
}

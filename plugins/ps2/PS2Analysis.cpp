/*
 * Turns PS/2 clock and data samples into decoded items, and keeps the stored settings record in
 * one layout for the dialog and the decoder. A run first migrates the record to the current
 * options word, then feeds batches of line changes to a walk that finds clock edges, tells device
 * frames from host frames by how long the clock was low, and samples the bits. Raw mode emits an
 * item for each field. Keyboard and Mouse mode emit whole bytes, matched to the last host command
 * or gathered into key sequences and mouse packets. The walk has to be begun with the clock level
 * at the range start before its first batch, and finished after the last one, or gathered bytes
 * are lost.
 */
#include "plugins/ps2/PS2Analysis.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <iterator>

namespace ps2dec {

// Shown by decode() for a rate of zero or below, since the walk divides by it to get microseconds.
const char* settingsErrorText() {
    return "Settings error: the sample rate is 0, no PS/2 clock can be timed";
}

namespace {

// What a stored record shows in the dialog, by the layout its flags' high
// nibble marks: the current one (0xA) in the options word, the older ones
// (0x8, 0x0) over the other words, which knew only the raw mode.
struct Ps2Shown {
    // from and to are range selectors, host and device are colours; mode, scanSet and mouseType
    // are indexes into the choice lists below, with mode -1 when no mode bit is set.
    int32_t from, to, host, device, matlab, mode, scanSet, mouseType;
};
// Reads without changing the record, so opening the dialog on an old layout does not migrate it;
// decode() does that through migrateSettings().
Ps2Shown ps2Shown(const DecodeDataSetting* c) {
    const uint32_t marker = (c->settingsFlags >> 12) & 0xFu;
    const uint32_t words = uint32_t(c->settingWords[kOptionsWord]);
    const uint32_t colour = uint32_t(c->settingWords[kColourWord]);
    const uint32_t mode = uint32_t(c->settingWords[kModeWord]);
    const auto nibble = [](uint32_t w, int n) { return int32_t((w >> (4 * n)) & 0xFu); };
    if (marker == 0xA) {
        // When several mode bits are set, Keyboard wins over Mouse and Mouse over Other, the same
        // order decode() uses, so the dialog shows the mode that will run.
        const int32_t device = words & kModeKeyboard ? 0 : words & kModeMouse ? 1 : words & kModeOther ? 2 : -1;
        return {nibble(words, 2), nibble(words, 3), nibble(words, 0), nibble(words, 1),
                (words & kExportMatlab) ? 1 : 0, device, int32_t((words >> 20) & 3u), int32_t((words >> 22) & 3u)};
    }
    // The 2, 1, 0 at the end stand for Other, scan code set 2 and the standard mouse, the values
    // migrateSettings() gives such a record too.
    if (marker == 0x8)
        return {nibble(colour, 2), nibble(colour, 3), nibble(colour, 1), nibble(colour, 0),
                (words & 0x2u) ? 1 : 0, 2, 1, 0};
    // In this layout the two range selectors fill whole words of their own, and the export choice
    // is bit 2 of the flags instead of a bit in a settings word.
    return {int32_t(words), int32_t(colour), nibble(mode, 1), nibble(mode, 0), (c->settingsFlags & 0x4u) ? 1 : 0,
            2, 1, 0};
}
int32_t ps2From(const DecodeDataSetting* c) { return ps2Shown(c).from; }
int32_t ps2To(const DecodeDataSetting* c) { return ps2Shown(c).to; }
int32_t ps2Host(const DecodeDataSetting* c) { return ps2Shown(c).host; }
int32_t ps2Device(const DecodeDataSetting* c) { return ps2Shown(c).device; }
int32_t ps2Matlab(const DecodeDataSetting* c) { return ps2Shown(c).matlab; }
int32_t ps2Mode(const DecodeDataSetting* c) { return ps2Shown(c).mode; }
int32_t ps2ScanSet(const DecodeDataSetting* c) { return ps2Shown(c).scanSet; }
int32_t ps2MouseType(const DecodeDataSetting* c) { return ps2Shown(c).mouseType; }

// Ties a row to the dialog alone for writing and to one of the readers above for display, so a
// record in an older layout is shown through ps2Shown() and not from the bits the row names.
constexpr vqplugin::Setting ps2DialogSetting(vqplugin::Setting s, int32_t (*read)(const DecodeDataSetting*)) {
    return vqplugin::readBy(vqplugin::writtenBy(s, vqplugin::kWrittenByDialog), read);
}

// The order is part of the stored format: index 0, 1 or 2 becomes bit 16, 17 or 18 of the options
// word, and ps2Shown() turns the bit back into the same index.
const vqplugin::SettingChoice kPs2Devices[] = {
    {"Keyboard", "radio10013"}, {"Mouse", "radio10014"}, {"Other(Only Display Raw Data)", "radio10015"}};
// The stored value is the index, one less than the set's number: set 2 is stored as 1, and the
// walk uses that same index.
const vqplugin::SettingChoice kPs2ScanSets[] = {{"1", nullptr}, {"2", nullptr}, {"3", nullptr}};
// The index also decides the packet length in emitMousePacket(): 3 bytes for index 0, 4 bytes for
// 1 and 2.
const vqplugin::SettingChoice kPs2MouseTypes[] = {
    {"Standard PS/2 Mouse", nullptr}, {"Scroll Whell Mouse", nullptr}, {"Five Buttons Mouse", nullptr}};
constexpr uint32_t kPs2DialogColours = 0x64u;

// DefaultSettings writes a record the dialog does not show (its valid bit
// clear), with an options word of its own; the dialog's defaults differ.
const vqplugin::Setting kPs2SettingRows[] = {
    vqplugin::channelSetting("spin7002", "Clock", 0, 0),
    vqplugin::channelSetting("spin10002", "Data", 1, 1),
    ps2DialogSetting(vqplugin::checkSetting("check10004", "Export Matlab File",
                                            vqplugin::wordBits(kOptionsWord, 19, 1), false),
                     ps2Matlab),
    // One bit a device (16 + index).
    ps2DialogSetting(vqplugin::radioSetting("Device", vqplugin::wordBits(kOptionsWord, 16, 3), 2, kPs2Devices, 3),
                     ps2Mode),
    ps2DialogSetting(vqplugin::choiceSetting("list10016", "Scan Code Set", vqplugin::wordBits(kOptionsWord, 20, 2),
                                             1, kPs2ScanSets, 3),
                     ps2ScanSet),
    ps2DialogSetting(vqplugin::choiceSetting("list10028", "Mouse Type", vqplugin::wordBits(kOptionsWord, 22, 2), 0,
                                             kPs2MouseTypes, 3),
                     ps2MouseType),
    ps2DialogSetting(vqplugin::colourSetting("colour4012", "Host", kOptionsWord, 0, kPs2DialogColours), ps2Host),
    ps2DialogSetting(vqplugin::colourSetting("colour4013", "Device", kOptionsWord, 1, kPs2DialogColours),
                     ps2Device),
    ps2DialogSetting(vqplugin::rangeFromSetting(kOptionsWord, 8, "From", "from"), ps2From),
    ps2DialogSetting(vqplugin::rangeToSetting(kOptionsWord, 12, "To", nullptr, "to"), ps2To),
    vqplugin::fixedSetting(vqplugin::wordBits(kOptionsWord), int32_t(kDefaultOptions), vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), kLayoutCurrent, vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), kLayoutCurrent | kFlagValid, vqplugin::kWrittenByDialog),
};

} // namespace

// The dialog shows a record with its valid bit in one of the three layouts.
const vqplugin::SettingsDeclaration kSettings = {"PS/2 Settings",
                                                 kPs2SettingRows,
                                                 int(std::size(kPs2SettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kOptionsWord | 1u << kColourWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {4, 6, 11, 14},
                                                 nullptr};

// Applies only what the rows assign to the defaults, so the record gets the current layout mark
// without the valid bit and the dialog-only rows have no part in it.
void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

// Returns 1 when a name was written: role 1 on channel 5 gives "5 Data". An unknown role gives an
// empty text and 0; a null pointer or a size of 0 or less gives 0 and leaves the buffer untouched.
// A text too long for the buffer is cut and still counts as written.
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    static const char* const kRoleNames[] = {"Clock", "Data"};
    if (role < 0 || role > 1) {
        text[0] = 0;
        return 0;
    }
    // The role indexes both arrays, so the range check above has to come first.
    snprintf(text, size_t(size), "%d %s", context->roleChannels[role], kRoleNames[role]);
    return 1;
}

} // namespace ps2dec

using namespace ps2dec;

namespace ps2dec {

enum Ps2Mode { kNoMode, kKeyboard, kMouse, kOther };
// Pending answers that are no command byte.
enum : int { kNonePending = -1, kParameterAnswer = 0x100, kScanCodeQuery = 0x101, kTypematicAnswer = 0x102 };
// Lies beyond the three known types, so emitMousePacket() gives it a packet length of 1 and does
// not index its table of kinds with it.
constexpr int kUnknownMouse = 4;

} // namespace ps2dec

// One decode's walk over the clock edges: the frame's bit or field machine
// and, in Keyboard and Mouse mode, the exchange each completed byte belongs to.
class PS2Walk {
    // The frame being sampled, kept in the loop's locals between the machines' calls.
    struct FrameState {
        // Between frames the distance from here is the low or high time of the clock, from which
        // the direction and the end of a burst are decided.
        int64_t prev = 0; // the previous clock edge
        // -1 means no edge has been stamped yet; take() fills start on the next sampled edge.
        int64_t start = -1, end = -1;
        uint32_t value = 0, bitIndex = 0;
        // state is the field to take next: 1 start, 2 data, 3 parity, 4 stop, 5 acknowledge. last
        // is the field most recently taken, by the same numbers. samples counts the bits of the
        // frame, and 0 means the walk is between frames. ones serves the parity check of Other
        // mode.
        uint32_t state = 1, last = 1, ones = 0, samples = 0;
        // 1 is device to host, sampled on falling clock edges; 0 is host to device, sampled on
        // rising ones.
        int direction = 1;
        // closed is set when a frame completes and cleared by the next start bit, so later edges
        // cannot complete the same frame again.
        bool active = false, closed = false;
    };

public:
    // Borrows the analysis object and its byte buffer, so that object has to outlive the walk;
    // bytes left from an earlier run are dropped here.
    PS2Walk(PS2_Analysis* out, Ps2Mode mode, int64_t sampleRate, uint32_t options)
        : m_out(out), m_mode(mode), m_rate(double(sampleRate)), m_collected(out->m_collected) {
        m_collected.clear();
        m_scanSet = int((options >> 20) & 3u);
        m_mouseType = int((options >> 22) & 3u);
        // A type the dialog never offers decodes as an unknown mouse, so its bytes are kept.
        if (m_mouseType == 3)
            m_mouseType = kUnknownMouse;
    }

    // Call once before the first run(). The level at the range start keeps the first change from
    // being taken for a clock edge when only data moved, and the first gap is measured from the
    // range start.
    void begin(int64_t start, int clock) {
        m_f.prev = start;
        m_clock = clock;
    }

    // One batch of changes (at most 256). The clock edges are picked out
    // first, without a branch on which line moved (the data's choice); the
    // bits inside a frame are then taken over locals, and the rest (start
    // bits, acknowledges, completed frames, the time between frames) goes
    // through the machines.
    void run(const int64_t* positions, const uint8_t (*states)[16], int count, int clockByte,
             uint8_t clockMask, int dataByte, uint8_t dataMask) {
        // Sized for the largest batch decode() asks for, its kBatch of 256; raising one without
        // the other would overrun this array.
        uint16_t edges[256];
        int n = 0;
        uint32_t clock = uint32_t(m_clock);
        for (int i = 0; i < count; ++i) {
            const uint32_t now = (states[i][clockByte] & clockMask) ? 1u : 0u;
            // The index is written every time, but n advances only when the clock level changed,
            // so the next round overwrites an entry that was no edge.
            edges[n] = uint16_t(i);
            n += int(now ^ clock);
            clock = now;
        }
        // The level carries over, so an edge that falls on the first change of the next batch is
        // still seen.
        m_clock = int(clock);
        if (m_mode == kOther) {
            for (int k = 0; k < n; ++k) {
                const int i = edges[k];
                edge(positions[i], (states[i][clockByte] & clockMask) ? 1 : 0,
                     (states[i][dataByte] & dataMask) ? 1 : 0);
                m_f.prev = positions[i];
            }
            return;
        }
        // The fields a bit inside a frame changes, in locals.
        uint32_t state = m_f.state, last = m_f.last, samples = m_f.samples, value = m_f.value,
                 bitIndex = m_f.bitIndex;
        // Needs no writing back after the loop: only betweenFrames() changes it, and it is read
        // again after each call of edge().
        int direction = m_f.direction;
        for (int k = 0; k < n; ++k) {
            const int i = edges[k];
            const uint32_t rising = (states[i][clockByte] & clockMask) ? 1u : 0u;
            const uint32_t data = (states[i][dataByte] & dataMask) ? 1u : 0u;
            if (samples != 0) {
                const bool taking = direction ? !rising : rising;
                // An edge that samples nothing matters in two cases: the rising edge after a
                // device frame's stop bit, which completes the frame, and the falling edge on
                // which a host frame's acknowledge is taken.
                if (!taking) {
                    // A host frame's falling edge takes only the acknowledge.
                    if (direction ? last != 4 : state != 5)
                        continue;
                } else if (state == 2) {
                    // Bits arrive lowest first: 0x1C comes in as 0, 0, 1, 1, 1, 0, 0, 0. These
                    // steps mirror case 2 of bit(), so a change to one belongs in both.
                    value |= data << bitIndex;
                    ++samples;
                    if (++bitIndex == 8) {
                        state = 3;
                        last = 2;
                    }
                    continue;
                } else if (state == 3) {
                    // Parity is counted but not checked here, as in bit(); only Other mode reports
                    // parity errors.
                    ++samples;
                    state = 4;
                    last = 3;
                    continue;
                }
            }
            // The previous edge is the time base between frames; only the
            // machines read it.
            m_f.prev = k > 0 ? positions[edges[k - 1]] : m_f.prev;
            // edge() and what it calls work on m_f alone, so the locals are stored before the call
            // and loaded again after it; a field left out on either side would go stale.
            m_f.state = state;
            m_f.last = last;
            m_f.samples = samples;
            m_f.value = value;
            m_f.bitIndex = bitIndex;
            edge(positions[i], int(rising), int(data));
            state = m_f.state;
            last = m_f.last;
            samples = m_f.samples;
            value = m_f.value;
            bitIndex = m_f.bitIndex;
            direction = m_f.direction;
        }
        // Edges handled inside the loop skip the update of prev, so the last edge of the batch is
        // recorded here for the first gap of the next one.
        if (n > 0)
            m_f.prev = positions[edges[n - 1]];
        m_f.state = state;
        m_f.last = last;
        m_f.samples = samples;
        m_f.value = value;
        m_f.bitIndex = bitIndex;
    }

    // The walk reached the range end: what is collected, then the closing idle item.
    void finish(int64_t end) {
        if (m_mode == kKeyboard)
            emitKeySequence();
        else if (m_mode == kMouse)
            emitMousePacket();
        // Added after the collected bytes, because their items carry earlier positions. A byte
        // whose frame is still incomplete in Keyboard or Mouse mode is not emitted.
        add(end, kIdle);
    }

private:
    void add(int64_t position, uint32_t code) { m_out->addItem(position, code); }
    // Clears only the span and the value. state, last, samples and ones keep running, because
    // Other mode calls this after each field in the middle of a frame.
    void resetFrame() {
        m_f.start = -1;
        m_f.end = -1;
        m_f.value = 0;
        m_f.bitIndex = 0;
    }
    double microseconds(int64_t samples) const { return double(samples) * 1000000.0 / m_rate; }

    // Between frames: the direction decision, and what it ends of a key
    // sequence or mouse burst.
    __attribute__((noinline)) void betweenFrames(int64_t position, int rising) {
        if (rising) {
            // A device's own clock pulse is low for about 30 to 50 microseconds, while a host that
            // wants to send holds the clock low for 100 or more. At 10 MHz, 1000 samples low are
            // 100 microseconds and mark a host request.
            if (microseconds(position - m_f.prev) >= 80.0) {
                if (m_mode == kKeyboard)
                    emitKeySequence();
                else if (m_mode == kMouse)
                    emitMousePacket();
                // The same rising edge goes on to the host branch of edge(), which samples it for
                // the start bit: the host releases the clock with data held low.
                m_f.direction = 0;
            }
        } else {
            // Here the gap is the time the clock stayed high. Scan codes less than 8 ms apart stay
            // in one sequence.
            if (m_mode == kKeyboard && microseconds(position - m_f.prev) >= 8000.0)
                emitKeySequence();
            else if (m_mode == kMouse && m_mouseRate != 0 &&
                     microseconds(position - m_f.prev) >= 0.8 * 1000000.0 / double(m_mouseRate))
                emitMousePacket();
            // A host request begins with a falling edge too. While data is still high there, no
            // start bit is taken and samples stays 0, so the next rising edge can still switch the
            // direction.
            m_f.direction = 1;
        }
    }

    __attribute__((always_inline)) void edge(int64_t position, int rising, int data) {
        // The direction is decided only outside a frame; a slow clock in the middle of one cannot
        // turn it around.
        if (m_f.samples == 0)
            betweenFrames(position, rising);
        // A frame completes once: a second qualifying edge before the next
        // start bit is no byte of its own.
        if (m_f.direction) {
            if (!rising)
                take(position, data);
            else if (m_f.last == 4 && !m_f.closed)
                complete(position);
        } else if (rising) {
            // After the acknowledge, taken on the falling edge, the next rising edge ends the host
            // frame. Without this test first, that edge would be sampled as a new start bit.
            if (m_f.last == 5 && m_f.state == 1 && !m_f.closed)
                complete(position);
            else
                take(position, data);
        } else if (m_f.state == 5) {
            take(position, data);
        }
    }

    __attribute__((always_inline)) void take(int64_t position, int data) {
        // Stamps the first sampled edge of a field or frame; resetFrame() puts start back to -1
        // for the next one.
        if (m_f.start < 0)
            m_f.start = position;
        if (m_mode == kOther)
            field(position, uint32_t(data));
        else
            bit(position, uint32_t(data));
    }

    // Keyboard and Mouse mode: the bits are taken, only the byte is kept.
    void bit(int64_t position, uint32_t data) {
        // run() handles states 2 and 3 itself with the same steps, so what arrives here from its
        // loop is mainly the start, stop and acknowledge bits.
        switch (m_f.state) {
        case 1:
            // A high level is no start bit: samples stays 0 and the next edge is again judged as
            // one between frames.
            if (data == 0) {
                m_f.active = true;
                m_f.start = position;
                ++m_f.samples;
                m_f.state = 2;
                m_f.last = 1;
                m_f.closed = false;
            }
            break;
        case 2:
            m_f.value |= data << m_f.bitIndex;
            ++m_f.samples;
            if (++m_f.bitIndex == 8) {
                m_f.state = 3;
                m_f.last = 2;
            }
            break;
        case 3:
            ++m_f.samples;
            m_f.state = 4;
            m_f.last = 3;
            break;
        case 4:
            ++m_f.samples;
            m_f.last = 4;
            // A device frame ends with its stop bit, so state returns to 1 while last stays 4,
            // which lets the next rising edge complete it. A host frame still has the device's
            // acknowledge to come.
            if (m_f.direction) {
                m_f.state = 1;
                m_f.active = false;
            } else {
                m_f.state = 5;
            }
            break;
        default:
            ++m_f.samples;
            m_f.state = 1;
            m_f.last = 5;
            m_f.active = false;
            break;
        }
    }

    // Other mode: every field an item, parity, stop and acknowledge checked.
    __attribute__((noinline)) void field(int64_t position, uint32_t data) {
        // Each item starts at the first sampled edge of its field; the reset after it lets take()
        // stamp the next field.
        switch (m_f.state) {
        case 1:
            if (data == 0) {
                m_f.active = true;
                m_f.start = position;
            }
            if (m_f.active) {
                ++m_f.samples;
                add(m_f.start, kStart | data);
                resetFrame();
                m_f.state = 2;
                m_f.last = 1;
                m_f.closed = false;
            }
            break;
        case 2:
            m_f.value |= data << m_f.bitIndex;
            ++m_f.samples;
            m_f.ones += data;
            if (++m_f.bitIndex == 8) {
                add(m_f.start, m_f.value | (m_f.direction ? kDeviceToHost : kHostToDevice));
                resetFrame();
                m_f.state = 3;
                m_f.last = 2;
            }
            break;
        case 3:
            ++m_f.samples;
            // PS/2 uses odd parity over the data and parity bits together. 0x1C has three ones, so
            // a parity bit of 0 gives 3, which is odd and right; a 1 gives 4 and the error code.
            add(m_f.start, (((m_f.ones + data) & 1u) ? kParity : kParityError) | data);
            resetFrame();
            // resetFrame() leaves this count alone, so without clearing it here the next byte's
            // parity would include this one's ones.
            m_f.ones = 0;
            m_f.state = 4;
            m_f.last = 3;
            break;
        case 4:
            ++m_f.samples;
            // A stop bit is high, so a low level is reported as an error.
            add(m_f.start, data ? (kEnd | 1u) : kEndBitErr);
            resetFrame();
            m_f.last = 4;
            if (m_f.direction) {
                m_f.state = 1;
                m_f.active = false;
            } else {
                m_f.state = 5;
            }
            break;
        default:
            ++m_f.samples;
            // The device acknowledges by pulling data low, so here the low level is the good case.
            add(m_f.start, data ? (kAckError | 1u) : kAck);
            resetFrame();
            m_f.state = 1;
            m_f.last = 5;
            m_f.active = false;
            break;
        }
    }

    __attribute__((noinline)) void complete(int64_t position) {
        // Back to 0 makes the next edge one between frames, where direction and gaps are judged
        // again.
        m_f.samples = 0;
        m_f.closed = true;
        if (m_mode == kOther) {
            add(position, kIdle);
            return;
        }
        m_f.end = position;
        const uint32_t b = m_f.value & 0xFFu;
        if (m_f.direction) {
            // With no command waiting, a device byte is unasked data, a scan code or mouse
            // movement, and is kept until a gap, a host request or the range end emits it.
            // Otherwise it is the answer to the host's last byte.
            if (m_pending == kNonePending) {
                m_collected.push_back({m_f.start, m_f.end, b});
                resetFrame();
            } else if (m_mode == kKeyboard) {
                keyboardAnswer(b);
            } else {
                mouseAnswer(b);
            }
        } else if (m_mode == kKeyboard) {
            keyboardHost(b);
        } else {
            mouseHost(b);
        }
    }

    // Relies on m_f.start and m_f.end still holding the span of the byte just completed, so it has
    // to run before anything resets the frame.
    void emitByte(uint32_t code) {
        add(m_f.start, code);
        add(m_f.end, kIdle);
        resetFrame();
    }
    // Closes the exchange: device bytes after this one are collected as data again.
    void answered(uint32_t code) {
        emitByte(code);
        m_pending = kNonePending;
        m_answerIndex = -1;
    }
    // For an answer of several bytes: the command stays pending and the index moves to the next
    // byte.
    void nextAnswer(uint32_t code) {
        emitByte(code);
        ++m_answerIndex;
    }
    // Replaces whatever answer was still outstanding, so a new host byte cuts an unfinished
    // exchange short. With kNonePending the device's reply is collected as ordinary data.
    void awaiting(uint32_t code, int pending) {
        m_pending = pending;
        emitByte(code);
        m_answerIndex = 0;
    }

    static uint32_t selfTest(uint32_t b) {
        if (b == 0xAA)
            return kSelfTestPass | b;
        if (b == 0xFC || b == 0xFD)
            return kSelfTestFail | b;
        return b;
    }

    // A host byte is either a command or the parameter of the one before. After 0xED, 0xF0 or 0xF3
    // the next host byte is read as the parameter whatever its value.
    void keyboardHost(uint32_t b) {
        if (m_ledExpected) {
            if (m_collected.size() == 1) {
                add(m_collected[0].start, selfTest(m_collected[0].value));
                add(m_collected[0].end, kIdle);
                m_collected.clear();
            }
            m_ledExpected = false;
            // The LED parameter uses three bits, so values of 8 and above get the invalid code; an
            // answer is awaited in both cases.
            awaiting(b | (b < 8 ? kSetLed : kSetLedInvalid), kParameterAnswer);
        } else if (m_scanExpected) {
            m_scanExpected = false;
            // Parameter 0 asks for the current set, so the device sends an acknowledge and then
            // the set's number. 1 to 3 select a set, kept as an index: parameter 3 stores 2, and
            // later key sequences use it.
            if (b == 0) {
                awaiting(kGetScanCodeSet, kScanCodeQuery);
            } else if (b <= 3) {
                m_scanSet = int(b) - 1;
                awaiting(b | kSetScanCodeSet, kParameterAnswer);
            } else {
                awaiting(b | kScanCodeSetInvalid, kNonePending);
            }
        } else if (m_typematicExpected) {
            m_typematicExpected = false;
            // Bit 7 of a typematic parameter has to be 0.
            if (b & 0x80u)
                awaiting(b | kSetTypematicInvalid, kNonePending);
            else
                awaiting(b | kSetTypematic, kTypematicAnswer);
        } else {
            m_ledExpected = b == 0xED;
            m_scanExpected = b == 0xF0;
            m_typematicExpected = b == 0xF3;
            // Set defaults and reset both bring a keyboard back to scan code set 2, index 1.
            if (b == 0xF6 || b == 0xFF)
                m_scanSet = 1;
            // The command becomes the key for the reply, on which keyboardAnswer() switches.
            awaiting(b | kHostToDevice, int(b));
        }
    }

    static uint32_t acknowledge(uint32_t b) {
        if (b == 0xFA)
            return kAckFrame | b;
        if (b == 0xFE)
            return kResendRequest | b;
        return kMissAck | b;
    }

    // m_answerIndex tells which byte of the reply this is, 0 being the acknowledge. Commands
    // without a case of their own, and parameters, expect a single acknowledge.
    void keyboardAnswer(uint32_t b) {
        switch (m_pending) {
        case 0xEE:
            answered(b == 0xEE ? (kEcho | b) : b == 0xFE ? (kResendRequest | b) : (kEchoMissing | b));
            break;
        // Three bytes are expected: the acknowledge and two identifier bytes. The command stays
        // pending until the third.
        case 0xF2:
            if (m_answerIndex <= 0)
                nextAnswer(b == 0xFA ? (kAckFrame | b) : (kMissAck | b));
            else if (m_answerIndex == 1)
                nextAnswer(b | kKeyboardId1);
            else
                answered(b | kKeyboardId2);
            break;
        case 0xFE:
            answered(b | kResendByte);
            break;
        // Reset is answered twice: an acknowledge at once, then the self-test result, 0xAA for a
        // pass and 0xFC or 0xFD for a failure.
        case 0xFF:
            if (m_answerIndex <= 0)
                nextAnswer(acknowledge(b));
            else
                answered(b == 0xAA || b == 0xFC || b == 0xFD ? selfTest(b) : (b | kUnknownByte));
            break;
        case kScanCodeQuery:
            if (m_answerIndex <= 0)
                nextAnswer(acknowledge(b));
            else
                answered(b | (b < 4 ? kCurrentScanCodeSet : kCurrentScanCodeSetInvalid));
            break;
        default:
            answered(acknowledge(b));
            break;
        }
    }

    void mouseHost(uint32_t b) {
        if (m_rateExpected) {
            // betweenFrames() derives the gap that ends a packet from this: at 200 reports a
            // second it is 0.8 / 200 s, or 4000 microseconds. A rate of 0 turns the gap test off.
            m_mouseRate = b;
            m_rateExpected = false;
            awaiting(b | kSampleRate, kParameterAnswer);
        } else if (m_resolutionExpected) {
            m_resolutionExpected = false;
            awaiting(b | kResolution, kParameterAnswer);
        } else {
            m_rateExpected = b == 0xF3;
            m_resolutionExpected = b == 0xE8;
            // Both commands put the mouse back to 100 reports a second, for which the gap is 8000
            // microseconds.
            if (b == 0xF6 || b == 0xFF)
                m_mouseRate = 100;
            awaiting(b | kHostToDevice, int(b));
        }
    }

    // For a mouse 0xFC in place of the acknowledge is an error reply, so it is tested before the
    // codes shared with the keyboard.
    static uint32_t mouseAcknowledge(uint32_t b) { return b == 0xFC ? (kResponseError | b) : acknowledge(b); }
    // The identifier also sets the type, and with it the length of later packets: 3 gives the
    // scroll mouse, 4 the five-button mouse, and any other value the standard one.
    uint32_t deviceId(uint32_t b) {
        m_mouseType = b == 3 ? 1 : b == 4 ? 2 : 0;
        return b | kDeviceId;
    }

    void mouseAnswer(uint32_t b) {
        switch (m_pending) {
        case 0xF2:
            if (m_answerIndex <= 0)
                nextAnswer(mouseAcknowledge(b));
            else
                answered(deviceId(b));
            break;
        case 0xFE:
            answered(b | kResendByte);
            break;
        // Unlike a keyboard, a mouse follows the acknowledge and the self-test result with its
        // identifier, so the exchange is three bytes long.
        case 0xFF:
            if (m_answerIndex <= 0)
                nextAnswer(mouseAcknowledge(b));
            else if (m_answerIndex == 1)
                nextAnswer(b == 0xAA   ? (kSelfTestPass | b)
                           : b == 0xFC ? (kSelfTestFail | b)
                                       : (b | kUnknownByte));
            else
                answered(deviceId(b));
            break;
        default:
            answered(mouseAcknowledge(b));
            break;
        }
    }

    // The items of one sequence share the first byte's start, and the idle item at the last byte's
    // end closes them. For E0 75 that makes five items: start mark, two bytes, end mark, idle. An
    // empty buffer adds nothing.
    void emitKeySequence() {
        if (m_collected.empty())
            return;
        const int64_t p = m_collected.front().start;
        // The codes of the three sets lie 0x100000 apart, so index 1 gives kScanCodeSet1 +
        // 0x100000.
        const uint32_t kind = kScanCodeSet1 + uint32_t(m_scanSet) * 0x100000u;
        add(p, kKeyboardPktStart);
        for (const PS2_Analysis::ByteRecord& r : m_collected)
            add(p, kind | r.value);
        add(p, kKeyboardPktEnd);
        add(m_collected.back().end, kIdle);
        m_collected.clear();
    }

    void incompletePacket() {
        const int64_t p = m_collected.front().start;
        add(p, kMousePktStart);
        for (const PS2_Analysis::ByteRecord& r : m_collected)
            add(p, kUncompletePkt | r.value);
        add(p, kMousePktEnd);
        add(m_collected.back().end, kIdle);
        m_collected.clear();
    }

    void emitMousePacket() {
        const size_t n = m_collected.size();
        if (n == 0)
            return;
        const PS2_Analysis::ByteRecord first = m_collected[0];
        // A mouse sends this pair by itself after power-up, with no host command pending, so it
        // arrives here and not in mouseAnswer().
        if (n == 2 && (first.value == 0xAA || first.value == 0xFC)) {
            // A self-test result followed by the identifier.
            const PS2_Analysis::ByteRecord id = m_collected[1];
            add(first.start, first.value == 0xAA ? (kSelfTestPass | 0xAA) : (kSelfTestFail | 0xFC));
            add(first.end, kIdle);
            // Later packets are cut by the type found here; an identifier other than 0, 3 or 4
            // makes the mouse unknown.
            m_mouseType = id.value == 0 ? 0 : id.value == 3 ? 1 : id.value == 4 ? 2 : kUnknownMouse;
            add(id.start, id.value | kDeviceId);
            add(id.end, kIdle);
            m_collected.clear();
            return;
        }
        const size_t length = m_mouseType == 0 ? 3 : m_mouseType <= 2 ? 4 : 1;
        // Two bytes that are no self-test pair count as incomplete even for an unknown mouse,
        // whose length is 1.
        if (n == 2 || n < length) {
            incompletePacket();
            return;
        }
        static const uint32_t kKinds[3] = {kStandardMouse, kScrollMouse, kFiveButtonMouse};
        const uint32_t kind = m_mouseType <= 2 ? kKinds[m_mouseType] : kDeviceToHost;
        add(first.start, kMousePktStart);
        for (size_t i = 0; i < length; ++i)
            add(first.start, kind | m_collected[i].value);
        add(first.start, kMousePktEnd);
        add(m_collected[length - 1].end, kIdle);
        // Bytes beyond one packet are listed singly: five bytes from a standard mouse give a
        // packet of three and two unknown bytes, each closed by an idle item.
        for (size_t i = length; i < n; ++i) {
            add(m_collected[i].start, kUnknownByte | m_collected[i].value);
            add(m_collected[i].end, kIdle);
        }
        m_collected.clear();
    }

    PS2_Analysis* m_out;
    Ps2Mode m_mode;
    double m_rate;
    // A reference to the analysis object's vector, not a copy; clearing it keeps the memory for
    // the next burst.
    std::vector<PS2_Analysis::ByteRecord>& m_collected;

    FrameState m_f;
    int m_clock = 0;
    // The exchange.
    int m_pending = kNonePending;
    // Position within the reply to the pending byte; -1 when nothing is awaited.
    int m_answerIndex = -1;
    // At most one of these is true. They outlive the acknowledge, which clears m_pending, and wait
    // for the next host byte.
    bool m_ledExpected = false, m_scanExpected = false, m_typematicExpected = false;
    bool m_rateExpected = false, m_resolutionExpected = false;
    // Begins as the dialog's choice and then follows the commands seen on the line, as do the
    // mouse type and rate below.
    int m_scanSet = 1;
    int m_mouseType = 0;
    uint32_t m_mouseRate = 100;
};

// Rewrites the record in place and returns the options word. Running it again changes nothing
// more, since the record then carries the current mark and keeps its word.
uint32_t PS2_Analysis::migrateSettings(DecodeDataSetting* context) {
    const uint16_t flags = context->settingsFlags;
    const uint32_t marker = (flags >> 12) & 0xFu;
    const uint32_t old = uint32_t(context->settingWords[kOptionsWord]);
    const uint32_t colour = uint32_t(context->settingWords[kColourWord]);
    const uint32_t mode = uint32_t(context->settingWords[kModeWord]);
    uint32_t word = old;
    if (marker == 0x0) {
        // 0x140000 sets bit 18 for Other and index 1 for the scan code set. With selectors 1 and 2
        // and a mode word of 0x34 the result is 0x142134.
        word =
            0x140000u | (colour & 0xFu) << 12 | (old & 0xFu) << 8 | ((mode >> 4) & 0xFu) << 4 | (mode & 0xFu);
        // Read from the copy taken at the top, before the flags are overwritten below.
        if (flags & 0x4u)
            word |= kExportMatlab;
        context->settingWords[kColourWord] = 0;
        context->settingWords[kModeWord] = 0;
    } else if (marker == 0x8) {
        // Bits 8 to 15 of the colour word already hold the selectors where the options word wants
        // them, so the low 16 bits move over unchanged; the export bit goes from bit 1 to bit 19.
        word = 0x140000u | ((old >> 1) & 1u) << 19 | (colour & 0xFFFFu);
        context->settingWords[kColourWord] = 0;
        context->settingWords[kModeWord] = 0;
    } else if (marker != 0xA) {
        // An unknown mark says nothing about how the words are laid out, so none of them is used.
        word = kDefaultOptions;
    }
    context->settingsFlags = kLayoutCurrent | kFlagValid;
    context->settingWords[kOptionsWord] = int32_t(word);
    return word;
}

// The record is migrated even when the run then ends early. Without a mode, a usable sample rate
// or valid channels no walk starts and no items are added.
void PS2_Analysis::decode(DecodeDataSetting* context) {
    options = migrateSettings(context);
    const Ps2Mode mode = (options & kModeKeyboard) ? kKeyboard
                         : (options & kModeMouse)  ? kMouse
                         : (options & kModeOther)  ? kOther
                                                   : kNoMode;
    if (mode == kNoMode)
        return;
    if (context->sampleRate <= 0) {
        // Every direction decision is a time at the sample rate.
        vqplugin::showDecodeMessage(kMessageTitle, settingsErrorText());
        return;
    }
    const int clock = context->roleChannels[0], data = context->roleChannels[1];
    // A sample state is 16 bytes, one bit a channel, so 0 to 127 are the channels that can be
    // indexed.
    if (clock < 0 || clock >= 128 || data < 0 || data >= 128)
        return;
    // The two selectors travel in one byte, from in the low nibble and to in the high one:
    // 0x142134 gives 0x21, from 1 to 2.
    selectorRangeToLastSample(context, (options >> 8) & 0xFFu, &rangeStart, &rangeEnd);

    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(clock);
    cursor.addChannel(data);
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    // Channel 13, for example, is byte 1 with mask 0x20.
    const int clockByte = clock >> 3, dataByte = data >> 3;
    const uint8_t clockMask = uint8_t(1u << (clock & 7)), dataMask = uint8_t(1u << (data & 7));

    uint8_t state[16] = {};
    // Fetches the line levels at the range start, which begin() needs before the first change is
    // read.
    cursor.seek(start, state);
    PS2Walk walk(this, mode, context->sampleRate, options);
    walk.begin(start, (state[clockByte] & clockMask) ? 1 : 0);
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int n;
    while ((n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        if (!progress.update(positions[0]))
            return; // stopped: what was collected is not stored
        walk.run(positions, states, n, clockByte, clockMask, dataByte, dataMask);
    }
    // Reached only when the changes ran out, so a stopped run gets neither its last burst nor the
    // closing idle item.
    walk.finish(end);
}

#pragma once
// The SAE J1850 decoder: one channel carrying a J1850 bus in VPW (variable
// pulse width) or PWM (pulse width modulation) coding, turned into frame
// items (SOF, data bytes, CRC, EOD, NB, IFR bytes and CRC, EOF, IFS, break,
// error frames, idle) in the framework's result arrays. Qt-free; the
// exports are VqJ185064.cpp.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace j1850 {

// Result codes: the kind in bits 28-31, the payload in bits 0-27.
enum Kind : uint32_t {
    kErrorFrame = 0x10000000u, // + the bits that fit no byte
    kBreak = 0x20000000u,
    kIfs = 0x30000000u,
    kEof = 0x40000000u,
    kIfrByte = 0x50000000u, // + byte
    kNb = 0x60000000u,      // + 1 (short pulse) or 0 (long pulse)
    kEod = 0x70000000u,
    kIfrCrcBad = 0x80000000u, // + received CRC byte
    kIfrCrcGood = 0x90000000u,
    kDataCrcBad = 0xA0000000u,
    kDataCrcGood = 0xB0000000u,
    kDataByte = 0xC0000000u, // + byte
    kSof = 0xD0000000u,
    kIdle = 0xE0000000u,
    kKindMask = 0xF0000000u,
    kPayloadMask = 0x0FFFFFFFu
};
// Kind 0, which no frame produces: the settings give no sample rate to time
// the pulses with. Written alone between the two Idle items.
constexpr uint32_t kSettingsError = 0x00000001u;
const char* settingsErrorText();

struct Manufacturer {
    const char* name;
    int nbWithCrc; // the NB value that announces an IFR with CRC
};
extern const Manufacturer kManufacturers[2];

// Settings words (from +1688) and option bits.
enum Word { kWordColours = 0, kWordOptions = 1, kWordManufacturer = 2, kWordTiming = 3 };
enum Option : uint32_t { kOptLsbFirst = 1u << 8, kOptPwm = 1u << 9, kOptInvert = 1u << 10 };
// Timing slots T1..T9, nanoseconds.
enum Slot { kT1, kT2, kT3, kT4, kT5, kT6, kT7, kT8, kT9 };
// The slots' defaults of each coding, in slot order.
constexpr int32_t kVpwDefaults[6] = {64000, 128000, 200000, 280000, 300000, 300000};
constexpr int32_t kPwmDefaults[9] = {8000, 16000, 24000, 48000, 72000, 96000, 32000, 40000, 120000};

// The SAE J1850 CRC-8 (polynomial 0x1D, start 0xFF, complemented) over
// `count` bits, one a byte, in wire order.
uint8_t crc8(const uint8_t* bits, int count);

// The settings: what the defaults write and the dialog shows and stores; the
// timing slots of the chosen coding are the dialog's own.
extern const vqplugin::SettingsDeclaration kSettings;

// Exports' work.
void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
// The table PluginInfo points at; every Analysis rewrites it for its mode.
uint32_t* columnWidths();

} // namespace j1850

class paSampleCursor;

class VkJ1850 : public paBuildReport {
public:
    // A break's pending IFS waits for the next item: it goes before that item,
    // or is dropped where the item comes sooner (the bus moved on) or the
    // range ends first.
    void addItem(int64_t position, uint32_t code) {
        if (__builtin_expect(m_pendingIfs >= 0, 0)) {
            if (m_pendingIfs <= position)
                paBuildReport::addItem(m_pendingIfs, j1850::kIfs);
            m_pendingIfs = -1;
        }
        paBuildReport::addItem(position, code);
    }
    // An ordered list of bits with the positions of their symbols. It keeps
    // the first kKept bits (a frame holds at most 96, and a broken frame
    // needs the position of the first bit past them) and counts the rest.
    struct BitList {
        enum { kKept = 97 };
        int64_t position[kKept];
        uint8_t bit[kKept];
        int64_t total = 0;
        void push(int64_t p, int b) {
            if (total < kKept) {
                position[total] = p;
                bit[total] = uint8_t(b);
            }
            ++total;
        }
        void clear() { total = 0; }
        bool empty() const { return total == 0; }
        bool wholeBytes() const { return total % 8 == 0; }
        int64_t bytes() const { return total / 8; }
    };

    void decode(DecodeDataSetting* context) override;
    // The decode of the selected mode over the selected range; false when
    // the host's abort stopped the walk.
    bool decodeRun(DecodeDataSetting* context);
    bool decodeVpw();
    bool decodePwm();
    // The closing Idle at the range end is no counted item.
    int64_t closingItems() const override { return 1; }
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The report after a decode: one row per frame, none with display flag
    // 0x200 set.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    // The two report passes; each returns the number of items it walked.
    int64_t reportVpw(paReportWriter* writer);
    int64_t reportPwm(paReportWriter* writer);
    // The progress of the report pass; false once the host aborts or the
    // range is empty.
    bool reportProgress(int64_t position, int pass);
    void setColumnNames(paReportWriter* writer, bool pwm);
    void resetColumnColours(paReportWriter* writer, bool pwm);
    void setColourPairs(paReportWriter* writer);

    // A timing window: lengths in samples whose time lies within bounds around t.
    struct Window {
        int64_t lo = 1, hi = 0;
        bool holds(int64_t n) const { return n >= lo && n <= hi; }
    };
    // The window and the sample count S(t) of timing slot `slot` at the
    // decode's sample rate.
    Window window(int slot, double loFactor = 0.9, double hiFactor = 1.1, bool aboveLow = false) const;
    static constexpr double kNoEnd = 1e300;
    static constexpr double kVpwGlitchUs = 5.0;
    int64_t samples(int slot) const;

    // Bit lists into items: bytes, a block closed by its CRC byte, a broken frame.
    void emitBytes(const BitList& list, int64_t count, uint32_t kind);
    void closeBlock(BitList& list, uint32_t kind);
    void flushError(BitList& list, uint32_t kind);
    // A pulse (VPW) or a bit period's active phase (PWM) as a bit; false when it is none.
    bool classifyVpwPulse(BitList& list, const Window& shortPulse, const Window& longPulse, int64_t length,
                          int64_t position, int activeValue);
    bool classifyPwmBit(BitList& list, const Window& phase1, const Window& phase0, int64_t length,
                        int64_t position);

private:
    int levelOf(const uint8_t* state) const {
        return ((state[m_channel >> 3] >> (m_channel & 7)) & 1) ^ m_invert;
    }
    int startLevel();
    // step(p, level) for every transition of the channel in the range, the
    // level the one after it; false (the lists emptied) when the host aborts.
    // With Debounced, a pulse shorter than `glitch` samples is no pulse.
    template <bool Debounced, typename Step> bool walkTransitions(int level, int64_t glitch, Step step);
    // The range of the settings' selectors, in order, as the decode takes it.
    void settingsRange(int64_t* start, int64_t* end) const;
    // Both passes; the columns of PWM when `pwm`.
    int64_t reportPass(paReportWriter* writer, bool pwm);
    void addIdleBefore(int64_t start);
    void breakFrame(BitList& list, uint32_t kind, int64_t idleFrom);
    void endOfFrame(int64_t eof, int64_t ifs, int64_t idle);
    void flushOpenFrame();
    void closeIfr(bool withCrc);
    // A frame's SOF at sof: the idle before it, the item and the frame's data state.
    void openFrame(int64_t sof);
    // A break from `from`: the open frame flushed, its end item `endCode` at
    // `endAt`, an idle pending from `idleFrom` and no frame open.
    void takeBreak(int64_t from, uint32_t endCode, int64_t endAt, int64_t idleFrom);
    // A VPW pulse of level D from F to p that is no plain data bit.
    __attribute__((noinline)) void vpwPulse(int64_t F, int64_t p, int D);

    DecodeDataSetting* m_context = nullptr;
    paSampleCursor* m_cursor = nullptr;
    int64_t m_rate = 0;
    int64_t m_start = 0, m_end = 0;
    int m_channel = 0, m_invert = 0;
    bool m_lsb = false;
    int m_nbWithCrc = 1;
    int32_t m_timing[9] = {};
    // Walk state shared by the helpers.
    int m_frameState = 0;
    int64_t m_frameBytes = 0;
    bool m_pendingIdle = false;
    int64_t m_idleFrom = 0;
    // A break's IFS, 280 us after it (-1: none).
    int64_t m_pendingIfs = -1;
    BitList m_data, m_ifr;
    // The VPW receive windows and counts of the current decode.
    Window m_short, m_long, m_sofEod, m_brk, m_eof;
    int64_t m_sEof = 0, m_sIfs = 0;
    bool m_crcInIfr = false;
};

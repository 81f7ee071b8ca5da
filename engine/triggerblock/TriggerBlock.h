#pragma once
// The device trigger block that the LA capture controller holds and the
// trigger dialogs edit, and the 256-byte trigger program of the basic LA
// triggers. Both are sent to the device and stored in capture files as their
// bytes: plain little-endian records with fixed offsets.
#include <QtGlobal>
#include <cstddef>

// One full state of a state-machine trigger (states 0..7), 7 bytes.
struct TRIG_STATE {
    quint8 maskA;       // condition-A objects: bit j = condition object j
    quint8 controlA[2]; // control word A, little-endian (kTrigCtl... bits)
    quint8 maskB;       // condition-B objects
    quint8 controlB[2]; // control word B
    quint8 elseState;   // low nibble: else state + 1 (0 none); high nibble carried
};
static_assert(sizeof(TRIG_STATE) == 7, "a full state record is 7 bytes");

// One counter state (states 8 and 9), 2 bytes.
struct TRIG_STATE_SHORT {
    quint8 links; // low nibble next state + 1, high nibble else state + 1
    quint8 flags; // kTrigShort... bits
};
static_assert(sizeof(TRIG_STATE_SHORT) == 2, "a counter state record is 2 bytes");

// The state-machine area of a protocol trigger, block bytes 240..327.
struct TRIG_STATE_MACHINE {
    quint8 reserved[3];              // +240: zero, copied into the device form
    quint8 startState;               // +243: low nibble start state + 1; high nibble carried
    TRIG_STATE states[8];            // +244
    TRIG_STATE_SHORT shortStates[2]; // +300: states 8, 9
    quint32 loopCount[2];            // +304: counter objects 8, 9 (15 bits reach the device)
    quint64 timerTicks[2];           // +312: timer objects 10, 11 (48 bits reach the device)
};
static_assert(sizeof(TRIG_STATE_MACHINE) == 88, "the state-machine area is 88 bytes");
static_assert(offsetof(TRIG_STATE_MACHINE, states) == 4, "states at 244");
static_assert(offsetof(TRIG_STATE_MACHINE, shortStates) == 60, "counter states at 300");
static_assert(offsetof(TRIG_STATE_MACHINE, loopCount) == 64, "loop counts at 304");
static_assert(offsetof(TRIG_STATE_MACHINE, timerTicks) == 72, "timer ticks at 312");

// Bytes 112..239 as a state-machine dialog keeps them. The basic LA dialogs
// use the same bytes as their own parameter area.
struct TRIG_CLAUSE_PARAMS {
    quint8 conditionBytes[118]; // +112: per-condition bytes of the protocol editor
    quint8 timerSetFlags;       // +230: bit 0 counter 8 / timer 10, bit 1 counter 9 / timer 11
    quint8 conditionSetFlags;   // +231: bit i = condition object i
    quint64 sampleRateCopy;     // +232: the rate at +32 when the dialog was applied
};
static_assert(sizeof(TRIG_CLAUSE_PARAMS) == 128, "the clause parameters are 128 bytes");
static_assert(offsetof(TRIG_CLAUSE_PARAMS, sampleRateCopy) == 120, "rate copy at 232");

constexpr int kTrigButtonRecords = 12;

struct TRIG {
    quint16 blockSize;       // +0: always 1264
    quint16 headerWord;      // +2: 101 written with defaults, 100 by a state-machine dialog; carried
    quint32 flags;           // +4: kTrigFlag...
    quint8 reserved8[16];    // +8
    quint32 passCount;       // +24
    qint32 triggerType;      // +28: 0..52, the trigger menu code
    quint64 sampleRate;      // +32: hertz
    quint64 triggerPosition; // +40: percent
    // +48: graph button records of a state-machine trigger (bit 31 in use,
    // bits 16..23 state or 255 for a timer, bits 0..15 object mask); the
    // last four words are carried.
    quint32 buttonRecords[16];
    union {
        quint8 parameters[128]; // +112: parameter area of the basic trigger dialogs
        TRIG_CLAUSE_PARAMS clause;
    };
    union {
        quint8 program[256]; // +240: basic LA trigger program
        TRIG_STATE_MACHINE stateMachine;
    };
    quint8 reserved496[768]; // +496; the protocol area of a state-machine trigger starts at 328

    quint8* bytes() { return reinterpret_cast<quint8*>(this); }
    const quint8* bytes() const { return reinterpret_cast<const quint8*>(this); }
};
typedef TRIG* LPTRIG;

static_assert(sizeof(TRIG) == 1264, "the trigger block is 1264 bytes");
static_assert(offsetof(TRIG, headerWord) == 2, "header word at 2");
static_assert(offsetof(TRIG, flags) == 4, "flags at 4");
static_assert(offsetof(TRIG, passCount) == 24, "pass count at 24");
static_assert(offsetof(TRIG, triggerType) == 28, "type at 28");
static_assert(offsetof(TRIG, sampleRate) == 32, "sample rate at 32");
static_assert(offsetof(TRIG, triggerPosition) == 40, "trigger position at 40");
static_assert(offsetof(TRIG, buttonRecords) == 48, "button records at 48");
static_assert(offsetof(TRIG, parameters) == 112, "parameter area at 112");
static_assert(offsetof(TRIG, program) == 240, "program area at 240");
static_assert(offsetof(TRIG, reserved496) == 496, "tail at 496");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the block's fields are read in place");

constexpr quint16 kTrigBlockSize = 1264;
constexpr quint16 kTrigDefaultHeader = 101;
constexpr int kTrigStateMachineOffset = 240;
constexpr int kTrigProtocolAreaOffset = 328;
// Bit i: protocol condition i is set (the host keeps it; most protocols).
constexpr int kTrigCondEnabledOffset = 231;

inline void setTrigBit(quint8& byte, int bit, bool on) {
    byte = quint8(on ? byte | (1u << bit) : byte & ~(1u << bit));
}
// A flag field of T and the bit of a block byte that stands for it: one
// table serves both directions. Storing sets or clears each field's bit and
// keeps the others; loading sets each field from its bit.
template <class T> struct TrigFlagBit {
    bool T::*field;
    quint8 mask;
};
template <class T, std::size_t N>
void storeTrigFlags(const T& o, quint8& byte, const TrigFlagBit<T> (&bits)[N]) {
    for (const TrigFlagBit<T>& f : bits)
        byte = quint8(o.*f.field ? byte | f.mask : byte & ~f.mask);
}
template <class T, std::size_t N> void loadTrigFlags(T& o, quint8 byte, const TrigFlagBit<T> (&bits)[N]) {
    for (const TrigFlagBit<T>& f : bits)
        o.*f.field = (byte & f.mask) != 0;
}
// A bit of a model's event flag word and the block bit that stands for it,
// as TrigFlagBit for a flag word: storing sets or clears each entry's block
// bit, loading gives the flags whose bits are set.
struct TrigEventBit {
    quint32 flag;
    int offset;
    quint8 mask;
};
template <std::size_t N> void storeTrigEvents(quint8* b, quint32 flags, const TrigEventBit (&bits)[N]) {
    for (const TrigEventBit& e : bits)
        b[e.offset] = quint8(flags & e.flag ? b[e.offset] | e.mask : b[e.offset] & ~e.mask);
}
template <std::size_t N> quint32 loadTrigEvents(const quint8* b, const TrigEventBit (&bits)[N]) {
    quint32 flags = 0;
    for (const TrigEventBit& e : bits)
        flags |= (b[e.offset] & e.mask) ? e.flag : 0;
    return flags;
}
// A block as written with defaults: all zero but for its size and header
// word in the first four bytes (0x006504F0).
void initTriggerBlock(TRIG* block);
// The same, keeping the block's sample rate.
void initTriggerBlockKeepingRate(TRIG* block);

constexpr quint32 kTrigFlagProtocol = 1u << 0;
constexpr quint32 kTrigFlagTransitional = 1u << 1;

// Control word bits (both words of a full state).
constexpr quint16 kTrigCtlTimer1Cond = 0x0003; // 0 unused, 2 ">=" delay, 3 "<" delay
constexpr quint16 kTrigCtlTimer2Cond = 0x000C;
constexpr quint16 kTrigCtlNext = 0x00F0; // next state + 1
constexpr quint16 kTrigCtlAnd = 1u << 8;
constexpr quint16 kTrigCtlTrigger = 1u << 9;
constexpr quint16 kTrigCtlStartTimer1 = 1u << 10;
constexpr quint16 kTrigCtlStartTimer2 = 1u << 11;
constexpr quint16 kTrigCtlInUse = 0x3000; // not sent
constexpr quint16 kTrigCtlResetCounter1 = 1u << 14;
constexpr quint16 kTrigCtlResetCounter2 = 1u << 15;

// Flag byte of a counter state.
constexpr quint8 kTrigShortTrigger = 1u << 0;
constexpr quint8 kTrigShortStartTimer1 = 1u << 1;
constexpr quint8 kTrigShortStartTimer2 = 1u << 2;
constexpr quint8 kTrigShortInUse = 0x18; // not sent
constexpr quint8 kTrigShortResetCounter1 = 1u << 5;
constexpr quint8 kTrigShortResetCounter2 = 1u << 6;

quint16 trigControlWord(const quint8* word);
void setTrigControlWord(quint8* word, quint16 value);

// The trigger program of the single-level, timeout, width, manual and free-run
// triggers: 128 little-endian 16-bit words, sent to the device unchanged.
struct LA_TRIG_SETTING {
    quint16 words[128];
};
static_assert(sizeof(LA_TRIG_SETTING) == 256, "the basic trigger program is 256 bytes");

// Trigger clock of the device for a sample rate (hertz); a rate of 0 or
// below runs it at 10 kHz.
qint64 triggerClockFromSampleRate(qint64 rate);
// The same for the unsigned rate a block holds: a rate above the signed range
// is a multi-GHz rate, not a negative one.
qint64 triggerClockOfBlockRate(quint64 rate);

// Free run: all clear, bit 63 of the 64-bit word at byte 4, the sixteen words
// from byte 20 set to 1 << i, bytes 52..115 all ones, word 118 = 1 and word
// 122 = 0xFFFF.
void fillDefaultTriggerBlock(LA_TRIG_SETTING* setting);
// Manual: the free-run program with word 122 = 0.
void initManualTriggerProgram(LA_TRIG_SETTING* setting);

#pragma once
// The device trigger block that the LA capture controller holds and the
// trigger dialogs edit, and the 256-byte trigger program of the basic LA
// triggers. Both are sent to the device and stored in capture files as their
// bytes: plain little-endian records with fixed offsets.
#include <QtGlobal>
#include <cstddef>

struct TRIG {
    quint32 header;          // +0: 1264 in the low half, 101 in the high half
    quint32 flags;           // +4: bit 0 protocol trigger set, bit 1 transitional storage
    quint8 reserved8[16];    // +8
    quint32 passCount;       // +24
    qint32 triggerType;      // +28: 0..52, the trigger menu code
    quint64 sampleRate;      // +32: hertz
    quint64 triggerPosition; // +40: percent
    quint8 reserved48[64];   // +48
    quint8 parameters[128];  // +112: parameter area of the basic trigger dialogs
    quint8 program[256];     // +240: basic LA trigger program (or the state machine)
    quint8 reserved496[768]; // +496
};
typedef TRIG* LPTRIG;

static_assert(sizeof(TRIG) == 1264, "the trigger block is 1264 bytes");
static_assert(offsetof(TRIG, flags) == 4, "flags at 4");
static_assert(offsetof(TRIG, passCount) == 24, "pass count at 24");
static_assert(offsetof(TRIG, triggerType) == 28, "type at 28");
static_assert(offsetof(TRIG, sampleRate) == 32, "sample rate at 32");
static_assert(offsetof(TRIG, triggerPosition) == 40, "trigger position at 40");
static_assert(offsetof(TRIG, parameters) == 112, "parameter area at 112");
static_assert(offsetof(TRIG, program) == 240, "program area at 240");

constexpr quint16 kTrigBlockSize = 1264;
constexpr quint16 kTrigDefaultHeader = 101;
// A block as written with defaults: all zero but for its size and header
// word in the first four bytes (0x006504F0).
void initTriggerBlock(TRIG* block);

constexpr quint32 kTrigFlagProtocol = 1u << 0;
constexpr quint32 kTrigFlagTransitional = 1u << 1;

// The trigger program of the single-level, timeout, width, manual and free-run
// triggers: 128 little-endian 16-bit words, sent to the device unchanged.
struct LA_TRIG_SETTING {
    quint16 words[128];
};
static_assert(sizeof(LA_TRIG_SETTING) == 256, "the basic trigger program is 256 bytes");

// Trigger clock of the device for a sample rate (hertz).
qint64 triggerClockFromSampleRate(qint64 rate);

// Free run: all clear, bit 63 of the 64-bit word at byte 4, the sixteen words
// from byte 20 set to 1 << i, bytes 52..115 all ones, word 118 = 1 and word
// 122 = 0xFFFF.
void fillDefaultTriggerBlock(LA_TRIG_SETTING* setting);
// Manual: the free-run program with word 122 = 0.
void initManualTriggerProgram(LA_TRIG_SETTING* setting);

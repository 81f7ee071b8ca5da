#pragma once
// The I2S trigger as the trigger block keeps it: the dialog's values turned
// into the block's I2S fields, the 50-byte device command built from them,
// and the block operations of the I2S dialog. One hardware trigger (a data
// pattern, an audio level event or a timing violation) on SCK, WS and SD; no
// clause model.
#include "engine/triggerblock/TriggerBlock.h"

#include <QList>
#include <QString>

constexpr int kI2SCommandSize = 50;

// Block offsets of the fields the dialog reads back.
constexpr int kI2SFullScaleAt = 112;
constexpr int kI2SMethodAt = 116;
constexpr int kI2SCompareAt = 117;
constexpr int kI2SPresetAt = 118;
constexpr int kI2SUnitAt = 119;
constexpr int kI2SPatternANumberAt = 120;
constexpr int kI2SPatternBNumberAt = 128;
constexpr int kI2SPatternABitsAt = 136; // value, then care mask
constexpr int kI2SPatternBBitsAt = 144;
constexpr int kI2STimingAt = 152; // six bytes, I2STiming order
constexpr int kI2SValidAt = 158;
constexpr int kI2SChannelsAt = 240; // SCK, WS, SD as u32
constexpr int kI2SPayloadAt = 252;  // 30 bytes, sent as they are
constexpr int kI2SPayloadSize = 30;
constexpr int kI2SDataBitsAt = 255;
constexpr int kI2SEdgeAt = 262; // edge kind and audio channel
constexpr int kI2SDurationAt = 263;

enum I2SMethod { kI2SDataMatch, kI2SRising, kI2SFalling, kI2SGlitch, kI2SMute, kI2SClip, kI2STiming };
constexpr int kI2SMethodCount = 7;
// Comparison list: "=", "!=", ">=", "<=", "In Range", "Not In Range".
constexpr int kI2SCompareCount = 6;
constexpr int kI2SInRange = 4;
constexpr int kI2SNotInRange = 5;
enum I2SUnit { kI2SUnitValue, kI2SUnitVoltage, kI2SUnitDB };
enum I2SPreset { kI2SMaster, kI2SSlave, kI2SCustom };
constexpr int kI2SPresetCount = 3;
// The six timing entries in the order of their block bytes.
enum I2STiming { kI2SPeriodMin, kI2SPeriodMax, kI2SLowDutyMin, kI2SHighDutyMin, kI2SSetup, kI2SHold };
// Audio channel codes of the block.
constexpr int kI2SLeft = 0, kI2SBoth = 2, kI2SRight = 3;

// What the dialog holds, as entered.
struct I2SFormValues {
    int sck = 0, ws = 1, sd = 2;
    int dataBits = 8; // 8, 16, 24 or 32
    int method = kI2SDataMatch;
    int compare = 0;
    int audioChannel = kI2SBoth;
    int unit = kI2SUnitValue;
    int preset = kI2SMaster;
    QString fullScale, patternA, patternB, duration;
    QString timing[6]; // ns, I2STiming order; read with the Custom preset
};

// Rebuilds the block from the values: every byte but the sample rate at +32
// is rewritten, those the trigger does not use as 0.
void rebuildI2SBlock(TRIG* block, const I2SFormValues& values);

// A Custom timing entry is a decimal number of nanoseconds that its one-byte
// field holds (0 to 255).
bool i2sTimingEntryValid(const QString& text);
// The number a text starts with (blanks, sign, digits, point, exponent, as
// far as they go), in the C locale; 0 when it starts with none.
double i2sLeadingNumber(const QString& text);
// The device code of a Custom timing entry: the started 5-ns steps minus 1.
quint8 i2sTimingCode(quint8 ns);

// Data bits per channel word kept in the block (8, 16, 24 or 32).
int i2sDataBits(const TRIG& block);

// The 50-byte command, new[] and owned by the caller; channels gets SCK, WS
// and SD.
quint8* buildI2SCommand(const TRIG& block, QList<int>* channels);
// Writes the I2S part of the block (from +112 on) into to; the controller's
// header, flags, pass count, type, rate and position below it stay.
void writeI2SBlock(TRIG* to, const TRIG& from);
// The defaults a PA capture derives: the three channels (up to the list's -1
// end), the enable bit 6 and the valid flag; nothing else changes.
void writeI2SDefaults(TRIG* block, const qint16* channels);

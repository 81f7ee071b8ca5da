#pragma once
// Timer and counter adjustments applied after each capture, kept in the
// user's "UserEnv_PA.vqr" under eight "AdvTrig_" keys. The two time keys are
// stored crossed ("AdvTrig_TimeMin" holds the larger time); existing files
// rely on it, so reading crosses them back.
#include <QString>
#include <QtGlobal>

enum AdvTrigFlag : qint32 {
    ADVTRIG_ADJUST_TIMER = 1 << 0,
    ADVTRIG_ADJUST_COUNTER = 1 << 1,
    ADVTRIG_RANDOM_TIME = 1 << 2,
    ADVTRIG_RANDOM_COUNTER = 1 << 3,
    ADVTRIG_MANUAL_STOP = 1 << 4,
};

struct AdvTrigRecord {
    qint64 timeLow = 0;  // ns
    qint64 timeHigh = 0; // ns
    qint64 timeStep = 0; // ns
    qint32 counterMin = 0;
    qint32 counterMax = 0;
    qint32 flags = 0;
    qint32 timeRandCount = 0;
    qint32 counterRandCount = 0;
};

// Time units of the dialog: 1 ns, 2 us, 3 ms, 4 s.
constexpr int kAdvTrigUnitNs = 1;
constexpr int kAdvTrigUnitS = 4;
// "ps", "ns", "us", "ms", "s" for 0..4; empty for anything else.
QString advTrigUnitName(int unit);
// The unit after unit on a button click: 1 -> 2 -> 3 -> 4 -> 1.
int nextAdvTrigUnit(int unit);

// The largest unit up to s in which the time is a whole number, with the
// number in it (the time taken as unsigned, as the file allows any value).
void splitAdvTrigTime(qint64 ns, qint64* shown, int* unit);

// Reads the leading decimal number of text (white space, sign, digits with an
// optional point and exponent) in unit and gives it in ns, truncated toward
// zero and saturated to 64 bits. False, with 0, when the text holds no number.
bool parseAdvTrigTime(const QString& text, int unit, qint64* ns);

// The lower limits above the upper ones are swapped; the upper time and the
// step become at least 5 ns.
void orderAndClampAdvTrig(AdvTrigRecord* rec);

// Document folder + "/Velqor/SXA/UserEnv_PA.vqr"; empty without a document folder.
QString advTrigSettingsPath();
// Zeros when the folder or the file is unusable; a missing key gives 0.
AdvTrigRecord loadAdvTrigRecord();
// Writes the eight keys in their order. False when nothing could be stored;
// a write failing part way puts the previous file back.
bool saveAdvTrigRecord(const AdvTrigRecord& rec);

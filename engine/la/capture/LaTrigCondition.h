#pragma once
// The condition of one LA channel in a stage of the basic trigger program.
// Each stage s keeps four 16-bit words of the 128-word program: level value
// (word 64 + s), level mask (80 + s), rising-edge mask (96 + s) and
// falling-edge mask (112 + s); channel c is bit c. Channels outside 0..15 and
// stages outside 0..15 have no bits: they read as don't care and are never
// written.
#include <QString>
#include <QtGlobal>

enum LaTrigCode : int {
    kTrigLow = 0,
    kTrigHigh = 1,
    kTrigAny = 2,
    kTrigRising = 3,
    kTrigFalling = 4,
    kTrigEither = 5,
    kTrigCodeCount = 6,
};

constexpr int kTrigStageChannels = 16;

inline bool isTrigEdgeCode(int code) {
    return code >= kTrigRising && code <= kTrigEither;
}
// The menu text of a code ("Low" .. "Either"), empty outside 0..5.
QString trigCodeText(int code);

// The code of channel ch, levels tested before edges (how the channel
// buttons load a stage).
int trigCodeLevelsFirst(const quint16* words, int stage, int ch);
// The code of channel ch, edges tested before levels (how the label table
// shows a stage).
int trigCodeEdgesFirst(const quint16* words, int stage, int ch);
// Sets channel ch's four bits to the code's pattern (each cleared first); a
// code outside 0..5 leaves them clear.
void setTrigCode(quint16* words, int stage, int ch, int code);
// Clears the four words of a stage, or only its two edge words.
void clearTrigStage(quint16* words, int stage);
void clearTrigStageEdges(quint16* words, int stage);

// The codes of channels 0..count-1 of a stage, levels first; channels from
// 16 up are don't care.
void loadTrigStage(const quint16* words, int stage, int* codes, int count);
// Clears the stage and writes the codes of channels 0..count-1 (those that
// have bits).
void storeTrigStage(quint16* words, int stage, const int* codes, int count);
// Sets codes[index] = code; an edge turns every other edge of the list into
// don't care, as a stage holds at most one edge. False when index or code is
// out of range (nothing changed).
bool chooseTrigCode(int* codes, int count, int index, int code);

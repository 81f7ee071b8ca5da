#pragma once
// A host stand-in for the framework tests: a capture given as a list of level
// changes, the callbacks of the DecodeDataSetting over it, and a record that
// collects report text passed to ReportTextCallback.
#include "engine/plugins/PluginInterface.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fakehost {

struct Change {
    int64_t position;
    uint64_t levels; // channels 0..63
};

// The capture the callbacks read; positions 0 .. tail.
struct Capture {
    std::vector<Change> changes;
    int64_t tail = 0;
    int calls = 0;
};

Capture& capture();
int64_t sampleState(int64_t position, uint8_t state[16]);
int32_t stopCheck(void*, DecodeDataSetting*, int32_t);
int32_t stopCheckNothing(void*, DecodeDataSetting*, int32_t);

// Report text collected by reportText(); each call is one piece.
std::vector<std::string>& reportPieces();
int32_t reportText(const char* text, uint32_t length);
// The collected report text as its CRLF-ended lines, header first.
std::vector<std::string> reportLines();

// A zero-filled context over capture(): whole buffer, role 0 on channel 0.
void initContext(DecodeDataSetting* ctx, int32_t* abortWord);

// A capture of `count` square-wave edges on channel `channel`, `period` apart.
void squareWave(int channel, int count, int64_t period);

} // namespace fakehost

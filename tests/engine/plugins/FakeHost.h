#pragma once
// A host stand-in for the framework tests: a capture given as a list of level
// changes, the callbacks of the DecodeDataSetting over it, and a record that
// collects report text passed to ReportTextCallback.
#include "engine/plugins/PluginInterface.h"

#include <cstdint>
#include <cstring>
#include <map>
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
// SampleChangeCallback answered by stepping `plain` change by change, and over sampleState.
int64_t changeByStates(SampleStateCallback plain, int64_t position, const uint8_t mask[16], uint8_t state[16],
                       int64_t* passed);
int64_t sampleChange(int64_t position, const uint8_t mask[16], uint8_t state[16], int64_t* passed);
int32_t stopCheck(void*, DecodeDataSetting*, int32_t);
int32_t stopCheckNothing(void*, DecodeDataSetting*, int32_t);

// Report text collected by reportText(); each call is one piece.
std::vector<std::string>& reportPieces();
int32_t reportText(const char* text, uint32_t length);

// The report pieces joined, the end marker left out.
std::string joinedReport();
// joinedReport() cut into its CRLF-ended lines (header first).
std::vector<std::string> reportLines();

// A live host's streams for InitProc, DecodeProc and ReportProc: each
// element kept as a 64-bit value, read back as the declared size.
struct StreamHost {
    std::map<int, std::vector<int64_t>> streams;
    std::map<int, int> sizes;
    uint32_t last4 = 0;
    int64_t last8 = 0;
};
HostStreamTable streamTable(StreamHost& host);
// The report rows collected by reportText() since the last call (header
// lines left out), each as its time and its unquoted cells, a blank cell
// as "", with the colour pair of each column; the collected text is cleared.
struct ReportRow {
    int64_t time = 0;
    std::vector<std::string> cells;
    std::vector<int> pairs;
};
std::vector<ReportRow> takeReportRows();

// A zero-filled context over capture(): whole buffer, role 0 on channel 0.
void initContext(DecodeDataSetting* ctx, int32_t* abortWord);

// An oscilloscope record behind a StackDsoTable (the host's +176): two
// channels of raw samples; the index of time t is round(t / interval) + shift.
struct Scope {
    double interval = 10e-9;
    int64_t shift = 0;
    int32_t format = 1;  // 1 one byte, 2 two bytes, else doubles
    int32_t length = -1; // -1: as many as channel 0 holds
    std::vector<uint8_t> raw[2];
    double offset[2] = {0, 0}, scale[2] = {1, 1}, zero[2] = {0, 0};
    bool enabled[2] = {true, true};
    // The table over this record (valid while it lives).
    StackDsoTable table();
};

// A capture of `count` square-wave edges on channel `channel`, `period` apart.
void squareWave(int channel, int count, int64_t period);

} // namespace fakehost

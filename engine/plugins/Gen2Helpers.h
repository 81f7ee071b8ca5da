#pragma once
// The helper calls of second-generation decoders. A decoder reaches the
// capture, the report writer and the display settings through these, on the
// "current context" an export adapter set, and learns of failures from the
// last-error code instead of return values. One cursor and one report writer
// exist per library; the host never runs two exports of a plug-in at once, so
// the state is unlocked.
#include <cstdarg>
#include <cstdint>

struct DecodeDataSetting;
class paReportSection;

namespace vqplugin {

enum Gen2Error : int32_t {
    kErrNone = 0,
    kErrNoContext = 1,
    kErrNoObject = 2, // no cursor or writer open, or no memory for one
    kErrRefused = 3,  // a column refused by a report setter
    kErrNullText = 4,
    kErrColour = 5, // a colour pair or column colour refused
    kErrNullOutput = 9
};

int32_t lastError();

// Makes the context current and clears the last error; true.
bool setCurrentContext(DecodeDataSetting* context);
DecodeDataSetting* currentContext();
// 1 without a current context; else bit 0 = the host has nothing to decode,
// bit 1 = the host's abort word is set.
uint32_t checkAbort();

// --- the global sample cursor ---
bool cursorOpen(int64_t start, int64_t end);
// Seeks *position, or the cursor's current position when position is null.
bool cursorSeek(const int64_t* position, uint8_t state[16]);
bool cursorNext(int64_t* position, uint8_t state[16]);
int64_t cursorPosition(); // -1 without a cursor
int64_t cursorEnd();      // -1 without a cursor
// The cursor's range, -1 (error 2) without a cursor.
int64_t cursorRangeStart();
int64_t cursorRangeEnd();
// Up to `max` next changes at once, as that many cursorNext calls would give
// them; the count (0 at the end, and without a cursor or outputs).
int cursorNextBatch(int64_t* positions, uint8_t (*states)[16], int max);
// estimateBitPeriod on the cursor, truncated; -1 without a cursor.
int32_t cursorBitPeriod(int channel, int64_t highestRate);
int32_t cursorClose();

// --- the global report writer ---
bool reportOpen(int64_t rows, bool toFile);
bool reportSetColumnName(int column, const char* text);
bool reportSetColumnColour(int column, int pair);
bool reportSetColourPair(int pair, uint32_t textColour, uint32_t backColour);
bool reportWriteHeader();
void reportSetTime(int64_t time);
bool reportSetCell(int column, const char* text);
// The same for a text of `length` bytes (text[length] its NUL), handed over
// without being measured or copied first.
bool reportSetCell(int column, const char* text, int length);
// The same with the text printed from a format (cut at 511 bytes).
bool reportSetCellf(int column, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool reportSetCellv(int column, const char* format, va_list args);
void reportWriteRow();
// Ends the report and deletes the writer. The section stays open (the host
// reads it by name) until the next report or the library's unload; null
// without a writer.
paReportSection* reportClose();

// --- progress and formatting on the current context ---
void setProgressRange(int32_t low, int32_t high, int64_t span);
void setProgress(int64_t n);
// formatValue with the current context's display flags; -1 without a context.
int formatValueForContext(uint32_t value, uint32_t radix, int width, char* text, int size);

// --- host texts ---
// The host's 8-bit code page is UTF-8 here, so this checks and copies: false
// for null arguments, size <= 0, a text of plain ASCII (nothing to convert) or
// a text that is not UTF-8; else `out` holds it, cut on a character boundary.
bool utf8ToAnsi(const char* text, char* out, int size);
// The text to hand on: `text` itself when the context asks for UTF-8
// (display flag bit 17) or utf8ToAnsi has nothing to convert, else `buffer`
// holding the converted copy.
const char* convertTextCopy(const DecodeDataSetting* context, const char* text, char* buffer, int size);
// Unless the context asks for UTF-8 (display flag bit 17), replaces the text by
// its host form where utf8ToAnsi gives one.
void convertTextForHost(const DecodeDataSetting* context, char* text, int size);

// Drops the cursor, the writer and the kept section (tests; unload does it too).
void resetHelpers();

} // namespace vqplugin

#pragma once
#include "engine/foundation/Utf8Check.h"
#include "engine/plugins/PluginInterface.h"
// Services every decoder plug-in carries: value formatting, the colour
// palette, the store of host messages and file helpers for UTF-8 paths.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

struct DecodeDataSetting;

namespace vqplugin {

// --- value formatting ---
// flags: display flags (bit 0 Gray-encode, else bit 3 Gray-decode); radix 0..4.
// Returns the length of the text written into `text` (NUL-terminated).
int formatValue(uint32_t flags, uint32_t value, uint32_t radix, int widthBits, char* text, int size,
                const char (*asciiTable)[8]);
int formatValueAscii(uint32_t flags, uint32_t value, uint32_t radix, int widthBits, char* text, int size);
// A sample count as a time at the sample rate: "12.00 us" (s, ms, us, ns,
// two decimals); empty without a sample rate.
void durationText(uint64_t samples, int64_t sampleRate, char* text, int size);
// formatValueAscii with the report-safe names of two characters: the double
// quote reads '\"' and the comma reads "','" (for report cells).
int formatValueAsciiCsv(uint32_t flags, uint32_t value, uint32_t radix, int widthBits, char* text, int size);
// The item step of a report pass's progress: 4 x (items / 1000), at least 1.
int32_t reportProgressStep(int32_t items);
uint32_t binaryToGray(uint32_t value);
uint32_t grayToBinary(uint32_t value);
// The value as the display flags show it: Gray-encoded, Gray-decoded over
// its low `decodedBits` bits (those above come out 0), or as it is.
template <class T> T grayForDisplay(uint32_t flags, T value, int decodedBits) {
    if (flags & VQ_DISPLAY_GRAY_ENCODE)
        return value ^ (value >> 1);
    if (!(flags & VQ_DISPLAY_GRAY_DECODE))
        return value;
    T result = 0;
    for (int k = decodedBits - 1; k >= 0; --k) {
        const T above = (result >> (k + 1)) & 1u;
        result |= (((value >> k) & 1u) ^ above) << k;
    }
    return result;
}
// The value in binary, most significant digit first, at most maxDigits digits.
void toBinaryText(char* text, int maxDigits, uint64_t value);
void toUpperAscii(char* text);
// The built-in 128-entry ASCII name table ("<NUL>", "'A'", "<DEL>").
const char (*asciiNameTable())[8];
// The same with the report-safe names of formatValueAsciiCsv.
const char (*csvAsciiNameTable())[8];

// DefaultSettings' record: `roles` roles on channels 0, 1, ..., the listed
// settings words (index, value), and the accepted result the host keeps
// settings under; the other fields stay as they are.
struct SettingWord {
    int index;
    int32_t value;
};
void storeDefaults(DecodeDataSetting* context, int roles, std::initializer_list<SettingWord> words);

// --- channel texts ---
// The text of capture channel n in settings dialogs, after the display flags:
// " A0" group letter and index (bit 12, 32 channels a group, from "B" with bit
// 11), else " DSO 1" counting from 1 (bit 8), else " CH 0". Starts with a blank.
void channelLabel(uint32_t displayFlags, int channel, char* text, int size);
// channelLabel without the oscilloscope form: " A0" with bit 12, else " CH 0".
void channelLabelSimple(uint32_t displayFlags, int channel, char* text, int size);
// The body of the ChannelName export: "<channel of the role> <role name>", the
// name taken from the plug-in's `roleNames` (an empty name past `roleCount`).
// 1, or 0 for a null context or text.
int32_t channelNameText(const DecodeDataSetting* context, int role, const char* const* roleNames,
                        int roleCount, char* text, int size);

// --- live (stream) mode guard ---
// Drawing and audio need the whole capture, which a live host never has.
const char* liveModeNotice();
// True when the context runs in stream mode and any of the requests is made.
bool liveModeNoticeNeeded(const DecodeDataSetting* context, bool a, bool b, bool c);
// In stream mode: clears each pending flag that is set (null ones skipped) and
// tells whether any was; outside it leaves them alone and returns false.
bool takePendingFlags(const DecodeDataSetting* context, bool* a, bool* b, bool* c);

// --- palette (COLORREF 0x00BBGGRR); an index outside 0..15 gives 0 ---
uint32_t backgroundColour(int index);
uint32_t textColour(int index);

// --- message store ---
// What SetMsgInfo does: keeps a copy of the message of its type.
void setMsgInfo(uint32_t type, const void* payload);
// Reads a stored message back; false for an unknown type or a null output
// (types 10 and 11 need no output and return the flag).
bool getMsgInfo(uint32_t type, void* out);
// Clears the store (tests; the store otherwise lives as long as the library).
void resetMsgStore();
// The working directory for temporary files: the stored type-0 text, or the
// system's temporary folder when the host sent none. Ends with "/".
void tempDirectory(char* out, size_t size);

// --- UTF-8 and files ---
// Well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
using ::isValidUtf8;
// Linux paths are bytes, so a UTF-8 path needs no conversion; the helpers keep
// the calling shape plug-ins use. openFileUtf8 returns 0 or an errno value.
int openFileUtf8(FILE** stream, const char* path, const char* mode);
bool deleteFileUtf8(const char* path);
int createFileUtf8(const char* path, int openFlags, int mode); // a file descriptor or -1
constexpr uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;
constexpr uint32_t kFileAttributeDirectory = 0x10u;
constexpr uint32_t kFileAttributeNormal = 0x80u;
uint32_t getFileAttributesUtf8(const char* path); // kInvalidFileAttributes when nothing is there
// "<dir>Vq<seconds*1000>_<counter>.tmp", <dir> being the "Temp" folder of the
// working directory (made when missing): creates that file, empty, exclusively
// (a name that exists, a planted link included, takes the next counter) and
// writes its name into `out`. False when the folder takes no file or the name
// does not fit.
bool makeTempFileName(char* out, size_t size);
// The same file opened "w+b"; null when none could be made.
FILE* createTempFile(char* path, size_t size, int maxTries = 1000);

// A formatted value into the caller's `text` of `size` bytes with its NUL, cut
// to fit byte for byte. Returns the length written (0 for no buffer).
int putValueText(char* text, int size, const char* value);
// The ASCII radix's text of a value's low byte into buf: "<80h>" and up in
// hex, below that its name in the table (nothing without a table).
void asciiValueText(char* buf, size_t size, uint32_t value, const char (*ascii)[8]);
// `count` bytes as a report field into `out` (`size` bytes with its NUL):
// bytes below 30 or above 127 read ".", a double quote or backslash gets a
// backslash before it, and `quoted` puts the field in double quotes. Nothing
// is written for a count of 0; a field too long for `out` is cut. Returns the
// length written.
int quoteCsvField(char* out, int size, const uint8_t* bytes, int count, bool quoted);
// quoteCsvField always in double quotes.
int quoteCsvCell(char* out, int size, const uint8_t* bytes, int count);
// quoteCsvField's bytes unescaped and unquoted: the text of a report cell,
// which the report writer quotes and escapes itself.
int asciiCellText(char* out, int size, const uint8_t* bytes, int count);
// Copies `text` into a fixed field of `size` bytes with its NUL, cut at the last
// whole UTF-8 character that fits. Returns the bytes copied.
size_t copyTextField(char* field, size_t size, const char* text);

// printf into a string of at most 511 bytes, for texts built apart from
// their bounded destination.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vqplugin

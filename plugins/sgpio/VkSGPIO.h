#pragma once
// The SGPIO decoder core: SClock, SLoad, SDataOut and SDataIn read either as
// 3-bit driver frames marked by SLoad (three SDataOut and three SDataIn bits
// per drive, the four vendor bits SLoad carries at a frame's start) or as
// user-defined words of 8 or 16 bits sampled on configurable clock edges and
// grouped into packets. The items are codes with their positions; texts come
// from dataConv and the report.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;
class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace sgpio {

// Settings words of the DecoderSettings.
enum { kWordRange = 0, kWordColour = 1, kWordMode = 2 };
// Range/selection word, beside the range selectors in bits 0-7.
constexpr uint32_t kSelectOut = 1u << 8;
constexpr uint32_t kSelectIn = 1u << 9;
constexpr uint32_t kMsbFirst = 1u << 12;
// Mode word, beside the bits per word in bits 0-7.
constexpr uint32_t kDisplayIn = 1u << 8;
constexpr uint32_t kUserData = 1u << 9;
constexpr uint32_t kStartLow = 1u << 10;
constexpr uint32_t kLoadFalling = 1u << 11;
constexpr uint32_t kOutFalling = 1u << 12;
constexpr uint32_t kInFalling = 1u << 13;
constexpr uint32_t kDefaultColours = 0x413;
constexpr uint32_t kDefaultMode = 0x1410;
// Colour nibbles.
enum { kColourStart = 0, kColourOut = 1, kColourIn = 2 };

// Codes of the 3-bit driver mode.
constexpr uint32_t kGap = 0x20000000u;
constexpr uint32_t kEnd = 0x10000000u;
constexpr uint32_t kDrive = 0x40000000u;
constexpr uint32_t kFrameStart = 0x80000000u; // with kDrive: drive 0 and the SLoad bits
// Kinds of the user-defined data mode (each item a kind and a value).
constexpr uint32_t kOutWord = 0x40000000u;
constexpr uint32_t kInWord = 0x80000000u;
constexpr uint32_t kCutShort = 0x20000000u;

// Which data lines the settings select: 1 SDataOut only, 2 SDataIn only, 3 both
// (none selected counts as both).
int lineSelection(const DecodeDataSetting* context);
// 16, or 8 for any other bits-per-word byte (the dialog offers only these two).
int bitsPerWord(const DecodeDataSetting* context);
bool userDataMode(const DecodeDataSetting* context);
// Whether the user-defined words follow SDataIn: the display stream, or the
// one line selected when only one is.
bool followsIn(const DecodeDataSetting* context);

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
// GetReportColumnStr: the columns of the mode the report is written in.
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores.
// With one data line alone its channel is role 2 (the dialog's to store).
extern const vqplugin::SettingsDeclaration kSettings;

void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
// The widths of the report's columns for the record's mode into the table.
void setColumnWidths(const DecodeDataSetting* context);
// The word text: upper-case hexadecimal, zero-padded to ceil(bits / 4) digits.
int wordText(uint32_t value, int bits, char* text, int size);

} // namespace sgpio

class VkSGPIO : public paBuildReport {
public:
    // The whole run behind the framework's stop check: channels, range and
    // the loop of the selected mode. False when the host asked to stop.
    bool run(DecodeDataSetting* context);
    void decode(DecodeDataSetting* context) override { run(context); }
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;

    // The two loops over the bound cursor; each returns whether both arrays
    // hold items, false also when the host asked to stop (nothing is kept then).
    bool decodeDriveFrames(paSampleCursor& cursor);
    bool decodeUserData(paSampleCursor& cursor);
    void emitWord(uint32_t kind, uint32_t value, int64_t position) {
        positions.appendCopies(position, 2);
        codes.append(kind);
        codes.append(value);
    }

    // The user-defined report's scratch lists (plain memory: they never
    // reach the host).
    std::vector<uint32_t> outValues;
    std::vector<uint32_t> inValues;
    std::vector<int64_t> rowPositions;
    std::vector<uint32_t> groupCodes;

    int clockChannel = 0, loadChannel = 1, firstLine = 2, secondLine = 3;
    int64_t rangeStart = 0, rangeEnd = 0;
    int colourStart = 0, colourOut = 0, colourIn = 0;
    int lines = 3;
    bool stopped = false; // the last run was stopped by the host's abort word

private:
    void writeDriveReport(paReportWriter* w, DecodeDataSetting* context);
    void writeUserReport(paReportWriter* w, DecodeDataSetting* context);

    DecodeDataSetting* m_context = nullptr;
};

#pragma once
// The bus text table: 16 groups of up to 16 channels, each with its gap time
// and the text and colour slot of each bus value, read from the user's
// "CvtBusTab.txt". Plain C++, no Qt.
//
// A load builds a new table apart and publishes it whole, so a reader on
// another thread (DataConv and the dialog on the GUI thread, the decode on
// the worker) holds either the old table or the new one, never a half-built
// one. Value texts and colours are kept per group in pages of 256 values,
// made when a value line first names one, so a load costs what the file
// holds rather than the 256 MiB of every possible text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bustext {

constexpr int kGroups = 16;
constexpr int kGroupChannels = 16;
constexpr int kValues = 65536;
constexpr int kTextSize = 256; // a value text holds at most 255 characters
constexpr const char* kTableFileName = "CvtBusTab.txt";

// Section indexes of the status words (0 has no section).
enum Section { kSectionCh = 1, kSectionGap = 2, kSectionPara = 3 };
// Gap units.
enum GapUnit { kUnitS = 0, kUnitMs = 1, kUnitUs = 2, kUnitNs = 3 };
// Status word bits.
constexpr uint64_t kStatusContent = 1u << 0;
constexpr uint64_t kStatusNegative = 1u << 1;
constexpr uint64_t kStatusInvalid = 1u << 2;
constexpr uint64_t kStatusTooManyChannels = 1u << 3;
constexpr uint64_t kStatusColourSlot = 1u << 4;

class BusTable {
public:
    BusTable();
    ~BusTable();
    BusTable(const BusTable&) = delete;
    BusTable& operator=(const BusTable&) = delete;

    // Reads the table from the text of the whole file (LF or CR LF line ends).
    void parse(const char* text, size_t length);

    int channelCount(int group) const;
    // The capture channel of bus bit i; -1 past the channel count.
    int channel(int group, int bit) const;
    int32_t gapValue(int group) const;
    int gapUnit(int group) const;
    uint64_t status(int group, int section) const;
    // The key of the last value line read.
    int32_t currentKey(int group) const;
    // The text of (group, value & 0xFFFF); "" where none was given.
    const char* valueText(int group, uint32_t value) const;
    // Its colour slot as the file gave it (0 where none was given).
    int32_t colourSlot(int group, uint32_t value) const;

private:
    struct Page;
    struct Group;
    // A data line of the section open for group g.
    void dataLine(int g, int* section, std::string_view line);
    Page* pageFor(int g, uint32_t value);
    std::unique_ptr<Group[]> m_groups;
};

// The table the last load left (an empty one before the first load or after
// a failed one). Hold the pointer for as long as its texts are read.
std::shared_ptr<const BusTable> currentBusTable();
// Rebuilds the table from "CvtBusTab.txt" in the host's working directory:
// 1, or -1 when the file cannot be read (the table is then empty).
int loadBusTable();
// The same from the file at `path`.
int loadBusTable(const char* path);
// The path of the table file for the working directory the host sent.
std::string busTablePath();

// What the settings dialog shows for a section's status word: "None" for 0,
// "OK" for the content bit alone, else the text of the highest error bit
// ("Error" where the section has none for it).
const char* sectionStatusText(int section, uint64_t status);

// The bytes of a table file as a copy holds them: every line feed not
// already after a carriage return gets one, nothing else changes.
std::string crlfText(std::string_view text);
// Copies the file at `source` over `target` with CR LF line ends: written
// beside it and renamed over it, so a failed copy leaves the old file whole.
// 0, or the errno of the step that failed.
int copyTableFile(const char* source, const char* target);

} // namespace bustext

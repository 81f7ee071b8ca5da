#pragma once
// The user's field layouts per HID over I2C command word, read from
// "HIDoverI2C_Params.txt" in the host's working folder. The file is user
// input: every capacity below is a hard limit, and what lies past it (lines,
// fields of a line, new names, over-long names) is skipped rather than folded
// into a slot already in use.
#include <cstdint>
#include <string>
#include <vector>

namespace vqplugin {
struct DecodeParams;
}

namespace hidi2c {

constexpr const char* kFormatFileName = "HIDoverI2C_Params.txt";
constexpr int kMaxFormatRecords = 65538;
constexpr int kLookupRecords = 65536;
constexpr int kFieldNameEntries = 256;
constexpr int kFixedFieldNames = 10;
constexpr int kFieldSlots = 32;
constexpr int kNameSize = 64; // 63 characters and the NUL

// Field flags.
enum : uint8_t {
    kFieldRepeatedStart = 0x80,
    kFieldSlaveAddress = 0x40,
    kFieldVariable = 0x20,
    kFieldDummy = 0x10,
    kFieldBigEndian = 0x01
};

// Mode word bit that switches the file on.
constexpr uint32_t kModeCustomFormat = 0x10;

struct FieldNameEntry {
    char name[kNameSize];
    uint8_t bigEndian;
    uint8_t variable;
};

struct CustomFieldSpec {
    char name[kNameSize];
    int32_t nameIndex;
    int32_t length;
    uint8_t flags;
};

struct CustomFormatRecord {
    int32_t key;      // the 16-bit command word
    int32_t reportId; // -1 when the line gives none
    int32_t fieldCount;
    CustomFieldSpec fields[kFieldSlots];
};

// The default file's bytes (CR LF line ends).
extern const char kDefaultFormatFile[];

class CustomFormats {
public:
    CustomFormats();

    // Empties the name table and the record store (the store's memory goes too).
    void clear();
    // Entries 0-9, the names every decode has.
    void writeFixedNames();
    // Reads the text of a file (LF or CR LF lines) into the store.
    void parse(const char* text, size_t length);

    const FieldNameEntry& name(int i) const { return m_names[size_t(i)]; }
    int namesInUse() const { return m_namesInUse; }
    const std::vector<CustomFormatRecord>& records() const { return m_records; }

private:
    void parseLine(const char* begin, const char* end);
    void parseField(CustomFormatRecord& r, const std::string& spec);
    // The entry of `name`, taking the next free one; -1 when the table is full.
    int nameIndex(const std::string& name);

    FieldNameEntry m_names[kFieldNameEntries];
    int m_namesInUse = 0;
    std::vector<CustomFormatRecord> m_records;
};

// The file's path in `out`: false (error 7) for flag 0, (4) for no buffer,
// (8) when the host never sent its working folder; `size` bounds the path.
bool getWorkingFolder(int flag, char* out, size_t size, int32_t* error = nullptr);
std::string formatFilePath();

// Writes the fixed names; true at once when "Custom Format" is off; false
// when the file cannot be opened (or there is no folder); else reads it.
bool loadCustomFormats(CustomFormats& formats, const vqplugin::DecodeParams* params);
// Creates the default file when no file of that name exists; an existing file
// is never touched. True when the file exists afterwards.
bool writeDefaultCustomFormats();

} // namespace hidi2c

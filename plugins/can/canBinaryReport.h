#pragma once
// The binary CAN report: one packed frame per CAN frame, each item a field id
// with its 64-bit value, behind a 100-byte header and the field table. One
// record writes a report (driven by the decoder) and reads one back (behind
// the report exports).
//
// File layout, all little-endian:
//   header, 100 bytes: +0 u32 100; +20 u32 0x420; +24 char[16] source name;
//     +60 nine i32 of the local time at open (seconds, minutes, hours, day
//     of month, month 0-11, years since 1900, day of week, day of year,
//     daylight flag); +96 u32 frame count; every other byte 0
//   u32 field count (at most 48), then per field 28 bytes: +0 u32 1344,
//     +4 char[16] name (zero-terminated), +20 u8 field id (its index),
//     +24 u32 value size in bytes (0: items of the field carry no value)
//   the frames: i64 time stamp, u8 item count (1 to 255), per item u8 field
//     id (below the field count) and, when its field has a size, its u64 value
//   nothing after the last frame.
#include <cstdint>
#include <ctime>
#include <vector>

struct DecodeDataSetting;

class canBinaryReport {
public:
    static constexpr int kFields = 48;
    static constexpr int kMaxItems = 4096;
    // The packed count is one byte: a frame reaching it is closed and the next begun.
    static constexpr int kMaxFrameItems = 255;
    static constexpr int kHeaderSize = 100;
    static constexpr int kFieldEntrySize = 28;

    // ---- writing ----
    // Binds the context and takes the local time (or `at`); clears fields,
    // items, frames and the frame time.
    void open(DecodeDataSetting* context, const struct tm* at = nullptr);
    // Keeps the folder only when it exists and can be read and written.
    void setFolder(const char* path);
    void setName(const char* name);
    // False for a field outside 0..47 or a name of 16 characters or more.
    bool setFieldName(int field, const char* name);
    // False for a field outside 0..47 or a size below 1.
    bool setFieldSize(int field, uint32_t size);
    void setFrameTime(int64_t position);
    void addItem(uint32_t field, uint64_t value);
    // Packs the items into one frame and empties the list; the packed
    // length, 0 when the list was empty.
    int closeFrame();
    // The name close() writes: `capturePath` when not empty, else
    // "<folder>Vq<name>_<yyyymmddhhmmss>.bin" of the open's time.
    void fileName(const char* capturePath, char* out, size_t size) const;
    // Writes the header, the table and the closed frames through a temporary
    // file in the name's folder, renamed over the name; false (the old file
    // intact) when it cannot be written.
    bool close(const char* capturePath);

    // ---- reading ----
    // Reads and checks a whole file; false for a file that cannot be read or
    // whose header, table, counts or frames do not fit its bytes.
    bool read(const char* path);
    bool isOpen() const { return m_readOpen; }
    uint32_t frameCount() const { return m_frames; }
    int fieldCount() const { return m_fieldCount; }
    const char* fieldName(int field) const { return m_names[field]; }
    uint8_t fieldId(int field) const { return m_ids[field]; }
    uint32_t fieldSize(int field) const { return m_sizes[field]; }
    // Frame `line`'s time stamp; false outside 0 .. frameCount() - 1.
    bool frameTime(uint32_t line, int64_t* time) const;
    // Item `item` of frame `line`: its field id, and a pointer to its 8-byte
    // little-endian value in the record's bytes (null for a field without a
    // size); false outside the frame's items.
    bool frameItem(uint32_t line, uint32_t item, uint8_t* field, const uint8_t** value) const;

    // The bytes a written file holds (header, table, frames).
    std::vector<uint8_t> fileBytes() const;

private:
    void packHeader(uint8_t* header) const;

    DecodeDataSetting* m_context = nullptr;
    struct tm m_openTime = {};
    char m_folder[260] = {};
    char m_name[16] = {};
    char m_names[kFields][16] = {};
    uint8_t m_ids[kFields] = {};
    uint32_t m_sizes[kFields] = {};
    int m_fieldCount = 0;
    struct Item {
        uint32_t field;
        uint64_t value;
    };
    std::vector<Item> m_items;
    int64_t m_time = 0;
    bool m_timeValid = false;
    uint32_t m_frames = 0;
    // Writing: the packed frames. Reading: the whole file.
    std::vector<uint8_t> m_body;
    // Reading: where each frame begins in m_body.
    std::vector<uint32_t> m_frameStart;
    bool m_readOpen = false;
};

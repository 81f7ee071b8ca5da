#pragma once
// The typed record form of the CAN report: one record per frame, each item a
// field id with its 64-bit value. Records are assembled and counted; no file is
// written yet (the reader of such files comes with the capture and analysis
// interface), so the writer keeps only the newest record and the file name a
// report would take.
#include <cstdint>
#include <ctime>
#include <vector>

struct DecodeDataSetting;

class RecordReportWriter {
public:
    static constexpr int kFields = 48;
    static constexpr int kMaxItems = 4096;

    // Binds the context and takes the local time; clears fields and items.
    void open(DecodeDataSetting* context);
    // Keeps the folder only when it exists and can be written.
    void setFolder(const char* path);
    void setDecoderName(const char* name);
    // False for a field outside 0..47, a name of 16 characters or more, a size below 1.
    bool setFieldName(int field, const char* name);
    bool setFieldSize(int field, uint32_t size);
    // The time of the record being assembled.
    void beginRecord(int64_t time);
    void addField(uint32_t field, uint64_t value);
    // Packs the items into one record (time, item count, per item its id and,
    // for a field with a size, its value) and empties the list; returns the
    // packed length, 0 when no items were there.
    int endRecord();
    // Forms the name "<folder>Vq<name>_<yyyymmddhhmmss>.bin" of the open's time.
    void finish();

    int fieldCount() const { return m_fieldCount; }
    const char* fieldName(int field) const { return m_names[field]; }
    uint32_t fieldSize(int field) const { return m_sizes[field]; }
    uint32_t records() const { return m_records; }
    const std::vector<uint8_t>& lastRecord() const { return m_last; }
    const char* fileName() const { return m_fileName; }
    const char* folder() const { return m_folder; }

private:
    struct Item {
        uint32_t field;
        uint64_t value;
    };
    DecodeDataSetting* m_context = nullptr;
    struct tm m_openTime = {};
    char m_folder[260] = {};
    char m_name[16] = {};
    char m_names[kFields][16] = {};
    uint32_t m_sizes[kFields] = {};
    int m_fieldCount = 0;
    std::vector<Item> m_items;
    int64_t m_time = 0;
    bool m_timeValid = false;
    uint32_t m_records = 0;
    std::vector<uint8_t> m_last;
    char m_fileName[400] = {};
};

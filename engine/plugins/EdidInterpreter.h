#pragma once
// The EDID and HDCP field interpreter of the display plug-ins (DisplayPort
// AUX and EDID/DDC): a walk over a DDC item stream that reads EDID blocks
// (the base block and the VTB and localized-string extensions), E-DDC
// segment-pointer writes and the HDCP port registers, and writes one report
// row per field with its label and value text. The base block is the EDID
// description the PA module walks too (engine/protocols/edid): its sections,
// field records, bit numbering and decode routines; the extension blocks and the
// HDCP registers are described here in the same records.
#include "engine/protocols/edid/EdidSectionTable.h"

#include <cstdint>
#include <vector>

struct DecodeDataSetting;
class paReportWriter;

namespace edid {

// Item kinds of a DDC item stream; every item takes three code slots (kind,
// 0, value) and each slot has its position.
// (The DDC plug-in's start condition, 0, precedes its address item; a
// repeated start has a kind of its own.)
enum : uint32_t { kDdcStartCondition = 0, kDdcStop = 1, kDdcStart = 2, kDdcAck = 6, kDdcData = 7 };
constexpr int kDdcSlots = 3;

struct DdcItems {
    const uint32_t* codes;
    const int64_t* positions;
    int64_t count; // code slots
};

// A read's last byte ends on the master's NAK, every other byte (and every
// byte of a write) is acknowledged: whether the acknowledge after item j
// (within code slots 0..end) is the one expected.
bool ddcAckExpected(const DdcItems& items, int64_t j, int64_t end, bool read);

// The data bytes of an address the interpreter leaves to its caller (the
// DDC plug-in's SCDC registers at 0x54).
class DdcByteHandler {
public:
    virtual ~DdcByteHandler() = default;
    // At the walk's start and at every start condition (not a repeated start).
    virtual void start() = 0;
    // Data item i of a transaction at the handler's address: writes its
    // rows (counted into *rows) and returns the item to go on from.
    virtual int64_t data(const DdcItems& items, int64_t i, int64_t end, bool read, paReportWriter& writer,
                         int* rows) = 0;
};

// Where the rows go; -1 leaves a column out.
struct EdidColumns {
    int address = -1;
    int offset = 2;
    int label = 4;
    int value = 5;
    int addressPair = 0; // address acknowledged as expected
    int addressFailedPair = 6;
    int valuePair = 5; // every byte of the section acknowledged as expected
    int valueFailedPair = 8;
    // The DDC plug-in's address rows: the "(EDID)" and "(SCDC)" suffixes,
    // "Sequential Read" and "Current Addr Read", and a read of the write-only
    // segment pointer named; the address shown as its seven bits unless
    // addressByte.
    bool ddcAddressRows = false;
    bool addressByte = false;
    // The data bytes of address 0x54 (with ddcAddressRows); null: none shown.
    DdcByteHandler* scdc = nullptr;
};

// The field a record describes (PA numbering: bit 0 is bit 7 of the first
// byte; a field over two bytes takes the first as its high part) read from
// byteCount bytes. 1, or 0 for a null argument.
int readEdidBitField(const unsigned char* bytes, int byteCount, unsigned char* result,
                     const EdidFieldRecord* field);

// The text a section of an extension block or an HDCP register shows.
enum class DdcText : uint8_t {
    None,       // a title row
    Hex,        // "%02X" per byte, blanks between, "h"
    Decimal,    // the byte
    Count,      // the byte, kept as the count of the row's counter
    Word,       // byte 0 x 256 + byte 1
    Ksv,        // five bytes, checked for twenty ones
    Hex8,       // eight bytes a row, no blanks, "h"
    HexRun,     // a blank after every second byte
    MsbFirst,   // the bytes from the last, "h"
    Characters, // printable characters, "." below 0x20
    Unused,     // "00", or the byte that should be 0
    Utf,        // the transformation format of a string table
    Checksum,   // the block's checksum, from the model's routine
    Fields,     // the model's field walk over `fields`
    Timing,     // a standard timing through the model's routine
    Descriptor, // an 18-byte detailed timing through the model's routine
};

// A row's flags: the row repeats while its counter is above 0; a conditional
// row is passed over while its counter is 0.
enum : uint8_t { kRowRepeat = 0x01, kRowConditional = 0x02 };

struct DdcSectionRow {
    int16_t firstByte; // -1: follows the row before
    int16_t byteCount; // 0: as many bytes as its counter holds
    const char* label;
    DdcText text;
    uint8_t counter; // 0 none
    uint8_t flags;
    const EdidFieldRecord* fields;
};

struct DdcSectionTable {
    const DdcSectionRow* rows;
    int count;
};

// The extension blocks by tag (0x10 VTB, 0x50 localized strings); null for
// any other tag, which reads as a base block.
const DdcSectionTable* extensionTable(int tag);
// The HDCP register table of DDC address 0x3A (port 0) or 0x3B (port 1).
const DdcSectionTable& hdcpPortTable(int port);

class EdidInterpreter {
public:
    EdidInterpreter();

    // Walks code slots 0 to min(items.count, limit) (the host's abort byte
    // of context stops it) and writes the rows. Returns the rows' count, or
    // -1 when a decode routine failed, which ends the walk.
    int walkStream(const DdcItems& items, int64_t limit, paReportWriter& writer, const EdidColumns& columns,
                   const DecodeDataSetting* context);
    // One 128-byte block as the stream of a read from offset 0 (a write of
    // 0 to 0xA0, a read from 0xA1, the bytes with their index as position,
    // or all at `time` where one is given).
    int walkBlock(const unsigned char* block, paReportWriter& writer, const EdidColumns& columns,
                  const DecodeDataSetting* context, int64_t time = -1);

    // Counters of the extension blocks: descriptors and bytes still to come.
    enum Counter { kDetailed = 1, kCvt, kStandard, kUnused, kMaker, kModel, kSerial, kCounters };

private:
    enum Handler { None, Segment, Edid, Hdcp, Scdc };
    void startItem(int64_t i);
    int64_t edidData(int64_t i, int* failed);
    int64_t hdcpData(int64_t i, int* failed);
    // Gathers n data bytes from item i (acknowledge items stepped over);
    // false when a non-data item or the end comes first. *next is the item
    // after the last byte, *bad whether a byte's acknowledge was unexpected.
    bool gather(int64_t i, int n, unsigned char* out, int64_t* next, bool* bad) const;
    bool ackExpected(int64_t i) const;
    int64_t rawBytes(int64_t i, const char* lead, int stopOffset);
    // Writes a section's rows; false when a routine failed.
    bool section(const DdcSectionRow& row, int offset, const unsigned char* bytes, int n, int64_t time,
                 bool bad, EdidDecodeState& state);
    void newBlock(int block);
    void settleCounts();
    void row(int64_t time, const char* offset, const char* label, const char* value);

    // The walk in progress.
    const DdcItems* m_items = nullptr;
    int64_t m_end = 0;
    paReportWriter* m_writer = nullptr;
    EdidColumns m_columns;
    int m_rows = 0;
    Handler m_handler = None;
    bool m_read = false;
    bool m_expectByte = false; // the next byte is a segment, word offset or HDCP offset
    bool m_offsetWritten = false; // a word offset written since the last EDID read
    int m_segment = 0;
    int m_block = -1;    // the block of the state, -1 none
    int m_offset = -1;   // within the block, -1 unknown
    int m_rowIndex = -1; // the extension row the next byte belongs to, -1 look up
    int m_port = 0;
    int m_hdcpOffset = -1; // -1 none pending
    int m_counters[kCounters] = {};
    EdidDecodeState m_state;     // the current block's bytes and the routines' state
    EdidDecodeState m_hdcpState; // the bytes of the HDCP register being described
    // The lines of the section being walked, kept with their room from
    // section to section.
    class Lines final : public EdidLineSink {
    public:
        void begin() override { m_mark = m_count; }
        void line(const char* offset, const std::string& label, const std::string& value) override;
        void drop() override { m_count = m_mark; }
        void clear() { m_count = m_mark = 0; }
        size_t size() const { return m_count; }
        const EdidLine& operator[](size_t i) const { return m_lines[i]; }

    private:
        std::vector<EdidLine> m_lines;
        size_t m_count = 0;
        size_t m_mark = 0;
    };
    Lines m_lines;
};

} // namespace edid

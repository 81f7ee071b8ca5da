#pragma once
// The MCTP decoder: the bus walk of cVqI3CAnalysis underneath; after every
// line change it takes the bus items the walk appended, assembles MCTP
// packets from them (binding and transport headers, reassembly of messages
// over several packets, sequence, byte count and PEC checks, the message
// layouts of the field table) and keeps only its own MCTP items for the host.
#include "plugins/mctp/MctpOemOverlay.h"
#include "plugins/mctp/MctpSpdm.h"
#include "plugins/mctp/cVqI3CAnalysis.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/mctp/mctpFieldTable.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace mctp {

// Framing keys of MCTP items (besides the field keys of the table).
enum : uint32_t {
    kKeyEndOfPacket = 1,
    kKeyOtherI2c = 10,
    kKeyOtherI3c = 11,
    kKeyTargetAddress = 0x40,
    kKeyPecGood = 77,
    kKeyPecBad = 78,
    kKeyIbiByte = 79,
    kKeyTernaryFirst = 80,
    kKeyRaw = 255
};

// Byte kinds of decodeByte.
enum ByteKind { kSdr = 0, kHdrDdr = 1, kHdrTernary = 2, kOtherTarget = 3, kLast = 4, kIbi = 5, kEnd = 6 };

constexpr uint32_t kTypeNotMctp = 8;

// The report's columns, as the report writes them and the plug-in names them
// to the host.
constexpr int kReportColumnCount = 16;
extern const char* const kReportColumns[kReportColumnCount];

// The state of one packet, and of the message a multi-packet one continues.
struct MctpPacketContext {
    int32_t framing;   // 0 (and 2): three binding bytes before the header; 1: none
    int32_t state;     // 0 decoding, 1 HDR-DDR, 2 HDR ternary, 3 raw
    int32_t target;    // 7-bit address
    int32_t byteCount; // bytes after the address byte
    int32_t som, eom;
    int32_t selector;    // -1: transport header
    int32_t ctrlRequest; // byte 7 of a control message is data
    uint32_t pec;
    int32_t tagOwner;
    int32_t ctrlRq, ctrlCommand;
    int32_t pldmRq, pldmCommand, pldmType;
    int32_t ncsiType, ncsiResponse, ncsiPayloadSeen, ncsiPayloadLength;
    int32_t shift, fieldByteIndex;
    int64_t bitListIndex;
    int32_t inMessage, lastSeq, lastSeqValid, mic;
    int32_t messageOffset, payloadBytes;
    int32_t repCount, repIndex, repStride, extraCount;
    int32_t ncsiReasonHigh, ncsiResponseHigh, ethTypeHigh, vlanCount, cxlOpcodeLow, paddingLeft;
    int32_t pldmTransferFlag;
    int32_t cxlReturnLow;
    int32_t byteCountField; // -1: none seen
    int32_t sourceEid, messageTag, continuationMatch, rnw, headerComplete;
    int32_t ic;
};

// The SMBus CRC-8 (x^8 + x^2 + x + 1, initial 0) step.
uint8_t pecStep(uint8_t pec, uint8_t byte);

} // namespace mctp

class cVqMCTPAnalysis : public cVqI3CAnalysis {
public:
    cVqMCTPAnalysis();
    ~cVqMCTPAnalysis() override;

    // The body of Analysis: resets the four arrays, runs the bus walk and
    // finishes the MCTP arrays; the count of MCTP codes and their two views.
    int32_t analysis(vqplugin::DecodeParams* params, int64_t** positions, uint32_t** codes);
    // The report after a decode, when the host names one; none while display
    // flag 0x200 is set.
    void runReport(vqplugin::DecodeParams* params);
    // The report pass over the MCTP items: one 16-column row per packet, more
    // rows for long bodies and the OEM field row; reads the parameters that
    // runReport bound.
    void writeReport() override;
    // ClearDataArray: frees the four arrays and empties the work lists.
    void clearDataArrays();
    // Address types 0-7 per 7-bit destination address, 8 = not MCTP: from the
    // settings' table, else the address file, else the built-in list. The OEM
    // rules are read again from their file here too.
    void buildDeviceTypeTable(vqplugin::DecodeParams* params);
    uint32_t deviceType(uint32_t address) const { return m_deviceTypes[address & 0xFF]; }
    void setDeviceType(uint32_t address, uint32_t type) { m_deviceTypes[address & 0xFF] = type; }

    // Nothing in a capture selects the I3C framing (no binding header); tests
    // reach it here. Applies from the next decode on.
    void setFraming(int32_t framing) { m_framing = framing; }

    mctp::OemOverlay& oemOverlay() { return m_oem; }
    paCodeArray& mctpCodes() { return m_mctpCodes; }
    paPositionArray& mctpPositions() { return m_mctpPositions; }

    void onLineChange(uint8_t* work) override;

    // The SPDM sizes (signature, hash, the two extended-algorithm counts)
    // remembered, out-of-range values taking 256 and 32, and the SPDM rows
    // whose places follow them rewritten.
    void recomputeSpdmRows(int32_t signatureSize, int32_t hashSize, int32_t extAsymCount,
                           int32_t extHashCount);
    // Decode start: recomputeSpdmRows with the settings' four start-up sizes.
    void setSpdmStartupSizes(int32_t s, int32_t h, int32_t a, int32_t e) { recomputeSpdmRows(s, h, a, e); }
    const mctp::SpdmSizes& spdmSizes() const { return m_spdm; }
    // The decode's copy of the row of a key (the first), for tests; null when none.
    const mctp::MctpFieldRow* decodeRow(uint32_t key) const;
    // The text and colour of an MCTP item (keys 40 and above): the framing
    // keys by their own rules, the field keys by their rows of the field
    // table; the short form (display flag 0x400) shows the bare value.
    int32_t describeOtherItem(vqplugin::DecodeParams* params, const DataConvCodeList* item, char* text,
                              int32_t size, int32_t* colour) override;

protected:
    void decodeByte(mctp::MctpPacketContext* saved, mctp::MctpPacketContext* cur, int kind, int64_t position,
                    uint32_t byte, int32_t index);
    void decodeWordLowByte(mctp::MctpPacketContext* saved, mctp::MctpPacketContext* cur, int kind,
                           int64_t position, uint32_t byte, int32_t index);
    void emitMctpItem(int64_t position, uint32_t key, uint32_t extra, uint32_t value, int32_t index);
    // The effects of a decoded field on the matching context: the transport
    // header, control messages and repeated structures; message-type decoders
    // add theirs through applyTypeEffects.
    void applyEffects(mctp::MctpPacketContext* m, const mctp::MctpFieldRow& row, size_t rowIndex,
                      uint32_t value, uint32_t byte, bool lastByteOfRow);
    virtual void applyTypeEffects(mctp::MctpPacketContext* m, const mctp::MctpFieldRow& row, size_t rowIndex,
                                  uint32_t value, uint32_t byte, bool lastByteOfRow);
    // Value adjustments of a field before it is emitted (the message-type
    // decoders' combined values).
    virtual uint32_t adjustTypeValue(mctp::MctpPacketContext* m, const mctp::MctpFieldRow& row,
                                     uint32_t value, uint32_t byte);

    void rawMode(mctp::MctpPacketContext* cur);
    void setRowLength(uint32_t key, int32_t length);

    paCodeArray m_mctpCodes;
    paPositionArray m_mctpPositions;
    mctp::MctpPacketContext m_cur;
    mctp::MctpPacketContext m_saved;
    // The decode's own copy of the field rows (lengths a packet sets) and,
    // per selector, the indexes of its rows in table order.
    std::vector<mctp::MctpFieldRow> m_rows;
    uint32_t m_deviceTypes[256];
    mctp::OemOverlay m_oem;
    // The body bytes of the packet being reported, capped.
    static constexpr int kReportBodyMax = 1088;
    static constexpr int kDetailLinesMax = 64; // detail lines of one packet's message fields
    uint8_t m_reportBody[kReportBodyMax];
    vqplugin::DecodeParams* m_reportParams = nullptr;
    paReportSection* m_reportSection = nullptr; // the last report's, owned by the report helpers
    int32_t m_framing = 0;

private:
    template <typename Code, typename Pos> void readBusItems(int64_t n, Code codeAt, Pos positionAt);
    void busEvent(uint32_t type, int64_t position);
    void busValue(uint32_t type, uint32_t value, int64_t position);
    void dataByte(uint32_t byte, int64_t position);
    void endPacket(uint32_t busType, int64_t position);
    void dropEdgesBefore(int64_t position);
    void pldmBody(mctp::MctpPacketContext* m, bool response);
    // The NC-SI and Ethernet effects of a field; true when the row was theirs.
    bool ncsiEthernetEffects(mctp::MctpPacketContext* m, const mctp::MctpFieldRow& row, uint32_t value);
    bool nvmeCxlEffects(mctp::MctpPacketContext* m, const mctp::MctpFieldRow& row, uint32_t value,
                        uint32_t byte);
    void pdrRecordsDone(mctp::MctpPacketContext* m);
    // The SPDM and secured-message effects of a field; true when the row was theirs.
    bool spdmEffects(mctp::MctpPacketContext* m, const mctp::MctpFieldRow& row, uint32_t value, uint32_t byte,
                     bool lastByteOfRow);
    // What an SPDM field teaches: sizes, the places of the rows they move, the
    // ResponseNotReady layout.
    void learnSpdmField(mctp::MctpPacketContext* m, uint32_t code, uint32_t n, uint32_t x);
    // The end of a message: the per-message SPDM sizes go back to their start.
    void spdmMessageEnd();
    // Row `key` of the decode's copy placed at `offset` with `length`; an
    // offset out of reach (a length from the wire pushing it there) makes it
    // absent, as does present = false.
    void placeSpdmRow(uint32_t key, int64_t offset, int64_t length, bool present = true);
    void spdmSizeRows();
    int32_t spdmRowIndex(uint32_t key) const;
    void lastByte(int64_t position, uint32_t byte, int32_t index);
    void endOfPacket(uint32_t busType, int64_t position, int32_t index);
    void matchFields(mctp::MctpPacketContext* cur, int64_t position, uint32_t byte, int32_t index);
    int64_t locateByte(mctp::MctpPacketContext* cur, int64_t position);
    const std::vector<uint64_t>* rowsOf(int32_t selector) const;
    // The first entry of `rows` not below `want` (lower_bound).
    const uint64_t* nextRow(const std::vector<uint64_t>& rows, uint64_t want);
    const std::vector<uint64_t>* findRows(int32_t selector) const;
    // A row with an offset as its selector's list keeps it: the offset, then
    // the row index, so that a byte finds its rows without passing the others.
    static uint64_t offsetKey(int32_t offset, uint32_t row) {
        return uint64_t(uint32_t(offset) ^ 0x80000000u) << 32 | row;
    }
    void indexRows();

    bool m_cccMarker = false;
    bool m_held = false;
    uint32_t m_heldByte = 0;
    int64_t m_heldPosition = -1;
    uint32_t m_lastBusType = 1;
    bool m_continuing = false;                           // the packet continues the saved message
    std::vector<uint32_t> m_selectors;                   // sorted selectors with rows
    std::vector<std::vector<uint64_t>> m_rowsBySelector; // offset keys of the rows per selector
    mutable int32_t m_lastSelector = INT32_MIN;
    mutable const std::vector<uint64_t>* m_lastRows = nullptr;
    size_t m_lastRowSlot = 0; // where nextRow found its last answer
    uint8_t m_messageRecord[512];
    // Learnt SPDM sizes, and the SPDM rows of the decode's copy: they carry
    // from decode to decode as long as the plug-in is loaded.
    mctp::SpdmSizes m_spdm;
    size_t m_spdmFirstRow = 0;
    std::vector<mctp::MctpFieldRow> m_spdmRows;
    std::vector<std::pair<uint32_t, int32_t>> m_spdmKeys; // sorted key, row index
    bool m_rowsMoved = false;                             // an offset changed: index again
    mctp::SpdmSizes m_spdmApplied;                        // the sizes the rows were last placed for
    bool m_spdmAppliedValid = false;
};

#pragma once
// The USB Power Delivery word-stream decoder: one protocol word per 5-bit
// line symbol the instrument recovered from the CC wire, with start and end
// flags and an error code. A packet's symbols are kept until it ends, then
// turned into report rows: the SOP* ordered set, the message header, the
// extended header and payload or the data objects (one row per data object
// from the second on), and the CRC, which the instrument has checked.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/usb_pd/USB_PDObjectTexts.h"
#include "engine/protocols/usb_pd/UsbPdLineCodes.h"

#include <QMutex>
#include <memory>

class cUSB_PDParam;
class cUSB_PDStat;
class VdmDefinitionStore;

// Protocol word fields.
namespace USBPDWord {
constexpr quint32 kSymbolMask = 0x1F; // bits 4-0
constexpr quint32 kEnd = 1u << 5;
constexpr quint32 kStart = 1u << 6;
constexpr quint32 kSymbolValid = 1u << 7;
constexpr int kErrorShift = 8; // bits 10-8
constexpr int kWaveShift = 12; // bits 27-12
} // namespace USBPDWord

// Columns of the layout with "Extended Msg Hdr", the time column included.
constexpr int kUSBPDColumns13 = 13;

// Cells of a USB PD record in the 13-column layout (cell i is column i + 1).
enum USBPDCell {
    kUSBPDCellSequence = 0,
    kUSBPDCellMessage = 1,
    kUSBPDCellRoles = 2,
    kUSBPDCellCablePlug = 3,
    kUSBPDCellRevision = 4,
    kUSBPDCellMessageId = 5,
    kUSBPDCellObjectCount = 6,
    kUSBPDCellExtended = 7,
    kUSBPDCellExtHeader = 8,
    kUSBPDCellData = 9,
    kUSBPDCellError = 10,
    kUSBPDCellInfo = 11,
};

// The 5-bit line code: K-codes of the ordered sets.
namespace USBPDSymbol {
constexpr int kSync1 = usb_pd::kSync1, kSync2 = usb_pd::kSync2, kSync3 = usb_pd::kSync3,
              kRst1 = usb_pd::kRst1, kRst2 = usb_pd::kRst2;
// The 5-bit code of a data nibble.
constexpr const quint8* kData = usb_pd::kSymbolOfNibble;
} // namespace USBPDSymbol

class cPAUSB_PD_FWData : public cPAFWData {
public:
    static constexpr int kMaxSymbols = 1024;
    static constexpr int kMaxPayload = 516;
    static constexpr int kPdoSlots = 15;
    static constexpr int kSvidSlots = 64;

    struct PdoEntry {
        quint32 value;
        int type; // 0 Fixed, 1 Battery, 2 Variable, 3 Augmented; -1 none
        int type2;
    };

    cPAUSB_PD_FWData(PAProtocolInstance* owner, int columnCount, cUSB_PDParam* param, cUSB_PDStat* stat);

    void processWord() override { handleWord(); }
    // False when the word dropped an over-long packet. Inline for a data
    // symbol inside a packet, the word nearly every word is: the word loop
    // stores it without a call.
    bool handleWord() {
        // Tested on the word itself: the fields were only just stored.
        const quint32 w = currentWord();
        constexpr quint32 kFlags =
            USBPDWord::kEnd | USBPDWord::kStart | USBPDWord::kSymbolValid | 7u << USBPDWord::kErrorShift;
        if (Q_LIKELY((w & kFlags) == USBPDWord::kSymbolValid && m_inPacket && m_symbolCount < kMaxSymbols)) {
            m_symbolTimes[m_symbolCount] = runningTime();
            m_symbols[m_symbolCount] = quint8(w & USBPDWord::kSymbolMask);
            ++m_symbolCount;
            return true;
        }
        return handleOtherWord();
    }
    void emitRecord() override;

    void startCapture(int bytes, bool waveformLogging);
    // The pending packet, then the SVIDs seen into the settings (VDM option).
    void finishCapture();
    // After an emitter appended a row that is not its message's last.
    void startContinuationRow();
    // A vendor-defined message's SVID, kept once in order of first appearance.
    void noteSvid(int svid);

    // 0-7 for the four symbols s0..s3 (at least three in place); 7 none.
    static int identifyOrderedSet(const int* s);
    // The nibble of a data symbol; 0 for any other symbol.
    static int nibbleOf(int symbol) {
        const quint8 n = usb_pd::kNibbleOfSymbol[symbol & 31];
        return n == 0xFF ? 0 : n;
    }

    int symbolCount() const { return m_symbolCount; }
    int lastErrorCode() const { return m_lastErrorCode; }
    int pdoCount() const { return m_pdoCount; }
    bool pdoListComplete() const { return m_pdoListComplete; }
    const PdoEntry* sourcePdos() const { return m_sourcePdos; }
    const PdoEntry* sinkPdos() const { return m_sinkPdos; }
    int seenSvidCount() const { return m_seenSvidCount; }
    const qint32* seenSvids() const { return m_seenSvids; }
    // The APDO form the Detail pane's Request texts follow; one per window
    // so that two windows do not steer each other's texts.
    bool& avsSelected() { return m_avsSelected; }
    cUSB_PDParam* param() const { return m_param; }
    // Held by the capture worker while it writes the PDO and SVID lists, and
    // by the Detail pane while it reads them.
    QMutex* detailMutex() const { return &m_detailMutex; }
    // The definition file read afresh for one lookup, so that edits show at
    // the next selection; false with the VDM option off or no readable file.
    bool reloadVdmDefinitions();
    const VdmDefinitionStore* vdmDefinitions() const { return m_vdmDefinitions.get(); }
    void releaseVdmDefinitions();

private:
    // Any other word: packet start and end, errors, an over-long packet.
    bool handleOtherWord();

    // Value of n symbols from index at, least significant nibble first.
    quint32 groupValue(int at, int n) const;
    // The prefix, then v as digits upper-case hexadecimal digits.
    void appendHex(const char* prefix, quint32 v, int digits);
    void setRawCell();
    // The staged cells into the row in column order (the record's fast
    // path), then the row into the list.
    void appendRow();
    // Cells of the row being built, staged: the decoder learns them out of
    // column order. cell is a layout cell (cellOf); -1 is ignored.
    void stageInt(int cell, int v);
    void stageText(int cell, const char* s, int n);
    void stageBytes(int cell, const quint8* bytes, int n);
    void stageNull(int cell);
    void clearStaged();

    void decodeHeader(quint32 header);
    void collectExtendedHeader(quint32 value);
    void collectDataObject(quint32 object, int nextSymbol);
    void dispatchDataObject(quint32 object);
    void dispatchEprRequestObject(quint32 object, int n);
    void collectExtendedByte(int byte);
    void requestEmitter(quint32 rdo, bool withInformation);
    void pdoEmitter(quint32 pdo);

    // The data-object emitters: each writes the object's raw data cell
    // (PdObjectKind, flags, code) and closes a row that is not its
    // message's last.
    void emitFixedPdo(quint32 v) { emitObject(v, revisionFlags(), kPdFixedPdo); }
    void emitBatteryPdo(quint32 v) { emitObject(v, 0, kPdBatteryPdo); }
    void emitVariablePdo(quint32 v) { emitObject(v, 0, kPdVariablePdo); }
    void emitAugmentedPdo(quint32 v) { emitObject(v, 0, kPdAugmentedPdo); }
    void emitFixedRdo(quint32 v) { emitObject(v, revisionFlags(), kPdFixedRdo); }
    void emitBatteryRdo(quint32 v) { emitObject(v, revisionFlags(), kPdBatteryRdo); }
    void emitProgrammableRdo(quint32 v) { emitObject(v, revisionFlags(), kPdProgrammableRdo); }
    void emitBistObject(quint32 v) { emitObject(v, revisionFlags(), kPdBist); }
    void emitBatteryStatusObject(quint32 v) { emitObject(v, 0, kPdBatteryStatus); }
    void emitAlertObject(quint32 v) { emitObject(v, 0, kPdAlert); }
    void emitCountryCodeObject(quint32 v) { emitObject(v, 0, kPdCountryCode); }
    void emitEnterUsbObject(quint32 v) { emitObject(v, 0, kPdEnterUsb); }
    void emitEprModeObject(quint32 v) { emitObject(v, 0, kPdEprMode); }
    void emitSourceInfoObject(quint32 v) { emitObject(v, 0, kPdSourceInfo); }
    void emitRevisionObject(quint32 v) { emitObject(v, 0, kPdRevision); }
    // Every object of a Vendor_Defined message: the header first, then its
    // VDOs by the header's command.
    void emitVdmObject(quint32 v);
    // True for a structured VDM (bit 15).
    bool emitVdmHeader(quint32 v);
    void emitIdentityVdo(quint32 v, int position);
    // Puts a row that is not its message's last into the report.
    void closeObjectRow();
    // Bit 0 the message's revision 3, bit 1 a Sink_Capabilities object.
    int revisionFlags() const { return int(m_isRev3) | (m_dataMessageCode == 52 ? 2 : 0); }
    void emitObject(quint32 v, int flags, int kind) { emitObject(v, flags, m_dataMessageCode, kind); }
    void emitObject(quint32 v, int flags, int code, int kind);
    // Cell 9 from the object bytes: 03 flags code 04-or-SVID-low kind 01 and
    // the object, most significant byte first.
    void buildDataObjectCell(int flags, int code, int kind);
    // Cell 9 of an extended message: 03 flags count(2) code 01 and the
    // payload.
    void buildMessageCell(int first, int chunkCounter, bool chunked, bool requestChunk, int byteCount,
                          int code, const quint8* payload);
    // Where a cell of the 13-column layout lies in the layout in use; -1
    // when that layout has no such column.
    int cellOf(USBPDCell cell) const;

    cUSB_PDParam* m_param;
    cUSB_PDStat* m_stat;

    // Fields of the current word.
    int m_symbol = 0, m_endFlag = 0, m_startFlag = 0, m_symbolValid = 0, m_errorCode = 0;

    // The packet being received.
    quint8 m_symbols[kMaxSymbols];
    quint64 m_symbolTimes[kMaxSymbols];
    int m_symbolCount = 0;
    bool m_inPacket = false;
    bool m_endSeen = false;
    // The error's name; null while the packet has none.
    const char* m_errorName = nullptr;
    int m_lastErrorCode = 0;

    // The row every row of a capture is built in; the list copies it.
    PAReportRecord m_row;
    struct StagedCell {
        const char* text; // Text and Bytes cells: held by the decoder until the row is appended
        int value;        // Int cells; the length for Text and Bytes cells
        quint8 type;      // PARecordCells::Type: Null, Int, Bytes or Text
    };
    StagedCell m_staged[kUSBPDColumns13 - 1] = {};
    char m_extHeaderText[64];
    char m_infoText[64];
    // The raw symbols' text: an ordered set, headers, at most 1024 symbols
    // of payload shown as 1.5 characters each, and the CRC.
    static constexpr int kRawTextCap = 2048;
    char m_rawText[kRawTextCap];
    int m_rawLength = 0;
    int m_headerTextLength = 0;

    // Per message.
    int m_sopKind = 0;
    int m_messageKind = 15;
    bool m_isRev3 = false;
    bool m_isExtended = false;
    int m_objectCount = 0;
    int m_dataMessageCode = -1;
    int m_extendedMessageCode = 0;
    int m_objectIndex = 0;
    int m_extDataSize = 0;
    int m_extChunkNumber = 0;
    bool m_extChunked = false;
    bool m_extRequestChunk = false;
    int m_extBytesExpected = 0;
    quint8 m_payload[kMaxPayload];
    int m_rowSymbolIndex = 0;
    int m_cablePlugFlag = 0;
    // The next VDO's position (0 the first after the VDM header); the
    // object number of an EPR_Request.
    int m_vdmObjectPosition = 0;
    bool m_vdmHeaderSeen = false;
    int m_vdmCommand = 0;
    int m_vdmCommandType = 0;
    int m_vdmSvid = 0;
    bool m_vdmStructured = false;
    int m_identityProductType = 0;
    // The object being emitted, most significant byte first, and the raw
    // data cell built from it (or from an extended payload).
    quint8 m_objectBytes[4] = {};
    quint8 m_dataCell[6 + kMaxPayload] = {};

    // Per capture.
    bool m_rateShown = false;
    int m_capsObjectCount = 0;
    bool m_capsWasSource = true;
    int m_eprChunkCounter = 0;
    int m_pdoTypes[8] = {};
    int m_pdoCount = 0;
    bool m_pdoListComplete = false;
    PdoEntry m_sourcePdos[kPdoSlots];
    PdoEntry m_sinkPdos[kPdoSlots];
    qint32 m_seenSvids[kSvidSlots] = {};
    int m_seenSvidCount = 0;

    // Detail pane side (user-interface thread).
    bool m_avsSelected = false;
    std::shared_ptr<VdmDefinitionStore> m_vdmDefinitions;
    mutable QMutex m_detailMutex;
};

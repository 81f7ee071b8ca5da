#pragma once
// The USB PD report's vocabulary: the header fields as data, the record the report pass lends to the object
// decoders, and the object decoders themselves (one report cell, or detail rows).
#include <cstdint>

class paReportWriter;

namespace usb_pd {

class VdmDefinitionTable;

// One field of the 16-bit message header.
struct HeaderFieldDescriptor {
    uint32_t mask = 0;
    const char* (*name)(uint32_t value) = nullptr; // the value's text; null for a numeric field
    uint32_t sopTypes[5] = {7, 7, 7, 7, 7};        // ordered-set kinds that carry it; 7 names none
    uint32_t shift = 0;
    uint32_t column = 0;

    bool onSop(int sopType) const;
    uint32_t valueOf(uint32_t header) const { return (header & mask) >> shift; }
};

enum HeaderField : int {
    kFieldObjectCount,
    kFieldControlType,
    kFieldDataType,
    kFieldExtendedType,
    kFieldDataRole,
    kFieldRevision,
    kFieldPowerRole,
    kFieldCablePlug,
    kFieldMessageId,
    kHeaderFieldCount
};

void initHeaderFields(HeaderFieldDescriptor fields[kHeaderFieldCount]);

// Report columns, after "Clock".
enum ReportColumn : int {
    kColSop = 0,
    kColHeader = 1,
    kColMessageType = 2,
    kColRoles = 3,
    kColCablePlug = 4,
    kColRevision = 5,
    kColMessageId = 6,
    kColObjectCount = 7,
    kColExtended = 8,
    kColExtendedHeader = 9,
    kColObjects = 10,
    kColInformation = 11,
};

// Ends the current row of a multi-row object text and prepares the next one.
void newDetailRow(paReportWriter& writer);

// Kinds of power data objects, bits 31..30.
enum PdoKind : int { kPdoFixed = 0, kPdoBattery = 1, kPdoVariable = 2, kPdoAugmented = 3 };

// What the report pass hands to the object decoders, per pass.
struct MessageContext {
    static constexpr int kLineTextSize = 256;
    static constexpr int kMaxSvids = 64;

    bool rowReady = false;
    int lastPdoKind = kPdoFixed;
    int pdoKinds[8] = {}; // by object position 1..7
    int pdoCount = 0;
    bool pdoListReset = true;
    int sopType = -1;
    bool cablePlug = false;
    bool revision30 = false;
    char lineText[kLineTextSize] = {};
    int lineLength = 0;
    bool vdmEnabled = false;
    const VdmDefinitionTable* vdmTable = nullptr;
    int matchedEntryIndex = -1;
    int commandValue = -1; // the last "Bits<4:0>" value the header lookup saw
    uint32_t matchedSvids[kMaxSvids] = {};
    int matchedSvidCount = 0;
    uint32_t dfpProductType = 0;
    uint32_t dataMessageType = 0;
    bool detailReport = false;
    uint32_t payloadSize = 0;
    bool avsFlag = false;
    uint32_t eprRequestObject = 0;
    uint32_t accumulator = 0;
    bool batteryInput = false;
    bool manufacturerTarget = false;

    // A power object of a capabilities message at the next position.
    void recordPdo(int kind);
    // The kind of the power object a request at `position` selects, or -1
    // when it selects none recorded.
    int selectedPdoKind(uint32_t position) const;
    // Appends printf text to lineText, cut at its size.
    void appendLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void clearLine();
    bool svidMatched(uint32_t svid) const;
};

// The object decoders: cell 10 in summary form, or title and field rows.
using ObjectDecoder = void (*)(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeFixedPdo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeBatteryPdo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeVariablePdo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeApdo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeFixedRdo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeBatteryRdo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodePpsRdo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeEprRequest(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeBist(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeBsdo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeAlert(uint32_t object, MessageContext mc, paReportWriter& writer);
void decodeCountryInfoRequest(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeEudo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeEprMode(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeSourceInfo(uint32_t object, MessageContext& mc, paReportWriter& writer);
void decodeRevision(uint32_t object, MessageContext& mc, paReportWriter& writer);

// The power-object decoder table, by kind.
extern const ObjectDecoder kPdoDecoders[4];
// A request object, by the kind of the power object it selects.
void decodeRequest(uint32_t object, MessageContext& mc, paReportWriter& writer);

// Vendor-defined messages. Names from the definitions table fit kVdmNameSize;
// the DisplayPort decoders leave their last text (kVdmObjectTextSize) in
// `text` for the caller to frame with the object.
constexpr int kVdmNameSize = 64;
constexpr int kVdmObjectTextSize = 512;
// Writes column 10 (rows in detail form); returns the VDM type bit, and the
// command and command type always. Clears headerValid for a Discover Identity
// off SOP and SOP', or an Attention off SOP.
uint32_t decodeVdmHeader(uint32_t header, uint32_t sopType, bool* headerValid, uint32_t* command,
                         uint32_t* commandType, MessageContext& mc, paReportWriter& writer);
bool lookupVdmDefinition(uint32_t header, char* svidName, char* commandName, MessageContext& mc);
// Appends each matching VDO description and ";" to text, cut at textSize.
bool lookupVdoDefinition(uint32_t command, uint32_t vdoIndex, uint32_t object, char* text, int textSize,
                         MessageContext& mc);
void decodeDpStatus(uint32_t object, char* text, MessageContext& mc, paReportWriter& writer);
void decodeDpConfigure(uint32_t object, char* text, MessageContext& mc, paReportWriter& writer);
void decodeDpCapabilities(uint32_t object, char* text, MessageContext& mc, paReportWriter& writer);
// VDO `index` after the header of a Discover Identity message; the ID Header
// (index 0) sets productType and mc.dfpProductType for the VDOs after it.
void decodeDiscoverIdentityVdo(uint32_t object, uint32_t index, uint32_t& productType, MessageContext& mc,
                               paReportWriter& writer);

// The block decoder of an extended message's payload bytes.
using BlockDecoder = void (*)(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                              paReportWriter& writer, const char* prefix);
struct ExtendedMessageRow {
    uint32_t type;
    BlockDecoder decoder;
    const char* prefix;
};
// The row of an extended message type, or null.
const ExtendedMessageRow* extendedMessageRow(uint32_t type);
// Payload bytes as hexadecimal, 16 to a row.
void decodeHexDumpByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                       paReportWriter& writer, const char* prefix);
// The field decoders of the data blocks, by message.
void decodeScedbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeStatusByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeBatteryCapRefByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeBatteryStatusRefByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeBcdbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeGmidbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeMidbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodePpssdbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeCidbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeCountryCodesByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeSkedbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeEcdbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);
void decodeVdedbByte(uint32_t, uint32_t*, uint32_t, MessageContext&, paReportWriter&, const char*);

} // namespace usb_pd

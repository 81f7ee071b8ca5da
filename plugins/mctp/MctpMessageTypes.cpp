// Field rows and value tables of the message types beyond MCTP control
// (PLDM, NC-SI and Ethernet, NVMe-MI, CXL, vendor-defined).
#include "plugins/mctp/MctpMessageTypes.h"
#include "plugins/mctp/mctpFieldTable.h"

namespace mctp {

// --- NVMe-MI, CXL, vendor-defined -----------------------------------------------------

const MctpValueName kNvmeMiMessageTypes[] = {
    {0x00, "ControlPrimitive", "Control Primitive (sec 4.2.1)"},
    {0x01, "NVMe-MICommand", "NVMe-MI Command (Mgmt Interface Cmd Set, sec 5)"},
    {0x02, "NVMeAdminCommand", "NVMe Admin Command (sec 6)"},
    {0x04, "PCIeCommand", "PCIe Command (sec 7)"},
    {0, nullptr, nullptr}};

// The closing entry is recognised by its null shortName, as in pldmCommandName's loop; code 0
// cannot serve as the mark because it is a real value here.
const MctpValueName kNvmeMiCommandSlots[] = {
    {0x00, "Slot 0", "Command Slot 0"}, {0x01, "Slot 1", "Command Slot 1"}, {0, nullptr, nullptr}};

const MctpValueName kNvmeMiMebValues[] = {
    {0x00, "MEB(DataField)", "Message Data in Message Data field"},
    {0x01, "MEB(MgmtEndptBuf)", "Message Data in Management Endpoint Buffer"},
    {0, nullptr, nullptr}};

const MctpValueName kCxlCategories[] = {
    {0x00, "Request", "Request message"}, {0x01, "Response", "Response message"}, {0, nullptr, nullptr}};

// --- PLDM ---------------------------------------------------------------------------

uint32_t pldmFamily(uint32_t type, bool response) {
    // The family is the low byte of a body key, with the command in the next byte. Types 4 and 5
    // have their own, so type 4 command 0x02 (0x0279) stays apart from type 0 command 0x02. Types
    // 0 and 2 share one, so their commands need different numbers.
    switch (type) {
    case 4:
        return response ? 0x7A : 0x79;
    case 5:
        return response ? 0x7C : 0x7B;
    default:
        return response ? kPldmResponseFamily : kPldmRequestFamily;
    }
}

int32_t pldmSelector(uint32_t type, uint32_t command, bool response) {
    // Puts the type in bits 16 to 23, the command in bits 8 to 15 and the direction in the low
    // byte: a type 2, command 0x51 response gives 0x25183.
    return int32_t((type == 0 ? 0 : (type & 0xFF) << 16) | (command & 0xFF) << 8 |
                   (response ? 0x83u : 0x82u));
}

const char* pldmBaseCompletionName(uint32_t command, uint32_t completion) {
    // The meaning of a completion code depends on the command: 0x80 has a name for command 3 and
    // none for 5. Null makes framingText print the number alone.
    if (command == 3) {
        switch (completion) {
        case 0x80:
            return "INVALID_DATA_TRANSFER_HANDLE";
        case 0x81:
            return "INVALID_TRANSFER_OPERATION_FLAG";
        case 0x83:
            return "INVALID_PLDM_TYPE_IN_REQUEST_DATA";
        default:
            return nullptr;
        }
    }
    if (command == 5) {
        if (completion == 0x83)
            return "INVALID_PLDM_TYPE_IN_REQUEST_DATA";
        if (completion == 0x84)
            return "INVALID_PLDM_VERSION_IN_REQUEST_DATA";
    }
    return nullptr;
}

const char* pldmCommandName(uint32_t type, uint32_t command) {
    // Command high, type low, the reverse of pldmSelector: type 2 command 0x51 is looked up as
    // 0x5102.
    const uint32_t code = (command & 0xFF) << 8 | (type & 0xFF);
    for (const MctpValueName* v = kPldmCommands; v->shortName; ++v)
        if (v->code == code)
            return v->shortName;
    return "Unknown";
}

namespace {

// The rows of one PLDM command body: fields in order, each one byte or a run
// of bytes with one name, from `offset` on.
struct PldmBody {
    FieldRows& f;
    uint32_t type, command;
    bool response;
    int32_t offset;
    // Counts body bytes from 0 and becomes bits 16 up of the key, while `offset` is the place in
    // the packet. Both advance in step, so the distance between them stays 8 for requests and 9
    // for responses.
    uint32_t index = 0;
    // Returns the body itself so that calls chain in wire order. After a four-byte first field of
    // a request, the next one gets index 4 and offset 12.
    PldmBody& field(const char* name, int bytes = 1) {
        const uint32_t base = pldmFamily(type, response) | command << 8;
        f.same(base, index, offset, bytes, name, pldmSelector(type, command, response));
        index += uint32_t(bytes);
        offset += bytes;
        return *this;
    }
    // Adds one row whose final argument 1 marks it as open-ended. The counters move by a single
    // byte, whatever the data's length, so it belongs at the end of a chain.
    PldmBody& rest(const char* name) {
        f.row(pldmFamily(type, response) | command << 8 | index << 16, offset, name,
              pldmSelector(type, command, response), 7, 0, nullptr, 1);
        ++index;
        ++offset;
        return *this;
    }
};

// Offset 8 follows the three PLDM header bytes at 5 to 7.
PldmBody request(FieldRows& f, uint32_t type, uint32_t command) {
    return PldmBody{f, type, command, false, 8};
}
// One byte later than a request, because the completion code sits at offset 8.
PldmBody response(FieldRows& f, uint32_t type, uint32_t command) {
    return PldmBody{f, type, command, true, 9};
}

} // namespace

// Each chain lists one command's body in wire order, so inserting a field shifts the index, and
// with it the key, of those after it.
void addPldmRows(std::vector<MctpFieldRow>& rows) {
    FieldRows f{rows};
    // The header (message type 1).
    f.header(kPldmHeaderFields, kPldmHeaderFieldCount, 1);

    // Message control and discovery.
    request(f, 0, 0x01).field("TID").rest("Payload");
    response(f, 0, 0x01).rest("Payload");
    request(f, 0, 0x02).rest("Payload");
    response(f, 0, 0x02).field("TID").rest("Payload");
    request(f, 0, 0x03).field("DataTransferHandle", 4).field("TransferOperationFlag").field("PLDMType");
    response(f, 0, 0x03)
        .field("NextDataTransferHandle", 4)
        .field("TransferFlag")
        .rest("Portion of PLDMVersionData");
    request(f, 0, 0x04).rest("Payload");
    // Eight bytes hold 64 bits, one for each PLDM type 0 to 63, so the payload row starts at
    // offset 17.
    response(f, 0, 0x04).field("PLDMTypes", 8).rest("Payload");
    request(f, 0, 0x05).field("PLDMType").field("Version", 4).rest("Payload");
    // Thirty-two bytes hold 256 bits, one per command number; the open-ended row comes at offset
    // 41.
    response(f, 0, 0x05).field("PLDMCommands", 32).rest("Payload");

    // Platform monitoring and control.
    request(f, 2, 0x11).field("SensorID").field("SensorID").field("RearmEventState").rest("Payload");
    // The 16-bit ID is entered as two one-byte fields with the same name, at offsets 8 and 9. The
    // value's length depends on the size byte at 10, hence the open-ended row from 11.
    request(f, 2, 0x31)
        .field("EffecterID")
        .field("EffecterID")
        .field("EffecterDataSize")
        .rest("EffecterValue");
    request(f, 2, 0x21).field("SensorID").field("SensorID").field("SensorRearm").field("reserved");
    request(f, 2, 0x51)
        .field("RecordHandle", 4)
        .field("DataTransferHandle", 4)
        .field("TransferOperationFlag")
        .field("RequestCount")
        .field("RequestCount")
        .field("RecordChangeNumber")
        .field("RecordChangeNumber")
        .rest("Payload");
    request(f, 2, 0x39)
        .field("effecterID")
        .field("effecterID")
        .field("compositeEffecterCount")
        .field("setRequest")
        .field("effecterState");
    request(f, 4, 0x02).field("DataTransferHandle", 4).field("TransferOperationFlag").rest("Payload");
    // The version string runs from offset 19, its length being given by the byte at 18, so it
    // takes the open-ended row.
    request(f, 5, 0x10)
        .field("MaxTransferSize", 4)
        .field("NumberOfComponents")
        .field("NumberOfComponents")
        .field("MaxOutstandingTransferReq")
        .field("PackageDataLength")
        .field("PackageDataLength")
        .field("CompImgSetVerStrType")
        .field("CompImgSetVerStrLen")
        .rest("CompImgSetVerStr");
    // The three four-byte fields begin at 13, 17 and 21, which brings the string's type and length
    // to 25 and 26 and its text to 27.
    request(f, 5, 0x14)
        .field("ComponentClassification")
        .field("ComponentClassification")
        .field("ComponentIdentifier")
        .field("ComponentIdentifier")
        .field("ComponentClassificationIndex")
        .field("ComparisonStamp", 4)
        .field("ComponentImageSize", 4)
        .field("UpdateOptionFlags", 4)
        .field("CompVerStrType")
        .field("CompVerStrLen")
        .rest("CompVerStr");
    response(f, 5, 0x1B)
        .field("CurrentState")
        .field("PreviousState")
        .field("AuxState")
        .field("AuxStateStatus")
        .field("ProgressPercent")
        .field("ReasonCode")
        .field("UpdateOptionFlagsEnabled", 4)
        .rest("Payload");
    response(f, 2, 0x11)
        .field("sensorDataSize")
        .field("sensorOperationalState")
        .field("sensorEventMessageEnable")
        .field("presentState")
        .field("previousState")
        .field("eventState")
        .rest("presentReading");
    request(f, 2, 0x0A).field("formatVersion").field("TID").field("eventClass").rest("eventData");
    response(f, 2, 0x21)
        .field("compositeSensorCount")
        .field("sensorOperationalState")
        .field("presentState")
        .field("previousState")
        .field("eventState");
    // recordData gets index 11 at offset 20. The CRC rows below go on with hand-written indexes 12
    // and 13, so a field added here would need those raised as well.
    response(f, 2, 0x51)
        .field("nextRecordHandle", 4)
        .field("nextDataTransferHandle", 4)
        .field("transferFlag")
        .field("responseCount")
        .field("responseCount")
        .rest("recordData");
    // After the records of a GetPDR response that ends the transfer.
    f.row(fieldKey(kPldmResponseFamily, 0x51, 12), 20, "transferCRC", kSelectorPdrCrc)
        .row(fieldKey(kPldmResponseFamily, 0x51, 13), 21, "Payload", kSelectorPdrCrc, 7, 0, nullptr, 1);
}

void addNcsiEthernetRows(std::vector<MctpFieldRow>& rows) {
    // Selector 2 covers the header at offsets 5 to 20. Offset 11 is shared: flags in bits 7 to 4,
    // the top of the payload length in bits 3 to 0, so bytes 0x01 and 0x2C at 11 and 12 mean
    // 0x12C, 300 bytes. What follows at 21 depends on the selector, for instance payload, checksum
    // or response code.
    FieldRows f{rows};
    // The control packet header (message type 2).
    f.row(0x80, 5, "MC ID", 2)
        .row(0x81, 6, "Header Revision", 2)
        .row(0x82, 7, "Reserved", 2)
        .row(0x83, 8, "Instance ID", 2)
        .row(0x84, 9, "Control Packet Type", 2, 7, 0, kNcsiPacketTypes)
        .row(0x85, 10, "Channel ID", 2)
        .row(0x86, 11, "Flags (Poll Ind.)", 2, 7, 4)
        .row(0x87, 11, "Payload Length MSB", 2, 3, 0)
        .row(0x88, 12, "Payload Length LSB", 2);
    static const char* const reserved[8] = {"Reserved Byte 0", "Reserved Byte 1", "Reserved Byte 2",
                                            "Reserved Byte 3", "Reserved Byte 4", "Reserved Byte 5",
                                            "Reserved Byte 6", "Reserved Byte 7"};
    // Keys 0x89 to 0x90 take offsets 13 to 20, right up to the payload's 0x91 at 21.
    for (uint32_t i = 0; i < 8; ++i)
        f.row(0x89 + i, 13 + int32_t(i), reserved[i], 2);
    f.row(0x91, 21, "Control Packet Payload", 2, 7, 0, nullptr, 1)
        .row(0x92, 22, "Payload Padding", 2, 7, 0, nullptr, 1);
    // No payload: the checksum right after the header.
    f.row(0x93, 21, "Checksum 3", 0x84)
        .row(0x94, 22, "Checksum 2", 0x84)
        .row(0x95, 23, "Checksum 1", 0x84)
        .row(0x96, 24, "Checksum 0", 0x84)
        .row(0x97, 25, "Pad", 0x84, 7, 0, nullptr, 1);
    // Responses.
    f.row(0x99, 21, "Response Code MSB", 0x86)
        .row(0x9A, 22, "Response Code", 0x86, 7, 0, kNcsiResponseCodes)
        .row(0x9B, 23, "Reason Code MSB", 0x86)
        .row(0x9C, 24, "Reason Code", 0x86, 7, 0, kNcsiReasonCodes)
        .row(0x9D, 25, "Response Payload", 0x86, 7, 0, nullptr, 1);
    static const char* const linkStatus[12] = {
        "Link Status[31:24]",      "Link Status[23:16]",       "Link Status[15:8]",
        "Link Status[7:0]",        "Other Indications[31:24]", "Other Indications[23:16]",
        "Other Indications[15:8]", "Other Indications[7:0]",   "OEM Link Status[31:24]",
        "OEM Link Status[23:16]",  "OEM Link Status[15:8]",    "OEM Link Status[7:0]"};
    // The byte index goes above bit 15 and the packet type 0x8A, a response to 0x0A, into bits 8
    // to 15. Byte 5 thus has key 0x58A9D at offset 30, "Other Indications[23:16]". Just the last
    // of the twelve is open-ended.
    for (uint32_t n = 0; n < 12; ++n)
        f.row(n << 16 | 0x8A9D, 25 + int32_t(n), linkStatus[n], 0x8A86, 7, 0, nullptr, n == 11 ? 1 : 0);
    static const char* const manufacturer[4] = {"Manufacturer ID[31:24]", "Manufacturer ID[23:16]",
                                                "Manufacturer ID[15:8]", "Manufacturer ID[7:0]"};
    // Indexes 0 to 3 come from the run, at offsets 25 to 28; the data row continues with 4 at 29.
    f.run(0xD09D, 0, 25, 4, manufacturer, 0xD086)
        .row(4u << 16 | 0xD09D, 29, "Return Data", 0xD086, 7, 0, nullptr, 1);
    // The 0x50 command carries the same four ID bytes four places earlier, as no response and
    // reason code precede them.
    f.run(0x5091, 0, 21, 4, manufacturer, 0x5002)
        .row(4u << 16 | 0x5091, 25, "Vendor Data", 0x5002, 7, 0, nullptr, 1);
    // Asynchronous event notifications.
    f.row(0xFF99, 21, "Reserved", 0xFF86)
        .row(0xFF9A, 22, "Reserved", 0xFF86)
        .row(0xFF9B, 23, "Reserved", 0xFF86)
        .row(0xFF9F, 24, "AEN Type", 0xFF86, 7, 0, kNcsiAenTypes)
        .row(0xFF9D, 25, "AEN Data", 0xFF86, 7, 0, nullptr, 1);
    // Padding to four bytes, then the checksum.
    f.row(0xD3, 21, "Payload Padding", 0xA0, 7, 0, nullptr, 1);
    f.row(0xD4, 21, "Checksum 3", 0xA1)
        .row(0xD5, 22, "Checksum 2", 0xA1)
        .row(0xD6, 23, "Checksum 1", 0xA1)
        .row(0xD7, 24, "Checksum 0", 0xA1)
        .row(0xD8, 25, "Pad", 0xA1, 7, 0, nullptr, 1);

    // Ethernet frames (message type 3), with up to two VLAN tags.
    static const char* const addresses[12] = {
        "Destination Address[47:40]", "Destination Address[39:32]", "Destination Address[31:24]",
        "Destination Address[23:16]", "Destination Address[15:8]",  "Destination Address[7:0]",
        "Source Address[47:40]",      "Source Address[39:32]",      "Source Address[31:24]",
        "Source Address[23:16]",      "Source Address[15:8]",       "Source Address[7:0]"};
    // Keys 0xA0 to 0xAB, one per address byte at offsets 5 to 16, which puts the Ethertype at 17.
    for (uint32_t i = 0; i < 12; ++i)
        f.row(0xA0 + i, 5 + int32_t(i), addresses[i], 3);
    f.row(0xB0, 17, "Ethertype[15:8]", 3)
        .row(0xB1, 18, "Ethertype[7:0]", 3)
        .row(0xB2, 19, "Ethernet Payload[7:0]", 3, 7, 0, nullptr, 1);
    // In a tagged frame the TPID stands where an untagged one has its Ethertype; its rows carry
    // kAbsentOffset, and the TCI follows at 19 and 20.
    f.row(0xAE, 19, "Optional L2 tag TCI[15:8]", 0x103)
        .row(0xAF, 20, "Optional L2 tag TCI[7:0]", 0x103)
        .row(0xE5, kAbsentOffset, "Optional L2 tag TPID[15:8]", 0x103)
        .row(0xE6, kAbsentOffset, "Optional L2 tag TPID[7:0]", 0x103);
}
void addNvmeCxlVendorRows(std::vector<MctpFieldRow>& rows) {
    FieldRows f{rows};
    // The argument that makes a row open-ended. The one after it is a byte count: 3 bytes from
    // offset 9 end at 11, and NMD0 starts at 12.
    const uint32_t rest = 1;
    // NVMe-MI message header and the NVMe-MI command request (message type 4).
    f.row(0xB9, 5, "ROR", 4, 7, 7)
        .row(0xBA, 5, "NMIMT", 4, 6, 3, kNvmeMiMessageTypes)
        .row(0xBB, 5, "Reserved", 4, 2, 1)
        .row(0xBC, 5, "CSI", 4, 0, 0, kNvmeMiCommandSlots)
        .row(0xC5, 6, "Reserved", 4, 7, 1)
        .row(0xC4, 6, "MEB", 4, 0, 0, kNvmeMiMebValues)
        .row(0xBB, 7, "Reserved", 4)
        .row(0xBD, 8, "Opcode", 4, 7, 0, kNvmeMiOpcodes)
        .row(0x100BB, 9, "Reserved", 4, 7, 0, nullptr, 0, 3)
        .row(0xC6, 12, "NMD0", 4, 7, 0, nullptr, 0, 4)
        .row(0xC7, 16, "NMD1", 4, 7, 0, nullptr, 0, 4)
        .row(0xBF, 20, "Request Data", 4, 7, 0, nullptr, rest);
    // The second byte of every other layout: reserved bits and MEB.
    auto meb = [&](uint32_t form, int32_t selector, const char* reserved) {
        // `form` fills bits 8 to 15 of the keys, and each call passes the matching selector: form
        // 0x02 gives 0x2C5, 0x2C4 and 0x2BB under 0x204.
        f.row(form << 8 | 0xC5, 6, reserved, selector, 7, 1)
            .row(form << 8 | 0xC4, 6, "MEB", selector, 0, 0, kNvmeMiMebValues)
            .row(form << 8 | 0xBB, 7, reserved, selector);
    };
    meb(0x02, 0x204, "Reserved");
    // Five dwords make 20 bytes from offset 12 and six make 24 from 48, so request data starts at
    // 72. Index 1 in 0x102BB keeps this reserved field apart from 0x2BB in byte 7.
    f.row(0x2BD, 8, "Opcode", 0x204, 7, 0, kNvmeAdminOpcodes)
        .row(0x2C1, 9, "Command Flags", 0x204)
        .row(0x2C2, 10, "Controller ID", 0x204, 7, 0, nullptr, 0, 2)
        .row(0x2D9, 12, "SQE Dword 1-5", 0x204, 7, 0, nullptr, 0, 20)
        .row(0x2DA, 32, "Data Offset (DOFST)", 0x204, 7, 0, nullptr, 0, 4)
        .row(0x2DB, 36, "Data Length (DLEN)", 0x204, 7, 0, nullptr, 0, 4)
        .row(0x102BB, 40, "Reserved", 0x204, 7, 0, nullptr, 0, 8)
        .row(0x2DC, 48, "SQE Dword 10-15", 0x204, 7, 0, nullptr, 0, 24)
        .row(0x2BF, 72, "Request Data", 0x204, 7, 0, nullptr, rest);
    meb(0x04, 0x404, "Reserved");
    f.row(0x4BD, 8, "Opcode", 0x404, 7, 0, kNvmeMiPcieOpcodes)
        .row(0x4BB, 9, "Reserved", 0x404)
        .row(0x4C2, 10, "Controller ID", 0x404, 7, 0, nullptr, 0, 2)
        .row(0x4E0, 12, "PCIe Request Dword 0", 0x404, 7, 0, nullptr, 0, 4)
        .row(0x4E1, 16, "PCIe Request Dword 1", 0x404, 7, 0, nullptr, 0, 4)
        .row(0x4E2, 20, "PCIe Request Dword 2", 0x404, 7, 0, nullptr, 0, 4)
        .row(0x4BF, 24, "Request Data (REQD)", 0x404, 7, 0, nullptr, rest);
    meb(0x05, 0x504, "Reserved");
    // A fixed layout with no data row, so the MIC has a known place, offset 12, and a row of its
    // own.
    f.row(0x5BD, 8, "CtrlPrimOpcode", 0x504, 7, 0, kNvmeMiControlPrimitives)
        .row(0x5C0, 9, "Tag", 0x504)
        .row(0x5C1, 10, "CPSP", 0x504, 7, 0, nullptr, 0, 2)
        .row(0x5C3, 12, "MIC", 0x504, 7, 0, nullptr, 0, 4);
    meb(0x06, 0x604, "Reserved NMIMT");
    f.row(0x6BF, 8, "Reserved NMIMT Data", 0x604, 7, 0, nullptr, rest);
    // Responses.
    meb(0x80, 0x8004, "Reserved");
    f.row(0xBE, 8, "Status", 0x8004, 7, 0, kNvmeMiStatus)
        .row(0x80BF, 9, "Response Data", 0x8004, 7, 0, nullptr, rest);
    meb(0x81, 0x8104, "Reserved");
    f.row(0x81BE, 8, "Status", 0x8104, 7, 0, kNvmeMiStatus)
        .row(0x81C8, 9, "NMRESP", 0x8104, 7, 0, nullptr, 0, 3)
        .row(0x81BF, 12, "Response Data", 0x8104, 7, 0, nullptr, rest);
    meb(0x82, 0x8204, "Reserved");
    // The three completion dwords are numbers 0, 1 and 3; they take 12 bytes from offset 12, and
    // the data starts at 24.
    f.row(0x82BE, 8, "Status", 0x8204, 7, 0, kNvmeMiStatus)
        .row(0x182BB, 9, "Reserved", 0x8204, 7, 0, nullptr, 0, 3)
        .row(0x82DD, 12, "CQE Dword 0", 0x8204, 7, 0, nullptr, 0, 4)
        .row(0x82DE, 16, "CQE Dword 1", 0x8204, 7, 0, nullptr, 0, 4)
        .row(0x82DF, 20, "CQE Dword 3", 0x8204, 7, 0, nullptr, 0, 4)
        .row(0x82BF, 24, "Response Data", 0x8204, 7, 0, nullptr, rest);
    meb(0x84, 0x8404, "Reserved");
    f.row(0x84BE, 8, "Status", 0x8404, 7, 0, kNvmeMiStatus)
        .row(0x184BB, 9, "Reserved", 0x8404, 7, 0, nullptr, 0, 3)
        .row(0x84BF, 12, "Response Data", 0x8404, 7, 0, nullptr, rest);
    meb(0x85, 0x8504, "Reserved");
    f.row(0x85BE, 8, "Status", 0x8504, 7, 0, kNvmeMiStatus)
        .row(0x85C0, 9, "Tag", 0x8504)
        .row(0x85C1, 10, "CPSR", 0x8504, 7, 0, nullptr, 0, 2)
        .row(0x85C3, 12, "MIC", 0x8504, 7, 0, nullptr, 0, 4);
    f.row(0x86BB, 9, "Reserved", 0x8604, 7, 0, nullptr, 0, 3)
        .row(0x86BF, 12, "Message Data", 0x8604, 7, 0, nullptr, rest);
    // Byte 9 is split: 0x1D gives error bit 5 from bits 2 to 0 and reserved 3 from bits 7 to 3.
    f.row(0x87E3, 9, "PEL Error Bit", 0x8704, 2, 0)
        .row(0x87BB, 9, "PEL Reserved", 0x8704, 7, 3)
        .row(0x87E4, 10, "PEL Error Byte", 0x8704, 7, 0, nullptr, 0, 2)
        .row(0x87BF, 12, "Message Data", 0x8704, 7, 0, nullptr, rest);

    // CXL message format: FM API (type 7) and component commands (type 8);
    // a response sets bit 15 of the selector and of the keys.
    for (uint32_t type : {7u, 8u}) {
        // For type 7 the request keys start from 0x700 and the response keys from 0x8700, with
        // selectors 7 and 0x8007.
        const uint32_t t = type << 8;
        const int32_t rq = int32_t(type), rs = int32_t(0x8000 | type);
        const MctpValueName* ops = type == 7 ? kCxlFmApiOpcodes : kCxlComponentOpcodes;
        // Bits 16 up number the rows that share a low byte, which keeps the reserved and length
        // fields distinct. The payload length has 21 bits in three parts: bytes 0x34, 0x12 and
        // 0x01 at 10 to 12 mean 0x11234. Byte 5 has rows for requests alone.
        f.row(t | 0xCB, 5, "Reserved", rq, 7, 4)
            .row(t | 0xC9, 5, "Category", rq, 3, 0, kCxlCategories)
            .row(t | 0xCA, 6, "Tag", rq)
            .row(0x10000 | t | 0xCB, 7, "Reserved", rq)
            .row(t | 0xCC, 8, "Command (Opcode[7:0])", rq)
            .row(t | 0xCD, 9, "Command Set (Opcode[15:8])", rq, 7, 0, ops)
            .row(t | 0xCE, 10, "Payload Length[7:0]", rq)
            .row(0x10000 | t | 0xCE, 11, "Payload Length[15:8]", rq)
            .row(t | 0xCF, 12, "BgOp", rq, 7, 7)
            .row(0x20000 | t | 0xCB, 12, "Reserved", rq, 6, 5)
            .row(0x20000 | t | 0xCE, 12, "Payload Length[20:16]", rq, 4, 0)
            .row(0x30000 | t | 0xCB, 13, "Reserved (RC in Rsp)", rq, 7, 0, nullptr, 0, 2)
            .row(0x40000 | t | 0xCB, 15, "Reserved (VendorStatus in Rsp)", rq, 7, 0, nullptr, 0, 2)
            .row(t | 0xD2, 17, "Payload", rq, 7, 0, nullptr, rest);
        const uint32_t r = 0x8000 | t;
        // Offsets 6 to 12 match the request. From 13 on, the request's two-byte reserved fields
        // become single bytes of return code and status; index 1 on the high return code byte is
        // what specialText looks for.
        f.row(r | 0xCA, 6, "Tag", rs)
            .row(0x10000 | r | 0xCB, 7, "Reserved", rs)
            .row(r | 0xCC, 8, "Command (Opcode[7:0])", rs)
            .row(r | 0xCD, 9, "Command Set (Opcode[15:8])", rs, 7, 0, ops)
            .row(r | 0xCE, 10, "Payload Length[7:0]", rs)
            .row(0x10000 | r | 0xCE, 11, "Payload Length[15:8]", rs)
            .row(r | 0xCF, 12, "BgOp", rs, 7, 7)
            .row(0x20000 | r | 0xCB, 12, "Reserved", rs, 6, 5)
            .row(0x20000 | r | 0xCE, 12, "Payload Length[20:16]", rs, 4, 0)
            .row(r | 0xD0, 13, "Return Code[7:0]", rs, 7, 0, kCxlReturnCodes)
            .row(0x10000 | r | 0xD0, 14, "Return Code[15:8]", rs, 7, 0, kCxlReturnCodes)
            .row(r | 0xD1, 15, "Vendor Specific Ext Status[7:0]", rs)
            .row(0x10000 | r | 0xD1, 16, "Vendor Specific Ext Status[15:8]", rs)
            .row(r | 0xD2, 17, "Payload", rs, 7, 0, nullptr, rest);
    }

    // Vendor-defined messages.
    f.row(0x14C, 5, "PCI Vendor ID[15:8]", 0x7E)
        .row(0x1014C, 6, "PCI Vendor ID[7:0]", 0x7E)
        .row(0x2014C, 7, "Vendor-Defined Message Body", 0x7E, 7, 0, nullptr, rest);
    // The IANA number takes four bytes, against two for a PCI vendor ID, so the body starts at 9
    // instead of 7.
    f.row(0x24C, 5, "IANA Enterprise Number[31:24]", 0x7F)
        .row(0x1024C, 6, "IANA Enterprise Number[23:16]", 0x7F)
        .row(0x2024C, 7, "IANA Enterprise Number[15:8]", 0x7F)
        .row(0x3024C, 8, "IANA Enterprise Number[7:0]", 0x7F)
        .row(0x4024C, 9, "Vendor-Defined Message Body", 0x7F, 7, 0, nullptr, rest);
}

} // namespace mctp

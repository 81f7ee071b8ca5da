// Sideband messages of DisplayPort multi-stream topology management, written
// by the source into the DPCD message buffers 16 bytes or fewer at a time.
// After every write the header and the request body collected so far are
// shown below the request row; CRCs are shown as carried, never checked.
#include "engine/pa/framework/PAProtocolHelpers.h"
#include "engine/pa/protocols/dp_aux/cPADP_AUX_FWData.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// repeat: 0 once, k as many times as the value of field k, kPadding until the
// walk is back on a byte boundary. group: 0, or the count field of a block.
constexpr int kPadding = 255;
struct SidebandField {
    int repeat;
    int width; // -1 ends the list
    int group;
    const char* name;
};
struct SidebandMessageType {
    int id;
    const char* name;
    const SidebandField* fields;
};

constexpr SidebandField kEnd = {0, -1, 0, nullptr};
const SidebandField kNone[] = {kEnd};
const SidebandField kPortOnly[] = {{0, 4, 0, "Port_Number"}, {0, 4, 0, "zeros"}, kEnd};
const SidebandField kConnectionStatus[] = {{0, 4, 0, "Port_Number"},
                                           {0, 4, 0, "zeros"},
                                           {0, 128, 0, "Global_Unique_Identifier"},
                                           {0, 1, 0, "zero"},
                                           {0, 1, 0, "Legacy_Device_Plug_status"},
                                           {0, 1, 0, "DisplayPort_Device_Plug_Status"},
                                           {0, 1, 0, "Messaging_Capability_Status"},
                                           {0, 1, 0, "Input_Port"},
                                           {0, 3, 0, "Peer_Device_Type"},
                                           kEnd};
const SidebandField kAllocatePayload[] = {{0, 4, 0, "Port_Number"},
                                          {0, 4, 0, "Number_SDP_Streams"},
                                          {0, 1, 0, "zero"},
                                          {0, 7, 0, "Virtual_Channel_Payload_Identifier"},
                                          {0, 16, 0, "Payload_Bandwidth_Number"},
                                          {1, 4, 0, "SDP_Stream_Sink"},
                                          {kPadding, 1, 0, "zeros"},
                                          kEnd};
const SidebandField kQueryPayload[] = {{0, 4, 0, "Port_Number"},
                                       {0, 4, 0, "zeros"},
                                       {0, 1, 0, "zero"},
                                       {0, 7, 0, "Virtual_Channel_Payload_Identifier"},
                                       kEnd};
const SidebandField kResourceStatus[] = {{0, 4, 0, "Port_Number"},
                                         {0, 4, 0, "zeros"},
                                         {0, 128, 0, "Global_Unique_Identifier"},
                                         {0, 16, 0, "Available_PBN"},
                                         kEnd};
const SidebandField kDpcdRead[] = {{0, 4, 0, "Port_Number"},
                                   {0, 20, 0, "DPCD_Address"},
                                   {0, 8, 0, "Number_Of_Bytes_To_Read"},
                                   {2, 8, 0, "DPCD_Byte_Read"},
                                   kEnd};
const SidebandField kDpcdWrite[] = {{0, 4, 0, "Port_Number"},
                                    {0, 20, 0, "DPCD_Address"},
                                    {0, 8, 0, "Number_Of_Bytes_To_Write"},
                                    {2, 8, 0, "Write_Data"},
                                    kEnd};
const SidebandField kI2cRead[] = {{0, 2, 0, "Port_Number"},
                                  {0, 2, 0, "zeros"},
                                  {0, 4, 0, "Number_Of_I2C_Transactions"},
                                  {0, 1, 2, "zero"},
                                  {0, 7, 2, "Write_I2C_Device_Identifier"},
                                  {0, 8, 2, "Number_Of_Bytes_To_Write"},
                                  {5, 8, 2, "I2C_Data_To_Write"},
                                  {0, 3, 2, "zeros"},
                                  {0, 1, 2, "No_Stop_Bit"},
                                  {0, 4, 2, "I2C_Transaction_Delay"},
                                  {0, 1, 0, "zero"},
                                  {0, 7, 0, "Read_I2C_Device_Identifier"},
                                  {0, 8, 0, "Number_Of_Bytes_To_Read"},
                                  kEnd};
const SidebandField kI2cWrite[] = {{0, 4, 0, "Port_Number"},
                                   {0, 4, 0, "zeros"},
                                   {0, 1, 0, "zero"},
                                   {0, 7, 0, "Write_I2C_Device_Identifier"},
                                   {0, 8, 0, "Number_Of_Bytes_To_Write"},
                                   {4, 8, 0, "I2C_Data_To_Write"},
                                   kEnd};
const SidebandField kSinkEvent[] = {{0, 4, 0, "Port_Number"},      {0, 4, 0, "Link_Count"},
                                    {0, 4, 0, "Relative_Address"}, {kPadding, 4, 0, "zero_bit"},
                                    {0, 4, 0, "Sink_Event"},       kEnd};

const SidebandMessageType kMessageTypes[] = {
    {0x01, "LINK_ADDRESS", kNone},
    {0x02, "CONNECTION_STATUS_NOTIFY", kConnectionStatus},
    {0x10, "ENUM_PATH_RESOURCES", kPortOnly},
    {0x11, "ALLOCATE_PAYLOAD", kAllocatePayload},
    {0x12, "QUERY_PAYLOAD", kQueryPayload},
    {0x13, "RESOURCE_STATUS_NOTIFY", kResourceStatus},
    {0x14, "CLEAR_PAYLOAD_ID_TABLE", kNone},
    {0x20, "REMOTE_DPCD_READ", kDpcdRead},
    {0x21, "REMOTE_DPCD_WRITE", kDpcdWrite},
    {0x22, "REMOTE_I2C_READ", kI2cRead},
    {0x23, "REMOTE_I2C_WRITE", kI2cWrite},
    {0x24, "POWER_UP_PHY", kPortOnly},
    {0x25, "POWER_DOWN_PHY", kPortOnly},
    {0x30, "SINK_EVENT_NOTIFY", kSinkEvent},
    {0x38, "QUERY_STREAM_ENCRYPTION_STATUS", kNone},
};

constexpr int kMaxFields = 16;
constexpr int kGuidBits = 128;

const char* valueFormat(int width) {
    return width < 8 ? "%X" : width < 12 ? "%02X" : width < 16 ? "%03X" : width < 20 ? "%04X" : "%05X";
}

// The field walk of one request body; the rows go to the decoder.
class BodyWalk {
public:
    BodyWalk(const quint8* buffer, int byteCount, int dataStart,
             std::function<void(const char*, const char*)> sink)
        : m_buffer(buffer), m_count(byteCount), m_start(dataStart), m_emit(std::move(sink)) {}

    void run(const SidebandField* fields) {
        int i = 0;
        while (i < kMaxFields && fields[i].width >= 0) {
            const int group = fields[i].group;
            if (!group) {
                if (!field(fields, i, -1))
                    return;
                ++i;
                continue;
            }
            int end = i;
            while (end < kMaxFields && fields[end].width >= 0 && fields[end].group == group)
                ++end;
            const int blocks = m_values[group];
            for (int b = 0; b < blocks; ++b)
                for (int j = i; j < end; ++j)
                    if (!field(fields, j, b))
                        return;
            i = end;
        }
    }

private:
    // The last collected byte is taken for the data CRC: a field starting
    // there or later has not arrived yet.
    bool arrived() const { return m_start + m_bit / 8 < m_count - 1; }
    int bit(int at) const {
        const int byte = m_start + at / 8;
        return byte < cPADP_AUX_FWData::kSidebandBufferBytes ? (m_buffer[byte] >> (7 - at % 8)) & 1 : 0;
    }
    int read(int width) {
        int v = 0;
        for (int k = 0; k < width; ++k)
            v = (v << 1) | bit(m_bit + k);
        m_bit += width;
        return v;
    }
    void emitValue(const char* name, int width, int v) {
        char text[12];
        std::snprintf(text, sizeof text, valueFormat(width), unsigned(v));
        m_emit(name, text);
    }

    bool field(const SidebandField* fields, int index, int block) {
        const SidebandField& f = fields[index];
        if (f.repeat == kPadding) {
            while (m_bit % 8) {
                if (!arrived())
                    return false;
                emitValue(f.name, f.width, read(f.width));
            }
            return true;
        }
        if (f.width == kGuidBits) {
            if (!arrived())
                return false;
            char text[16 * 3 + 1];
            // Bytes from the last collected one on have not arrived.
            for (int k = 0; k < 16; ++k) {
                const bool missing = !arrived();
                const int v = read(8);
                if (missing)
                    std::snprintf(text + 3 * k, 4, "XX ");
                else
                    std::snprintf(text + 3 * k, 4, "%02X ", unsigned(v));
            }
            m_emit(f.name, text);
            return true;
        }
        const int times = f.repeat ? m_values[f.repeat] : 1;
        for (int e = 0; e < times; ++e) {
            if (!arrived())
                return false;
            const int v = read(f.width);
            m_values[index] = v;
            char name[64];
            if (block >= 0)
                std::snprintf(name, sizeof name, "%s[%d][%d]", f.name, block, f.repeat ? e : 0);
            else if (f.repeat)
                std::snprintf(name, sizeof name, "%s[%d]", f.name, e);
            else
                std::snprintf(name, sizeof name, "%s", f.name);
            emitValue(name, f.width, v);
        }
        return true;
    }

    const quint8* m_buffer;
    int m_count, m_start;
    std::function<void(const char*, const char*)> m_emit;
    int m_bit = 0;
    int m_values[kMaxFields] = {};
};

} // namespace

void cPADP_AUX_FWData::emitSidebandRow(const char* name, const char* value) {
    m_record.cells.clear();
    m_record.cells.setLatin1(kDPAUXCellData, name, int(std::strlen(name)));
    if (*value)
        m_record.cells.setLatin1(kDPAUXCellDescription, value, int(std::strlen(value)));
    emitRecord();
}

void cPADP_AUX_FWData::decodeSidebandData() {
    // Only native writes into the message buffers carry a request.
    if (!m_dpcdDecodeEnabled || m_requestKind != 0 || extractBits(m_dpcdAddress, 12, 19) != 1 ||
        m_byteCount <= 4)
        return;
    for (int i = 4; i < m_byteCount && i < kMaxTransactionBytes; ++i) {
        if (m_sidebandByteCount == 0)
            std::memset(m_sidebandBuffer, 0, sizeof m_sidebandBuffer);
        // Bytes past a full buffer are dropped; the message shown stays the first 64 bytes.
        if (m_sidebandByteCount < kSidebandBufferBytes)
            m_sidebandBuffer[m_sidebandByteCount++] = m_bytes[i];
    }
    decodeSidebandHeader(m_sidebandBuffer);
    decodeSidebandBody(m_sidebandByteCount, m_sidebandBuffer);
}

void cPADP_AUX_FWData::decodeSidebandHeader(const quint8* b) {
    SidebandHeader h;
    h.linkCountTotal = extractBits(b[0], 4, 7);
    h.linkCountRemaining = extractBits(b[0], 0, 3);
    h.length = 3 + h.linkCountTotal / 2;
    for (int i = 0; i < h.linkCountTotal - 1; ++i)
        h.relativeAddress[i] = extractBits(b[1 + i / 2], i % 2 ? 0 : 4, i % 2 ? 3 : 7);
    const int lengthByte = b[h.length - 2], sequenceByte = b[h.length - 1];
    h.broadcast = extractBits(lengthByte, 7, 7);
    h.path = extractBits(lengthByte, 6, 6);
    h.bodyLength = extractBits(lengthByte, 0, 5);
    h.startOfTransaction = extractBits(sequenceByte, 7, 7);
    h.endOfTransaction = extractBits(sequenceByte, 6, 6);
    h.zero = extractBits(sequenceByte, 5, 5);
    h.sequenceNo = extractBits(sequenceByte, 4, 4);
    h.crc = extractBits(sequenceByte, 0, 3);
    m_sidebandHeader = h;

    char text[16];
    auto row = [&](const char* name, const char* format, int v) {
        std::snprintf(text, sizeof text, format, unsigned(v));
        emitSidebandRow(name, text);
    };
    emitSidebandRow("===== Sideband MSG Header =====", "");
    row("Link_Count_Total", "%x", h.linkCountTotal);
    row("Link_Count_Remaining", "%x", h.linkCountRemaining);
    for (int i = 0; i < h.linkCountTotal - 1; ++i) {
        std::snprintf(text, sizeof text, "%x[%d]", unsigned(h.relativeAddress[i]), i);
        emitSidebandRow("Relative_Address", text);
    }
    row("Broadcast_Message", "%u", h.broadcast);
    row("Path_Message", "%u", h.path);
    row("Sideband_MSG_Body_Length", "%02x", h.bodyLength);
    row("Start_Of_Message Transaction", "%u", h.startOfTransaction);
    row("End_Of_Message Transaction", "%u", h.endOfTransaction);
    row("zero", "%u", h.zero);
    row("Message_Sequence_No", "%u", h.sequenceNo);
    row("Sideband_MSG_Header_CRC", "%x", h.crc);
}

void cPADP_AUX_FWData::decodeSidebandBody(int byteCount, const quint8* b) {
    const SidebandHeader& h = m_sidebandHeader;
    // Replies have bit 7 of the identifier set and never match.
    const int id = b[h.length];
    const SidebandMessageType* type = nullptr;
    for (const SidebandMessageType& t : kMessageTypes)
        if (t.id == id)
            type = &t;
    if (!type)
        return;
    char text[64];
    emitSidebandRow("===== Sideband_MSG_Body() ====", "");
    emitSidebandRow("=== Sideband_MSG_Data", "");
    std::snprintf(text, sizeof text, "%s (%02xh)", type->name, unsigned(id));
    emitSidebandRow("= Request_Identifier", text);
    emitSidebandRow("= Request Data()", "");
    BodyWalk(b, byteCount, h.length + 1, [this](const char* name, const char* value) {
        emitSidebandRow(name, value);
    }).run(type->fields);
    // A CRC position past the collected bytes has not arrived.
    const int crcAt = h.length + h.bodyLength - 1;
    if (crcAt < byteCount)
        std::snprintf(text, sizeof text, "%02X", unsigned(b[crcAt]));
    else
        std::snprintf(text, sizeof text, "XX");
    emitSidebandRow("=== Sideband_MSG_Data_CRC", text);
}

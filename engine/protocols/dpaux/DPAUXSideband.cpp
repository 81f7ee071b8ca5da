#include "engine/protocols/dpaux/DPAUXSideband.h"

namespace {

constexpr SidebandFieldEntry kEnd = {0, -1, 0, nullptr};
const SidebandFieldEntry kNone[] = {kEnd};
const SidebandFieldEntry kPortOnly[] = {{0, 4, 0, "Port_Number"}, {0, 4, 0, "zeros"}, kEnd};
const SidebandFieldEntry kConnectionStatus[] = {{0, 4, 0, "Port_Number"},
                                                {0, 4, 0, "zeros"},
                                                {0, 128, 0, "Global_Unique_Identifier"},
                                                {0, 1, 0, "zero"},
                                                {0, 1, 0, "Legacy_Device_Plug_status"},
                                                {0, 1, 0, "DisplayPort_Device_Plug_Status"},
                                                {0, 1, 0, "Messaging_Capability_Status"},
                                                {0, 1, 0, "Input_Port"},
                                                {0, 3, 0, "Peer_Device_Type"},
                                                kEnd};
const SidebandFieldEntry kAllocatePayload[] = {{0, 4, 0, "Port_Number"},
                                               {0, 4, 0, "Number_SDP_Streams"},
                                               {0, 1, 0, "zero"},
                                               {0, 7, 0, "Virtual_Channel_Payload_Identifier"},
                                               {0, 16, 0, "Payload_Bandwidth_Number"},
                                               {1, 4, 0, "SDP_Stream_Sink"},
                                               {kSidebandPadding, 1, 0, "zeros"},
                                               kEnd};
const SidebandFieldEntry kQueryPayload[] = {{0, 4, 0, "Port_Number"},
                                            {0, 4, 0, "zeros"},
                                            {0, 1, 0, "zero"},
                                            {0, 7, 0, "Virtual_Channel_Payload_Identifier"},
                                            kEnd};
const SidebandFieldEntry kResourceStatus[] = {{0, 4, 0, "Port_Number"},
                                              {0, 4, 0, "zeros"},
                                              {0, 128, 0, "Global_Unique_Identifier"},
                                              {0, 16, 0, "Available_PBN"},
                                              kEnd};
const SidebandFieldEntry kDpcdRead[] = {{0, 4, 0, "Port_Number"},
                                        {0, 20, 0, "DPCD_Address"},
                                        {0, 8, 0, "Number_Of_Bytes_To_Read"},
                                        {2, 8, 0, "DPCD_Byte_Read"},
                                        kEnd};
const SidebandFieldEntry kDpcdWrite[] = {{0, 4, 0, "Port_Number"},
                                         {0, 20, 0, "DPCD_Address"},
                                         {0, 8, 0, "Number_Of_Bytes_To_Write"},
                                         {2, 8, 0, "Write_Data"},
                                         kEnd};
const SidebandFieldEntry kI2cRead[] = {{0, 2, 0, "Port_Number"},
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
const SidebandFieldEntry kI2cWrite[] = {{0, 4, 0, "Port_Number"},
                                        {0, 4, 0, "zeros"},
                                        {0, 1, 0, "zero"},
                                        {0, 7, 0, "Write_I2C_Device_Identifier"},
                                        {0, 8, 0, "Number_Of_Bytes_To_Write"},
                                        {4, 8, 0, "I2C_Data_To_Write"},
                                        kEnd};
const SidebandFieldEntry kSinkEvent[] = {{0, 4, 0, "Port_Number"},      {0, 4, 0, "Link_Count"},
                                         {0, 4, 0, "Relative_Address"}, {kSidebandPadding, 4, 0, "zero_bit"},
                                         {0, 4, 0, "Sink_Event"},       kEnd};

const SidebandFieldEntry kLinkAddressReply[] = {{0, 128, 0, "Global_Unique_Identifier"},
                                                {0, 4, 0, "zeros"},
                                                {0, 4, 0, "Number_Of_ Ports"},
                                                {0, 1, 2, "Input_Port"},
                                                {0, 3, 2, "Peer_Device_Type"},
                                                {0, 4, 2, "Port_Number"},
                                                {0, 1, 2, "Messaging_Capability_Status"},
                                                {0, 1, 2, "DisplayPort_Device_Plug_Status"},
                                                {kSidebandIfGroupZero, 1, 2, "Legacy_Device_Plug_Status"},
                                                {kSidebandIfGroupZero, 5, 2, "zeros"},
                                                {kSidebandIfGroupZero, 4, 2, "Number_SDP_Streams"},
                                                {kSidebandIfGroupZero, 4, 2, "Number_SDP_Stream_Sinks"},
                                                {kSidebandPadding, 6, 2, "zeros"},
                                                kEnd};
const SidebandFieldEntry kPortPbnReply[] = {
    {0, 4, 0, "zeros"}, {0, 4, 0, "Port_Number"}, {0, 16, 0, "Payload_Bandwidth_Number"}, kEnd};
const SidebandFieldEntry kAllocateReply[] = {{0, 4, 0, "zeros"},
                                             {0, 4, 0, "Port_Number"},
                                             {0, 1, 0, "zero"},
                                             {0, 7, 0, "Virtual_Channel_Payload_Identifier"},
                                             {0, 16, 0, "Payload_Bandwidth_Number"},
                                             kEnd};
const SidebandFieldEntry kQueryReply[] = {
    {0, 4, 0, "zeros"}, {0, 4, 0, "Port_Number"}, {0, 16, 0, "Allocated_PBN"}, kEnd};
const SidebandFieldEntry kReadReply[] = {{0, 4, 0, "zeros"},
                                         {0, 4, 0, "Port_Number"},
                                         {0, 8, 0, "Number_Of_Bytes_Read"},
                                         {2, 8, 0, "Data_Read"},
                                         kEnd};
const SidebandFieldEntry kPortReply[] = {{0, 4, 0, "zeros"}, {0, 4, 0, "Port_Number"}, kEnd};
const SidebandFieldEntry kNackReply[] = {
    {0, 128, 0, "Global_Unique_Identifier"}, {0, 8, 0, "Reason_For_NAK"}, {0, 8, 0, "NAK_Data"}, kEnd};

} // namespace

const SidebandMessageType sidebandRequestTypes[kSidebandRequestTypes] = {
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

const SidebandMessageType sidebandReplyTypes[kSidebandReplyTypes] = {
    {0x01, "LINK_ADDRESS", kLinkAddressReply},
    {0x10, "ENUM_PATH_RESOURCES", kPortPbnReply},
    {0x11, "ALLOCATE_PAYLOAD", kAllocateReply},
    {0x12, "QUERY_PAYLOAD", kQueryReply},
    {0x14, "CLEAR_PAYLOAD_ID_TABLE", kNone},
    {0x20, "REMOTE_DPCD_READ", kReadReply},
    {0x22, "REMOTE_I2C_READ", kReadReply},
    {0x24, "POWER_UP_PHY", kPortReply},
    {0x25, "POWER_DOWN_PHY", kPortReply},
    {0xFF, "NACK", kNackReply},
    {0xFE, "", kNone},
};

const SidebandMessageType* sidebandRequestType(uint32_t id) {
    for (const SidebandMessageType& t : sidebandRequestTypes)
        if (t.id == id)
            return &t;
    return nullptr;
}

const SidebandMessageType* sidebandReplyType(uint32_t id) {
    for (const SidebandMessageType& t : sidebandReplyTypes)
        if (t.id == id)
            return &t;
    return &sidebandReplyTypes[kSidebandReplyTypes - 1];
}

const char* sidebandValueFormat(int width) {
    return width < 8 ? "%X" : width < 12 ? "%02X" : width < 16 ? "%03X" : width < 20 ? "%04X" : "%05X";
}

SidebandHeader sidebandHeader(const uint8_t* b, int count) {
    auto byte = [&](int i) { return i < count ? int(b[i]) : 0; };
    SidebandHeader h;
    h.linkCountTotal = byte(0) >> 4;
    h.linkCountRemaining = byte(0) & 15;
    h.length = 3 + h.linkCountTotal / 2;
    for (int i = 0; i < h.linkCountTotal - 1; ++i) {
        const int at = byte(1 + i / 2);
        h.relativeAddress[i] = i % 2 ? at & 15 : at >> 4;
    }
    const int length = byte(h.length - 2), sequence = byte(h.length - 1);
    h.broadcast = length >> 7;
    h.path = (length >> 6) & 1;
    h.bodyLength = length & 0x3F;
    h.startOfTransaction = sequence >> 7;
    h.endOfTransaction = (sequence >> 6) & 1;
    h.zero = (sequence >> 5) & 1;
    h.sequenceNo = (sequence >> 4) & 1;
    h.crc = sequence & 15;
    return h;
}

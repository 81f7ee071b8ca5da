/*
 * Holds the code-to-name tables for what MCTP packets carry (PLDM, NC-SI, NVMe-MI, control and CXL
 * messages) and the functions that pick a text from them. A row is a code, a short name and a long
 * name; a row with null names ends each table, since 0 is a real code in many of them. The control
 * lookups index their tables by code, while the NC-SI and CXL ones rely on findCode and add masks,
 * code ranges and reader-specific spellings around it. All data is constant, so calls may come in
 * any order. Several lookups return null for an unlisted code, which the caller must handle.
 */
#include "engine/protocols/mctp/MctpPayloadNames.h"

namespace mctp {

// The type is a six-bit field (bits 5 to 0 of its header byte), so 0x3F, the OEM row, is its
// highest value. Codes 0 to 7 sit at their own index but 0x3F is at index 8, so a lookup has to
// compare codes rather than index. The header field table refers to this array from other files,
// so it needs external linkage, which a const array gets only through an extern declaration seen
// first.
const MctpValueName kPldmTypes[] = {{0x00, "MessageControl", "PLDM Message Control and Discovery"},
                                    {0x01, "SMBIOS", "PLDM for SMBIOS Transfer"},
                                    {0x02, "Platform", "PLDM for Platform Monitoring and Control"},
                                    {0x03, "BIOS", "PLDM for BIOS Control and Configuration"},
                                    {0x04, "FRU", "PLDM for FRU Data"},
                                    {0x05, "Firmware", "PLDM for Firmware Update"},
                                    {0x06, "RDE", "PLDM for Redfish Device Enablement"},
                                    {0x07, "FILE", "PLDM for File Transfer"},
                                    {0x3F, "OEM", "OEM-specific PLDM Type (DSP0245)"},
                                    {0, nullptr, nullptr}};

// Packs a PLDM type and command into one code, command in bits 15:8 and type in bits 7:0, because
// command numbers repeat between types. GetPDR, type 2 and command 0x51, becomes 0x5102. This
// matches the message bytes read as a little-endian word, type at offset 6 and command at offset
// 7, once the two header version bits above the type are cleared. The shift binds tighter than the
// OR, so no inner parentheses are needed.
#define PLDM_CMD(type, cmd, s, l)                                                                            \
    { uint32_t(cmd) << 8 | uint32_t(type), s, l }
// Rows are grouped by type, then ordered by command, so the packed codes do not ascend: 0x0900
// (type 0) is followed by 0x0302 (type 2). A binary search over the code would miss rows. Command
// 0x10 shows why the type is part of the key: 0x1002 is SetNumericSensorEnable and 0x1005 is
// RequestUpdate. Only types 0, 2, 4 and 5 have rows here; commands of the other types in
// kPldmTypes have no name.
const MctpValueName kPldmCommands[] = {
    PLDM_CMD(0, 0x01, "SetTID", "Set Terminus ID"),
    PLDM_CMD(0, 0x02, "GetTID", "Get Terminus ID"),
    PLDM_CMD(0, 0x03, "GetPLDMVersion", "Get PLDM Version"),
    PLDM_CMD(0, 0x04, "GetPLDMTypes", "Get PLDM Types"),
    PLDM_CMD(0, 0x05, "GetPLDMCommands", "Get PLDM Commands"),
    PLDM_CMD(0, 0x06, "SelectPLDMVersion", "Select PLDM Version"),
    PLDM_CMD(0, 0x07, "NegotiateTransferParameters", "Negotiate Transfer Parameters"),
    PLDM_CMD(0, 0x08, "MultipartSend", "Multipart Send"),
    PLDM_CMD(0, 0x09, "MultipartReceive", "Multipart Receive"),
    PLDM_CMD(2, 0x03, "GetTerminusUID", "Get Terminus UID"),
    PLDM_CMD(2, 0x04, "SetEventReceiver", "Set Event Receiver"),
    PLDM_CMD(2, 0x05, "GetEventReceiver", "Get Event Receiver"),
    PLDM_CMD(2, 0x0A, "PlatformEventMessage", "Platform Event Message"),
    PLDM_CMD(2, 0x0B, "PollForPlatformEventMsg", "Poll For Platform Event Message"),
    PLDM_CMD(2, 0x0C, "EventMessageSupported", "Event Message Supported"),
    PLDM_CMD(2, 0x0D, "EventMessageBufferSize", "Event Message Buffer Size"),
    PLDM_CMD(2, 0x10, "SetNumericSensorEnable", "Set Numeric Sensor Enable"),
    PLDM_CMD(2, 0x11, "GetSensorReading", "Get Sensor Reading"),
    PLDM_CMD(2, 0x12, "GetSensorThresholds", "Get Sensor Thresholds"),
    PLDM_CMD(2, 0x13, "SetSensorThresholds", "Set Sensor Thresholds"),
    PLDM_CMD(2, 0x14, "RestoreSensorThresholds", "Restore Sensor Thresholds"),
    PLDM_CMD(2, 0x15, "GetSensorHysteresis", "Get Sensor Hysteresis"),
    PLDM_CMD(2, 0x16, "SetSensorHysteresis", "Set Sensor Hysteresis"),
    PLDM_CMD(2, 0x17, "InitNumericSensor", "Init Numeric Sensor"),
    PLDM_CMD(2, 0x20, "SetStateSensorEnables", "Set State Sensor Enables"),
    PLDM_CMD(2, 0x21, "GetStateSensorReadings", "Get State Sensor Readings"),
    PLDM_CMD(2, 0x22, "InitStateSensor", "Init State Sensor"),
    PLDM_CMD(2, 0x30, "SetNumericEffecterEnable", "Set Numeric Effecter Enable"),
    PLDM_CMD(2, 0x31, "SetNumericEffecterValue", "Set Numeric Effecter Value"),
    PLDM_CMD(2, 0x32, "GetNumericEffecterValue", "Get Numeric Effecter Value"),
    PLDM_CMD(2, 0x38, "SetStateEffecterEnables", "Set State Effecter Enables"),
    PLDM_CMD(2, 0x39, "SetStateEffecterStates", "Set State Effecter States"),
    PLDM_CMD(2, 0x3A, "GetStateEffecterStates", "Get State Effecter States"),
    PLDM_CMD(2, 0x40, "GetPLDMEventLogInfo", "Get PLDM Event Log Info"),
    PLDM_CMD(2, 0x41, "EnablePLDMEventLogging", "Enable PLDM Event Logging"),
    PLDM_CMD(2, 0x42, "ClearPLDMEventLog", "Clear PLDM Event Log"),
    PLDM_CMD(2, 0x43, "GetPLDMEventLogTimestamp", "Get PLDM Event Log Timestamp"),
    PLDM_CMD(2, 0x44, "SetPLDMEventLogTimestamp", "Set PLDM Event Log Timestamp"),
    PLDM_CMD(2, 0x45, "ReadPLDMEventLog", "Read PLDM Event Log"),
    PLDM_CMD(2, 0x46, "GetPLDMEventLogPolicyInfo", "Get PLDM Event Log Policy Info"),
    PLDM_CMD(2, 0x47, "SetPLDMEventLogPolicy", "Set PLDM Event Log Policy"),
    PLDM_CMD(2, 0x48, "FindPLDMEventLogEntry", "Find PLDM Event Log Entry"),
    PLDM_CMD(2, 0x50, "GetPDRRepositoryInfo", "Get PDR Repository Info"),
    PLDM_CMD(2, 0x51, "GetPDR", "Get PDR"),
    PLDM_CMD(2, 0x52, "FindPDR", "Find PDR"),
    PLDM_CMD(2, 0x53, "GetPDRRepositorySignature", "Get PDR Repository Signature"),
    PLDM_CMD(2, 0x58, "RunInitAgent", "Run Init Agent"),
    PLDM_CMD(4, 0x01, "GetFRURecordTableMetadata", "Get FRU Record Table Metadata"),
    PLDM_CMD(4, 0x02, "GetFRURecordTable", "Get FRU Record Table"),
    PLDM_CMD(4, 0x03, "SetFRURecordTable", "Set FRU Record Table"),
    PLDM_CMD(4, 0x04, "GetFRURecordByOption", "Get FRU Record By Option"),
    PLDM_CMD(5, 0x01, "QueryDeviceIdentifiers", "Query Device Identifiers"),
    PLDM_CMD(5, 0x02, "GetFirmwareParameters", "Get Firmware Parameters"),
    PLDM_CMD(5, 0x03, "QueryDownstreamDevices", "Query Downstream Devices"),
    PLDM_CMD(5, 0x04, "QueryDownstreamIdentifiers", "Query Downstream Identifiers"),
    PLDM_CMD(5, 0x05, "GetDnstrFirmwareParameters", "Get Downstream Firmware Parameters"),
    PLDM_CMD(5, 0x10, "RequestUpdate", "Request Update"),
    PLDM_CMD(5, 0x11, "GetPackageData", "Get Package Data"),
    PLDM_CMD(5, 0x12, "GetDeviceMetaData", "Get Device Meta Data"),
    PLDM_CMD(5, 0x13, "PassComponentTable", "Pass Component Table"),
    PLDM_CMD(5, 0x14, "UpdateComponent", "Update Component"),
    PLDM_CMD(5, 0x15, "RequestFirmwareData", "Request Firmware Data"),
    PLDM_CMD(5, 0x16, "TransferComplete", "Transfer Complete"),
    PLDM_CMD(5, 0x17, "VerifyComplete", "Verify Complete"),
    PLDM_CMD(5, 0x18, "ApplyComplete", "Apply Complete"),
    PLDM_CMD(5, 0x19, "GetMetaData", "Get Meta Data"),
    PLDM_CMD(5, 0x1A, "ActivateFirmware", "Activate Firmware"),
    PLDM_CMD(5, 0x1B, "GetStatus", "Get Status"),
    PLDM_CMD(5, 0x1C, "CancelUpdateComponent", "Cancel Update Component"),
    PLDM_CMD(5, 0x1D, "CancelUpdate", "Cancel Update"),
    PLDM_CMD(5, 0x1E, "ActivatePendingCompImgSet", "Activate Pending Component Image Set"),
    PLDM_CMD(5, 0x1F, "ActivatePendingCompImg", "Activate Pending Component Image"),
    PLDM_CMD(5, 0x20, "RequestDnstrDeviceUpdate", "Request Downstream Device Update"),
    PLDM_CMD(5, 0x21, "GetComponentOpaqueData", "Get Component Opaque Data"),
    PLDM_CMD(5, 0x22, "UpdateSecurityRevision", "Update Security Revision"),
    {0, nullptr, nullptr}};
#undef PLDM_CMD

// The base codes 0 to 5 are followed by 0x20 to 0x23, so from index 6 on the position no longer
// equals the code. The texts are close to those of kControlCompletions but not the same: code 5
// reads ERROR_UNSUPPORTED_PLDM_CMD here and ERROR_UNSUPPORTED_CMD there, so one table can't stand
// in for the other.
const MctpValueName kPldmCompletions[] = {
    {0x00, "SUCCESS", "Command completed normally"},
    {0x01, "ERROR", "Generic error"},
    {0x02, "ERROR_INVALID_DATA", "Invalid data"},
    {0x03, "ERROR_INVALID_LENGTH", "Invalid length"},
    {0x04, "ERROR_NOT_READY", "Resource not ready"},
    {0x05, "ERROR_UNSUPPORTED_PLDM_CMD", "Unsupported PLDM command"},
    {0x20, "ERROR_INVALID_PLDM_TYPE", "Invalid PLDM type"},
    {0x21, "ERROR_INVALID_TRANSFER_CONTEXT", "Invalid transfer context"},
    {0x22, "ERROR_INVALID_DATA_TRANSFER_HANDLE", "Invalid data transfer handle"},
    {0x23, "ERROR_UNEXPECTED_TRANSFER_FLAG_OPERATION", "Unexpected transfer flag/operation"},
    {0, nullptr, nullptr}};

// Keyed by the packet type without its top bit. A response carries the command's number plus 0x80,
// so Get Boot Config, 0x2D, and its response 0xAD share one row, and a caller must mask the type
// with 0x7F before the lookup. The same mask turns the event notification type 0xFF into 0x7F, the
// last named row. Numbers are skipped from 0x0F on (index 15 holds 0x10), so the position is not
// the code.
const MctpValueName kNcsiPacketTypes[] = {
    {0x00, "Clear Initial State", "Clear Initial State"},
    {0x01, "Select Package", "Select Package"},
    {0x02, "Deselect Package", "Deselect Package"},
    {0x03, "Enable Channel", "Enable Channel"},
    {0x04, "Disable Channel", "Disable Channel"},
    {0x05, "Reset Channel", "Reset Channel"},
    {0x06, "Enable Channel Network TX", "Enable Channel Network TX"},
    {0x07, "Disable Channel Network TX", "Disable Channel Network TX"},
    {0x08, "AEN Enable", "AEN Enable"},
    {0x09, "Set Link", "Set Link"},
    {0x0A, "Get Link Status", "Get Link Status"},
    {0x0B, "Set VLAN Filter", "Set VLAN Filter"},
    {0x0C, "Enable VLAN", "Enable VLAN"},
    {0x0D, "Disable VLAN", "Disable VLAN"},
    {0x0E, "Set MAC Address", "Set MAC Address"},
    {0x10, "Enable Broadcast Filter", "Enable Broadcast Filtering"},
    {0x11, "Disable Broadcast Filter", "Disable Broadcast Filtering"},
    {0x12, "Enable Global Multicast Filter", "Enable Global Multicast Filtering"},
    {0x13, "Disable Global Multicast Filter", "Disable Global Multicast Filtering"},
    {0x14, "Set NC-SI Flow Control", "Set NC-SI Flow Control"},
    {0x15, "Get Version ID", "Get Version ID"},
    {0x16, "Get Capabilities", "Get Capabilities"},
    {0x17, "Get Parameters", "Get Parameters"},
    {0x18, "Get Controller Packet Statistics", "Get Controller Packet Statistics"},
    {0x19, "Get NC-SI Statistics", "Get NC-SI Statistics"},
    {0x1A, "Get NC-SI Pass-through Statistics", "Get NC-SI Pass-through Statistics"},
    {0x1B, "Get Package Status", "Get Package Status"},
    {0x25, "Get NC Capabilities and Settings", "Get NC Capabilities and Settings (DSP0222)"},
    {0x26, "Set NC Configuration", "Set NC Configuration (DSP0222)"},
    {0x27, "Get PF Assignment", "Get PF Assignment (DSP0222)"},
    {0x28, "Set PF Assignment", "Set PF Assignment (DSP0222)"},
    {0x29, "Get Channel Configuration", "Get Channel Configuration (DSP0222)"},
    {0x2A, "Set Channel Configuration", "Set Channel Configuration (DSP0222)"},
    {0x2B, "Get Partition Configuration", "Get Partition Configuration (DSP0222)"},
    {0x2C, "Set Partition Configuration", "Set Partition Configuration (DSP0222)"},
    {0x2D, "Get Boot Config", "Get Boot Config (DSP0222 8.4.73; cmd 0x2D / resp 0xAD)"},
    {0x2E, "Set Boot Config", "Set Boot Config (DSP0222)"},
    {0x2F, "Get Partition Statistics", "Get Partition Statistics (DSP0222)"},
    {0x30, "Set Module Management Data", "Set Module Management Data (DSP0222)"},
    {0x31, "Get FC Link Status", "Get FC Link Status (DSP0222)"},
    {0x32, "Get Module Management Data", "Get Module Management Data (DSP0222)"},
    {0x33, "Set Pass-through Mode Control",
     "Set Pass-through Mode Control (DSP0222 8.4.90; cmd 0x33 / resp 0xB3)"},
    {0x34, "Get Pass-through Mode", "Get Pass-through Mode (DSP0222 8.4.92; cmd 0x34 / resp 0xB4)"},
    {0x35, "Get VF Allocation", "Get VF Allocation (DSP0222)"},
    {0x36, "Set VF Allocation", "Set VF Allocation (DSP0222)"},
    {0x38, "Get InfiniBand Link Status", "Get InfiniBand Link Status (DSP0222)"},
    {0x39, "Get InfiniBand Statistics", "Get InfiniBand Statistics (DSP0222)"},
    {0x47, "Settings Commit", "Settings Commit (DSP0222)"},
    {0x48, "Get ASIC Temperature", "Get ASIC Temperature (DSP0222 8.4.104; cmd 0x48 / resp 0xC8)"},
    {0x49, "Get Ambient Temperature", "Get Ambient Temperature (DSP0222 8.4.106; cmd 0x49 / resp 0xC9)"},
    {0x4A, "Get Transceiver Temperature",
     "Get Transceiver Temperature (DSP0222 8.4.108; cmd 0x4A / resp 0xCA)"},
    {0x4B, "Thermal Shutdown Control", "Thermal Shutdown Control (DSP0222 8.4.110; cmd 0x4B / resp 0xCB)"},
    {0x4C, "Transmit Data to NC", "Transmit Data to NC (DSP0222)"},
    {0x4D, "Receive Data from NC", "Receive Data from NC (DSP0222)"},
    {0x4E, "Get Inventory Information", "Get Inventory Information (DSP0222)"},
    {0x50, "OEM Command", "OEM Command"},
    {0x51, "PLDM Request", "PLDM Request (DSP0222), NOT Get Supported Media"},
    {0x52, "Get Package UUID", "Get Package UUID (DSP0222 8.4.122; cmd 0x52 / resp 0xD2)"},
    {0x53, "Query and Set OEM AEN", "Query and Set OEM AEN (DSP0222 8.4.124)"},
    {0x54, "Get Supported Media",
     "Get Supported Media (DSP0222 v1.2.0 cmd-table 0x54; NOTE DSP0261 v1.0.0 defines it as 0x51 - "
     "cross-spec conflict)"},
    {0x55, "Transport-specific AEN Enable", "Transport-specific AEN Enable (DSP0222 8.4.126)"},
    {0x56, "Query Pending NC PLDM Request", "Query Pending NC PLDM Request (DSP0222 8.4.128)"},
    {0x57, "Send NC PLDM Reply", "Send NC PLDM Reply (DSP0222 8.4.130)"},
    {0x58, "Get MC MAC Address", "Get MC MAC Address (DSP0222 8.4.132)"},
    {0x60, "SPDM", "SPDM command (DSP0222 transport-specific)"},
    {0x61, "Query Pending NC SPDM Request",
     "Query Pending NC SPDM Request (DSP0222 8.4.136; cmd 0x61 / resp 0xE1)"},
    {0x62, "Send NC SPDM Reply", "Send NC SPDM Reply (DSP0222 8.4.138; cmd 0x62 / resp 0xE2)"},
    {0x7F, "AEN", "Asynchronous Event Notification (NC-SI Command Type 0xFF, masked to 0x7F)"},
    {0, nullptr, nullptr}};

// Opcodes 0 to 0x0B without a gap. The NVMe tables below reuse the same numbers: 0x02 is a
// controller health poll here, Abort among the control primitives, a memory read among the PCIe
// opcodes and Get Log Page among the admin ones. The opcode alone does not tell them apart, so the
// caller has to choose the table from the kind of message first.
const MctpValueName kNvmeMiOpcodes[] = {{0x00, "ReadNVMeMIDataStruct", "Read NVMe-MI Data Structure"},
                                        {0x01, "NVMSubsysHealthPoll", "NVM Subsystem Health Status Poll"},
                                        {0x02, "CtrlHealthPoll", "Controller Health Status Poll"},
                                        {0x03, "ConfigurationSet", "Configuration Set"},
                                        {0x04, "ConfigurationGet", "Configuration Get"},
                                        {0x05, "VPDRead", "VPD Read"},
                                        {0x06, "VPDWrite", "VPD Write"},
                                        {0x07, "Reset", "Reset"},
                                        {0x08, "SESReceive", "SES Receive"},
                                        {0x09, "SESSend", "SES Send"},
                                        {0x0A, "MEBRead", "Management Endpoint Buffer Read"},
                                        {0x0B, "MEBWrite", "Management Endpoint Buffer Write"},
                                        {0, nullptr, nullptr}};

// Rows share source lines here, so take care to keep the closing row last when adding one. Abort
// is 0x02 in this table but 0x08 in kNvmeAdminOpcodes.
const MctpValueName kNvmeMiControlPrimitives[] = {{0x00, "Pause", "Pause"},   {0x01, "Resume", "Resume"},
                                                  {0x02, "Abort", "Abort"},   {0x03, "GetState", "Get State"},
                                                  {0x04, "Replay", "Replay"}, {0, nullptr, nullptr}};

// Reads and writes come in pairs for configuration, memory and I/O space, the write one above its
// read: memory read is 0x02, memory write 0x03.
const MctpValueName kNvmeMiPcieOpcodes[] = {{0x00, "PCIeConfigRead", "PCIe Configuration Read"},
                                            {0x01, "PCIeConfigWrite", "PCIe Configuration Write"},
                                            {0x02, "PCIeMemRead", "PCIe Memory Read"},
                                            {0x03, "PCIeMemWrite", "PCIe Memory Write"},
                                            {0x04, "PCIeIORead", "PCIe I/O Read"},
                                            {0x05, "PCIeIOWrite", "PCIe I/O Write"},
                                            {0, nullptr, nullptr}};

// The numbers have gaps: 0x03 is the first without a row, so index 3 already holds 0x04 and rows
// can be found only by comparing codes. An absent opcode such as 0x07 has no text, and the caller
// needs a fallback for it.
const MctpValueName kNvmeAdminOpcodes[] = {{0x00, "DeleteIOSubQ", "Delete I/O Submission Queue"},
                                           {0x01, "CreateIOSubQ", "Create I/O Submission Queue"},
                                           {0x02, "GetLogPage", "Get Log Page"},
                                           {0x04, "DeleteIOCompQ", "Delete I/O Completion Queue"},
                                           {0x05, "CreateIOCompQ", "Create I/O Completion Queue"},
                                           {0x06, "Identify", "Identify"},
                                           {0x08, "Abort", "Abort"},
                                           {0x09, "SetFeatures", "Set Features"},
                                           {0x0A, "GetFeatures", "Get Features"},
                                           {0x0C, "AsyncEventReq", "Asynchronous Event Request"},
                                           {0x0D, "NamespaceMgmt", "Namespace Management"},
                                           {0x10, "FirmwareCommit", "Firmware Commit"},
                                           {0x11, "FirmwareDownload", "Firmware Image Download"},
                                           {0x14, "DeviceSelfTest", "Device Self-test"},
                                           {0x15, "NamespaceAttach", "Namespace Attachment"},
                                           {0x18, "KeepAlive", "Keep Alive"},
                                           {0x19, "DirectiveSend", "Directive Send"},
                                           {0x1A, "DirectiveReceive", "Directive Receive"},
                                           {0x1C, "VirtualizationMgmt", "Virtualization Management"},
                                           {0x1D, "NVMeMISend", "NVMe-MI Send"},
                                           {0x1E, "NVMeMIReceive", "NVMe-MI Receive"},
                                           {0x20, "CapacityMgmt", "Capacity Management"},
                                           {0x24, "Lockdown", "Lockdown"},
                                           {0x7C, "DoorbellBufferCfg", "Doorbell Buffer Config"},
                                           {0x80, "FormatNVM", "Format NVM"},
                                           {0x81, "SecuritySend", "Security Send"},
                                           {0x82, "SecurityReceive", "Security Receive"},
                                           {0x84, "Sanitize", "Sanitize"},
                                           {0x86, "GetLBAStatus", "Get LBA Status"},
                                           {0, nullptr, nullptr}};

// Two runs of codes, 0x00 to 0x07 and 0x20 to 0x2A, so index 8 holds 0x20. A status between the
// runs, such as 0x10, has no name.
const MctpValueName kNvmeMiStatus[] = {{0x00, "Success", "Command completed successfully"},
                                       {0x01, "MoreProcessingReq", "More Processing Required"},
                                       {0x02, "InternalError", "Internal Error"},
                                       {0x03, "InvalidCmdOpcode", "Invalid Command Opcode"},
                                       {0x04, "InvalidParameter", "Invalid Parameter"},
                                       {0x05, "InvalidCmdSize", "Invalid Command Size"},
                                       {0x06, "InvalidCmdInputSize", "Invalid Command Input Data Size"},
                                       {0x07, "AccessDenied", "Access Denied"},
                                       {0x20, "VPDUpdatesExceeded", "VPD Updates Exceeded"},
                                       {0x21, "PCIeInaccessible", "PCIe Inaccessible"},
                                       {0x22, "MEBClearedSanitize", "MEB Cleared Due to Sanitize"},
                                       {0x23, "EnclSvcFailure", "Enclosure Services Failure"},
                                       {0x24, "EnclSvcXferFailure", "Enclosure Services Transfer Failure"},
                                       {0x25, "EnclFailure", "Enclosure Failure"},
                                       {0x26, "EnclSvcXferRefused", "Enclosure Services Transfer Refused"},
                                       {0x27, "UnsupEnclFunction", "Unsupported Enclosure Function"},
                                       {0x28, "EnclSvcUnavailable", "Enclosure Services Unavailable"},
                                       {0x29, "EnclDegraded", "Enclosure Degraded"},
                                       {0x2A, "SanitizeInProgress", "Sanitize In Progress"},
                                       {0, nullptr, nullptr}};

// --- MCTP control ---

const MctpValueName kControlCommands[] = {
    {0x00, "Reserved", "Reserved command code"},
    {0x01, "SetEndpointID", "Set Endpoint ID"},
    {0x02, "GetEndpointID", "Get Endpoint ID"},
    {0x03, "GetEndpointUUID", "Get Endpoint UUID"},
    {0x04, "GetMCTPVersionSupport", "Get MCTP Version Support"},
    {0x05, "GetMessageTypeSupport", "Get Message Type Support"},
    {0x06, "GetVendorMessageSupport", "Get Vendor Defined Message Support"},
    {0x07, "ResolveEndpointID", "Resolve Endpoint ID"},
    {0x08, "AllocateEndpointIDs", "Allocate Endpoint IDs"},
    {0x09, "RoutingInfoUpdate", "Routing Information Update"},
    {0x0A, "GetRoutingTableEntries", "Get Routing Table Entries"},
    {0x0B, "PrepareForEndpointDiscovery", "Prepare For Endpoint Discovery"},
    {0x0C, "EndpointDiscovery", "Endpoint Discovery"},
    {0x0D, "DiscoveryNotify", "Discovery Notify"},
    {0x0E, "GetNetworkID", "Get Network ID"},
    {0x0F, "QueryHop", "Query Hop"},
    {0x10, "ResolveUUID", "Resolve UUID"},
    {0x11, "QueryRateLimit", "Query rate limit"},
    {0x12, "RequestTxRateLimit", "Request TX rate limit"},
    {0x13, "UpdateRateLimit", "Update rate limit"},
    {0x14, "QuerySupportedInterfaces", "Query Supported Interfaces"},
    {0, nullptr, nullptr}};

// controlCompletionName reads this table by index, so codes 0 to 5 must stay contiguous and in
// order. Codes from 0x80 up are kept out because their meaning depends on the command; the two
// completion functions below answer them.
const MctpValueName kControlCompletions[] = {
    {0x00, "SUCCESS", "Command completed successfully"},
    {0x01, "ERROR", "General Error"},
    {0x02, "ERROR_INVALID_DATA", "Invalid data or illegal parameter value"},
    {0x03, "ERROR_INVALID_LENGTH", "Message length invalid for this request"},
    {0x04, "ERROR_NOT_READY", "Receiver in transient not-ready state"},
    {0x05, "ERROR_UNSUPPORTED_CMD", "Unsupported/unrecognized command"},
    {0, nullptr, nullptr}};

// Returns a text for any code, never null: the listed commands first, then one word for everything
// up to 0xEF, then one for the rest. Code 0x0E gives "GetNetworkID", 0x20 gives "Reserved" and
// 0xF1 the transport-specific text. There is no mask, so a value above 0xFF also counts as
// transport specific; pass a single byte.
const char* controlCommandName(uint32_t code, ControlReading reading) {
    // The pointer is null above 0x14, which skips the branch. Position equals code here, so index
    // 0x14 is the last named row, and 0x15 would be the closing row, whose shortName is null.
    if (const MctpValueName* e = code <= 0x14 ? &kControlCommands[code] : nullptr)
        return e->shortName;
    if (code < 0xF0)
        return "Reserved";
    // Only this text depends on the reader, with or without the space; the listed names above are
    // the same for both.
    return reading == ControlReading::Module ? "TransportSpecific" : "Transport Specific";
}

// The parameter is signed, so the lower bound in the next test matters: -1 would otherwise index
// before the table. Code 3 gives "ERROR_INVALID_LENGTH", 6 and -1 give "Reserved", and 0x80 gives
// "COMMAND_SPECIFIC".
const char* controlCompletionName(int code) {
    if (code >= 0 && code <= 5)
        return kControlCompletions[code].shortName;
    return code >= 0x80 ? "COMMAND_SPECIFIC" : "Reserved";
}

// Refines the generic answer of controlCompletionName. Null means there is nothing more to say,
// not an error, so a caller can ask here first and fall back on the generic name.
const char* controlSpecificCompletionName(uint32_t command, uint32_t code) {
    if (code != 0x80)
        return nullptr;
    // The same completion byte has another meaning per command: after 0x04, GetMCTPVersionSupport,
    // it concerns the message type asked about, and after 0x09, RoutingInfoUpdate, the routing
    // table.
    if (command == 0x04)
        return "message type number not supported";
    if (command == 0x09)
        return "insufficient space in routing table";
    return nullptr;
}

// --- NC-SI responses, reasons and AENs ---

const MctpValueName kNcsiResponseCodes[] = {{0x00, "COMMAND_COMPLETED", "Command Completed"},
                                            {0x01, "COMMAND_FAILED", "Command Failed"},
                                            {0x02, "COMMAND_UNAVAILABLE", "Command Unavailable"},
                                            {0x03, "COMMAND_UNSUPPORTED", "Command Unsupported"},
                                            {0x04, "DELAYED_RESPONSE", "Delayed Response"},
                                            {0, nullptr, nullptr}};

// Generic reasons, whose high byte is 0. The command-specific ones in kNcsiCommandReasons carry
// the command type there, so the two tables have no code in common: 0x0007 is Intervention
// Required while 0x0B07 is an invalid VLAN tag. The short names of codes 1 and 2 are spelled
// differently for the PA module; ncsiReasonText swaps them, so a change of wording here does not
// reach that reader.
const MctpValueName kNcsiReasonCodes[] = {
    {0x00, "NO_ERROR", "No Error / No Reason Code"},
    {0x01, "INTF_INIT_REQUIRED", "Interface Initialization Required"},
    {0x02, "PARAMETER_IS_INVALID", "Parameter Is Invalid / Unsupported / Out-of-Range"},
    {0x03, "CHANNEL_NOT_READY", "Channel Not Ready"},
    {0x04, "PACKAGE_NOT_READY", "Package Not Ready"},
    {0x05, "INVALID_PAYLOAD_LENGTH", "Invalid Payload Length"},
    {0x06, "INFORMATION_NOT_AVAILABLE", "Information Not Available"},
    {0x07, "INTERVENTION_REQUIRED", "Intervention Required (package not ready, needs manual intervention)"},
    {0x08, "LINK_CMD_FAILED_HW_ACCESS_ERROR", "Link Command Failed-Hardware Access Error"},
    {0x09, "COMMAND_TIMEOUT", "Command Timeout (exceeded allocated T5 time)"},
    {0x0A, "SECONDARY_DEVICE_NOT_POWERED", "Secondary Device Not Powered"},
    {0, nullptr, nullptr}};

// Single types plus one row that stands for a range: 0x80 has a row, while 0x81 to 0xFF get the
// same words from ncsiAenRangeName. Change the short name of that row and the text there together,
// or 0x80 and 0x81 would read differently. Likewise 0x70 to 0x72 are named here, and 0x73 to 0x7F
// fall back to the range text.
const MctpValueName kNcsiAenTypes[] = {
    {0x00, "Link Status Change", "Link Status Change AEN"},
    {0x01, "Configuration Required", "Configuration Required AEN"},
    {0x02, "Host NC Driver Status Change", "Host NC Driver Status Change AEN"},
    {0x03, "Delayed Response Ready", "Delayed Response Ready AEN"},
    {0x04, "InfiniBand Link Status Change", "InfiniBand Link Status Change AEN"},
    {0x05, "Fibre Channel Link Status Change", "Fibre Channel Link Status Change AEN"},
    {0x06, "Transceiver Event", "Transceiver Event AEN"},
    {0x07, "Request Data Transfer", "Request Data Transfer AEN"},
    {0x08, "Partition Link Status Change", "Partition Link Status Change AEN"},
    {0x09, "Thermal Shutdown Event", "Thermal Shutdown Event AEN"},
    {0x70, "Medium Change", "Medium Change AEN (transport-specific, DSP0261)"},
    {0x71, "Pending PLDM Request", "Pending PLDM Request AEN (transport-specific)"},
    {0x72, "Pending SPDM Request", "Pending SPDM Request AEN (transport-specific)"},
    {0x80, "OEM AEN", "OEM-specific AEN (0x80-0xFF)"},
    {0, nullptr, nullptr}};

// Bits 15:8 of a command-specific reason are the command type.
const MctpValueName kNcsiCommandReasons[] = {
    {0x0901, "Set Link Host OS/Driver Conflict",
     "Set Link received while Host NC driver is operational (DSP0222 Table 48)"},
    {0x0902, "Set Link Media Conflict", "Set Link conflicts with the media type (DSP0222 Table 48)"},
    {0x0903, "Set Link Parameter Conflict",
     "Set Link parameter combination not supported (DSP0222 Table 48)"},
    {0x0904, "Set Link Power Mode Conflict", "Set Link conflicts with current power mode (DSP0222 Table 48)"},
    {0x0905, "Set Link Speed Conflict", "Set Link speed conflict (DSP0222 Table 48)"},
    {0x0906, "Link Command Failed-Hardware Access Error",
     "PHY R/W access failed while executing Set Link (DSP0222 Table 48)"},
    {0x0907, "Set Link SerDes Conflict", "Set Link SerDes conflict (DSP0222 1.2.0 Table 48)"},
    {0x0908, "Set Link FEC Conflict", "Set Link FEC conflict (DSP0222 1.2.0 Table 48)"},
    {0x0909, "Set Link EEE Conflict",
     "Set Link parameters force an unsupported EEE configuration (DSP0222 Table 48)"},
    {0x090A, "Set Link LT Conflict",
     "Set Link parameters force an unsupported link training configuration (DSP0222 Table 48)"},
    {0x090B, "Set Link Parallel Detection Conflict",
     "Set Link parameters force an unsupported parallel detection configuration (DSP0222 Table 48)"},
    {0x0A06, "Link Command Failed/Hardware Access Error",
     "PHY R/W access failed while executing Set Link / Get Link Status (DSP0222 Table 54)"},
    {0x0B07, "VLAN Tag Is Invalid", "VLAN tag of 0x000 is invalid (DSP0222 Table 60)"},
    {0x0E08, "MAC Address Is Zero", "MAC address of all zeros is invalid (DSP0222 Table 71)"},
    {0x1409, "Independent transmit and receive enable/disable control is not supported",
     "Independent TX/RX flow-control enable/disable not supported (DSP0222 Table 85)"},
    {0x4C01, "Abort Transfer", "Transmit Data to NC: transfer aborted (DSP0222 Table 225)"},
    {0x4C02, "Invalid Data Handle", "Transmit Data to NC: invalid data handle (DSP0222 Table 225)"},
    {0x4C03, "Sequence count error", "Transmit Data to NC: sequence count error (DSP0222 Table 225)"},
    {0x4C04, "Insufficient Storage", "Transmit Data to NC: insufficient storage (DSP0222 Table 225)"},
    {0x4D01, "Abort Transfer", "Receive Data from NC: transfer aborted (DSP0222 Table 231)"},
    {0x4D02, "Invalid Handle Value", "Receive Data from NC: invalid handle value (DSP0222 Table 231)"},
    {0x4D03, "Sequence count error", "Receive Data from NC: sequence count error (DSP0222 Table 231)"},
    {0, nullptr, nullptr}};

// Settles the reserved values first, then searches the command-specific table, then the generic
// one. Reason 0x0902 gives "Set Link Media Conflict" and 0x0003 gives "CHANNEL_NOT_READY". The
// result is null for a code below 0x7FFF that is in neither table, such as 0x0C07: its low byte
// alone is not tried against the generic reasons.
const char* ncsiReasonText(uint32_t reason, NcsiReading reading, bool longText) {
    // The reason is 16 bits wide. Without the mask, stray upper bits would lift the value over
    // 0x8000 and turn a normal reason into a vendor one: 0x10001 would read as OEM instead of code
    // 1.
    reason &= 0xFFFF;
    // Needs a test of its own: 0x7FFF lies just below the vendor range and has no row in either
    // table, so the searches would return null.
    if (reason == 0x7FFF)
        return "Unknown/Unsupported Command Type";
    // The upper half belongs to vendors, so no table is searched, and the text is the same
    // whatever reading and longText are.
    if (reason >= 0x8000)
        return "OEM/Vendor Reason";
    // The whole 16-bit code is looked up, command type included, so 0x0906 and 0x0A06 are separate
    // rows though their low bytes agree. This branch returns before reading is looked at, so
    // command reasons are worded alike for each reader.
    if (const MctpValueName* v = findCode(kNcsiCommandReasons, reason))
        return longText ? v->longName : v->shortName;
    const MctpValueName* v = findCode(kNcsiReasonCodes, reason);
    if (!v)
        return nullptr;
    // Long texts leave here, so the module's spellings below affect short names only: code 2 in
    // long form is "Parameter Is Invalid / Unsupported / Out-of-Range" for the module too.
    if (longText)
        return v->longName;
    if (reading == NcsiReading::Module) {
        // The table has INTF_INIT_REQUIRED and PARAMETER_IS_INVALID for these two codes; the
        // module's other codes drop through to the table's name.
        if (reason == 0x01)
            return "INTERFACE_INIT_REQUIRED";
        if (reason == 0x02)
            return "PARAMETER_INVALID";
    }
    return v->shortName;
}

// Follows the pattern of ncsiReasonText with a single table and no reader-specific spelling. Code
// 3 gives "COMMAND_UNSUPPORTED", or "Command Unsupported" as long text; 0x8001 gives the vendor
// text in either form; 5 to 0x7FFF give null.
const char* ncsiResponseText(uint32_t code, bool longText) {
    code &= 0xFFFF;
    if (code >= 0x8000)
        return "OEM/Vendor Response";
    const MctpValueName* v = findCode(kNcsiResponseCodes, code);
    return v ? (longText ? v->longName : v->shortName) : nullptr;
}

// Classifies a type by range alone, without the table. The higher bound is tested first, since
// 0x90 also satisfies the 0x70 test and would otherwise read as transport specific. Below 0x70
// there is no range name and the result is null.
const char* ncsiAenRangeName(uint32_t type) {
    // Keeps the low byte only, so 0x180 counts as 0x80 here. ncsiAenTypeName turns such values
    // away instead of masking them.
    type &= 0xFF;
    return type >= 0x80 ? "OEM AEN" : type >= 0x70 ? "Transport-specific AEN" : nullptr;
}

// Gives the exact name if the table has one, else the range's: 0x71 gives "Pending PLDM Request",
// 0x75 "Transport-specific AEN", 0xA0 "OEM AEN", and 0x0A null.
const char* ncsiAenTypeName(uint32_t type) {
    // Has to come before the fallback: ncsiAenRangeName masks to a byte, so 0x1A0 would otherwise
    // come back as "OEM AEN".
    if (type > 0xFF)
        return nullptr;
    const MctpValueName* v = findCode(kNcsiAenTypes, type);
    // The fallback can be null as well, for types 0x0A to 0x6F, so callers still need their own
    // text for those.
    return v ? v->shortName : ncsiAenRangeName(type);
}

// --- CXL ---

const MctpValueName kCxlFmApiOpcodes[] = {{0x0001, "Identify", "Identify (Generic Component 0001h)"},
                                          {0x0002, "BgOpStatus", "Background Operation Status"},
                                          {0x0003, "GetRspMsgLimit", "Get Response Message Limit"},
                                          {0x0004, "SetRspMsgLimit", "Set Response Message Limit"},
                                          {0x5100, "IdentifySwitchDevice", "Identify Switch Device"},
                                          {0x5101, "GetPhysPortState", "Get Physical Port State"},
                                          {0x5102, "PhysPortControl", "Physical Port Control"},
                                          {0x5103, "SendPPBCfgReq", "Send PPB CXL.io Configuration Request"},
                                          {0x5200, "GetVCSInfo", "Get Virtual CXL Switch Info"},
                                          {0x5201, "BindvPPB", "Bind vPPB"},
                                          {0x5202, "UnbindvPPB", "Unbind vPPB"},
                                          {0x5203, "GenerateAEREvent", "Generate AER Event"},
                                          {0x5300, "TunnelMgmtCmd", "Tunnel Management Command"},
                                          {0x5301, "SendLDCfgReq", "Send LD CXL.io Configuration Request"},
                                          {0x5302, "SendLDMemReq", "Send LD CXL.io Memory Request"},
                                          {0x5400, "GetLDInfo", "Get LD Info"},
                                          {0x5401, "GetLDAllocations", "Get LD Allocations"},
                                          {0x5402, "SetLDAllocations", "Set LD Allocations"},
                                          {0, nullptr, nullptr}};

// The first four rows repeat those of kCxlFmApiOpcodes, because cxlOpcodeName searches one table
// only, chosen by message type; a change to a shared row belongs in both. The high byte groups the
// commands, for instance 0x43 for the poison and media scan set. The values matter beyond the
// lookup: moduleNamesComponentOpcode cuts the list at 0x4200, so a new row below that also shows
// up in the module.
const MctpValueName kCxlComponentOpcodes[] = {{0x0001, "Identify", "Identify (Generic Component 0001h)"},
                                              {0x0002, "BgOpStatus", "Background Operation Status"},
                                              {0x0003, "GetRspMsgLimit", "Get Response Message Limit"},
                                              {0x0004, "SetRspMsgLimit", "Set Response Message Limit"},
                                              {0x0100, "GetEventRecords", "Get Event Records"},
                                              {0x0101, "ClearEventRecords", "Clear Event Records"},
                                              {0x0102, "GetEventIntPolicy", "Get Event Interrupt Policy"},
                                              {0x0103, "SetEventIntPolicy", "Set Event Interrupt Policy"},
                                              {0x0200, "GetFWInfo", "Get FW Info"},
                                              {0x0201, "TransferFW", "Transfer FW"},
                                              {0x0202, "ActivateFW", "Activate FW"},
                                              {0x0300, "GetTimestamp", "Get Timestamp"},
                                              {0x0301, "SetTimestamp", "Set Timestamp"},
                                              {0x0400, "GetSupportedLogs", "Get Supported Logs"},
                                              {0x0401, "GetLog", "Get Log"},
                                              {0x4000, "IdentifyMemDev", "Identify Memory Device"},
                                              {0x4100, "GetPartitionInfo", "Get Partition Info"},
                                              {0x4101, "SetPartitionInfo", "Set Partition Info"},
                                              {0x4102, "GetLSA", "Get LSA"},
                                              {0x4103, "SetLSA", "Set LSA"},
                                              {0x4200, "GetHealthInfo", "Get Health Info"},
                                              {0x4201, "GetAlertConfig", "Get Alert Configuration"},
                                              {0x4202, "SetAlertConfig", "Set Alert Configuration"},
                                              {0x4203, "GetShutdownState", "Get Shutdown State"},
                                              {0x4204, "SetShutdownState", "Set Shutdown State"},
                                              {0x4300, "GetPoisonList", "Get Poison List"},
                                              {0x4301, "InjectPoison", "Inject Poison"},
                                              {0x4302, "ClearPoison", "Clear Poison"},
                                              {0x4303, "GetScanMediaCaps", "Get Scan Media Capabilities"},
                                              {0x4304, "ScanMedia", "Scan Media"},
                                              {0x4305, "GetScanMediaResults", "Get Scan Media Results"},
                                              {0x4400, "Sanitize", "Sanitize"},
                                              {0x4401, "SecureErase", "Secure Erase"},
                                              {0x4500, "GetSecurityState", "Get Security State"},
                                              {0x4501, "SetPassphrase", "Set Passphrase"},
                                              {0x4502, "DisablePassphrase", "Disable Passphrase"},
                                              {0x4503, "Unlock", "Unlock"},
                                              {0x4504, "FreezeSecurityState", "Freeze Security State"},
                                              {0x4505, "PassphraseSecureErase", "Passphrase Secure Erase"},
                                              {0x4600, "SecuritySend", "Security Send (passthrough)"},
                                              {0x4601, "SecurityReceive", "Security Receive (passthrough)"},
                                              {0, nullptr, nullptr}};

// Codes 0 to 0x16 without a gap. One table serves both CXL message types, as cxlReturnCodeName
// takes no message type, and that function hands out only the short name.
const MctpValueName kCxlReturnCodes[] = {
    {0x00, "Success", "Success"},
    {0x01, "BackgroundCmdStarted", "Background Command Started"},
    {0x02, "InvalidInput", "Invalid Input"},
    {0x03, "Unsupported", "Unsupported"},
    {0x04, "InternalError", "Internal Error"},
    {0x05, "RetryRequired", "Retry Required"},
    {0x06, "BusyOrRunning", "Busy: media inaccessible or background op running"},
    {0x07, "MediaDisabled", "Media Disabled"},
    {0x08, "FWTransferInProgress", "FW Transfer In Progress"},
    {0x09, "FWTransferOutOfOrder", "FW Transfer Out of Order"},
    {0x0A, "FWAuthFailed", "FW Authentication Failed"},
    {0x0B, "InvalidSlot", "Invalid Slot"},
    {0x0C, "ActivationFailed", "Activation Failed, FW Rolled Back"},
    {0x0D, "ActivationFailedColdResetReq", "Activation Failed, Cold Reset Required"},
    {0x0E, "InvalidHandle", "Invalid Handle"},
    {0x0F, "InvalidPhysicalAddr", "Invalid Physical Address"},
    {0x10, "InjectPoisonLimitReached", "Inject Poison Limit Reached"},
    {0x11, "PermanentMediaFailure", "Permanent Media Failure"},
    {0x12, "Aborted", "Aborted"},
    {0x13, "InvalidSecurityState", "Invalid Security State"},
    {0x14, "IncorrectPassphrase", "Incorrect Passphrase"},
    {0x15, "UnsupportedMailboxCmd", "Unsupported Mailbox Command"},
    {0x16, "PayloadInvalidLen", "Invalid Payload Length"},
    {0, nullptr, nullptr}};

namespace {

// The PA module names the component commands up to Get Health Info, without
// the timestamp pair, and spells Identify Switch Device shorter.
bool moduleNamesComponentOpcode(uint32_t opcode) {
    // True means only that the module does not suppress the opcode, not that a name exists: 0x0500
    // passes and then finds no row. The bound is inclusive, so GetHealthInfo (0x4200) is kept and
    // GetAlertConfig (0x4201) is not.
    return opcode <= 0x4200 && opcode != 0x0300 && opcode != 0x0301;
}

} // namespace

// Applies the module's exceptions, then searches the table chosen by message type. The same opcode
// can answer differently: 0x0300 under type 8 is "GetTimestamp" in general but null for the
// module, and 0x5100 has a name only under type 7. Null covers both an unlisted opcode and one
// withheld from the module; the caller can't tell which.
const char* cxlOpcodeName(uint32_t messageType, uint32_t opcode, CxlReading reading) {
    // Must precede the comparisons below, which expect a bare 16-bit opcode: with higher bits set,
    // 0x5100 would miss the module's spelling and component opcodes would exceed the 0x4200 bound.
    opcode &= 0xFFFF;
    // Type 7 is the CXL FM API row of kMessageTypes. Any other value, not just 8, selects the
    // component table, so the caller must have established that this is a CXL message.
    const bool fmApi = messageType == 7;
    if (reading == CxlReading::Module) {
        // The table has IdentifySwitchDevice for this opcode, the one FM API name that differs by
        // reading. Without the message type test a component message with 0x5100, which has no
        // row, would be named too.
        if (fmApi && opcode == 0x5100)
            return "IdentifySwitchDev";
        // The filter applies to component messages alone. The listed FM API opcodes from 0x5101 up
        // exceed its bound and would vanish from the module if it ran for them.
        if (!fmApi && !moduleNamesComponentOpcode(opcode))
            return nullptr;
    }
    // One search serves both kinds of reader, now that the exceptions have returned. There is no
    // second try in the other table: 0x4000 under type 7 gives null, although the component table
    // has IdentifyMemDev.
    const MctpValueName* v = findCode(fmApi ? kCxlFmApiOpcodes : kCxlComponentOpcodes, opcode);
    return v ? v->shortName : nullptr;
}

// Uses the low 16 bits only, so 0x10005 is looked up as 5 and gives "RetryRequired". Codes from
// 0x17 up have no row and give null.
const char* cxlReturnCodeName(uint32_t returnCode) {
    const MctpValueName* v = findCode(kCxlReturnCodes, returnCode & 0xFFFF);
    return v ? v->shortName : nullptr;
}

} // namespace mctp

#include "engine/protocols/mctp/CxlNames.h"

namespace mctp {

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
    return opcode <= 0x4200 && opcode != 0x0300 && opcode != 0x0301;
}

} // namespace

const char* cxlOpcodeName(uint32_t messageType, uint32_t opcode, CxlReading reading) {
    opcode &= 0xFFFF;
    const bool fmApi = messageType == 7;
    if (reading == CxlReading::Module) {
        if (fmApi && opcode == 0x5100)
            return "IdentifySwitchDev";
        if (!fmApi && !moduleNamesComponentOpcode(opcode))
            return nullptr;
    }
    const MctpValueName* v = findCode(fmApi ? kCxlFmApiOpcodes : kCxlComponentOpcodes, opcode);
    return v ? v->shortName : nullptr;
}

const char* cxlReturnCodeName(uint32_t returnCode) {
    const MctpValueName* v = findCode(kCxlReturnCodes, returnCode & 0xFFFF);
    return v ? v->shortName : nullptr;
}

} // namespace mctp

#pragma once
// The APML decoder: the SB-TSI and SB-RMI sideband interfaces on a two-wire
// SMBus (SCL role 0, SDA role 1) as START, repeated START, address, R/W,
// acknowledge, command, data, word, byte-count, PEC and STOP items, each
// transaction classified by its SMBus shape; and the items' texts.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

struct DecodeDataSetting;
namespace vqplugin {
struct SettingsDeclaration;
}

namespace apml {

// Item codes; a byte item carries its byte in bits 0-7.
enum : uint32_t {
    kUnknown = 0x00000000u,
    kIdle = 0x00000200u,
    kAck = 0x00001000u,
    kNack = 0x00002000u,
    kStart = 0x40000000u,
    kRestart = 0x00080000u,
    kStop = 0x80000000u, // | the transaction's SMBus state
    kRestartGap = 0xF0000000u,
    kAddress = 0x02000000u,
    kWrite = 0x10000000u,
    kRead = 0x20000000u,
    kCommand = 0x01000000u,
    kRmiMark = 0x00200000u,
    kTsiMark = 0x00400000u, // an SB-TSI command byte
    kTsiData = 0x00100000u, // an SB-TSI data byte, its register in bits 8-15
    kData = 0x00020000u,
    kWordLow = 0x00014000u,
    kWordHigh = 0x00018000u,
    kCount = 0x00800000u,
    kCountInvalid = 0x00000200u,
    kPec = 0x04000000u,
    kPecBad = 0x00000100u,
};

// Settings words and the bits of word 2.
enum { kWordRange = 0, kWordColours = 1, kWordOptions = 2 };
enum : uint32_t { kEightBit = 1u << 0, kPecOption = 1u << 1, kIgnoreGlitch = 1u << 2 };
// The flags-word bit that stored settings may carry for PEC handling.
constexpr uint16_t kPecFlag = 1u << 2;
constexpr uint32_t kDefaultColours = 0xA654321u;
// The flags word after OK: the block holds this plug-in's settings.
constexpr uint16_t kSettingsFlag = 0x1000;

// The byte lists: a segment (the bytes after one address) and a transaction
// (its bytes since the START, address bytes included). A byte that would
// pass either ends its segment there; the bytes after it are data.
constexpr int kSegmentBytes = 256;
constexpr int kTransactionBytes = 512;

enum AddressType { kNoType = 0, kSbTsi = 1, kSbRmi = 2 };
// The interface of a 7-bit address.
int addressType(uint32_t address7);

// The SMBus state after a segment of n data bytes (PEC excluded): state is
// the transaction's so far, several whether it has had more than one START,
// atStop whether a STOP ends the segment, write whether its address wrote.
uint32_t nextState(uint32_t state, int n, bool several, bool atStop, bool write);
// The field codes a state gives the first bytes of a segment; *count of them.
const uint32_t* stateFields(uint32_t state, int* count);

int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;
void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();

} // namespace apml

class VqAPMLAnalysis : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // One row per field: the SB-TSI register contents, the SB-RMI registers
    // and the mailbox bytes explained.
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
};

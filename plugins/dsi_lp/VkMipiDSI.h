#pragma once
// The MIPI DSI decoder core: the two low-power lines of one D-PHY data lane
// (and, when the HS channel group is on, the HS clock and up to four HS data
// lanes) followed through Stop, escape mode, turnaround and HS bursts; every
// byte goes through the packet layer (escape commands, packet headers, ECC,
// payload and checksum). Every item is two codes at one position: the code
// word and its value.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>

class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace dsi {

// Item codes, bits 0-4 of a code word (lanes 1-3 in bits 5-19 of HS items).
enum : uint32_t {
    kDataId = 1,
    kWordCount = 2,
    kData = 3,
    kEcc = 4,
    kChecksum = 5,
    kMark = 6,
    kIdle = 7,
    kHsStart = 8,
    kHsSync = 9,
    kEscapeEntry = 11,
    kTurnaround = 12,
    kRar = 13,
    kLpdt = 14,
    kEscapeUnknown = 15,
    kUlps = 16,
    kRaw = 17,
    kTee = 18,
    kAck = 19,
    kEccWrong = 21,
    kChecksumWrong = 22,
    kDcs = 23,
    kTurnaroundIncomplete = 24
};
constexpr uint32_t kCodeMask = 0x1F;
constexpr uint32_t kDirectionBit = 1u << 21;
constexpr uint32_t kHsBit = 1u << 22;

// Settings words and the flags-word bits the dialog writes.
enum { kWordMode = 0, kWordRange = 1, kWordColour = 2 };
constexpr uint32_t kModePackets = 1u << 0, kModeDcs = 1u << 1, kModeDirection = 1u << 2,
                   kModeAlwaysHs = 1u << 8, kModeInvert = 1u << 9;
constexpr uint16_t kFlagSaved = 1u << 0, kFlagHsGroup = 1u << 1;
constexpr uint16_t kStampMask = 0x3FC; // bits 2-9, the stamp kept unshifted
constexpr uint16_t kStamp = 0x194;     // 404
constexpr int kPayloadSize = 65535;

constexpr uint32_t kDefaultColours = 0x75643210; // nibbles 0, 1, 2, 3, 4, 6, 5, 7

// Texts, report columns and settings.
const char* dcsName(int code);                     // "Reserved" for a code without a name
int laneCountOf(const DecodeDataSetting* context); // lanes of the mode word, 1 to 4
int formatByRadix(const DecodeDataSetting* context, uint32_t value, int bits, char* text, int size);
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
void selectColumnWidths(const DecodeDataSetting* context);
uint32_t* columnWidthTable();
int reportColumns(const DecodeDataSetting* context, const char* const** names);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The settings: what the defaults write and the dialog shows and stores; the
// same under the CSI plug-in's title.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingsDeclaration kCsiSettings;
// The roles of the HS channels, Clock + first, in the order of the rows.
constexpr int kFirstHsRole = 2;

void writeDefaults(DecodeDataSetting* context);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);

// The 6-bit header ECC of DI | byte1 << 8 | byte2 << 16.
uint8_t headerEcc(uint32_t header24);
// The packet checksum: CRC-16, reflected 0x8408, initial 0xFFFF, no final XOR.
uint16_t packetChecksum(const uint8_t* bytes, int count);
uint8_t reverseBits(uint8_t b);

// A packet's data type in the table of its direction.
struct DataType {
    uint8_t type;
    bool isLong;
    bool dcs;
    const char* name;
};
// Null when the type is missing from the table of `direction` ("Reserved").
const DataType* findDataType(int direction, int type);
// The escape command's item code (kEscapeUnknown for any other byte).
uint32_t escapeCode(int command);

// What another link on this D-PHY decoding (CSI-2) does its own way; every
// other step is the DSI one.
struct LinkRules {
    const DataType* (*findType)(int direction, int type);
    int endOfTransmissionType; // the type whose packet idles the rest of the burst, -1 none
    bool heldClockEdges;       // an HS clock change counts only with the same level a sample later
    bool risingFirstBit;       // an HS byte's first bit waits for a rising clock edge
    bool everyLaneText;        // an HS item's text shows every lane's byte, not lane 0's alone
    bool checksumErrorType;    // a wrong checksum writes "CRC Error" as the transaction type
};
extern const LinkRules kDsiRules;

// DataConv of a link with these rules.
int32_t itemText(const LinkRules& rules, DecodeDataSetting* context, uint64_t argument, char* text,
                 int32_t size);

} // namespace dsi

class VkMipiDSI : public paBuildReport {
public:
    explicit VkMipiDSI(const dsi::LinkRules& rules = dsi::kDsiRules) : m_rules(&rules) {}

    void decode(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override { dsi::selectColumnWidths(context); }

    // Mode of the last decode, for the texts and the report.
    bool packets = false, dcsDisplay = false, alwaysHs = false, hsMissing = true, invert = false,
         oneChannel = false;
    int laneCount = 1;
    double bitPeriod = 0; // one-channel mode, samples

private:
    enum { kStop = -2, kEnd = -1 };
    enum Mask { kNone, kLp, kHs };

    int stateMachine();
    int runState(int state);
    // Line readers.
    int lineState(const uint8_t st[16]) const;
    int lpStateHere();
    int nextLp();
    int lpLineAt(int k) const;
    bool fetchLpBatch(int want);
    bool spikeAfter(int k);
    bool spikeAfterBatch(int k);
    int passSpikes(int k);
    void select(Mask m) {
        if (m_mask != m)
            reselect(m);
    }
    void reselect(Mask m);
    void moveTo(int64_t position);
    int symbol(int64_t* pulseAt, int64_t* began);
    int hsSample(int64_t* at, bool rising = false);
    template <class Take> int walkHs(bool rising, Take take);
    template <bool kHigh, bool kHeld, bool kConsecutive> void sampleBatch();
    void planHsLines();
    int laneBits(uint64_t lo, uint64_t hi) const;
    bool heldOneSample(int k, bool level);
    bool fetchHsBatch();
    int oneChannelSample(int64_t* at);
    void estimatePeriod();
    // A byte, kStop or kEnd; *start the item start.
    int readByte(int64_t* start);
    int readLpByte(int64_t* start);
    int readHsGroup(int64_t* start, int64_t* began);
    bool takeGroup(int64_t* start);
    int readHsByte(int64_t* start);
    int stopInByte(int64_t began, uint32_t markValue);
    int readPacketByte(int64_t* start); // reversed in LP
    // Item writing.
    void put(uint32_t code, int64_t position, uint32_t value, bool allowBack = false);
    void putIdle(int64_t position);
    bool rewriteLast(int64_t position, uint32_t word);
    bool putGroup(uint32_t code0, uint32_t code, int lanes, int64_t start);
    bool lastIdle() const;
    // Handlers.
    int onStop();
    int onHsRequest();
    int onWaitLp11();
    int onHsSync();
    int onEscape();
    int onTurnaround();
    int onDataBytes();
    int onHeader();
    int onWordCount();
    int onEcc();
    int onPayload();
    int onChecksum();

    const dsi::LinkRules* m_rules;
    DecodeDataSetting* m_ctx = nullptr;
    paSampleCursor* m_cursor = nullptr;
    int64_t m_start = 0, m_end = 0, m_pos = 0;
    int m_state = 7;
    bool m_hs = false;
    int m_dp = 0, m_dn = 1, m_clock = 2, m_lanes[4] = {3, 4, 5, 6};
    Mask m_mask = kNone;
    bool m_glitch = false;
    // The clock level where the HS walk's changes read so far end.
    bool m_clockKnown = false, m_clockLevel = false;
    // HS changes fetched ahead in batches; dropped whenever the cursor is moved.
    enum { kBatch = 256 };
    // The HS lines as the walks read them, set by the decode: LP-11 (stop and
    // want, each half), the clock, whether a line is in the high half, and
    // the lanes, as one field when they are consecutive.
    struct HsLines {
        uint64_t stop[2] = {0, 0}, want[2] = {0, 0}, clockMask = 0, field = 0;
        uint32_t flip = 0;
        int first = 0;
        bool clockHigh = false, high = false, consecutive = false, firstHigh = false;
    } m_hsLines;
    int m_batchCount = 0;
    int64_t m_batchPos[kBatch];
    uint8_t m_batchState[kBatch][16];
    // The batch as the HS walk takes it: the accepted clock edges (lane j's
    // level at bit 8j, the clock level after the edge at bit 32) up to the
    // first LP-11 change, at m_stopAt (-1 none).
    int64_t m_samplePos[kBatch];
    uint64_t m_sample[kBatch];
    uint16_t m_edges[kBatch]; // the batch indexes of the edges, on the way
    int m_sampleCount = 0, m_sampleNext = 0;
    int64_t m_stopAt = -1;
    // LP changes fetched ahead in the same batch: the next one and the
    // changes the decode will take for sure; where Dp and Dn are in a state.
    int m_lpNext = 0, m_lpAhead = 0;
    // Dp's and both lines' masks of the state's low word where both lie there
    // (and differ), else 0.
    struct LpLines {
        int dpByte = 0, dpShift = 0, dnByte = 0, dnShift = 1, flip = 0;
        uint64_t dpMask = 0, bothMask = 0;
    } m_lpLines;
    // One-channel mode: the next sample's place, 0 before a burst's first,
    // and where the burst's grid began.
    double m_nextSample = 0, m_gridStart = 0;
    // Packet layer.
    bool m_long = false, m_dcsFirst = false, m_eot = false;
    int m_count = 0, m_di = 0, m_h1 = 0, m_h2 = 0;
    int m_dir = 0, m_pending = 0;
    uint32_t m_group = 0, m_laneIndex = 0, m_accumulator = 0;
    bool m_mergeOpen = false;
    int m_lastLoose = 0; // the last LP pulse not followed by LP-00 (0 none, 1 LP-01, 2 LP-10)
    uint8_t m_payload[dsi::kPayloadSize];
};

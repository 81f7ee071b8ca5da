#pragma once
// The FlexRay decoder: one FlexRay channel from the controller's TxD with
// TxEN, RxD with an optional RxEN, or the bus lines BP and BM of two
// oscilloscope channels. It walks the data line's runs, matches them against
// the bus symbols (TSS, FSS, BSS, FES, DTS, WUS, CAS/MTS, idle) and decodes
// the bytes between them into header, payload and trailer fields, each a
// label item followed by its value item. Texts come from dataConv.
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdint>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
} // namespace vqplugin

namespace flexray {

// Label codes; bit 15 marks an error.
enum Code : uint32_t {
    kIndBits = 0,
    kFid = 1,
    kPayLen = 2,
    kHcrc = 3,
    kCycCnt = 4,
    kDat = 5,
    kCrc = 6,
    kTss = 7,
    kFss = 8,
    kBss = 9,
    kFes = 10,
    kDts = 11,
    kWus = 12,
    kCas = 13,
    kErrorGroup = 14,
    kUnknown = 15,
    kCid = 16,
    kBitR = 20, // R, P, N, C, S: 20 .. 24
    kBitS = 24,
    // A bit time of 0 (sample rate, estimate or rate): one item tells the user.
    kSettingsError = 26
};
constexpr uint32_t kErrorBit = 0x8000;

// Settings: the flags word (+404), the range and rate word (settingWords[0])
// and the colour nibbles (settingWords[1] and [2]).
enum : uint16_t {
    kFlagValid = 1u << 0,
    kFlagRxEn = 1u << 3,
    kFlagChannelB = 1u << 4,
    kFlagAutoRate = 1u << 5,
    kFlagShowScale = 1u << 6
};
enum Source { kSourceScope = 0, kSourceTx = 1, kSourceRx = 2 };
constexpr uint16_t kDefaultFlags = 0x25;

// The signal source of the flags; 3 counts as the oscilloscope source.
int sourceOf(uint16_t flags);
// The configured data rate in units of 10 kbit/s.
uint32_t configuredRate(const DecodeDataSetting* context);
void setConfiguredRate(DecodeDataSetting* context, uint32_t rate);
// The bit rate a rate in 10 kbit/s units gives: 1 Mbit/s below 100, 10 Mbit/s above 2000.
int64_t bitRateOf(int64_t rate);
// The input roles the host shows: 1 for RxD without RxEN, else 2.
int32_t roleCountOf(uint16_t flags);

// The palette index of colour group g (0..14).
int colourIndex(const DecodeDataSetting* context, int group);
void setColourIndex(DecodeDataSetting* context, int group, int index);

// The name of a code without its error bit ("Unknown field" when none).
const char* codeName(uint32_t code);

// The 11-bit header CRC over the sync and startup bits, the frame ID and the payload length.
uint32_t headerCrc(bool sync, bool startup, uint32_t frameId, uint32_t payloadLength);
// The 24-bit frame CRC over header and payload bytes.
uint32_t frameCrc(const uint8_t* bytes, int count, bool channelB);

// Every setting once: what DefaultSettings writes and the dialog shows and
// stores (the source, the rate text and the values that follow the source
// through the dialog's hooks).
extern const vqplugin::SettingsDeclaration kSettings;
// The settings the dialog's hooks stand for, by their place in kSettings.
enum SettingRow : int { kRowSource, kRowRate = 5, kRowRoleCount = 25, kRowExpandable };

void writeDefaults(DecodeDataSetting* context);
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
extern const char* const kReportColumns[17];

} // namespace flexray

class cFlexRayDecoder : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    // The decode entry: false when the host refuses, the oscilloscope stream
    // cannot be built or the bit time is 0 (the settings-error item then).
    bool decodeRun(DecodeDataSetting* context);
    // The report of the last decode into the section named by the context.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    enum Phase : int {
        kIdle = 1,
        kLongLow = 2,
        kAfterTss = 4,
        kHeader = 8,
        kPayload = 16,
        kTrailer = 32,
        kAfterTrailer = 64,
        kFault = 128
    };

    void walk();
    int endOfFrame();
    bool headerCrcOk(uint32_t received) const;
    bool frameCrcOk(uint32_t received, bool channelB, int length);

    int64_t samplesPerBit() const { return m_spb; }
    int64_t bitRate() const { return m_bitRate; }

private:
    void append(int64_t position, uint32_t code) { addItem(position, code); }
    int64_t bits(int64_t n) const { return n * m_spb; }
    int symbol(int level, int64_t w);
    void byteDone(int level, int64_t position, int64_t n);
    template <bool Gated> void walkRuns(const uint8_t* state);
    bool stepRun(int level, int64_t w, int64_t start, int64_t position, bool gate);
    inline bool byteStartSecondBit(int level);
    inline void feedBits(int level, int64_t position, int64_t n);
    struct FrameBits;
    int frameBitsReached(const FrameBits& kept, int n, int target, int64_t start, int64_t position);
    void plainFrame(const FrameBits& kept, int cells);
    struct RoomItems;
    struct AddedItems;
    template <class Out> Out plainFrameItems(Out out, const FrameBits& kept, int cells);
    void handBack(const FrameBits& kept, int from, int n);
    // Whether the byte-start sequence before the next byte is an item: those
    // of the payload, the trailer's first and the payload length's.
    bool marksByteStart() const {
        return m_phase == kPayload || (m_phase == kTrailer && m_byteCount == 0) ||
               (m_phase == kHeader && m_frameId >= 0 && m_payloadLength < 0);
    }
    void handleByte();
    void byteStartError(int64_t position);
    void noteErrorCid(int64_t position) {
        m_errorCid = position;
        m_haveErrorCid = true;
    }
    int64_t takeCid(int64_t otherwise) {
        if (!m_haveErrorCid)
            return otherwise;
        m_haveErrorCid = false;
        return m_errorCid;
    }

    DecodeDataSetting* m_context = nullptr;
    paSampleCursor* m_cursor = nullptr;
    int64_t m_rangeStart = 0;
    int64_t m_rangeEnd = 0;
    int64_t m_position = 0;
    int64_t m_runStart = 0;
    int64_t m_spb = 0;
    int64_t m_bitRate = 0;
    int m_source = flexray::kSourceRx;
    int m_dataChannel = 0;
    int m_enableChannel = 1;
    int m_mode = 0;
    int m_phase = kIdle;
    uint32_t m_sub = 0;
    uint8_t m_bytes[256] = {};
    int m_byteCount = 0;
    int m_bitCount = 0;
    uint32_t m_byte = 0;
    uint8_t m_frame[5 + 254] = {};
    int m_frameId = -1;
    int m_payloadLength = -1;
    int64_t m_byteStart = 0;
    int64_t m_firstByteStart = 0;
    int64_t m_hcrcStart = 0;
    int64_t m_crcStart = 0;
    int64_t m_bssStart = 0;
    int64_t m_pending = 0;
    int64_t m_longLowStart = 0;
    int64_t m_errorCid = 0;
    bool m_haveErrorCid = false;
    int64_t m_unknownAt = 0;
    bool m_haveUnknown = false;
    bool m_channelB = false;
};

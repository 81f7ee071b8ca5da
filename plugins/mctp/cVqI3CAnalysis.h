#pragma once
// The bus layer of the MCTP plug-in: walks SCL and SDA through the helper
// cursor and cuts I2C, SMBus and I3C traffic into bus items (START, Repeated
// START, STOP, HDR patterns, addresses, data bytes, ACK and T-bits, ENTDAA
// fields). Each item is a run of 32-bit codes with one sample position in the
// class's own two result arrays. A derived decoder sees every line change
// through onLineChange and turns the items into its own.
#include "engine/plugins/paResultArray.h"

#include <cstdint>
#include <vector>

struct DataConvCodeList;
namespace vqplugin {
struct DecodeParams;
}

namespace i3c {

// Code roles (bits 31:24); the payload is the low 24 bits.
enum : uint32_t { kRoleType = 0x01, kRoleError = 0x02, kRoleIndex = 0x04, kRoleValue = 0x08 };

enum ItemType : uint32_t {
    kActivity = 0,
    kIdle = 1,
    kStart = 2,
    kRestart = 3,
    kStop = 4,
    kHdrRestart = 5,
    kHdrExit = 6,
    kRnW = 7,
    kTBit = 8,
    kAck = 9,
    kAddrI2c = 10,
    kAddrI3c = 11,
    kBroadcast = 12,
    kHotJoin = 13,
    kData = 14,
    kDefining = 15,
    kCcc = 17,
    kPid = 18,
    kBcr = 19,
    kDcr = 20,
    kDynamicAddr = 21,
    kDdrPreamble = 22,
    kDdrParity = 23,
    kDdrCommand = 24,
    kDdrData = 25,
    kDdrCrc = 26,
    kDdrBroadcast = 27,
    kDdrDirectTarget = 28,
    kDdrCcc = 29,
    kDdrCccData = 30,
    kDdrCccCrc = 31,
    kTernaryCommand = 33,
    kTernaryData = 34,
    kTernaryBroadcast = 35,
    kTernaryDirectTarget = 36,
    kTernaryCcc = 37,
    kTernaryCccData = 38,
    kTargetReset = 39,
    kFirstDerived = 40 // types from here belong to a derived decoder
};

// Error bits (the payload of an item's error code).
constexpr uint32_t kTE0 = 1u << 0;
constexpr uint32_t kTE1 = 1u << 1;
constexpr uint32_t kTE2 = 1u << 2;
constexpr uint32_t kTE3 = 1u << 3;
constexpr uint32_t kTE4 = 1u << 4;
constexpr uint32_t kTE5 = 1u << 5;
constexpr uint32_t kErrCrc = 1u << 12;
constexpr uint32_t kErrHdrParity = 1u << 13;

// Options in the settings flags word (+404).
enum : uint32_t {
    kOptLegacyStart = 0x0004,
    kOptDdrStart = 0x0020,
    kOptPhaseView = 0x0100,
    kOptDirectionView = 0x0200,
    kOptOutsideActivity = 0x0400,
    kOptStartModeWord = 0xF000 // start mode from bits 23:20 of +1700
};

enum StartMode { kStartSdr = 0, kStartLegacy = 1, kStartDdr = 2, kStartTsp = 3, kStartTsl = 4 };

constexpr uint32_t code(uint32_t role, uint32_t payload) {
    return role << 24 | (payload & 0xFFFFFFu);
}
constexpr uint32_t roleOf(uint32_t c) {
    return c >> 24;
}
constexpr uint32_t payloadOf(uint32_t c) {
    return c & 0xFFFFFFu;
}

// address << 1 | RnW values that no I3C header may take.
bool isInvalidHeaderByte(uint32_t header);
// A direct CCC addressed in the direction its list forbids.
bool isMisdirectedDirectCcc(uint32_t ccc, uint32_t rnw);
// Samples in 12 ns at `sampleRate` Hz, truncated (the ternary symbol gap).
int64_t symbolGap(int64_t sampleRate);
// HDR-DDR CRC-5 (x^5 + x^2 + 1, MSB first) of one 16-bit word.
uint32_t crc5Update(uint32_t reg, uint32_t word);
// True when an 18-bit HDR-DDR word (data << 2 | PA1 PA0) fails its parity.
bool ddrParityFails(uint32_t unit);
// 12 ternary symbols (two bits each, first symbol highest) to the 18-bit value;
// 0 when a symbol pair is invalid. bitsToTrits is the inverse, tritString the
// symbols as digits, first symbol first (13 bytes with the terminator).
uint32_t tritsToBits(uint32_t trits);
uint32_t bitsToTrits(uint32_t bits);
void tritString(uint32_t trits, char out[13]);

} // namespace i3c

struct I3CDeviceEntry {
    uint32_t kind = 0;
    bool legacyI2c = false;
    int32_t staticAddress = -1;
    int32_t dynamicAddress = -1;
};

class cVqI3CAnalysis {
public:
    static constexpr int kWorkRecordSize = 512;

    cVqI3CAnalysis();
    virtual ~cVqI3CAnalysis();
    cVqI3CAnalysis(const cVqI3CAnalysis&) = delete;
    cVqI3CAnalysis& operator=(const cVqI3CAnalysis&) = delete;

    // The I3C report pass (a later addition); nothing here yet.
    virtual void writeReport();
    // Called before a change of SCL or SDA is interpreted, and once after the
    // last change, whenever the walk has appended items since the last call.
    virtual void onLineChange(uint8_t* work);
    // Text of an item of a derived decoder's own types; returns 1.
    virtual int32_t describeOtherItem(vqplugin::DecodeParams* params, const DataConvCodeList* item,
                                      char* text, int32_t size, int32_t* colour);
    // The CCC rows of the report pass. writeCccName puts the name of a code
    // into cell 2; writeActivityInterval puts the interval an ENTASn code sets
    // into cell 5 without writing a row; writeCccDataFields writes the field
    // rows of data byte `index` of a CCC sent with `definingByte`.
    virtual int32_t writeCccName(uint32_t code, bool debugNames);
    virtual void writeActivityInterval(uint32_t code);
    virtual void writeCccDataFields(uint32_t byte, uint32_t index, uint32_t ccc, uint32_t definingByte);
    // JEDEC sideband device type of address bits 6:3; false for 0 and 15.
    virtual bool sidebandDeviceType(uint32_t address, char* text, int size);

    // Runs the walk over the range the settings select; true when it produced
    // items (two arrays non-empty and of one length).
    bool decode(vqplugin::DecodeParams* params);
    // The item text of one group record (DataConv): bus items get theirs with
    // the bus-item texts, others go to describeOtherItem. Returns 1.
    int32_t itemText(vqplugin::DecodeParams* params, const DataConvCodeList* item, char* text, int32_t size,
                     int32_t* colour);

    paCodeArray& codes() { return m_codes; }
    paPositionArray& positions() { return m_positions; }
    // Every SCL change of the last walk: position and level after it.
    std::vector<int64_t>& sclEdgePositions() { return m_sclEdgePos; }
    std::vector<uint8_t>& sclEdgeLevels() { return m_sclEdgeLevel; }
    int64_t symbolGap() const { return m_symbolGap; }
    int startMode() const { return m_startMode; }
    bool walkAborted() const { return m_aborted; }

protected:
    // The seven field rows of a BCR value and the device-type row of a DCR
    // value, shared by the CCC fields and the report's BCR and DCR items.
    void writeBcrRows(uint32_t bcr);
    void writeDcrRow(uint32_t dcr);

    // One SDR unit (bits 8:1 the byte, bit 0 the ninth bit), on the SCL rise
    // of its ninth bit; returns the next bus mode.
    virtual int sdrByte(uint32_t unit);
    // One ENTDAA field of `bits` bits; returns 1 (the bus mode stays ENTDAA).
    virtual int entdaaField(uint64_t field, int bits);
    // HDR hooks, filled in with the HDR word decoding: a 2-bit DDR preamble
    // (true: a word follows), a DDR word of `bits` bits, and every line change
    // in the ternary modes.
    virtual bool ddrPreamble(uint32_t bits, int64_t position);
    virtual void ddrWord(uint32_t word, int bits, int64_t position, int64_t parityPosition);
    virtual void ternaryChange(int64_t position, int sclDelta, int sdaDelta);
    // One ternary word of 12 symbols starting at `position`.
    virtual void ternaryWord(uint32_t trits, int64_t position);

    // Appending items (nothing at a position of -1; in the two views only the
    // view codes are kept).
    void emitMarker(uint32_t type, int64_t position, uint32_t errors = 0);
    void emitItem(uint32_t type, int64_t position, uint32_t errors, uint32_t index, uint32_t value);
    void emitItem2(uint32_t type, int64_t position, uint32_t errors, uint32_t index, uint32_t high,
                   uint32_t low);
    void emitPhase(uint32_t phase, int64_t position);
    void emitDirection(uint32_t direction, int64_t position);
    bool isKnownI2cAddress(uint32_t address) const;
    bool isKnownDynamicAddress(uint32_t address) const;

    paCodeArray m_codes;
    paPositionArray m_positions;
    std::vector<int64_t> m_sclEdgePos;
    std::vector<uint8_t> m_sclEdgeLevel;
    vqplugin::DecodeParams* m_params = nullptr;
    int m_sclChannel = 0;
    int m_sdaChannel = 1;
    bool m_phaseView = false;
    bool m_directionView = false;
    int64_t m_rangeStart = 0;
    int64_t m_rangeEnd = 0;
    std::vector<I3CDeviceEntry> m_devices; // the run's configured devices

    // Walk state of one run.
    int m_busMode = 0;
    int m_nextBusMode = 0;
    int32_t m_state = 0;
    int32_t m_ccc = -1;
    uint32_t m_direction = 0;
    uint32_t m_byteIndex = 0;
    bool m_legacy = false;
    bool m_frameOpen = false;
    bool m_openDrainAddress = false;
    int m_bitCount = 0;
    uint64_t m_bits = 0;
    bool m_unitDone = false;
    int64_t m_bitPos[10] = {}; // positions of bits 1 to 9 of the unit
    int64_t m_fieldPos = -1;
    bool m_ddrPreambleSeen = false;
    int64_t m_parityPos = -1;
    uint32_t m_crc5 = 0x1F;
    // The open ternary symbol window: its start, net changes and the SCL
    // level after its last change; the symbols of the word so far.
    int64_t m_windowStart = -1;
    int m_windowScl = 0;
    int m_windowSda = 0;
    int m_windowSclLevel = 0;
    uint32_t m_trits = 0;
    int m_tritCount = 0;
    int64_t m_wordPos = -1;

private:
    bool walkSamples();
    void readOptions();
    void buildDeviceList();
    void change(int64_t position, int sclDelta, int sdaDelta);
    void startStop(int64_t position, int sclDelta, int sdaDelta);
    bool patterns(int64_t position, int sclDelta, int sdaDelta);
    void collect(int64_t position, int sclDelta, int sdaDelta);
    void resetBitState();

    int64_t m_symbolGap = 0;
    int m_startMode = 0;
    bool m_outsideActivity = false;
    bool m_aborted = false;
    int m_scl = 0;
    int m_sda = 0;
    int64_t m_startCandidate = -1;
    int64_t m_stopCandidate = -1;
    bool m_activityMarked = false;
    int64_t m_patternStart = -1;
    int m_patternCount = 0;
    bool m_waitForRestart = false;
    bool m_restartSeen = false;
    bool m_ignoreToFall = false;
    uint8_t m_work[kWorkRecordSize];
};

#pragma once
// The USB PD decoder core: the BMC of both Configuration Channel lines, each
// with its own state machine (preamble and bit period, ordered set, 4b5b
// header, extended header, data objects or bytes, CRC-32 and EOP). A line
// gathers its packet's items apart and hands them to the result arrays when
// the packet is complete, so a broken packet leaves only what was committed.
#include "engine/plugins/paBuildReport.h"
#include "plugins/usb_pd/UsbPdReport.h"

#include <cstdint>

struct DecodeDataSetting;

// One CC line's decoder state.
struct PdLineState {
    // Stages, in the order a packet passes them.
    enum Stage : uint8_t { Preamble, OrderedSet, Header, ExtendedHeader, Payload, Crc, Eop };

    uint8_t prevLevel = 0, level = 0;
    uint8_t stage = Preamble;
    bool complete = false; // a packet ended and waits for its commit
    bool resync = false;   // a decoding error: the line waits for idle
    bool restart = false;  // idle found: the preamble search starts on this edge
    bool resetSeen = false;

    // Timing, in samples.
    int64_t lastInterval = 0;
    int64_t ui = 0; // the bit period the classifier reads
    int64_t curEdge = 0, prevEdge = 0;
    int64_t lastEdgeSeen = 0;       // 0: none yet
    int64_t lastPreamblePeriod = 0; // 0 before the first preamble

    // Classifier.
    int lastResult = 0;
    int64_t firstHalf = 0, savedHalf = 0;
    bool halfSaved = false;
    // Start positions of the last bits (a ring: push k goes to slot k % 32)
    // and the count pushed since the search began; the ordered set reads
    // the 20th back, the EOP the 5th.
    int64_t starts[32] = {};
    uint64_t startCount = 0;

    // Preamble search.
    bool candidate = false;
    int64_t start = 0, period = 0;
    // The end of the first bit: the period is refined over the bits after
    // it, as a sender's first bit is often cut short.
    int64_t firstBitEnd = 0;
    uint32_t zeros = 0, ones = 0;
    uint8_t expect = 0;
    bool haveFallback = false;
    int64_t fallbackAt = 0, fallbackStart = 0, fallbackPeriod = 0;
    uint32_t bitsSinceFallback = 0, sinceFallbackCount = 0;

    // Symbols and fields.
    uint32_t symbol = 0;
    int symbolBits = 0;
    uint8_t kcodes[4] = {};
    int kcodeCount = 0;
    uint32_t window20 = 0; // the last 20 bits of the lenient ordered-set search
    int windowBits = 0;
    uint32_t value = 0; // the field in assembly, first nibble in bits 3..0
    int nibbles = 0;
    bool invalidSymbol = false;
    uint32_t objectLow = 0;

    // Message.
    uint32_t dataObjects = 0;
    bool extended = false, revision3 = false;
    uint32_t extendedSize = 0, chunk = 0, expectedBytes = 0;
    uint32_t objectCount = 0, halves = 0, byteCount = 0;
    uint32_t crc = 0xFFFFFFFFu, crcLow = 0;
    int64_t payloadStart = 0;
    // The 20th bit start back when the search began again (pdOrderedSetStart).
    int64_t orderedSetStart = 0;
    int64_t firstByteCode = 0; // index of the message's first byte in the pending codes
};

class VkUSB_PD : public paBuildReport {
public:
    VkUSB_PD();
    ~VkUSB_PD() override;

    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // The report pass over the committed items: one row per message, plus one
    // per further data object, detail line or group of payload bytes.
    void buildReport(paReportWriter* writer, DecodeDataSetting* context);

    usb_pd::HeaderFieldDescriptor headerFields[usb_pd::kHeaderFieldCount];

    // One pass over the range; false when it committed nothing (or stopped).
    bool pass(DecodeDataSetting* context);

    // One rate per preamble found, kbit/s, as doubles.
    paResultArray<int64_t> bitRates;
    bool strict = false;
    int64_t rangeStart = 0, rangeEnd = 0;
    // The last decode had no sample rate: a settings error, nothing decoded.
    bool rateMissing = false;

private:
    void onLineEdge(int line);
    void commit(int line);
    void resetLine(int line);
    int classifyInterval(int line);
    void advanceEdge(int line);
    void pushBitStart(PdLineState& s, int64_t position);

    // The stages: 1 when the stage completed on this edge.
    int detectPreamble(int line);
    int readOrderedSet(int line);
    bool nextDataSymbols(int line, int symbols, bool gapEnds);
    int readHeader(int line);
    int readExtendedHeader(int line);
    int readDataObjects(int line);
    // A field's items once its symbols are in s.value, as the stage reads it
    // or where the field run took its last bit: 1 when the stage completed.
    int takeHeader(int line);
    int takeExtendedHeader(int line);
    int takeObjectHalf(int line);
    int takeExtendedByte(int line);
    int takeCrc(int line);
    // Where the field run took a field's last bit: its items and the stage
    // after it.
    void takeFieldEnd(int line);
    // The stage after `stage`, which completed.
    void nextStage(int line, uint8_t stage);
    int readExtendedData(int line);
    int readCrc(int line);
    int readEop(int line);

    // Stage helpers.
    void completePreamble(int line, int64_t start, int64_t end, int64_t period);
    void failPreamble(int line);
    bool idleWhileResync(int line);
    // True when the edge ended the packet and restarts the search.
    bool bmcError(int line);
    void endPacketAfterGap(int line);
    // A 5-bit data symbol into the field; true when it held `nibbles` nibbles.
    bool takeBit(PdLineState& s, int bit);
    bool takeDataSymbol(PdLineState& s, int nibbles);
    void clearMessage(PdLineState& s);
    void crcUpdate(PdLineState& s, uint32_t value, int bits);
    bool elapsedOver(int64_t samples, int64_t perSecondDivisor) const;

    // Pending items of a line's packet.
    void pendCode(int line, uint32_t code);
    void pendPosition(int line, int64_t position);
    // An error or idle item: it starts at the boundary that waits for a code,
    // or at `position` when none does.
    void pendMark(int line, uint32_t code, int64_t position);
    int64_t waitingBoundaries(int line) const;

    PdLineState m_state[2];
    paCodeArray m_pendingCodes[2];
    paPositionArray m_pendingPositions[2];
    uint32_t m_lastCode[2] = {0, 0};
    int m_channel[2] = {0, 1};
    int64_t m_sampleRate = 0;
    int64_t m_tick = 0; // picoseconds per sample
};

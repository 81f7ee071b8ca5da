#pragma once
// The 10BASE-T1S stream decoder: Ethernet frames rebuilt from the device
// words (destination, source, EtherType/Length, payload, FCS), IPv4 headers
// looked into, PLCA beacons and end-of-stream symbols followed; one main
// record per frame or beacon run, each finished frame counted in the
// statistics.
//
// Protocol word: bits 0-7 the byte (valid with bit 10), 8 end of frame, 9
// start of frame, 11-13 error code, 14-17 symbol code; bit 28 the base's
// flag, which marks the record of its word while a trigger is set.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"

class cXBaseT1SStat;

// What the decoder keeps of an IPv4 header (the other fields are not shown).
struct T1sIpv4Info {
    int protocol = 0;
    int totalLength = 0;
    quint8 source[4] = {};
    quint8 destination[4] = {};
};
// Zeroes info, then reads bytes b[0..19] of a header when n >= 20.
void t1sParseIpv4Header(const quint8* b, int n, T1sIpv4Info* info);

// Cells past the report's columns: the two addresses (first byte most
// significant) and the EtherType/Length as numbers, which the filter, the
// detail and the packet export read.
constexpr int kT1SDestinationCell = 11;
constexpr int kT1SSourceCell = 12;
constexpr int kT1STypeCell = 13;
// The typed values of a record. A record read back from a capture file has
// only the texts the file keeps, "01-80-C2-00-00-0E" and "88CC", which are
// read strictly instead. False (type: 0) for a record without one, such as
// a beacon.
bool t1sRecordAddress(const PARecordCells& cells, bool destination, quint64* address);
quint32 t1sRecordType(const PARecordCells& cells);
// The payload bytes a frame keeps; later ones are dropped.
constexpr int kT1SPayloadSize = 2048;

class cPAXBaseT1S_FWData final : public cPAFWData {
public:
    // Word bits.
    static constexpr quint32 kEndOfFrame = 1u << 8;
    static constexpr quint32 kStartOfFrame = 1u << 9;
    static constexpr quint32 kDataValid = 1u << 10;
    static constexpr quint32 kEventBits = 0x3FF00u; // bits 8-17

    cPAXBaseT1S_FWData(PAProtocolInstance* instance, int columnCount, cXBaseT1SStat* stat);

    void processWord() override { step(); }
    // A frame still open at the end of a capture is not written.
    void emitRecord() override {}

    // Re-arms the decoder for a capture: the base, the frame state, every
    // symbol flag and the beacon latch; trigger marking follows triggerSet.
    void startCapture(int bytes, bool waveform, bool triggerSet);
    // Every protocol word of the current input.
    void decodeWords() {
        forEachProtocolWord([this] { step(); });
    }

    // The word nearly every word is, a byte inside an open frame, takes the
    // short path; everything else one call.
    void step() {
        const quint32 w = m_word;
        if ((w & m_slowBits) == kDataValid && m_open) {
            storeByte(quint8(w));
            return;
        }
        eventWord(w);
    }

    const char* const* etherTypeNames() const { return m_etherTypeNames; }
    const T1sIpv4Info& ipv4() const { return m_ipv4; }
    bool triggerMarking() const { return m_marking; }

private:
    void storeByte(quint8 b) {
        const int n = m_byteCount++;
        if (n < 14) {
            m_head[n] = b;
            return;
        }
        const int p = n - 14;
        if (p < kT1SPayloadSize)
            m_cell[6 + p] = b;
        // The FCS is the frame's last four bytes, kept whatever the length.
        m_tail = (m_tail >> 8) | (quint32(b) << 24);
        if (p == 19 && m_head[12] == 0x08 && m_head[13] == 0x00)
            parseHeader();
    }
    void eventWord(quint32 w);
    void parseHeader();
    void startFrame();
    void completeFrame();
    void clearSymbols();
    void writeFrame();
    void writeBeacon();
    void append();
    int payloadCount() const { return m_byteCount > 14 ? m_byteCount - 14 : 0; }
    quint64 address(int first) const;

    cXBaseT1SStat* m_stat;
    const char* const* m_etherTypeNames;
    PAReportRecord m_record;

    // Frame state. m_open: in a frame that has not ended, so its bytes are
    // stored.
    bool m_inFrame = false;
    bool m_frameEnded = false;
    bool m_open = false;
    int m_byteCount = 0;    // bytes of the frame (all fields)
    quint8 m_head[14] = {}; // destination, source, EtherType/Length
    quint32 m_tail = 0;     // the last four payload bytes, first one lowest
    quint32 m_fcs = 0;
    quint8 m_errorFlags = 0; // error code n sets bit n - 1
    bool m_ipv4Parsed = false;
    T1sIpv4Info m_ipv4;

    // Symbol flags and the beacon latch.
    bool m_beaconSeen = false;
    bool m_beaconEmitted = false;
    bool m_esdHbSeen = false;
    bool m_esdOkSeen = false;
    bool m_brsSeen = false;
    bool m_esdErrSeen = false;
    bool m_esdJabSeen = false;

    // Words that leave the short path: every event bit, and the base's flag
    // while a trigger marks records.
    quint32 m_slowBits = kEventBits;
    bool m_marking = false;
    bool m_markFrame = false;

    // The Data cell as the record keeps it: tag, key, sub-tag, payload.
    quint8 m_cell[6 + kT1SPayloadSize] = {};
};

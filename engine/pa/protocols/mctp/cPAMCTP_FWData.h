#pragma once
// The MCTP packet decoder of both MCTP rows: the I3C word-stream decoder
// cuts the device words into transfer segments and hands each to
// emitRecord, which lists it in the packet report: for a transfer to an
// MCTP endpoint with the binding fields, the transport header, the message
// type and body, otherwise with its I2C/I3C description.
#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"
#include "engine/pa/protocols/mctp/MCTPSpdm.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <vector>

// The reassembly state of one open message, kept by message key.
struct MCTPMessageState {
    int msgType = -1; // -1: opened by a packet without SOM
    QByteArray payload;
    quint64 startTime = 0;
    int commandCode = -1;
    QString commandName;
    int lastSeq = -1;
    quint8 seqError = 0;
    quint8 pecError = 0;
    quint8 noSom = 0;
    quint8 integrityCheck = 0;
    quint64 serial = 0; // opening order, for pushing out the oldest
};

// Open messages are bounded: a capture of keys that never end, or of one
// message that never ends, cannot take the memory. The oldest open message
// is dropped first, without a record, as one that never ends.
constexpr int kMCTPMaxOpenMessages = 256;
constexpr qint64 kMCTPMaxOpenBytes = 4 * 1024 * 1024;

// Cells of a message record (cell i is column i + 1 of the message layout).
namespace MCTPMessageCell {
constexpr int kType = 0;
constexpr int kBody = 1;
constexpr int kPec = 2;
constexpr int kRaw = 3;
constexpr int kPecReceived = 4;
constexpr int kPecComputed = 5;
constexpr int kPecError = 6;
constexpr int kSeqError = 7;
constexpr int kNumber = 8;
// Unseen: the message type as a number, -1 for a message without SOM (the
// filter compares it).
constexpr int kMsgTypeCode = 9;
} // namespace MCTPMessageCell

// Cells of a packet record (cell i is column i + 1 of the packet layout).
namespace MCTPPacketCell {
constexpr int kType = 0;
constexpr int kSourceAddr = 1;
constexpr int kCccOrBinding = 2;
constexpr int kHeaderVersion = 3;
constexpr int kDestEid = 4;
constexpr int kSourceEid = 5;
constexpr int kSom = 6;
constexpr int kEom = 7;
constexpr int kPktSeq = 8;
constexpr int kTagOwner = 9;
constexpr int kMsgTag = 10;
constexpr int kIntegrityCheck = 11;
constexpr int kMsgType = 12;
constexpr int kMsgBody = 13;
constexpr int kRaw = 14;
// Unseen, for the filter: the Type cell's frame kind (its index in the
// filter's frame list, 0 for none listed) and the command code of the CCC
// cell (-1 for none; a binding cell names none).
constexpr int kFrameKind = 15;
constexpr int kCommandCode = 16;
} // namespace MCTPPacketCell

// What a packet hands to the message step.
struct MCTPPacketInfo {
    quint32 key;
    int seq;
    bool som;
    bool eom;
    bool pecGood;
    quint8 pecReceived;
    quint8 pecComputed;
    int typeByte;          // the message-type byte of a SOM packet, else -1
    const quint8* payload; // the segment's own bytes, not kept past the call
    int payloadSize;
    quint64 time;
};

class cPAMCTP_FWData : public cPAI3C_FWData {
public:
    static constexpr int kVariantI3C = 1;
    static constexpr int kVariantSMBus = 2;

    cPAMCTP_FWData(PAProtocolInstance* owner, int columnCount);
    ~cPAMCTP_FWData() override;

    void emitRecord() override;

    // The message step of a packet with a whole transport header: joins it
    // into the open message of its key and returns the message type to show
    // for the packet (-1 when unknown); at EOM the message record goes to the
    // secondary list.
    int takeMessagePacket(const MCTPPacketInfo& packet);
    // The SPDM context from a NEGOTIATE_ALGORITHMS (E3h) or ALGORITHMS (63h)
    // message (version byte first).
    void trackSpdmAlgorithms(const QByteArray& message, int code);
    // ResetInstance: open messages, expanded detail rows and the message
    // count go.
    void resetMessages();

    // Capture start: the SPDM context from the start-up values (values out of
    // range take their fallbacks), the measurement-summary flag 1.
    void setSpdmStartup(int s, int h, int a, int e);
    // One consistent copy of the SPDM context for the detail page, which
    // reads it while the capture thread may change it.
    MCTPSpdmContext spdmContext() const;

    quint8 mctpAddress[128] = {};
    quint8 addressKind[128] = {}; // 1 I3C binding, 2 SMBus binding
    int transportVariant = 1;
    // SPDM start-up values and context (signature size, hash size, the two
    // extended-algorithm counts, measurement-summary flag).
    int spdmStartup[4] = {256, 2, 1, 1};
    int spdmSignatureSize = 256;
    int spdmHashSize = 2;
    int spdmExtAsymCount = 1;
    int spdmExtHashCount = 1;
    int spdmMeasurementSummary = 1;
    QHash<quint32, MCTPMessageState> openMessages;
    QSet<quint64> expandedRows;
    quint64 messageCount = 0;

private:
    // The message record of st; its payload is `payload` (st.payload may be
    // empty: a message in one packet is never copied).
    void completeMessage(const MCTPMessageState& st, const quint8* payload, int size,
                         const MCTPPacketInfo& last);
    // Pushes out the oldest open messages until one more of `incoming` bytes
    // fits; `keep` is not pushed out.
    void boundOpenMessages(qint64 incoming, quint32 keep);

    PAReportRecord m_messageRecord;
    std::vector<quint8> m_bytes; // the segment's bytes, kept for the next one
    std::vector<quint8> m_raw;   // a message record's raw cell, kept likewise
    mutable QMutex m_spdmLock;   // the SPDM context
    quint64 m_openSerial = 0;
    qint64 m_openBytes = 0;
};

// The command of a message from its bytes after the message-type byte, for
// the message statistics: -1 and empty when it names none.
void describeMessageCommand(int msgType, const quint8* body, int length, int* commandCode,
                            QString* commandName);

// The names of the instrument's error codes 1-14 in MCTP texts; empty for
// any other code.
const char* mctpErrorName(int code);

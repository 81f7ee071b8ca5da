#pragma once
// One USB Power Delivery trigger condition: the kind of start-of-packet
// ordered set, patterns over the message header and the extended message
// header, and a pattern over one 32-bit data object or over four data bytes
// at an offset. It encodes itself into its 22-byte record of the trigger
// block, which the instrument takes unchanged, and keeps what its editor
// shows in the block's host bytes.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

class USBPD_TrigObj : public cTrigConditionOf<USBPD_TrigObj> {
    Q_OBJECT
public:
    // One row of the SOP kind table: the four K-codes of the ordered set,
    // one per nibble, the first in bits 12-15 (Sync-1 0, Sync-2 1, Sync-3 2,
    // RST-1 3, RST-2 4).
    struct SopKind {
        const char* text;
        quint16 code;
        quint16 mask;
    };
    static constexpr int kSopKindCount = 8;
    static const SopKind kSopKinds[kSopKindCount];
    // The row of a kind index; an index from a file outside the table is
    // "Any".
    static const SopKind& sopKind(int index);

    // Bits 9-11 of the position word.
    enum DataKind : quint16 { DataBytes = 1, DataObject = 4 };
    static constexpr quint16 kPositionOffsetBits = 0x01FF;
    static constexpr quint16 kPositionKindBits = 0x0E00;
    static constexpr quint16 kExtendedBit = 0x8000;
    // A header pattern that compares the Extended bit as 1: the data are
    // bytes of an extended message.
    static bool isExtendedPattern(quint16 value, quint16 mask) { return value & mask & kExtendedBit; }

    USBPD_TrigObj(int ownerState, int index);

    // Mask bits of 1 are compared with the value bits.
    quint8 sopKindIndex = 0;  // row of kSopKinds
    quint8 dataObject = 0;    // 0..7
    quint8 fixedPosition = 0; // 1: the data bytes at a fixed offset
    quint16 offset = 0;       // bytes, 0 when not fixed
    quint16 sopCode = 0;
    quint16 sopMask = 0;
    quint16 headerValue = 0;
    quint16 headerMask = 0;
    quint16 extHeaderValue = 0;
    quint16 extHeaderMask = 0;
    quint32 dataValue = 0; // first data byte in bits 24-31
    quint32 dataMask = 0;
    quint16 positionWord = 0; // bits 0-8 byte offset, 9-11 DataKind

protected:
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};

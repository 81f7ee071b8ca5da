#pragma once
// One DisplayPort AUX trigger condition: the leading bytes of one AUX
// transaction, a request or a reply, every bit under its own care mask. It
// encodes itself into its 42-byte record of the trigger block, which the
// instrument takes unchanged, and keeps beside it the flag word that tells
// its editor what the form showed.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

class DP_AUX_TrigObj : public cTrigConditionOf<DP_AUX_TrigObj> {
    Q_OBJECT
public:
    static constexpr int kBytes = 20;
    // The widest count the record's five bits hold; a larger one saturates.
    static constexpr int kMaxByteCount = 0x1F;

    // Bits of the flag word.
    enum Flag : quint16 {
        CommandItems1To6 = 1u << 1,
        CommandItems7Up = 1u << 2,
        CommandItem0 = 1u << 3,
        ShownAsReply = 1u << 5,
        ShownAsRequest = 1u << 6,
        RawCondition = 1u << 7,
    };
    static constexpr int kDataSizeShift = 8; // bits 8-15: the data-size item

    DP_AUX_TrigObj(int ownerState, int index);

    // Mask bits of 1 are compared with the value bits; value[0] is the first
    // byte on the wire.
    quint16 flagWord = 0;
    int byteCount = 0; // 0..20 from the editor
    bool reply = false;
    bool i2cReply = false;
    bool flag6 = false; // carried between record and condition
    bool flag7 = false;
    quint8 value[kBytes] = {};
    quint8 mask[kBytes] = {};

protected:
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};

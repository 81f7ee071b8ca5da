#pragma once
// One MDIO trigger condition: the start code, a mask of accepted operation
// codes, comparisons on the 5-bit PHY and register (or device) addresses and
// a 16-bit DATA pattern. It encodes itself into its 9-byte record of the
// trigger block, which the instrument takes unchanged, and keeps its two
// comparison choices in the block's host bytes.
#include "engine/triggers/cTrigObj.h"

constexpr int kMDIOTriggerType = 12;
constexpr int kMDIOCondOffset = 339;
constexpr int kMDIOCondSize = 9;
constexpr int kMDIOCondCount = 8;

class MDIO_TrigObj : public cTrigConditionOf<MDIO_TrigObj> {
    Q_OBJECT
public:
    enum Comparison : quint8 { CmpEqual, CmpNotEqual, CmpAtLeast, CmpAtMost, CmpInRange, CmpNotInRange };
    static constexpr int kComparisonCount = 6;
    static constexpr const char* kComparisonTexts[kComparisonCount] = {
        "=", "!=", ">=", "<=", "In Range", "Not In Range"};
    static constexpr quint8 kFieldBits = 0x1F;
    static constexpr quint8 kOpMaskBits = 0x0F;

    // One address row: first field (value or lower bound), second (care mask
    // or upper bound), 5 bits each.
    struct Address {
        quint8 first = 0;
        quint8 second = 0;
        bool invert = false;
        bool spare = false;
        quint8 comparison = CmpEqual;
    };

    MDIO_TrigObj(int ownerState, int index);

    // A comparison byte of a stored block outside the six choices reads "=".
    static quint8 comparisonOf(quint8 stored);

    bool stCompared = false;
    bool stValue = false; // start code 01 (clause 22); clear: 00 (clause 45)
    quint8 opMask = 0;    // bit k accepts operation code k; 0 any
    Address phy;
    Address reg;
    quint16 dataValue = 0;
    quint16 dataMask = 0;

protected:
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};

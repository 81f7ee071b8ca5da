#pragma once
// One PROFIBUS trigger condition: the telegram kind (start delimiter), up to
// five header fields and a pattern of up to eight data units at a data
// offset, each compared under a care mask, in its 32-byte record of the
// trigger block.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

constexpr int kProfiBusDataUnits = 8;
constexpr int kProfiBusHeaderFields = 5; // DA, SA, FC, DSAP, SSAP

// A telegram kind: its start-delimiter byte and what it carries.
struct ProfiBusDelimiter {
    const char* name;
    quint8 sdByte;
    quint8 headerFields;
    quint8 dataUnits;
};

class ProfiBus_TrigObj : public cTrigConditionOf<ProfiBus_TrigObj> {
    Q_OBJECT
public:
    enum Delimiter { SD1 = 0, SD2 = 1, SD3 = 2, SD4 = 3, SC = 4 };
    static constexpr int kDelimiterCount = 5;
    // Data info bits.
    static constexpr quint8 kDataLengthMask = 0x0F;
    static constexpr quint8 kFixedOffset = 0x10;

    ProfiBus_TrigObj(int ownerState, int index);

    // The kind of an index; an index outside the five kinds gives SD1.
    static const ProfiBusDelimiter& delimiter(int index);
    // Index, byte and header field count of a telegram kind.
    void setStartDelimiter(int index);
    // The data pattern: its length runs to the last data unit with a care
    // bit (0 when none is compared).
    void setDataPattern(const quint8 values[kProfiBusDataUnits], const quint8 masks[kProfiBusDataUnits],
                        quint8 offset, bool fixedOffset);
    int dataLength() const { return dataInfo & kDataLengthMask; }

    quint8 sdIndex = SD1;
    quint8 sdByte = 0x10;
    quint8 ffByte = 0xFF;
    quint8 headerCount = 3;
    quint64 headerValues = 0; // byte k = header field k
    quint64 headerMasks = 0;
    quint8 dataOffset = 0;
    quint8 dataInfo = 0; // bits 0-3 data length, bit 4 fixed offset
    quint8 dataValues[kProfiBusDataUnits] = {};
    quint8 dataMasks[kProfiBusDataUnits] = {};

protected:
    // The record and host byte of this condition.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};

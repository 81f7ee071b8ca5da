#pragma once
// One SPI trigger condition: a sequence of up to eight words of 1 to 32 bits,
// each a value under a care mask, on MOSI, MISO or both lines, optionally at
// a fixed word offset within the chip-select frame. Its 35-byte record holds
// the words in one 128-bit value field and one 128-bit mask field, last word
// in the lowest bits.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

constexpr int kSPIMaxWords = 8;
constexpr int kSPIFieldBits = 128;
constexpr int kSPIMaxWordSize = 32;
constexpr quint16 kSPIMaxOffset = 2047;

class SPI_TrigObj : public cTrigConditionOf<SPI_TrigObj> {
    Q_OBJECT
public:
    // Condition flags.
    enum : quint8 {
        DirectionMask = 0x1F, // 0 MOSI, 1 MISO after the output delay, 2 dual, 3 dual after the delay
        ReferredToDelay = 0x20,
        DualData = 0x40,
        FixedOffset = 0x80,
    };

    SPI_TrigObj(int ownerState, int index);

    // The number (1..8) of the last word with a care mask, 0 for none.
    int usedWords() const;

    quint8 flags = 0;
    quint32 values[kSPIMaxWords] = {}; // word 1 first
    quint32 masks[kSPIMaxWords] = {};  // 1 bits are compared
    quint16 offset = 0;                // words from the frame start to word 1
    quint32 wordSize = 8;              // bits per word

protected:
    // The record and the direction and word-count bytes of this condition.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};

#pragma once
// One UART trigger condition: a sequence of up to 16 data items, each
// compared under a bit mask, on the Tx or the Rx line, optionally passed over
// a number of times first (bypass). It encodes itself into its 67-byte record
// of the trigger block, which the instrument takes unchanged, and into the
// host bytes that keep its hex/ASCII mode and bypass count.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

constexpr int kUARTMaxItems = 16;

class UART_TrigObj : public cTrigConditionOf<UART_TrigObj> {
    Q_OBJECT
public:
    UART_TrigObj(int ownerState, int index);

    // Items at and beyond iDataCount hold value 0 and mask 0.
    quint16 usValue[kUARTMaxItems] = {};
    quint16 usMask[kUARTMaxItems] = {}; // 1 bits are compared
    int iDataCount = 0;
    int iBypassCount = 0; // 0..255
    bool fBypass = false;
    bool fRx = false;
    bool fHex = true;

protected:
    // A condition of a trigger on the UART layout (Modbus) with the bits of
    // record byte 0 (other than the line bit 0) that encoding and decoding
    // clear. It installs no editor: the derived class installs its own once
    // it is whole, since its factory casts to it.
    UART_TrigObj(int ownerState, int index, quint8 clearedByte0Bits);

    // The record and host bytes of this condition (an item count beyond 16
    // reads as 16).
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;

private:
    quint8 m_clearedByte0Bits;
};

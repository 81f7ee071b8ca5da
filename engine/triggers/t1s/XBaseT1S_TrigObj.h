#pragma once
// One 10BASE-T1S trigger condition: a match on an Ethernet frame by its
// destination and source addresses, its Ethertype/Length field and eight
// data bytes, every bit under its own care mask. The data bytes are raw
// payload at an offset or, with the IPv4 data type, the IPv4 source and
// destination addresses. It encodes itself into its 52-byte record of the
// trigger block, which the instrument takes unchanged, and keeps its data
// type in the block's host bytes.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

class XBaseT1S_TrigObj : public cTrigConditionOf<XBaseT1S_TrigObj> {
    Q_OBJECT
public:
    enum DataType { DataRaw = 0, DataIPv4 = 1 };
    static constexpr int kAddressBytes = 6;
    static constexpr int kEthTypeBytes = 2;
    static constexpr int kDataBytes = 8;
    static constexpr quint16 kMaxOffset = 1499;
    // Where the source address starts in an IPv4 header.
    static constexpr quint16 kIPv4AddressOffset = 12;

    XBaseT1S_TrigObj(int ownerState, int index);

    // Mask bits of 1 are compared; a value bit under a 0 mask bit is 0.
    quint8 ucRsvd[2] = {}; // record bytes +3 and +4 as last read
    quint8 ucDA[kAddressBytes] = {};
    quint8 ucDAMask[kAddressBytes] = {};
    quint8 ucSA[kAddressBytes] = {};
    quint8 ucSAMask[kAddressBytes] = {};
    quint8 ucEthType[kEthTypeBytes] = {};
    quint8 ucEthTypeMask[kEthTypeBytes] = {};
    quint16 usOffset = 0; // bits 0..10 reach the record
    bool fOffsetEn = false;
    quint8 ucDataCnt = 0; // data bytes with a non-zero mask, counted by encode
    quint8 ucData[kDataBytes] = {};
    quint8 ucDataMask[kDataBytes] = {};
    quint8 ucDataType = DataRaw;

protected:
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};

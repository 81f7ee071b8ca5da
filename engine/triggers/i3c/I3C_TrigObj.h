#pragma once
// One I3C trigger condition: the address byte (7-bit address and R/W), the
// acknowledge after it, an optional Common Command Code with the T bit after
// it, and up to four data bytes (or one HDR word, or 32 bits of an ENTDAA
// answer) at any or a fixed offset. It encodes itself into its 18-byte
// record TRIG_I3C_COND (the place and stride of the I2C family's records)
// and into per-condition bytes that only the editor reads back.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggers/cTrigObj.h"

#include <QByteArray>

// What the editor's controls hold. Texts are pattern texts; list entries as
// the combo boxes count them (0 is "---" or no CCC).
struct I3CCondEntries {
    // CCC list entries: 0 none, code + 1 for codes 00h..FFh, then the two
    // "All ... CCC" entries.
    static constexpr int kAllBroadcast = 257;
    static constexpr int kAllDirect = 258;
    static constexpr int kRstdaa = 7;
    static constexpr int kEntdaa = 8;
    static constexpr int kHdrDdr = 33; // ENTHDR0; 34, 35 are HDR-TSP and HDR-TSL

    QByteArray address = "XXh";
    int rw = 0;  // "---", "Read", "Write"
    int ack = 0; // "---", "ACK", "NACK"
    int ccc = 0;
    int t = 0; // "--", "0 ", "1 "
    QByteArray data[4] = {"XXh", "XXh", "XXh", "XXh"};
    int dataT[4] = {}; // "---", "T(0)", "T(1)"
    bool fixedOffset = false;
    int offset = 0; // bytes
    QByteArray hdr = "XXXXh";
    int preamble = 0;   // "--", "2'b00", "2'b01", "2'b10", "2'b11"
    int p1 = 0, p0 = 0; // "---", "0", "1"
    bool hdrFixedOffset = false;
    int hdrOffset = 0; // 16-bit words
};

class I3C_TrigObj : public cTrigConditionOf<I3C_TrigObj> {
    Q_OBJECT
public:
    I3C_TrigObj(int ownerState, int index);

    // Controls into the fields, and the fields as controls show them.
    void storeEntries(const I3CCondEntries& e);
    void loadEntries(I3CCondEntries* e) const;
    // The CCC list entry the stored condition names; a list position past the
    // list reads as entry 0.
    int cccEntry() const;
    // The same from the record's CCC value, CCC mask and reserved mask.
    static int cccEntryOf(quint8 value, quint8 mask, quint8 resMask);
    // The ENTDAA layout: conditions other than the first that name ENTDAA.
    bool entdaaLayout(int cccEntry) const { return cccEntry == I3CCondEntries::kEntdaa && index() != 0; }

    quint8 i8Kind = 1; // 1 address condition, 2 CCC condition
    quint8 i8AddrValue = 0, i8CccValue = 0, i8ResValue = 0;
    quint8 i8AddrMask = 0, i8CccMask = 0, i8ResMask = 0;
    quint8 i8DataValue[4] = {};
    quint8 i8DataMask[4] = {};
    bool fFixedOffset = false;
    quint8 i8Offset = 0;
    quint8 i8AckValue = 0, i8AckMask = 0; // bit 0 NACK after the address, bit 1 T after the CCC
    quint8 i8TValue = 0, i8TMask = 0;     // record byte 17
    quint8 i8Extra = 0;
    quint16 i16CccIndex = 0; // CCC list position - 1
    bool fEntdaa = false;
    quint8 i8DataTValue = 0, i8DataTMask = 0; // bit 3 - j: T(1) / any T choice after data byte j

    // The four data texts as 32 bits of an ENTDAA answer, and back.
    void storeEntdaaData(const QByteArray data[4]);
    void loadEntdaaData(QByteArray data[4]) const;

protected:
    // The record and the per-condition bytes; fields out of range read as
    // the nearest valid.
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};

// The per-condition bytes of condition 0 (trigger block bytes 112..239) that
// a stored 18-byte record implies, for holders that keep only the record:
// the offset from byte 8 and the right-aligned data masks, the CCC list
// position from the CCC value and mask, the data T choices from byte 17, and
// the enable bit. Opening the record with them and encoding it again gives
// the same 18 bytes for every record the editor writes; where two editor
// states give one record (a fixed offset with leading don't-care data
// bytes), the one with the fewest data bytes is taken.
void i3cCondExtrasFromRecord(const quint8* record, bool enabled, quint8* extras);

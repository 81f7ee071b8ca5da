/*
 * Converts one I3C condition between the editor's entries, the object's fields and the stored
 * bytes. storeEntries and loadEntries link entries and fields; storeRecord and loadRecord link
 * fields and the block. Pattern texts become pairs of value and care mask. The 18-byte record
 * alone does not show every editor choice, so further bytes per condition keep the rest, and
 * i3cCondExtrasFromRecord derives them when only a record is at hand.
 */
#include "engine/triggers/i3c/I3C_TrigObj.h"

#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/i2c/I2CFamilyRecord.h"

#include <QtEndian>
#include <cstring>

namespace {
// Each offset starts an array indexed by condition. With eight conditions this one ends at 120,
// just before the next; the CCC positions take two bytes each, 129 to 144.
constexpr int kExtraOffset = 113;
constexpr int kOffsetOffset = 121;
constexpr int kCccIndexOffset = 129;
constexpr int kEntdaaOffset = 145;
constexpr int kDataTValueOffset = 153;
constexpr int kDataTMaskOffset = 161;
// The two bits land crossed in bits 3 and 2: "2'b01" becomes 8 and "2'b10" becomes 4.
constexpr quint8 kPreambles[4] = {0, 8, 4, 12}; // "2'b00" .. "2'b11"

bool isHdr(int entry) {
    return entry >= I3CCondEntries::kHdrDdr && entry <= I3CCondEntries::kHdrDdr + 2;
}
} // namespace

I3C_TrigObj::I3C_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kI3CCondOffset, kI3CCondSize, kI3CCondCount}) {
    buildEditor();
}

void I3C_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    // Bits 2 to 4 pass through unchanged because no field here holds them; bits 5 and 6 are
    // cleared, as on loading.
    r[0] = quint8((r[0] & 0x1C) | (i8Kind & 3) | (fFixedOffset ? 0x80 : 0));
    storeI2CRecordHeader(r, {i8AddrValue, i8CccValue, i8ResValue}, {i8AddrMask, i8CccMask, i8ResMask},
                         i8AckMask, i8AckValue);
    r[17] = quint8((i8TMask & 0x0F) << 4 | (i8TValue & 0x0F));
    storeI2CRecordData(r, i8DataValue, i8DataMask, 0, i8Offset);
    b[kExtraOffset + i] = i8Extra;
    b[kOffsetOffset + i] = i8Offset;
    qToLittleEndian<quint16>(i16CccIndex, b + kCccIndexOffset + 2 * i);
    b[kEntdaaOffset + i] = fEntdaa ? 1 : 0;
    b[kDataTValueOffset + i] = i8DataTValue;
    b[kDataTMaskOffset + i] = i8DataTMask;
}

void I3C_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    // Clears bits 5 and 6 in the record itself, not just in what is read from it.
    r[0] &= 0x9F;
    const int kind = r[0] & 3;
    // Only kinds 1 and 2 are used by the fields, so 0 reads as an address condition and 3 as a CCC
    // condition.
    i8Kind = quint8(kind == 0 ? 1 : kind == 3 ? 2 : kind);
    fFixedOffset = r[0] & 0x80;
    i8AckMask = (r[7] >> 4) & 3;
    i8AckValue = r[7] & 3;
    i8TMask = r[17] >> 4;
    i8TValue = r[17] & 0x0F;
    loadI2CRecordHeader(r, {&i8AddrValue, &i8CccValue, &i8ResValue}, {&i8AddrMask, &i8CccMask, &i8ResMask});
    i8Extra = b[kExtraOffset + i];
    i8Offset = b[kOffsetOffset + i];
    // Takes i8Offset as input, so the offset must be loaded before this call.
    loadI2CRecordData(r, i8Offset, i8DataValue, i8DataMask);
    // Blocks come from files: a position past the list names no CCC, and
    // only a later condition can hold the ENTDAA layout.
    i16CccIndex = qFromLittleEndian<quint16>(b + kCccIndexOffset + 2 * i);
    if (i16CccIndex > I3CCondEntries::kAllDirect - 1)
        i16CccIndex = 0;
    fEntdaa = b[kEntdaaOffset + i] != 0 && i != 0;
    i8DataTValue = b[kDataTValueOffset + i] & 0x0F;
    i8DataTMask = b[kDataTMaskOffset + i] & 0x0F;
}

int I3C_TrigObj::cccEntryOf(quint8 value, quint8 mask, quint8 resMask) {
    // A mask of just bit 7 stands for a whole half of the code range, and the value's bit 7 tells
    // direct from broadcast.
    if (mask == 0x80)
        return (value & 0x80) ? I3CCondEntries::kAllDirect : I3CCondEntries::kAllBroadcast;
    // A reserved mask alone also counts as naming a CCC. The sum is an int, so code FFh gives
    // entry 256 and does not wrap to 0.
    if (mask || resMask)
        return value + 1;
    return 0;
}

int I3C_TrigObj::cccEntry() const {
    return cccEntryOf(i8CccValue, i8CccMask, i8ResMask);
}

void i3cCondExtrasFromRecord(const quint8* r, bool enabled, quint8* extras) {
    constexpr int kBase = 112;
    constexpr int kExtrasSize = 128;
    if (!extras)
        return;
    // The caller must provide 128 bytes. They are cleared first, so a null record leaves just the
    // enable byte set as asked.
    std::memset(extras, 0, kExtrasSize);
    extras[kTrigCondEnabledOffset - kBase] = enabled ? 1 : 0;
    if (!r)
        return;
    const int entry = I3C_TrigObj::cccEntryOf(r[2], r[5], r[6]);
    if (entry > 0)
        qToLittleEndian<quint16>(quint16(entry - 1), extras + kCccIndexOffset - kBase);
    const bool hdr = isHdr(entry);
    // Data bytes sit right-aligned in the record and byte 8 is the offset
    // plus their count; an HDR word starts on an even offset, so an odd
    // byte 8 means its low byte was left open.
    int lead = 0;
    // Counts leading bytes without a care bit: masks 00 00 FF FF leave n = 2, and with byte 8 at 5
    // the offset is 3.
    while (lead < 4 && r[13 + lead] == 0)
        ++lead;
    int n = 4 - lead;
    // For an HDR word, byte 8 values of 7 and 8 both lead back to offset 6.
    if (hdr && n > 0)
        n = (r[8] & 1) ? 1 : 2;
    const bool fixed = r[0] & 0x80;
    // The floor of 0 matters when byte 8 is smaller than the count, as a negative result would
    // wrap to a large offset.
    extras[kOffsetOffset - kBase] = quint8(fixed ? qMax(0, int(r[8]) - n) : 0);
    // In an HDR condition byte 17 holds preamble or parity bits, so it says nothing about data T
    // choices.
    if (!hdr) {
        extras[kDataTValueOffset - kBase] = r[17] & 0x0F;
        extras[kDataTMaskOffset - kBase] = r[17] >> 4;
    }
}

void I3C_TrigObj::storeEntries(const I3CCondEntries& e) {
    i8Kind = 1;
    quint32 a, m;
    patternBitsFromText(e.address.constData(), 7, &a, &m);
    // R/W is bit 0 below the 7-bit address: "50h" with Read gives value 0xA1 and mask 0xFF. With
    // "---" the mask bit stays clear.
    i8AddrValue = quint8(a << 1 | (e.rw == 1 ? 1 : 0));
    i8AddrMask = quint8(m << 1 | (e.rw != 0 ? 1 : 0));
    i8AckValue = e.ack == 2 ? 1 : 0;
    i8AckMask = e.ack != 0 ? 1 : 0;
    const int ccc = qBound(0, e.ccc, int(I3CCondEntries::kAllDirect));
    if (ccc == 0) {
        i8CccValue = i8CccMask = 0;
        i16CccIndex = 0;
    } else {
        if (ccc == I3CCondEntries::kAllBroadcast) {
            i8CccValue = 0x00;
            i8CccMask = 0x80;
        } else if (ccc == I3CCondEntries::kAllDirect) {
            i8CccValue = 0x80;
            i8CccMask = 0x80;
        } else {
            i8CccValue = quint8(ccc - 1);
            i8CccMask = 0xFF;
        }
        i16CccIndex = quint16(ccc - 1);
        i8Kind = 2;
    }
    if (e.t >= 1) {
        // T uses bit 1 of the acknowledge pair, so it is added to the ACK choice in bit 0 and must
        // come after it is set.
        i8AckValue |= quint8((e.t - 1) << 1);
        i8AckMask |= 2;
    }
    // Cleared for all layouts, since the branches below partly add bits with |= and would keep old
    // ones.
    i8TValue = i8TMask = i8DataTValue = i8DataTMask = 0;
    if (isHdr(ccc)) {
        quint32 v, c;
        patternBitsFromText(e.hdr.constData(), 16, &v, &c);
        // The high byte of the word goes first; the two unused bytes get an empty mask and so
        // match anything.
        const quint8 values[4] = {quint8(v >> 8), quint8(v), 0, 0};
        const quint8 masks[4] = {quint8(c >> 8), quint8(c), 0, 0};
        std::memcpy(i8DataValue, values, 4);
        std::memcpy(i8DataMask, masks, 4);
        if (ccc == I3CCondEntries::kHdrDdr) {
            if (e.preamble >= 1 && e.preamble <= 4) {
                i8TValue |= kPreambles[e.preamble - 1];
                i8TMask = 0x0C;
            }
        } else {
            if (e.p1 >= 1) {
                i8TValue |= quint8(e.p1 - 1);
                i8TMask |= 1;
            }
            if (e.p0 >= 1) {
                i8TValue |= quint8((e.p0 - 1) << 1);
                i8TMask |= 2;
            }
        }
        fFixedOffset = e.hdrFixedOffset;
        // The editor counts 16-bit words and the field counts bytes: word 3 is stored as 6.
        i8Offset = quint8(fFixedOffset ? qBound(0, 2 * e.hdrOffset, 255) : 0);
    } else {
        if (entdaaLayout(ccc)) {
            storeEntdaaData(e.data);
        } else {
            for (int j = 0; j < 4; ++j) {
                quint32 v, c;
                patternBitsFromText(e.data[j].constData(), 8, &v, &c);
                i8DataValue[j] = quint8(v);
                i8DataMask[j] = quint8(c);
                // Data byte 0 uses bit 3 and byte 3 uses bit 0. T(1) sets the value bit, and
                // either choice sets the mask bit.
                const quint8 bit = quint8(1u << (3 - j));
                if (e.dataT[j] == 2)
                    i8DataTValue |= bit;
                if (e.dataT[j] != 0)
                    i8DataTMask |= bit;
            }
            i8TValue = i8DataTValue;
            i8TMask = i8DataTMask;
        }
        fFixedOffset = e.fixedOffset;
        i8Offset = quint8(fFixedOffset ? qBound(0, e.offset, 255) : 0);
    }
    fEntdaa = entdaaLayout(ccc);
}

void I3C_TrigObj::storeEntdaaData(const QByteArray data[4]) {
    quint32 v = 0, c = 0;
    for (int j = 0; j < 4; ++j) {
        quint32 bv, bc;
        patternBitsFromText(data[j].constData(), 8, &bv, &bc);
        v = v << 8 | bv;
        c = c << 8 | bc;
    }
    // Splits the 32 bits into groups of nine, eight for a data byte and one for its T position:
    // bits 31 to 24 fill byte 0, bit 23 goes to T bit 3, and so on. The last five bits sit at the
    // top of byte 3. A word of 00800000h sets only T bit 3.
    const auto spread = [](quint32 w, quint8 out[4], quint8* t) {
        out[0] = quint8(w >> 24);
        out[1] = quint8(w >> 15);
        out[2] = quint8(w >> 6);
        out[3] = quint8((w & 0x1F) << 3);
        *t = quint8(((w >> 23) & 1) << 3 | ((w >> 14) & 1) << 2 | ((w >> 5) & 1) << 1);
    };
    spread(v, i8DataValue, &i8TValue);
    spread(c, i8DataMask, &i8TMask);
    // The T positions carry answer bits in this layout, so there are no T choices to keep.
    i8DataTValue = i8DataTMask = 0;
}

void I3C_TrigObj::loadEntdaaData(QByteArray data[4]) const {
    // Exact inverse of the split in storeEntdaaData; the low three bits of byte 3 and T bit 0 are
    // ignored.
    const auto gather = [](const quint8 b[4], quint8 t) {
        return quint32(b[0]) << 24 | quint32((t >> 3) & 1) << 23 | quint32(b[1]) << 15 |
               quint32((t >> 2) & 1) << 14 | quint32(b[2]) << 6 | quint32((t >> 1) & 1) << 5 |
               quint32(b[3] >> 3);
    };
    const quint32 v = gather(i8DataValue, i8TValue);
    const quint32 c = gather(i8DataMask, i8TMask);
    for (int k = 0; k < 4; ++k)
        data[k] = patternBitsText(v >> (24 - 8 * k), c >> (24 - 8 * k), 8);
}

void I3C_TrigObj::loadEntries(I3CCondEntries* e) const {
    if (!e)
        return;
    // The mask bit decides first: without it the entry is "---", whatever the value bit holds.
    e->rw = !(i8AddrMask & 1) ? 0 : (i8AddrValue & 1) ? 1 : 2;
    e->address = patternBitsText(i8AddrValue >> 1, i8AddrMask >> 1, 7);
    e->ack = !(i8AckMask & 1) ? 0 : (i8AckValue & 1) ? 2 : 1;
    e->ccc = cccEntry();
    e->t = !(i8AckMask & 2) ? 0 : (i8AckValue & 2) ? 2 : 1;
    if (i8CccValue >= 0x20 && i8CccValue <= 0x22) {
        e->hdr = patternBitsText(quint32(i8DataValue[0]) << 8 | i8DataValue[1],
                                 quint32(i8DataMask[0]) << 8 | i8DataMask[1], 16);
        e->preamble = 0;
        // Looks the stored value up in kPreambles, so 8 gives entry 2; an empty mask leaves "--".
        if (i8TMask)
            for (int p = 0; p < 4; ++p)
                if (kPreambles[p] == i8TValue)
                    e->preamble = p + 1;
    } else if (fEntdaa) {
        loadEntdaaData(e->data);
        for (int& t : e->dataT)
            t = 0;
    } else {
        for (int j = 0; j < 4; ++j) {
            e->data[j] = patternBitsText(i8DataValue[j], i8DataMask[j], 8);
            const int bit = 3 - j;
            e->dataT[j] = !((i8DataTMask >> bit) & 1) ? 0 : ((i8DataTValue >> bit) & 1) ? 2 : 1;
        }
    }
    // Fills both offset controls from the one byte offset, so a stored 6 shows as byte 6 or word
    // 3.
    e->fixedOffset = e->hdrFixedOffset = fFixedOffset;
    e->offset = i8Offset;
    e->hdrOffset = i8Offset / 2;
}

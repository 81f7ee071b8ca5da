/*
 * Moves one USB PD condition between its members and the trigger block: r is the condition's own
 * record for the instrument, b the whole block, where each condition has its host bytes at its
 * index. storeRecord and loadRecord share the offsets below, so a change of layout must reach
 * both. Codes and masks are written from the SOP kind table but read back from the record.
 */
#include "engine/triggers/usb_pd/USBPD_TrigObj.h"

#include "engine/protocols/usb_pd/UsbPdNames.h"

#include <QtEndian>

namespace {
// Host bytes of condition i.
constexpr int kSopKindOffset = 112;    // + i
constexpr int kDataObjectOffset = 120; // + i
constexpr int kFixedOffset = 128;      // + i
constexpr int kOffsetWordOffset = 136; // + 2 i, u16

constexpr int kPositionAt = 0;
constexpr int kSopCodeAt = 2;
constexpr int kSopMaskAt = 4;
constexpr int kHeaderAt = 6;
constexpr int kHeaderMaskAt = 8;
constexpr int kExtHeaderAt = 10;
constexpr int kExtHeaderMaskAt = 12;
constexpr int kDataAt = 14; // big-endian
constexpr int kDataMaskAt = 18;

// The record's position word keeps the data kind three bits higher than
// the condition's; bits 9-11 and 15 of the record are the instrument's.
constexpr quint16 kRecordKindBits = 0x7000;
// Data kind 4 is 0x0800 in positionWord and 0x4000 in the record.
constexpr int kKindShift = 3;

void put16(quint8* r, int at, quint16 v) {
    qToLittleEndian<quint16>(v, r + at);
}
quint16 get16(const quint8* r, int at) {
    return qFromLittleEndian<quint16>(r + at);
}
} // namespace

// The block stores the row number as the kind, so reordering the rows changes what stored blocks
// mean. Row 0 has a zero mask and compares nothing. Code 0x3334 reads RST-1 three times, then
// RST-2.
const USBPD_TrigObj::SopKind USBPD_TrigObj::kSopKinds[kSopKindCount] = {
    {"Any", 0x0000, 0x0000},
    {usb_pd::kOrderedSetTexts[0], 0x0001, 0xFFFF},
    {usb_pd::kOrderedSetTexts[1], 0x0022, 0xFFFF},
    {usb_pd::kOrderedSetTexts[2], 0x0202, 0xFFFF},
    {usb_pd::kOrderedSetTexts[3], 0x0442, 0xFFFF},
    {usb_pd::kOrderedSetTexts[4], 0x0421, 0xFFFF},
    {usb_pd::kOrderedSetTexts[5], 0x3334, 0xFFFF},
    {usb_pd::kOrderedSetTexts[6], 0x3032, 0xFFFF},
};

const USBPD_TrigObj::SopKind& USBPD_TrigObj::sopKind(int index) {
    return kSopKinds[index >= 0 && index < kSopKindCount ? index : 0];
}

USBPD_TrigObj::USBPD_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kUSBPDCondOffset, kUSBPDCondSize, kUSBPDCondCount}) {
    buildEditor();
}

void USBPD_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    // An index from a file outside the table is stored as the "Any" it
    // encodes.
    const SopKind& kind = sopKind(sopKindIndex);
    // sopCode and sopMask are not read here; changing them alone does not alter the record.
    put16(r, kSopCodeAt, kind.code);
    put16(r, kSopMaskAt, kind.mask ? 0xFFFF : 0);
    put16(r, kHeaderAt, headerValue);
    put16(r, kHeaderMaskAt, headerMask);
    put16(r, kExtHeaderAt, extHeaderValue);
    put16(r, kExtHeaderMaskAt, extHeaderMask);
    qToBigEndian<quint32>(dataValue, r + kDataAt);
    qToBigEndian<quint32>(dataMask, r + kDataMaskAt);
    // The old word is read before it is overwritten, so r must already hold the current record:
    // bits 9-11 and 15 survive. With those clear, positionWord 0x0805 is stored as 0x4005.
    const quint16 kept = get16(r, kPositionAt) & ~(kPositionOffsetBits | kRecordKindBits);
    put16(r, kPositionAt,
          quint16(kept | (positionWord & kPositionOffsetBits) |
                  (positionWord & kPositionKindBits) << kKindShift));
    b[kSopKindOffset + i] = quint8(&kind - kSopKinds);
    b[kDataObjectOffset + i] = dataObject;
    b[kFixedOffset + i] = fixedPosition;
    put16(b, kOffsetWordOffset + 2 * i, offset);
}

void USBPD_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    sopCode = get16(r, kSopCodeAt);
    sopMask = get16(r, kSopMaskAt);
    headerValue = get16(r, kHeaderAt);
    headerMask = get16(r, kHeaderMaskAt);
    extHeaderValue = get16(r, kExtHeaderAt);
    extHeaderMask = get16(r, kExtHeaderMaskAt);
    dataValue = qFromBigEndian<quint32>(r + kDataAt);
    dataMask = qFromBigEndian<quint32>(r + kDataMaskAt);
    const quint16 word = get16(r, kPositionAt);
    positionWord = quint16((word & kPositionOffsetBits) | (word & kRecordKindBits) >> kKindShift);
    // Taken unchecked; sopKind() maps 8 and above to row 0 at each lookup.
    sopKindIndex = b[kSopKindOffset + i];
    dataObject = b[kDataObjectOffset + i];
    fixedPosition = b[kFixedOffset + i];
    offset = qFromLittleEndian<quint16>(b + kOffsetWordOffset + 2 * i);
}

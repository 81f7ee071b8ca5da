#include "engine/triggers/dali/DALI_TrigObj.h"

namespace {
constexpr int kFrameTypeOffset = 112;
constexpr int kCommandTypeOffset = 120;
constexpr int kArcPowerOffset = 128;
constexpr int kAddressPosOffset = 136;
constexpr int kDataPosOffset = 144;
constexpr int kOpcodePosOffset = 152;
constexpr int kCustomOffset = 160;
// Option bits of record byte 0; bits 2, 4 and 5 are carried.
constexpr quint8 kDataRange = 0x01, kDataNot = 0x02, kBackFrame = 0x08, kAuxPtn = 0x40, kAuxMask = 0x80;
constexpr quint8 kOptionBits = kDataRange | kDataNot | kBackFrame | kAuxPtn | kAuxMask;

} // namespace

DALI_TrigObj::DALI_TrigObj(int ownerState, int index)
    : cTrigConditionOf(ownerState, index, {kDALICondOffset, kDALICondSize, kDALICondCount}) {
    buildEditor();
}

void DALI_TrigObj::storeRecord(quint8* r, quint8* b) {
    const int i = index();
    r[0] = quint8((r[0] & ~kOptionBits) | (cbDataRange ? kDataRange : 0) | (cbDataNot ? kDataNot : 0) |
                  (cbBackFrame ? kBackFrame : 0) | (cbAuxPtn ? kAuxPtn : 0) | (cbAuxMask ? kAuxMask : 0));
    r[1] = addressValue;
    r[2] = addressMask;
    r[3] = dataValue;
    r[4] = dataMask;
    r[5] = opcodeValue;
    r[6] = opcodeMask;
    b[kFrameTypeOffset + i] = quint8(frameType);
    b[kCommandTypeOffset + i] = quint8(commandType);
    b[kArcPowerOffset + i] = fArcPower;
    b[kAddressPosOffset + i] = quint8(addressPos);
    b[kDataPosOffset + i] = quint8(dataPos);
    b[kOpcodePosOffset + i] = quint8(opcodePos);
    b[kCustomOffset + i] = fCustom;
}

void DALI_TrigObj::loadRecord(quint8* r, const quint8* b) {
    const int i = index();
    cbDataRange = (r[0] & kDataRange) ? 1 : 0;
    cbDataNot = (r[0] & kDataNot) ? 1 : 0;
    cbBackFrame = (r[0] & kBackFrame) ? 1 : 0;
    cbAuxPtn = (r[0] & kAuxPtn) ? 1 : 0;
    cbAuxMask = (r[0] & kAuxMask) ? 1 : 0;
    addressValue = r[1];
    addressMask = r[2];
    dataValue = r[3];
    dataMask = r[4];
    opcodeValue = r[5];
    opcodeMask = r[6];
    frameType = b[kFrameTypeOffset + i];
    commandType = b[kCommandTypeOffset + i];
    fArcPower = b[kArcPowerOffset + i];
    addressPos = b[kAddressPosOffset + i];
    dataPos = b[kDataPosOffset + i];
    opcodePos = b[kOpcodePosOffset + i];
    fCustom = b[kCustomOffset + i];
}

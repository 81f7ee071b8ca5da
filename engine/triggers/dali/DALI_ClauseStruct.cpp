#include "engine/triggers/dali/DALI_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/dali/DALI_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kDataRateOffset = 168;
constexpr int kChannelOffset = 329;
constexpr int kWordAOffset = 333;
constexpr int kOneOffset = 335;
constexpr int kWordBOffset = 336;
constexpr int kZeroOffset = 338;
constexpr int kFlagsOffset = 339;
constexpr quint16 kWordA = 0x6C95;
constexpr quint16 kWordB = 0xB64B;
constexpr quint8 kStartOfFrameBit = 0x40;
// Bits 2, 4 and 5 of a condition record's byte 0.
constexpr quint8 kRecordCarried = 0x34;

using DaliModel = DALI_ClauseStruct;
// Bit of +339 for each simple-trigger flag; bit 4 of +339 is carried.
constexpr TrigEventBit kFlagBits[] = {
    {DaliModel::StartOfFrame, kFlagsOffset, 0x40}, {DaliModel::EndOfFrame, kFlagsOffset, 0x20},
    {DaliModel::TrigData, kFlagsOffset, 0x80},     {DaliModel::DaliLow, kFlagsOffset, 0x08},
    {DaliModel::ChkFrame, kFlagsOffset, 0x04},     {DaliModel::ChkIdleF, kFlagsOffset, 0x02},
    {DaliModel::ChkIdleB, kFlagsOffset, 0x01}};
constexpr quint8 kFlagsWritten = 0xEF;

void writeFixedWords(quint8* b) {
    qToLittleEndian<quint16>(kWordA, b + kWordAOffset);
    b[kOneOffset] = 1;
    qToLittleEndian<quint16>(kWordB, b + kWordBOffset);
    b[kZeroOffset] = 0;
}
} // namespace

void DALI_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    if (encode) {
        storeTrigEvents(b, simpleFlags, kFlagBits);
        writeFixedWords(b);
        qToLittleEndian<quint32>(dataRate, b + kDataRateOffset);
        return;
    }
    simpleFlags = quint16(loadTrigEvents(b, kFlagBits));
    dataRate = qFromLittleEndian<quint32>(b + kDataRateOffset);
}

void DALI_ClauseStruct::restoreCarriedBits(const TRIG& before) {
    carryBits(before, {{kFlagsOffset, quint8(~kFlagsWritten)}},
              {kDALICondOffset, kDALICondSize, kDALICondCount}, {{0, kRecordCarried}});
}

quint8* DALI_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) {
    return buildTriggerCommandOfType(callerBlock, kDALITriggerType, false, channels);
}

void DALI_ClauseStruct::writeDefaults(TRIG* block, bool) {
    writeProtocolDefaults(block, nullptr, 0, 0, nullptr, 0);
}

void DALI_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int, int, const void*,
                                              int) {
    if (!block)
        return;
    initTriggerBlock(block);
    quint8* b = block->bytes();
    b[kFlagsOffset] = kStartOfFrameBit;
    qToLittleEndian<quint32>(channels ? channels[0] : 0, b + kChannelOffset);
    writeFixedWords(b);
}

// The DALI trigger's engine: the default blocks byte for byte, the option
// and event bits it carries, list positions past 8 bits, condition round
// trips and the 172-byte command.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/dali/DALI_ClauseStruct.h"
#include "engine/triggers/dali/DALI_TrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A vector copy lets the test framework compare and print whole blocks.
std::vector<quint8> bytesOf(const TRIG& t) {
    return std::vector<quint8>(t.bytes(), t.bytes() + sizeof t);
}

// Gives every byte a known value, so a byte that a writer skips stands out.
TRIG filled(quint8 v) {
    TRIG t;
    std::memset(&t, v, sizeof t);
    return t;
}

// A default block made by hand.
std::vector<quint8> defaultBytes(quint8 channel) {
    std::vector<quint8> e(sizeof(TRIG), 0);
    // 65 00 is the little-endian word 101 at offset 2.
    const quint8 head[] = {0xF0, 0x04, 0x65, 0x00};
    std::memcpy(e.data(), head, 4);
    // Only the low byte of the 32-bit channel at 329 is set; the other three are already 0.
    e[329] = channel;
    // Fills offsets 333 to 339. The last one is the event byte, with 40 for the start event.
    const quint8 fixed[] = {0x95, 0x6C, 0x01, 0x4B, 0xB6, 0x00, 0x40};
    std::memcpy(e.data() + 333, fixed, 7);
    return e;
}

// The block is filled with a pattern before each writer runs. As the whole block is compared, a
// byte left from the earlier content fails the test.
TEST(DALITriggerModel, DefaultWritersLeaveNothingOfAnotherTrigger) {
    TRIG t = filled(0xA5);
    DALI_ClauseStruct::writeDefaults(&t, true);
    EXPECT_EQ(bytesOf(t), defaultBytes(0));

    t = filled(0x5A);
    // Two channels are offered and the expected block holds 9, so the first one is used and the 3
    // appears nowhere.
    const quint16 channels[2] = {9, 3};
    DALI_ClauseStruct::writeProtocolDefaults(&t, channels, 1200, 0, &t, 4);
    EXPECT_EQ(bytesOf(t), defaultBytes(9));
}

TEST(DALITriggerModel, EncodeWritesRecordsHostBytesAndCarriedBits) {
    TRIG t;
    DALI_ClauseStruct::writeDefaults(&t, false);
    // The bits are patched through this pointer before the model is built from t, so the model
    // starts with them.
    quint8* b = t.bytes();
    // The seven flags cover every bit of this byte except bit 4: EF. With the carried 10 the
    // result is FF.
    b[339] = 0x10;                // bit 4 carried
    b[340] = 0x34;                // condition 0: bits 2, 4, 5 carried
    // Offset 340 + 7 * 7 = 389 is the record of condition 7. 34 and CB share no bit and together
    // make FF; with no option set in the object, just the carried 34 may remain.
    b[340 + 7 * 7] = 0x34 | 0xCB; // condition 7: option bits cleared
    DALI_ClauseStruct m(&t);
    m.setHeaderWord(100);
    m.simpleFlags = 0x7F;
    m.dataRate = 2400;
    DALI_TrigObj* c0 = m.condition(0);
    // These five options make up CB, so with the carried 34 the first record byte becomes FF.
    c0->cbAuxMask = c0->cbAuxPtn = c0->cbBackFrame = c0->cbDataNot = c0->cbDataRange = 1;
    c0->addressValue = 0xA1;
    c0->addressMask = 0xFF;
    c0->dataValue = 0x05;
    c0->dataMask = 0x0F;
    c0->opcodeValue = 0x33;
    c0->opcodeMask = 0x00;
    c0->frameType = 1;
    c0->commandType = 2;
    c0->fArcPower = 1;
    c0->addressPos = 65;
    c0->dataPos = 3;
    c0->opcodePos = 4;
    c0->fCustom = 1;
    c0->setSet(true);
    // The closing "Any value" entry of a 257-entry list keeps its low 8 bits.
    DALI_TrigObj* c7 = m.condition(7);
    // 256 is 100 in hex, so its low byte is 0, and that is what the host bytes must hold.
    c7->addressPos = c7->dataPos = c7->opcodePos = 256;
    c7->addressValue = 0x12;
    c7->addressMask = 0xFF;
    c7->setSet(true);
    ASSERT_TRUE(m.encodeProtocol(true));
    TRIG out;
    m.copyTrigOut(&out);
    const quint8* o = out.bytes();

    EXPECT_EQ(qFromLittleEndian<quint16>(o + 2), 100);
    EXPECT_EQ(o[4] & 1, 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(o + 168), 2400u);
    const quint8 fixed[] = {0x95, 0x6C, 0x01, 0x4B, 0xB6, 0x00, 0xFF};
    EXPECT_EQ(std::vector<quint8>(o + 333, o + 340), std::vector<quint8>(fixed, fixed + 7));
    // Record order: the option byte, then value and mask for address, data and opcode, seven bytes
    // in all.
    const quint8 rec0[] = {0xFF, 0xA1, 0xFF, 0x05, 0x0F, 0x33, 0x00};
    EXPECT_EQ(std::vector<quint8>(o + 340, o + 347), std::vector<quint8>(rec0, rec0 + 7));
    const quint8 rec7[] = {0x34, 0x12, 0xFF, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<quint8>(o + 389, o + 396), std::vector<quint8>(rec7, rec7 + 7));
    // Host bytes of condition 0 and the closing positions of condition 7.
    const int hostAt[] = {112, 120, 128, 136, 144, 152, 160};
    const quint8 host0[] = {1, 2, 1, 65, 3, 4, 1};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(o[hostAt[k]], host0[k]) << hostAt[k];
        EXPECT_EQ(o[hostAt[k] + 7], 0) << hostAt[k] + 7;
    }
    // One bit per condition: bits 0 and 7 for the two conditions marked as set.
    EXPECT_EQ(o[231], 0x81);

    // Read back, every simple flag maps to its own bit.
    DALI_ClauseStruct back(&out);
    back.encodeProtocol(false);
    EXPECT_TRUE(back.isClauseSet());
    EXPECT_EQ(back.simpleFlags, 0x7F);
    EXPECT_EQ(back.dataRate, 2400u);
    const DALI_TrigObj* r0 = back.condition(0);
    // The five options are added up, so 5 means that each of them came back as 1.
    EXPECT_EQ(r0->cbAuxMask + r0->cbAuxPtn + r0->cbBackFrame + r0->cbDataNot + r0->cbDataRange, 5);
    EXPECT_EQ(r0->addressPos, 65);
    EXPECT_EQ(r0->commandType, 2);
    EXPECT_EQ(r0->dataValue, 0x05);
    EXPECT_EQ(r0->dataMask, 0x0F);
    EXPECT_TRUE(r0->isSet());
    EXPECT_EQ(back.condition(7)->addressPos, 0);
    EXPECT_EQ(back.condition(7)->addressValue, 0x12);
    EXPECT_FALSE(back.condition(3)->isSet());
}

// Writes one flag at a time. Two swapped bits would go unnoticed with all flags set, since the
// byte would be the same.
TEST(DALITriggerModel, SimpleFlagsTakeTheirOwnBits) {
    const int bitOf[7] = {6, 5, 7, 3, 2, 1, 0};
    for (int k = 0; k < 7; ++k) {
        TRIG t;
        // The default block has bit 6 set, so for flag 1 and up this also shows that a clear flag
        // removes its bit.
        DALI_ClauseStruct::writeDefaults(&t, false);
        DALI_ClauseStruct m(&t);
        m.simpleFlags = quint16(1u << k);
        m.encodeProtocol(true);
        EXPECT_EQ(m.block().bytes()[339], 1u << bitOf[k]) << "flag " << k;
    }
}

TEST(DALITriggerModel, ChannelIsSignalZeroOnly) {
    TRIG t;
    DALI_ClauseStruct::writeDefaults(&t, false);
    DALI_ClauseStruct m(&t);
    m.setChannel(0, 7);
    // Signal 1 does not exist here: the call must change neither the channel at 329 nor the four
    // bytes after it, which read 4B016C95 as a little-endian number.
    m.setChannel(1, 5);
    EXPECT_EQ(m.channel(0), 7);
    EXPECT_EQ(m.channel(1), -1);
    EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 329), 7u);
    EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 333), 0x4B016C95u);
}

// Rebuilds the command by hand from the block's parts and compares all 172 bytes.
TEST(DALITriggerModel, CommandLayout) {
    // The fill value is replaced at once by k * 7 + 3. As 7 is odd, the pattern repeats only after
    // 256 bytes, so a copy from a wrong nearby offset shows.
    TRIG t = filled(0);
    for (int k = 0; k < int(sizeof t); ++k)
        t.bytes()[k] = quint8(k * 7 + 3);
    // Channel 3 is written over the pattern, because the header is derived from it: 1 << 3 = 08.
    qToLittleEndian<quint32>(3, t.bytes() + 329);
    // Taken after the last change, to show that building a command leaves the block alone.
    const TRIG before = t;

    QList<int> channels;
    std::unique_ptr<quint8[]> cmd(DALI_ClauseStruct::buildCommand(&t, &channels));
    ASSERT_TRUE(cmd);
    ASSERT_EQ(DALI_ClauseStruct::commandSize(), 172);
    std::vector<quint8> expected(172, 0);
    expected[0] = 0x08;
    packStateMachine(t.bytes() + 240, expected.data() + 20);
    std::memcpy(expected.data() + 109, t.bytes() + 333, 7);
    // Eight condition records of 7 bytes are 56 bytes, and 116 + 56 = 172 ends the command.
    std::memcpy(expected.data() + 116, t.bytes() + 340, 56);
    EXPECT_EQ(std::vector<quint8>(cmd.get(), cmd.get() + 172), expected);
    EXPECT_EQ(channels, QList<int>{3});
    EXPECT_EQ(bytesOf(t), bytesOf(before));

    // Only the dialog's data rate differs: the same command.
    qToLittleEndian<quint32>(1200, t.bytes() + 168);
    std::unique_ptr<quint8[]> again(DALI_ClauseStruct::buildCommand(&t));
    EXPECT_EQ(std::memcmp(cmd.get(), again.get(), 172), 0);

    // The header holds channels 0..15.
    const quint32 cases[][2] = {{0, 0x0001}, {15, 0x8000}, {16, 0}, {31, 0}};
    for (const auto& c : cases) {
        // Channels 16 and 31 have no bit in the 16-bit header and give 0, but the channel list
        // still names them.
        qToLittleEndian<quint32>(c[0], t.bytes() + 329);
        std::unique_ptr<quint8[]> h(DALI_ClauseStruct::buildCommand(&t, &channels));
        EXPECT_EQ(qFromLittleEndian<quint16>(h.get()), c[1]) << c[0];
        EXPECT_EQ(channels, QList<int>{int(c[0])});
    }
}

} // namespace

// The PMBus trigger's engine: the extended command in the shared condition
// pmbusRecord, its own host bytes, and the Group Command bit that reaches the
// command but never survives a read back.
#include "engine/triggers/pmbus/PMBus_ClauseStruct.h"
#include "engine/triggers/pmbus/PMBus_TrigObj.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

// Gives one condition record as spaced upper-case hex, so a mismatch prints as readable bytes that
// can be counted off by position.
QByteArray pmbusRecord(const TRIG& t, int i) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes()) + kSMBusCondOffset + kSMBusCondSize * i,
                      kSMBusCondSize)
        .toHex(' ')
        .toUpper();
}

TEST(PMBusTriggerModel, ExtendedCommandRecordsAndHostBytes) {
    struct Case {
        const char* name;
        bool extended;
        quint8 ext, extMask;
        const char* bytes;
    };
    // The last two cases store identical records with a header count of 2. Only the host byte at
    // 126 + 6 tells "extended, any value" from "not extended", so without it a reopened dialog
    // could not restore the choice.
    const Case cases[] = {
        {"extended command 12h", true, 0x12, 0xFF, "03 B0 FE 12 FF FF FF 40 02 00 00 00 5A 00 00 00 FF 00"},
        {"Extended with XXh", true, 0x00, 0x00, "02 B0 FE 00 FF FF 00 00 02 00 00 00 5A 00 00 00 FF 00"},
        {"not extended", false, 0x12, 0xFF, "02 B0 FE 00 FF FF 00 00 02 00 00 00 5A 00 00 00 FF 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t;
        initTriggerBlock(&t);
        // A recognisable value that must still be there after encoding, which shows that the host
        // bytes did not run into this field.
        t.clause.sampleRateCopy = 0x1122334455667788ull;
        PMBus_TrigObj o(6, 6);
        o.ucAddr = 0xB0;
        o.ucAddrMask = 0xFF;
        o.ucCmd = 0xFE; // MFR_SPECIFIC_COMMAND_EXT
        o.ucCmdMask = 0xFF;
        // An extended command with a mask that is not zero makes the header three bytes long. With
        // XXh, or when not extended, the count stays 2 and the command byte is stored as 0.
        o.storeExtended(c.extended, c.ext, c.extMask);
        if (o.ucHeaderCount == 3)
            o.ucAckCare = 4; // the ack after the extended command
        o.aucData[1] = 0x5A;
        o.aucDataMask[1] = 0xFF;
        o.ucOffset = 0;
        o.ucDataNackUi = 0x1;
        o.ucDataAckCareUi = 0x3;
        o.setSet(true);
        ASSERT_TRUE(o.encode(true, &t));
        EXPECT_EQ(pmbusRecord(t, 6), sxatest::hexBytes(c.bytes).toHex(' ').toUpper());
        EXPECT_EQ(t.bytes()[126 + 6], c.extended ? 1 : 0);
        EXPECT_EQ(t.bytes()[134 + 6], 0x1);
        EXPECT_EQ(t.bytes()[142 + 6], 0x3);
        // One bit per condition in use: condition 6 gives 1 << 6 = 0x40.
        EXPECT_EQ(t.bytes()[231], 0x40);
        EXPECT_EQ(t.clause.sampleRateCopy, 0x1122334455667788ull);

        PMBus_TrigObj back(6, 6);
        back.encode(false, &t);
        EXPECT_EQ(back.fExtended, c.extended);
        EXPECT_EQ(back.ucHeaderCount, o.ucHeaderCount);
        // Compared with the object and not with the case's input, because 12h is dropped when the
        // command is not extended.
        EXPECT_EQ(back.ucExtCmd, o.ucExtCmd);
        EXPECT_EQ(back.aucData[0], 0x00);
        EXPECT_EQ(back.aucData[1], 0x5A);
        EXPECT_EQ(back.aucDataMask[1], 0xFF);
        EXPECT_TRUE(back.isSet());
    }
}

TEST(PMBusTriggerModel, GroupCommandReachesTheCommandAndTheNextDialog) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = 100000000;
    PMBus_ClauseStruct m(&t);
    m.fCheckPec = true;
    m.fGroupCommand = true;
    m.encodeProtocol(true);
    // The PEC check is 0x80 and Group Command is 0x40, together 0xC0.
    EXPECT_EQ(m.block().bytes()[345], 0xC0);
    TRIG caller = m.block();
    quint8* cmd = m.buildCommand(&caller, nullptr);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd[117], 0xC0); // block +345 in the command's settings bytes
    // The command is an array the caller owns, hence delete[].
    delete[] cmd;

    PMBus_ClauseStruct reopened(&caller);
    // Reading the block back restores both flags, so encoding again without a change keeps 0xC0.
    reopened.encodeProtocol(false);
    EXPECT_TRUE(reopened.fGroupCommand);
    EXPECT_TRUE(reopened.fCheckPec);
    reopened.encodeProtocol(true);
    EXPECT_EQ(reopened.block().bytes()[345], 0xC0);
    reopened.fGroupCommand = false;
    reopened.encodeProtocol(true);
    // Encoding must also clear the bit of a flag that was switched off; the PEC bit alone stays.
    EXPECT_EQ(reopened.block().bytes()[345], 0x80);
}

} // namespace

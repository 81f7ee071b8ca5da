// The HID over I2C trigger model without widgets: condition records byte
// for byte, host bytes read back from stored blocks, the protocol bytes it
// owns and the I2C family's command on the dedicated port.
#include "engine/triggers/hid_over_i2c/HIDoverI2C_ClauseStruct.h"
#include "engine/triggers/hid_over_i2c/HIDoverI2C_TrigObj.h"

#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests set a condition or protocol model directly, encode it into a TRIG block and compare
// bytes, then load a second model from that block and compare again. One call, encode or
// encodeProtocol, serves both directions: true writes the model to the block, false reads the
// block into the model. Condition i owns the 18-byte record at 363 + 18 * i, as well as single
// bytes for its mode and descriptor row and a bit in byte 231. Bits the model does not own stay in
// the block.
QByteArray record(const TRIG& t, int i) {
    return QByteArray(reinterpret_cast<const char*>(t.bytes()) + 363 + 18 * i, 18).toHex(' ');
}

TEST(HIDoverI2CTrigObj, RecordsAndHostBytes) {
    struct Case {
        const char* name;
        int mode;
        const char* address;
        // For rw, 0 accepts either direction, 1 is read and 2 is write; for ack, 0 is don't care,
        // 1 ACK and 2 NACK. Address 15h with rw 0 gives 2Ah with mask FEh, which leaves the R/W
        // bit open, while read gives 2Bh with mask FFh.
        int rw, ack, row;
        bool dirty; // the record held foreign bits before
        const char* record;
        // Equals row except for the separator: row 2 is stored as 3.
        int hostRow; // stored descriptor index
    };
    const Case cases[] = {
        {"length row: two bytes at offset 0", 0, "15h", 0, 0, 1, false,
         "81 2a 00 00 fe 00 00 00 02 00 00 1e 00 00 00 ff ff 00", 1},
        {"INPUT item, read", 0, "15h", 1, 0, 28, false,
         "01 2b 00 00 ff 00 00 00 01 00 00 00 81 00 00 00 ff 00", 28},
        {"row 0: no data condition, NACK", 0, "XXh", 0, 2, 0, false,
         "01 00 00 00 00 00 00 11 00 00 00 00 00 00 00 00 00 00", 0},
        {"the separator stands for the first item", 0, "XXh", 0, 0, 2, false,
         "01 00 00 00 00 00 00 00 01 00 00 00 05 00 00 00 ff 00", 3},
        {"8-bit address", 1, "2Ah", 0, 1, 0, false, "01 2a 00 00 ff 00 00 10 00 00 00 00 00 00 00 00 00 00",
         0},
        {"10-bit address, write", 2, "134h", 2, 0, 0, false,
         "02 f2 34 00 ff ff 00 00 00 00 00 00 00 00 00 00 00 00", 0},
        {"foreign bits 2-4 kept, 5-6 and byte 17 cleared", 0, "15h", 0, 0, 1, true,
         "9d 2a 00 00 fe 00 00 88 02 00 00 1e 00 00 00 ff ff 00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t;
        initTriggerBlock(&t);
        const int i = 5;
        // 7Ch sets bits 2 to 6 of the flag byte. Bits 2-4 (1Ch) survive and join the new 81h to
        // give 9Dh; byte 7 keeps its 88h, and byte 17 is rewritten to 0.
        if (c.dirty) {
            t.bytes()[363 + 18 * i] = 0x7C;
            t.bytes()[363 + 18 * i + 7] = 0x88;
            t.bytes()[363 + 18 * i + 17] = 0xAB;
        }
        HIDoverI2C_TrigObj o(i, i);
        o.storeAddress(c.mode, c.address, c.rw);
        o.storeAddressAck(c.ack);
        o.storeDescriptor(c.row);
        o.setSet(true);
        ASSERT_TRUE(o.encode(true, &t));
        EXPECT_EQ(record(t, i), QByteArray(c.record));
        EXPECT_EQ(t.bytes()[113 + i], c.mode);
        EXPECT_EQ(t.bytes()[121 + i], c.hostRow);
        EXPECT_EQ(t.bytes()[129 + i], 0);
        EXPECT_EQ(t.bytes()[231], 1 << i);

        // Read back, the condition is the same.
        HIDoverI2C_TrigObj back(i, i);
        ASSERT_TRUE(back.encode(false, &t));
        EXPECT_TRUE(back.isSet());
        EXPECT_EQ(back.i8Descriptor, c.hostRow);
        EXPECT_EQ(back.i8AddrMode, c.mode);
        // The four data bytes are not stored in a host byte of their own, so they must be
        // recovered from the record.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.i8DataValue), 4),
                  QByteArray(reinterpret_cast<const char*>(o.i8DataValue), 4));
        TRIG again;
        initTriggerBlock(&again);
        // The kept foreign bits live in the block and not in the condition object. Without this
        // copy the fresh block would give 81h where the first one has 9Dh.
        if (c.dirty)
            std::memcpy(again.bytes() + 363 + 18 * i, t.bytes() + 363 + 18 * i, 18);
        back.encode(true, &again);
        EXPECT_EQ(record(again, i), record(t, i));
    }
}

TEST(HIDoverI2CTrigObj, StoredBytesOutOfRangeReadAsRowsTheEditorHas) {
    struct Case {
        int storedRow, storedMode, row, mode;
    };
    // Rows past 59 fall back to row 0, mode 3 is limited to 2, and the separator row 2 becomes row
    // 3; 59 is the last valid row and passes unchanged.
    const Case cases[] = {{60, 0, 0, 0}, {255, 3, 0, 2}, {2, 1, 3, 1}, {59, 2, 59, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedRow);
        TRIG t;
        initTriggerBlock(&t);
        t.bytes()[121] = quint8(c.storedRow);
        t.bytes()[113] = quint8(c.storedMode);
        HIDoverI2C_TrigObj o(0, 0);
        ASSERT_TRUE(o.encode(false, &t));
        EXPECT_EQ(o.i8Descriptor, c.row);
        EXPECT_EQ(o.i8AddrMode, c.mode);
    }
    EXPECT_EQ(hidTrigDescriptorText(28), "INPUT (81h)");
    EXPECT_EQ(hidTrigDescriptorText(59), "DELIMITER (A9h)");
    EXPECT_EQ(hidTrigDescriptorText(3), "USAGE_PAGE (05h)");
}

TEST(HIDoverI2CClause, ProtocolBytesAndPortCommand) {
    TRIG t;
    SMBusFamilyClause::writeDefaults(&t, false);
    EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes()), 0x006504F0u);
    EXPECT_EQ(t.bytes()[344], 0x20);
    EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 333), 1u);
    // Foreign bits are planted before the model is built on the block. Of C1h in byte 344, bits 7
    // and 0 survive and bit 6 is cleared; NACK (02h) and Stop (08h) are then added. Byte 345 keeps
    // its low five bits, so FFh ends as 1Fh.
    t.bytes()[345] = 0xFF;
    t.bytes()[344] = 0xC1;
    HIDoverI2C_ClauseStruct m(&t);
    m.fStart = false;
    m.fNack = true;
    m.fStop = true;
    m.fI2cPort = true;
    m.condition(0)->storeDescriptor(1);
    m.condition(0)->setSet(true);
    m.setHeaderWord(100);
    // encodeProtocol puts the flags into the model's block first; copyTrigOut then hands the
    // result to out.
    ASSERT_TRUE(m.encodeProtocol(true));
    TRIG out = t;
    ASSERT_TRUE(m.copyTrigOut(&out));
    EXPECT_EQ(out.bytes()[344], 0x81 | 0x02 | 0x08);
    EXPECT_EQ(out.bytes()[345], 0x1F);
    EXPECT_EQ(out.bytes()[328], 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(out.bytes() + 340), 0u); // no clock-stretch word
    EXPECT_TRUE(out.flags & kTrigFlagProtocol);

    QList<int> channels;
    std::unique_ptr<quint8[]> c(m.buildCommand(&out, &channels));
    ASSERT_TRUE(c);
    EXPECT_EQ(SMBusFamilyClause::commandSize(), 279);
    // The block still names channels 0 and 1, but the port setting overrides them with 14 and 15,
    // hence the masks 4000h and 8000h.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(c.get()), 4).toHex(), QByteArray("00400080"));
    EXPECT_EQ(channels, (QList<int>{14, 15}));
    EXPECT_TRUE(m.isPortMapping());

    // Read back into a fresh model.
    HIDoverI2C_ClauseStruct r(&out);
    // This call loads the protocol flags and conditions from the stored block; the checks below
    // depend on it.
    r.encodeProtocol(false);
    EXPECT_TRUE(r.fNack && r.fStop && !r.fStart && r.fI2cPort);
    EXPECT_TRUE(r.isClauseSet());
    EXPECT_EQ(r.condition(0)->i8Descriptor, 1);
}

TEST(HIDoverI2CClause, DefaultsFromChannels) {
    TRIG t;
    std::memset(&t, 0x5A, sizeof t);
    const quint16 ch[2] = {6, 7};
    SMBusFamilyClause::writeProtocolDefaults(&t, ch, true);
    EXPECT_EQ(t.clause.sampleRateCopy, 200000000u);
    EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 329), 6u);
    EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 333), 7u);
    EXPECT_EQ(t.bytes()[328], 1);
    // The fill was 5Ah, so a zero in each of these 84 bytes proves that the defaults cleared them.
    for (int k = 244; k < 328; ++k)
        ASSERT_EQ(t.bytes()[k], 0) << k;
}

} // namespace

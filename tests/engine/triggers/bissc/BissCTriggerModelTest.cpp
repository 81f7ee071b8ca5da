// The BiSS-C trigger's engine headless: records read back from blocks of
// files (bounds of the data size and the type of data, the bits the reader
// clears), the protocol bytes an encode writes and keeps, the 2-us count at
// several rates, the 316-byte command, both default writers and the typed
// serial data length.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/bissc/BissC_ClauseStruct.h"
#include "engine/triggers/bissc/BissC_TrigObj.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <memory>

namespace {

using C = BissC_ClauseStruct;

QByteArray bytesOf(const quint8* p, int n) {
    return QByteArray(reinterpret_cast<const char*>(p), n);
}
// Reads by byte offset instead of through a member of TRIG, so the checks pin the stored layout
// and its little-endian order.
quint16 u16(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}
quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}
TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

TEST(BissCTriggerModel, RecordsFromAFileReadWithinTheirBounds) {
    const struct {
        const char* name;
        // Bytes 1-2 hold the frame value and 3-4 its mask, both little-endian; 7 is the bypass
        // count, the low nibble of 8 the data size, 9-16 the data values and 17-24 their masks.
        // Only the low ten bits of the frame fields count: "ff81" is 0x81FF and reads as 0x1FF,
        // while "007c" is 0x7C00 and reads as 0.
        const char* record; // 25 bytes, hex
        quint8 typeByte;    // +112
        quint16 frameValue, frameMask;
        quint8 ctsValue, ctsCare, dataSize, bypassCount;
        bool bypassOn;
        quint8 dataType;
    } cases[] = {
        {"register communication, bypass 10, 3 bytes",
         "ff"
         "ff81"
         "ff83"
         "1122"
         "0a"
         "f3"
         "0102030405060708"
         "f1f2f3f4f5f6f7f8",
         0, 0x1FF, 0x3FF, 1, 1, 3, 10, true, BissC_TrigObj::DataCDM},
        {"data size 15 reads as 8",
         "00"
         "0000"
         "0000"
         "0000"
         "00"
         "0f"
         "0000000000000000"
         "0000000000000000",
         1, 0, 0, 0, 0, 8, 0, false, BissC_TrigObj::DataCDS},
        {"type 7 reads as CDM, kept bits not taken",
         "00"
         "007c"
         "007c"
         "0000"
         "05"
         "70"
         "0000000000000000"
         "0000000000000000",
         7, 0, 0, 0, 0, 0, 5, false, BissC_TrigObj::DataCDM},
    };
    for (const auto& c : cases) {
        // Each case needs its own block, because reading a record also changes its first byte in
        // the block.
        TRIG t = blockAt(100000000);
        const QByteArray r = QByteArray::fromHex(c.record);
        ASSERT_EQ(r.size(), kBissCCondSize) << c.name;
        // Record 2 starts 2 * 25 = 50 bytes into the table. Using a record other than the first
        // also catches a reader that ignores its index.
        memcpy(t.bytes() + kBissCCondOffset + kBissCCondSize * 2, r.constData(), size_t(r.size()));
        t.bytes()[112] = c.typeByte;
        // Byte 231 has one bit per condition, and 0x04 is bit 2, the one isSet() reports for this
        // record.
        t.bytes()[231] = 0x04;
        BissC_TrigObj o(2, 2);
        ASSERT_TRUE(o.encode(false, &t)) << c.name;
        EXPECT_TRUE(o.isSet()) << c.name;
        EXPECT_EQ(o.frameValue, c.frameValue) << c.name;
        EXPECT_EQ(o.frameMask, c.frameMask) << c.name;
        EXPECT_EQ(o.ctsValue, c.ctsValue) << c.name;
        EXPECT_EQ(o.ctsCare, c.ctsCare) << c.name;
        EXPECT_EQ(o.dataSize, c.dataSize) << c.name;
        EXPECT_EQ(o.bypassCount, c.bypassCount) << c.name;
        EXPECT_EQ(o.bypassOn, c.bypassOn) << c.name;
        EXPECT_EQ(o.dataType, c.dataType) << c.name;
        // The reader clears bits 6 and 7 of the first byte and nothing else.
        EXPECT_EQ(quint8(t.bytes()[kBissCCondOffset + 50]), quint8(r[0]) & 0x3F) << c.name;
    }
    // A condition whose bit in byte 231 is clear is still read: encode succeeds and fills the
    // fields, and only isSet() tells that it is not in use.
    BissC_TrigObj o(0, 0);
    TRIG t = blockAt(0);
    t.bytes()[kBissCCondOffset + 1] = 0x5A;
    t.bytes()[kBissCCondOffset + 9] = 0x77;
    ASSERT_TRUE(o.encode(false, &t));
    EXPECT_FALSE(o.isSet());
    EXPECT_EQ(o.frameValue, 0x5A);
    EXPECT_EQ(o.dataValue[0], 0x77);
}

TEST(BissCTriggerModel, EncodeWritesTheProtocolBytesAndKeepsTheRest) {
    TRIG t = blockAt(200000000);
    quint8* b = t.bytes();
    // Bit 5 is stop of frame and bit 6 start of frame, so with only stop wanted 0x9F becomes 0xBF.
    b[341] = 0x9F; // bits other than 5 and 6 are the host's
    // The low three bits give 0x07; bit 6 for the CRC6 error and bit 7, which is set in any case,
    // add 0xC0, making 0xC7.
    b[342] = 0x1F; // bits 0-2 kept, 3 and 4 cleared
    C m(&t);
    m.stopOfFrame = true;
    m.startOfFrame = false;
    m.crc4Error = false;
    m.crc6Error = true;
    m.serialDataLength = 26;
    m.dataType = BissC_TrigObj::DataCDS;
    m.setChannel(0, 2);
    m.setChannel(7, 5); // any signal but 0 is SLO
    m.setHeaderWord(100);
    ASSERT_TRUE(m.encodeProtocol(true));
    const TRIG& o = m.block();
    EXPECT_EQ(o.headerWord, 100);
    EXPECT_EQ(o.flags & 1u, 1u);
    EXPECT_EQ(u32(o, 328), 2u);
    EXPECT_EQ(u32(o, 332), 5u);
    EXPECT_EQ(m.channel(1), 5);
    EXPECT_EQ(bytesOf(o.bytes() + 336, 7).toHex(), QByteArray("d007"
                                                              "9001"
                                                              "1a"
                                                              "bf"
                                                              "c7"));
    EXPECT_EQ(o.bytes()[112], 1);

    // A second model reads the encoded block, so a value has to survive in the bytes themselves
    // and not just in the members of m.
    C back(&o);
    back.encodeProtocol(false);
    EXPECT_TRUE(back.isClauseSet());
    EXPECT_TRUE(back.stopOfFrame);
    EXPECT_FALSE(back.startOfFrame);
    EXPECT_TRUE(back.crc6Error);
    EXPECT_FALSE(back.crc4Error);
    EXPECT_EQ(back.serialDataLength, 26);
    EXPECT_EQ(back.dataType, BissC_TrigObj::DataCDS);
    for (int i = 0; i < kBissCCondCount; ++i)
        EXPECT_EQ(back.condition(i)->dataType, BissC_TrigObj::DataCDS) << i;
}

TEST(BissCTriggerModel, TwoMicrosecondCountFollowsTheRate) {
    // The count is rate * 2 / 1000000. At 250 kHz that is half a sample and gives 1, a rate of
    // zero or less gives 0, and 100 GHz would need 200000, which is held at 0xFFFF because the
    // field has 16 bits.
    const struct {
        qint64 rate;
        quint16 samples;
    } cases[] = {{200000000, 400}, {100000000, 200}, {50000000, 100}, {1000000, 2},
                 {250000, 1},      {0, 0},           {-5, 0},         {100000000000LL, 0xFFFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(C::samplesIn2us(c.rate), c.samples) << c.rate;
        // The cast turns -5 into a huge unsigned rate. The block must still yield 0, so the model
        // has to take the rate as signed; read as unsigned it would end at 0xFFFF.
        TRIG t = blockAt(quint64(c.rate));
        C m(&t);
        m.encodeProtocol(true);
        EXPECT_EQ(u16(m.block(), 338), c.samples) << c.rate;
        EXPECT_EQ(u16(m.block(), 336), 2000) << c.rate;
        std::unique_ptr<quint8[]> cmd(m.buildCommand(&m.block(), nullptr));
        // The protocol bytes start at 109 in the command and the count is their second word, hence
        // 111.
        EXPECT_EQ(qFromLittleEndian<quint16>(cmd.get() + 111), c.samples) << c.rate;
    }
}

TEST(BissCTriggerModel, CommandIsTheChannelMasksStateMachineSettingsAndRecords) {
    TRIG t = blockAt(100000000);
    quint8* b = t.bytes();
    // Both factors, 7 here and 13 below, are odd, so no byte value repeats within a range shorter
    // than 256 bytes. A part copied from a shifted offset therefore cannot match by chance.
    for (int i = 240; i < 328; ++i)
        b[i] = quint8(i * 7);
    for (int i = 336; i < 543; ++i)
        b[i] = quint8(i * 13 + 1);
    for (int i = 543; i < 1264; ++i)
        b[i] = 0xEE; // past the records: never sent
    // The masks have 16 bits: channel 15 gives 0x8000, stored as "0080", while 16 and 31 have no
    // bit and leave their masks zero. The channel list reports them all the same.
    const struct {
        quint32 ma, slo;
        const char* masks;
        QList<int> channels;
    } cases[] = {{2, 5, "04002000", {2, 5}}, {15, 0, "00800100", {15, 0}}, {16, 31, "00000000", {16, 31}}};
    for (const auto& c : cases) {
        qToLittleEndian<quint32>(c.ma, b + 328);
        qToLittleEndian<quint32>(c.slo, b + 332);
        C m(&t);
        // The 99 must be gone afterwards: buildCommand replaces the list it is given and does not
        // append to it.
        QList<int> channels{99};
        std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
        ASSERT_TRUE(cmd);
        ASSERT_EQ(C::commandSize(), 316);
        // The parts add up as 4 bytes of masks, 16 that stay zero, 89 of packed state machine, 7
        // protocol bytes and 200 of records, 316 in all.
        QByteArray expected(316, '\0');
        expected.replace(0, 4, QByteArray::fromHex(c.masks));
        quint8 packed[kPackedStateMachineSize];
        // The expected bytes come from the same packing function, so this test checks where the
        // packed part goes and not how it is packed.
        packStateMachine(b + 240, packed);
        expected.replace(20, 89, bytesOf(packed, 89));
        expected.replace(109, 7, bytesOf(b + 336, 7));
        expected.replace(116, 200, bytesOf(b + 343, 200));
        EXPECT_EQ(bytesOf(cmd.get(), 316).toHex(), expected.toHex()) << c.masks;
        EXPECT_EQ(channels, c.channels) << c.masks;
    }
}

TEST(BissCTriggerModel, DefaultWritersFillTheirBlocks) {
    TRIG fresh = blockAt(123456789);
    // The fill starts at 40 to leave the head of the block alone, which holds the sample rate that
    // writeDefaults has to keep. From there on, 0x5A shows up wherever the writer fails to clear.
    memset(fresh.bytes() + 40, 0x5A, sizeof fresh - 40);
    C::writeDefaults(&fresh, true);
    TRIG expected;
    memset(&expected, 0, sizeof expected);
    quint8* e = expected.bytes();
    qToLittleEndian<quint32>(0x006504F0, e);
    expected.sampleRate = 123456789;
    expected.clause.sampleRateCopy = 50000000;
    qToLittleEndian<quint32>(1, e + 332);
    // 0x0064 is 100 samples, 2 us at the 50 MHz put into sampleRateCopy; the block's own 123456789
    // Hz plays no part in it.
    memcpy(e + 336, QByteArray::fromHex("d00764000c4080").constData(), 7);
    EXPECT_EQ(bytesOf(fresh.bytes(), 1264).toHex(), bytesOf(e, 1264).toHex());

    TRIG fromCapture = blockAt(5);
    memset(fromCapture.bytes() + 40, 0x5A, sizeof fromCapture - 40);
    const qint16 list[] = {3, 9, -1};
    C::writeDefaultsFrom(&fromCapture, list, true);
    // Unlike writeDefaults, this writer replaces the block's rate: the 5 set above becomes 200
    // MHz, which makes the count 400, or "9001". Its last protocol byte is 0, without the bit 7
    // that writeDefaults sets.
    expected.sampleRate = 200000000;
    expected.clause.sampleRateCopy = 200000000;
    qToLittleEndian<quint32>(3, e + 328);
    qToLittleEndian<quint32>(9, e + 332);
    memcpy(e + 336, QByteArray::fromHex("d00790010c4000").constData(), 7);
    EXPECT_EQ(bytesOf(fromCapture.bytes(), 1264).toHex(), bytesOf(e, 1264).toHex());

    // A list that ends early keeps channel 1 for SLO.
    const qint16 one[] = {6, -1};
    // The block still has SLO on 9 from the call before, so the 1 checked below must be written by
    // this call.
    C::writeDefaultsFrom(&fromCapture, one, false);
    EXPECT_EQ(u32(fromCapture, 328), 6u);
    EXPECT_EQ(u32(fromCapture, 332), 1u);
}

TEST(BissCTriggerModel, TypedSerialDataLength) {
    // "12bits" counts as text and gives 0, not 12. The twenty nines exceed even 64 bits, yet they
    // must be refused as too large and not pass as text that is no number.
    const struct {
        const char* text;
        bool held;
        qint32 length;
    } cases[] = {{"12", true, 12},  {" 255 ", true, 255},
                 {"0", true, 0},    {"", true, 0},
                 {"abc", true, 0},  {"12bits", true, 0},
                 {"256", false, 0}, {"300", false, 0},
                 {"-1", false, 0},  {"99999999999999999999", false, 0}};
    for (const auto& c : cases) {
        // -7 is a result no case expects, so the check on length shows that the output is written
        // as 0 even when the text is refused.
        qint32 length = -7;
        EXPECT_EQ(C::parseDataLength(QString::fromLatin1(c.text), &length), c.held) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

} // namespace

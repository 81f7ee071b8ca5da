// The CAN trigger's engine: the four bit-timing rules (expected words from
// can_timing_oracle.py), the default blocks, the split of 11- and 29-bit
// identifiers in the 27-byte condition record, condition round trips and the
// 336-byte command on the dedicated port and an LA channel.
#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/can/CAN_ClauseStruct.h"
#include "engine/triggers/can/CAN_TrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The rate is signed so that a case can pass a negative one. The cast wraps it to a huge unsigned
// value, and recomputeBitTiming is still expected to answer with zeros.
TRIG blockAt(qint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = quint64(rate);
    return t;
}

quint32 u32(const TRIG& t, int at) {
    return qFromLittleEndian<quint32>(t.bytes() + at);
}
quint16 u16(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}

// The record gives the data rate in kbit/s while the block stores bit/s: 2000 here becomes
// 2,000,000 at +125. Clearing the record first gives its other fields a known value.
CANSettingsBlob paRecord(qint32 dataKbps, bool iso) {
    CANSettingsBlob blob;
    std::memset(&blob, 0, sizeof blob);
    blob.dataPhaseRate = dataKbps;
    blob.isoCrc = iso ? 1 : 0;
    return blob;
}

// Each row holds a function instead of a finished block, so the block is built inside the loop,
// where SCOPED_TRACE already names the row.
struct TimingCase {
    const char* name;
    quint16 nominalBit, nominalSample, dataBit, dataSample; // +335, +337, +339, +341
    std::function<TRIG()> make;
};

// encodeProtocol(true) fills the model's own block; copyTrigOut is needed to bring the result into
// t.
TRIG encoded(qint64 rate, bool fd) {
    TRIG t = blockAt(rate);
    CAN_ClauseStruct m(&t);
    m.fCanFd = fd; // 500 kbit/s, 5 Mbit/s data phase, sample point 80 %
    m.encodeProtocol(true);
    m.copyTrigOut(&t);
    return t;
}

TRIG recomputed(qint64 rate, quint32 nominal, quint32 data) {
    TRIG t = blockAt(rate);
    qToLittleEndian<quint32>(nominal, t.bytes() + 121);
    qToLittleEndian<quint32>(data, t.bytes() + 125);
    qToLittleEndian<quint32>(0xA5A5A5A5, t.bytes() + 129);
    const TRIG before = t;
    CAN_ClauseStruct::recomputeBitTiming(&t);
    // Only the four timing words change.
    EXPECT_EQ(0, std::memcmp(t.bytes(), before.bytes(), 335));
    // The four 16-bit words take up bytes 335 to 342, so the comparison resumes at 343.
    EXPECT_EQ(0, std::memcmp(t.bytes() + 343, before.bytes() + 343, sizeof t - 343));
    return t;
}

// The ways of filling the timing words differ in their sample point. Encoding uses the model's
// percentage, both kinds of default blocks use half a bit, and recomputing uses a fixed 78.75 %. A
// rate of zero gives zero words, so nothing is divided by it.
TEST(CANTrigger, BitTimingRules) {
    const TimingCase cases[] = {
        // Rows printed by can_timing_oracle.py.
        {"encode, CAN FD off", 400, 320, 400, 320, [] { return encoded(200000000, false); }},
        {"encode, CAN FD on", 400, 320, 40, 32, [] { return encoded(200000000, true); }},
        {"writeDefaults", 500, 250, 0, 0,
         [] {
             // 200 MHz / 400 kbit/s = 500 samples with the point at 250. The data rate is left at
             // 0, hence the two zero words.
             TRIG t = blockAt(200000000);
             CAN_ClauseStruct::writeDefaults(&t, false);
             return t;
         }},
        {"writeDefaults at 0 Hz", 0, 0, 0, 0,
         [] {
             TRIG t = blockAt(0);
             CAN_ClauseStruct::writeDefaults(&t, true);
             return t;
         }},
        {"protocol defaults, 2000 kbit/s data", 400, 200, 100, 50,
         [] {
             // Zero is passed on purpose: writeProtocolDefaults puts in 200 MHz itself, giving 200
             // MHz / 500 kbit/s = 400 and 200 MHz / 2 Mbit/s = 100.
             TRIG t = blockAt(0);
             const CANSettingsBlob pa = paRecord(2000, false);
             const quint16 ch[1] = {3};
             CAN_ClauseStruct::writeProtocolDefaults(&t, ch, 500000, false, &pa, int(sizeof pa));
             return t;
         }},
        {"recompute, data rate 0", 200, 158, 0, 0, [] { return recomputed(200000000, 1000000, 0); }},
        {"recompute, 4 GHz at 33300 bit/s saturates", 65535, 65535, 65535, 65535,
         [] { return recomputed(4000000000, 33300, 33300); }},
        {"recompute, negative rate", 0, 0, 0, 0, [] { return recomputed(-200000000, 500000, 500000); }},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TRIG t = c.make();
        // The words are 16 bits wide and saturate. 4 GHz / 33300 bit/s is about 120120 samples
        // with the point near 94595, so both are stored as 65535 and not as wrapped remainders.
        EXPECT_EQ(u16(t, 335), c.nominalBit);
        EXPECT_EQ(u16(t, 337), c.nominalSample);
        EXPECT_EQ(u16(t, 339), c.dataBit);
        EXPECT_EQ(u16(t, 341), c.dataSample);
    }
}

// writeDefaults keeps the block's sample rate and clears what it does not set.
// writeProtocolDefaults sets the rate itself, and it must leave the block alone when its record is
// null or too short.
TEST(CANTrigger, DefaultBlocks) {
    for (bool port : {false, true}) {
        SCOPED_TRACE(port);
        TRIG t = blockAt(200000000);
        std::memset(t.bytes() + 400, 0xEE, 100); // all else is cleared
        CAN_ClauseStruct::writeDefaults(&t, port);
        EXPECT_EQ(u32(t, 0), 0x006504F0u);
        EXPECT_EQ(t.sampleRate, 200000000u);
        EXPECT_EQ(u32(t, 121), 400000u);
        EXPECT_EQ(t.bytes()[333], 0x20);
        EXPECT_EQ(u32(t, 329), port ? 15u : 0u);
        EXPECT_EQ(t.bytes()[112], port ? 1 : 0);
        // Byte 328 follows the port here, whereas writeProtocolDefaults leaves it 0 even for the
        // port, as checked further down.
        EXPECT_EQ(t.bytes()[328], port ? 1 : 0);
        EXPECT_EQ(u32(t, 125), 0u);
        EXPECT_EQ(t.flags, 0u);
        EXPECT_EQ(t.bytes()[450], 0);
        CAN_ClauseStruct m(&t);
        m.encodeProtocol(false);
        // The missing protocol flag makes the clause count as unset after decoding, although rates
        // and an event are stored.
        EXPECT_FALSE(m.isClauseSet()); // a dialog applies its Default
    }

    // Protocol defaults: only from a whole record.
    const CANSettingsBlob pa = paRecord(2000, true);
    // A rate of 123 and the marker at byte 600 would both be replaced by a successful call, so an
    // unchanged block proves that the refused calls wrote nothing.
    TRIG t = blockAt(123);
    t.bytes()[600] = 0x5A;
    const TRIG untouched = t;
    const quint16 channels[1] = {3};
    // One byte short of a record is already refused.
    CAN_ClauseStruct::writeProtocolDefaults(&t, channels, 500000, false, &pa, kCANParamRecordSize - 1);
    EXPECT_EQ(0, std::memcmp(&t, &untouched, sizeof t));
    CAN_ClauseStruct::writeProtocolDefaults(&t, channels, 500000, false, nullptr, kCANParamRecordSize);
    EXPECT_EQ(0, std::memcmp(&t, &untouched, sizeof t));
    CAN_ClauseStruct::writeProtocolDefaults(&t, channels, 500000, false, &pa, int(sizeof pa));
    EXPECT_EQ(t.sampleRate, 200000000u);
    // The clause keeps its own copy of the rate, which has to agree with the block's.
    EXPECT_EQ(t.clause.sampleRateCopy, 200000000u);
    EXPECT_EQ(u32(t, 329), 3u);
    EXPECT_EQ(u32(t, 121), 500000u);
    EXPECT_EQ(u32(t, 125), 2000000u);
    EXPECT_EQ(t.bytes()[333], 0x20);
    EXPECT_EQ(t.bytes()[343], 0x40);
    EXPECT_EQ(t.bytes()[600], 0);
    // The half-bit sample point shows up in the timing words only; the percentage itself stays 0.
    EXPECT_EQ(u32(t, 129), 0u);
    EXPECT_EQ(t.bytes()[133], 0);
    // The dedicated port takes channel 15; a data rate past 32 bits saturates.
    const CANSettingsBlob huge = paRecord(-1, false);
    CAN_ClauseStruct::writeProtocolDefaults(&t, channels, 500000, true, &huge, int(sizeof huge));
    EXPECT_EQ(u32(t, 329), 15u);
    EXPECT_EQ(t.bytes()[112], 1);
    EXPECT_EQ(t.bytes()[328], 0);
    // The record's -1 must end as the largest rate. A plain 32-bit product, -1 * 1000, would leave
    // 0xFFFFFC18 instead.
    EXPECT_EQ(u32(t, 125), 0xFFFFFFFFu);
    EXPECT_EQ(t.bytes()[343], 0);
}

// The word holds the value's low 11 bits, then bit 13 for an identifier, bit 14 for 29 bits and
// bit 15 for data. The long holds the mask's low 11 bits from bit 0, the value's upper 18 bits
// from bit 16 and the mask's upper 18 bits from bit 40.
struct IdCase {
    const char* name;
    quint8 mode;
    quint32 idValue, idMask;
    quint16 idWord; // record bytes 1-2
    quint64 idLong; // record bytes 3-10 (data offset 5 in bits 58-63)
};

// An identifier is cut at bit 11: 0x1ABCD5A5 gives 0x5A5 for the word and 0x3579A for the long. A
// mode outside the list is laid out like an 11-bit identifier, but its number is still stored and
// read back as it was.
TEST(CANTrigger, IdentifierSplitByMode) {
    const IdCase cases[] = {
        {"11-bit id", CAN_TrigObj::Mode11BitId, 0x5A5, 0x7FF, 0x2000 | 0x5A5, 0x7FFull | 5ull << 58},
        {"29-bit id", CAN_TrigObj::Mode29BitId, 0x1ABCD5A5, 0x1FFFFFFF, 0x6000 | 0x5A5,
         0x7FFull | quint64(0x1ABCD5A5 >> 11) << 16 | 0x3FFFFull << 40 | 5ull << 58},
        {"data", CAN_TrigObj::ModeData, 0, 0, 0x8000, 5ull << 58},
        {"11-bit id and data", CAN_TrigObj::Mode11BitIdData, 0x123, 0x70F, 0xA000 | 0x123,
         0x70Full | 5ull << 58},
        {"29-bit id and data", CAN_TrigObj::Mode29BitIdData, 0x10000800, 0x10000800, 0xE000,
         quint64(0x10000800 >> 11) << 16 | quint64(0x10000800 >> 11) << 40 | 5ull << 58},
        {"mode outside the list", 9, 0x7FF, 0x7FF, 0x2000 | 0x7FF, 0x7FFull | 5ull << 58},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRIG t = blockAt(200000000);
        // Records are 27 bytes long and start at +344, so condition 2 begins at +398.
        quint8* r = t.bytes() + 344 + 27 * 2;
        // These presets fill bits that encode does not own. They must survive, because encode
        // merges its fields into the record instead of overwriting it.
        r[0] = 0xFF;     // bits 0-1 cleared, 2-7 kept
        r[2] = 0x18;     // identifier word bits 11-12 kept
        r[3 + 1] = 0xF8; // long bits 11-15 kept
        r[3 + 4] = 0xFC; // long bits 34-39 kept
        CAN_TrigObj o(2, 2);
        o.mode = c.mode;
        o.idValue = c.idValue;
        o.idMask = c.idMask;
        o.dataOffset = 5;
        for (int k = 0; k < 8; ++k) {
            // Every byte differs, so a swapped order or a mix-up of value and mask would show.
            o.dataValue[k] = quint8(0x10 + k);
            o.dataMask[k] = quint8(0xF0 | k);
        }
        o.setSet(true);
        // Bits 0 and 3 belong to other conditions; 0x09 with bit 2 added gives the 0x0D expected
        // below.
        t.bytes()[231] = 0x09;
        ASSERT_TRUE(o.encode(true, &t));
        EXPECT_EQ(r[0], 0xFC);
        EXPECT_EQ(qFromLittleEndian<quint16>(r + 1), c.idWord | 0x1800);
        // The kept bits return at their places in the long: 0xF8 in its byte 1 is 0xF800, and 0xFC
        // in its byte 4 is 0xFC << 32.
        EXPECT_EQ(qFromLittleEndian<quint64>(r + 3), c.idLong | 0xF800ull | 0xFCull << 32);
        EXPECT_EQ(r[11], 0x10);
        EXPECT_EQ(r[26], 0xF7);
        EXPECT_EQ(t.bytes()[113 + 2], c.mode);
        EXPECT_EQ(t.bytes()[231], 0x0D); // bit 2 set, others kept

        CAN_TrigObj back(2, 2);
        ASSERT_TRUE(back.encode(false, &t));
        EXPECT_EQ(back.idValue, c.idValue);
        EXPECT_EQ(back.idMask, c.idMask);
        // The mode has to come from the byte at +115, since the record's three mode bits could not
        // give back 9.
        EXPECT_EQ(back.mode, c.mode);
        EXPECT_EQ(back.dataOffset, 5);
        EXPECT_EQ(0, std::memcmp(back.dataValue, o.dataValue, 8));
        EXPECT_EQ(0, std::memcmp(back.dataMask, o.dataMask, 8));
        EXPECT_TRUE(back.isSet());
    }
}

// Encoding changes only the bits it owns in the shared bytes 333 and 343, and decoding must return
// each setting. Flag bits 0 to 5 go to byte 333, bits 8 to 15 correspond to byte 334.
TEST(CANTrigger, SettingsAndConditionsRoundTrip) {
    TRIG t = blockAt(100000000);
    t.bytes()[333] = 0xC0; // bits 6-7 carried
    t.bytes()[343] = 0x81; // other bits carried
    {
        CAN_ClauseStruct m(&t);
        m.eventFlags = CAN_ClauseStruct::StartOfFrame | CAN_ClauseStruct::RemoteFrame |
                       CAN_ClauseStruct::CrcError | CAN_ClauseStruct::InputCanH | 1u << 11;
        m.fPortMapping = true;
        m.nominalBitRate = 250000;
        m.dataBitRate = 2000000;
        m.samplePoint = 75;
        m.fCanFd = true;
        m.fIsoCrc = true;
        m.setHeaderWord(100);
        CAN_TrigObj* c = m.condition(3);
        c->mode = CAN_TrigObj::Mode29BitIdData;
        c->idValue = 0x1FFFFFFF;
        c->idMask = 0x1FFFF800;
        c->dataOffset = 63;
        c->setSet(true);
        m.encodeProtocol(true);
        m.copyTrigOut(&t);
    }
    // The carried 0xC0 joined with the two event bits 0x24.
    EXPECT_EQ(t.bytes()[333], 0xE4);
    EXPECT_EQ(t.bytes()[334], 0x84); // bit 11 of the flags is not sent
    EXPECT_EQ(t.bytes()[343], 0xC1);
    EXPECT_EQ(u16(t, 335), 400);
    EXPECT_EQ(u16(t, 337), 300);
    EXPECT_EQ(u16(t, 339), 50);
    EXPECT_EQ(u16(t, 341), 38); // 37.5 rounds up
    EXPECT_EQ(t.bytes()[231], 0x08);
    EXPECT_TRUE(t.flags & kTrigFlagProtocol);
    EXPECT_EQ(t.headerWord, 100);

    t.bytes()[334] |= 0x09; // carried into the flags on decode
    CAN_ClauseStruct d(&t);
    d.encodeProtocol(false);
    EXPECT_TRUE(d.isClauseSet());
    // Byte 334 is now 0x84 | 0x09 = 0x8D and is decoded whole into bits 8 to 15. Bit 11 is
    // therefore read back although encoding does not send it.
    EXPECT_EQ(d.eventFlags, 0x24u | 0x8D00u);
    EXPECT_TRUE(d.fPortMapping && d.fCanFd && d.fIsoCrc);
    EXPECT_EQ(d.nominalBitRate, 250000u);
    EXPECT_EQ(d.dataBitRate, 2000000u);
    EXPECT_EQ(d.samplePoint, 75u);
    EXPECT_EQ(d.headerWord(), 100);
    const CAN_TrigObj* c = d.condition(3);
    EXPECT_EQ(c->idValue, 0x1FFFFFFFu);
    EXPECT_EQ(c->idMask, 0x1FFFF800u);
    EXPECT_EQ(c->dataOffset, 63);
    EXPECT_EQ(c->mode, CAN_TrigObj::Mode29BitIdData);
    EXPECT_TRUE(c->isSet());
    EXPECT_FALSE(d.condition(2)->isSet());

    // One signal at +329.
    d.setChannel(1, 5);
    // Index 1 is refused. A second channel word would start at +333 and overwrite the event bytes,
    // which is why the bytes after the first word are compared as well.
    EXPECT_EQ(d.channel(1), -1);
    EXPECT_EQ(0, std::memcmp(d.block().bytes() + 329, t.bytes() + 329, 8));
    d.setChannel(0, 7);
    EXPECT_EQ(d.channel(0), 7);
    EXPECT_EQ(qFromLittleEndian<quint32>(d.block().bytes() + 329), 7u);
}

// The command is laid out as the channel mask at 0, the packed state machine at 20, and block
// bytes 333 to 559 from 109 on. Building it must leave the block unchanged.
TEST(CANTrigger, CommandOnPortAndChannel) {
    TRIG t = blockAt(200000000);
    quint8* b = t.bytes();
    for (int k = 0; k < 88; ++k)
        b[240 + k] = 0;
    b[243] = 1;                                // start state 0
    b[244] = 0x01;                             // state 0: condition 0
    qToLittleEndian<quint16>(0x3200, b + 245); // in use, trigger
    for (int k = 0; k < 11; ++k)
        b[333 + k] = quint8(0xA0 + k);
    // 216 bytes are eight records of 27, numbered so that a shifted copy would show.
    for (int k = 0; k < 216; ++k)
        b[344 + k] = quint8(k);
    b[560] = 0xEE; // beyond the records: not sent
    qToLittleEndian<quint32>(9, b + 329);

    std::vector<quint8> packed(kPackedStateMachineSize);
    packStateMachine(b + 240, packed.data());
    for (bool port : {false, true}) {
        SCOPED_TRACE(port);
        CAN_ClauseStruct m(&t);
        m.fPortMapping = port;
        // The list starts with other channels to show that buildCommand replaces its contents and
        // does not append.
        QList<int> channels{1, 2};
        const TRIG before = t;
        std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
        ASSERT_TRUE(cmd);
        EXPECT_EQ(0, std::memcmp(&t, &before, sizeof t));
        std::vector<quint8> expected(kCANCommandSize, 0);
        // The mask is 1 << 15 for the port and 1 << 9 for the stored channel 9.
        qToLittleEndian<quint16>(port ? 0x8000 : 0x0200, expected.data());
        std::copy(packed.begin(), packed.end(), expected.begin() + 20);
        // These 227 bytes end exactly at 336. A field's command offset is its block offset less
        // 224, so the timing word at +335 is sent at 111.
        std::copy(b + 333, b + 560, expected.begin() + 109);
        EXPECT_EQ(expected, std::vector<quint8>(cmd.get(), cmd.get() + kCANCommandSize));
        EXPECT_EQ(channels, QList<int>{port ? 15 : 9});
    }
    // A channel of 16 or more has no mask bit.
    qToLittleEndian<quint32>(16, b + 329);
    CAN_ClauseStruct m(&t);
    QList<int> channels;
    std::unique_ptr<quint8[]> cmd(m.buildCommand(&t, &channels));
    EXPECT_EQ(qFromLittleEndian<quint16>(cmd.get()), 0);
    // The list still names channel 16 although the mask is empty.
    EXPECT_EQ(channels, QList<int>{16});
    EXPECT_EQ(CAN_ClauseStruct::commandSize(), 336);
    EXPECT_EQ(CAN_ClauseStruct::portNames(), QStringList{QStringLiteral("CAN")});
    EXPECT_EQ(CAN_ClauseStruct::channelMapBegin(), 15);
}

// An editor that counts how often it is freed.
int g_freedEditors = 0;
// The owner pointer is borrowed: the condition frees its editor, never the other way round.
// commitToOwner writes a recognisable identifier, so an encoded record reveals whether the commit
// took place.
struct CountingEditor : cTrigObjEditor {
    explicit CountingEditor(CAN_TrigObj* o) : owner(o) {}
    ~CountingEditor() override { ++g_freedEditors; }
    void showIn(QObject*) override {}
    void hideEditor() override {}
    void commitToOwner() override { owner->idValue = 0x7FF; }
    void clearValue() override {}
    void loadFromOwner() override {}
    CAN_TrigObj* owner;
};

// The model must be destroyed before the count is read, hence the inner scope. A leaked editor
// would leave the count below kCANCondCount.
TEST(CANTrigger, ConditionEditorsTakenAndFreedOnce) {
    CAN_TrigObj::setEditorFactory(
        [](cTrigObj* o) -> cTrigObjEditor* { return new CountingEditor(qobject_cast<CAN_TrigObj*>(o)); });
    g_freedEditors = 0;
    {
        TRIG t = blockAt(200000000);
        CAN_ClauseStruct m(&t);
        m.encodeProtocol(true); // every condition takes its editor's fields
        // Record 7 is the last one, and its identifier can only have come from the editor's
        // commit.
        EXPECT_EQ(qFromLittleEndian<quint16>(m.block().bytes() + 344 + 27 * 7 + 1) & 0x7FF, 0x7FF);
    }
    // The factory is shared by all conditions, so it is removed before other tests create any.
    CAN_TrigObj::setEditorFactory(nullptr);
    EXPECT_EQ(g_freedEditors, kCANCondCount);
}

} // namespace

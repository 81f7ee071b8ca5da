// The USB PD trigger's engine: condition records and host bytes byte for
// byte, the bit timing over sample and data rates, the data-condition marks,
// the bits an encode keeps, the default blocks and the 292-byte command.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/usb_pd/USBPD_ClauseStruct.h"
#include "engine/triggers/usb_pd/USBPD_TrigObj.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<quint8>;

Bytes range(const TRIG& t, int at, int n) {
    return Bytes(t.bytes() + at, t.bytes() + at + n);
}

TRIG filled(quint8 v) {
    TRIG t;
    std::memset(&t, v, sizeof t);
    return t;
}

quint16 word(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}

// The eight records follow one another without gaps: record 0 starts at 340, record 7 at 494, and
// the last one ends just before 516.
int recordAt(int i) {
    return 340 + 22 * i;
}

// The model as the dialog's OK leaves it: read back from t, the collect area
// cleared, then written.
TRIG applied(const TRIG& t, const std::function<void(USBPD_ClauseStruct&)>& edit) {
    USBPD_ClauseStruct m(&t);
    m.encodeProtocol(false);
    // The edit has to sit between the two encodes: the call with false fills the model's fields
    // from the block, and the call with true stores what edit left in them.
    edit(m);
    m.clearCollectArea();
    m.setHeaderWord(100);
    m.encodeProtocol(true);
    TRIG out;
    m.copyTrigOut(&out);
    return out;
}

TRIG defaultsAt(quint64 rate) {
    TRIG t = filled(0);
    t.sampleRate = rate;
    USBPD_ClauseStruct::writeDefaults(&t, false);
    // With true as its second argument writeDefaults wipes the sample rate, as
    // DefaultBlocksAreByteExact shows. Setting it again gives the later encode or update a rate to
    // work from, whatever the call left.
    t.sampleRate = rate;
    return t;
}

// The host bytes hold, in order, the kind index, data object, fixed-position flag, offset low and
// high byte, and the enable bits. That last byte is shared by the conditions, one bit per index,
// so condition 7 enabled gives 0x80.
struct RecordCase {
    const char* name;
    int index;
    std::function<void(USBPD_TrigObj&)> set;
    Bytes record;    // 22 bytes
    Bytes hostBytes; // +112+i, +120+i, +128+i, +136+2i (2 bytes), +231
};

// Each case encodes one condition into a zeroed block and decodes it into a second object. A
// record holds the position word at 0, the ordered-set code and mask at 2 and 4, header value and
// mask at 6 and 8, extended header at 10 and 12, data value at 14 and data mask at 18. The 16-bit
// words are little-endian but the data words are big-endian, so 0x12345678 is stored as 12 34 56
// 78.
TEST(USBPDTriggerCondition, RecordAndHostBytesAreByteExactAndReadBack) {
    const RecordCase cases[] = {
        {"kind Any", 0, [](USBPD_TrigObj& c) { c.sopKindIndex = 0; }, Bytes(22, 0), {0, 0, 0, 0, 0, 0x00}},
        {"kind Hard Reset, enabled",
         1,
         [](USBPD_TrigObj& c) {
             c.sopKindIndex = 6;
             c.setSet(true);
         },
         {0, 0, 0x34, 0x33, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {6, 0, 0, 0, 0, 0x02}},
        {"header patterns and one data object",
         3,
         [](USBPD_TrigObj& c) {
             c.sopKindIndex = 2;
             c.dataObject = 3;
             c.headerValue = 0x1041;
             c.headerMask = 0xF0FF;
             c.extHeaderValue = 0x8123;
             c.extHeaderMask = 0xFFFF;
             c.dataValue = 0x12345678;
             c.dataMask = 0xFFFFFFFF;
             // The offset takes bits 0-8 and the position kind starts at bit 9; in the record the
             // kind moves up to bit 12. So 0x080C, kind 4 with offset 12, is stored as 0x400C,
             // bytes 0C 40.
             c.positionWord = 0x080C; // offset 12, one data object
         },
         {0x0C, 0x40, 0x22, 0x00, 0xFF, 0xFF, 0x41, 0x10, 0xFF, 0xF0, 0x23,
          0x81, 0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFF},
         {2, 3, 0, 0, 0, 0x00}},
        {"data bytes at the highest fixed offset",
         7,
         [](USBPD_TrigObj& c) {
             c.sopKindIndex = 7;
             c.dataObject = 5;
             c.fixedPosition = 1;
             c.offset = 257;
             c.headerValue = 0x8000;
             c.headerMask = 0x8000;
             c.dataValue = 0x010000FF;
             c.dataMask = 0xFF0000FF;
             c.positionWord = 0x0301; // offset 257, data bytes
             c.setSet(true);
         },
         {0x01, 0x11, 0x32, 0x30, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x80, 0x00,
          0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF},
         {7, 5, 1, 0x01, 0x01, 0x80}},
        // A kind index from a file past the table.
        {"kind outside the table",
         4,
         [](USBPD_TrigObj& c) { c.sopKindIndex = 200; },
         Bytes(22, 0),
         {0, 0, 0, 0, 0, 0x00}},
    };
    for (const RecordCase& k : cases) {
        SCOPED_TRACE(k.name);
        TRIG t = filled(0);
        USBPD_TrigObj c(k.index, k.index);
        k.set(c);
        ASSERT_TRUE(c.encode(true, &t));
        const int i = k.index;
        EXPECT_EQ(range(t, recordAt(i), 22), k.record);
        const Bytes host = {t.bytes()[112 + i],     t.bytes()[120 + i],     t.bytes()[128 + i],
                            t.bytes()[136 + 2 * i], t.bytes()[137 + 2 * i], t.bytes()[231]};
        EXPECT_EQ(host, k.hostBytes);
        // Nothing outside the record and host bytes.
        for (int at : {recordAt(i) - 1, recordAt(i) + 22, 112 + i + 1, 136 + 2 * i + 2})
            EXPECT_EQ(t.bytes()[at], 0) << at;

        USBPD_TrigObj back(k.index, k.index);
        // Starting from the opposite enable state proves that the decode sets the flag and does
        // not just leave an earlier value.
        back.setSet(!c.isSet());
        ASSERT_TRUE(back.encode(false, &t));
        const USBPD_TrigObj::SopKind& kind = USBPD_TrigObj::sopKind(c.sopKindIndex);
        // The expected index comes from the table entry, not from c: for index 200 sopKind returns
        // entry 0, so 0 is read back while c still holds 200. The subtraction needs sopKind to
        // return a reference into kSopKinds.
        EXPECT_EQ(back.sopKindIndex, &kind - USBPD_TrigObj::kSopKinds);
        EXPECT_EQ(back.sopCode, kind.code);
        EXPECT_EQ(back.sopMask, kind.mask);
        EXPECT_EQ(back.dataObject, c.dataObject);
        EXPECT_EQ(back.fixedPosition, c.fixedPosition);
        EXPECT_EQ(back.offset, c.offset);
        EXPECT_EQ(back.headerValue, c.headerValue);
        EXPECT_EQ(back.headerMask, c.headerMask);
        EXPECT_EQ(back.extHeaderValue, c.extHeaderValue);
        EXPECT_EQ(back.extHeaderMask, c.extHeaderMask);
        EXPECT_EQ(back.dataValue, c.dataValue);
        EXPECT_EQ(back.dataMask, c.dataMask);
        EXPECT_EQ(back.positionWord, c.positionWord);
        EXPECT_EQ(back.isSet(), c.isSet());
    }
}

TEST(USBPDTriggerCondition, KindTableKeepsTheOrderedSetCodes) {
    const quint16 codes[] = {0x0000, 0x0001, 0x0022, 0x0202, 0x0442, 0x0421, 0x3334, 0x3032};
    const char* texts[] = {"Any",        "SOP",         "SOP'",       "SOP''",
                           "SOP'_Debug", "SOP''_Debug", "Hard Reset", "Cable Reset"};
    // The arrays codes and texts have eight entries each, so kSopKindCount must not grow without
    // extending both.
    for (int k = 0; k < USBPD_TrigObj::kSopKindCount; ++k) {
        EXPECT_STREQ(USBPD_TrigObj::kSopKinds[k].text, texts[k]);
        EXPECT_EQ(USBPD_TrigObj::kSopKinds[k].code, codes[k]);
        EXPECT_EQ(USBPD_TrigObj::kSopKinds[k].mask, k ? 0xFFFF : 0);
    }
    EXPECT_STREQ(USBPD_TrigObj::sopKind(-1).text, "Any");
    EXPECT_STREQ(USBPD_TrigObj::sopKind(8).text, "Any");
}

struct TimingCase {
    const char* name;
    enum { Encode, Defaults, CaptureDefaults, Update } path;
    quint64 rate;
    quint32 kbps;
    quint16 half, quarter;
    quint8 gap;
};

// The half and quarter bit counts are the sample rate over two and four times the bit rate,
// rounded: at 200 MHz and 300 kbit/s, 333.3 gives 333 and 166.7 gives 167. The gap is the samples
// in 25 us, or 12.5 us for plain defaults, divided by the quarter count and rounded down: 5000 /
// 167 gives 29, 2500 / 167 gives 14. It uses the saturated quarter, so 5 GHz gives 125000 / 1023 =
// 122. A quarter of 0 gives a gap of 0, not a division by zero.
TEST(USBPDTriggerModel, BitTimingOverSampleAndDataRates) {
    const TimingCase cases[] = {
        {"200 MHz", TimingCase::Encode, 200000000, 300, 333, 167, 29},
        {"100 MHz", TimingCase::Encode, 100000000, 300, 167, 83, 30},
        {"plain defaults, 12.5 us gap", TimingCase::Defaults, 200000000, 300, 333, 167, 14},
        {"capture defaults, 25 us gap", TimingCase::CaptureDefaults, 200000000, 300, 333, 167, 29},
        // The 10-bit counts saturate rather than keep their low bits.
        {"1 GHz", TimingCase::Encode, 1000000000, 300, 1023, 833, 30},
        {"5 GHz", TimingCase::Encode, 5000000000ull, 300, 1023, 1023, 122},
        {"defaults at 5 GHz", TimingCase::Defaults, 5000000000ull, 300, 1023, 1023, 61},
        {"gap past 8 bits", TimingCase::Encode, 200000000, 30000, 3, 2, 255},
        {"quarter bit of 0", TimingCase::Encode, 200000000, 1000000, 0, 0, 0},
        {"data rate 0", TimingCase::Encode, 200000000, 0, 0, 0, 0},
        {"sample rate 0", TimingCase::Encode, 0, 300, 0, 0, 0},
        {"defaults at sample rate 0", TimingCase::Defaults, 0, 300, 0, 0, 0},
        // The gap (preset 0x77) is not recomputed; a data rate of 0 counts as 1.
        {"update", TimingCase::Update, 100000000, 300, 167, 83, 0x77},
        {"update, data rate 0", TimingCase::Update, 200000000, 0, 1023, 1023, 0x77},
        {"update, sample rate 0", TimingCase::Update, 0, 300, 0, 0, 0x77},
        {"update, rate read signed", TimingCase::Update, 0x8000000000000000ull, 300, 0, 0, 0x77},
    };
    for (const TimingCase& k : cases) {
        SCOPED_TRACE(k.name);
        TRIG t = defaultsAt(k.rate);
        quint8* b = t.bytes();
        // Bits 10-15 of both counts are kept.
        b[334] |= 0xFC;
        b[336] |= 0x84;
        switch (k.path) {
        case TimingCase::Encode:
            t = applied(t, [&](USBPD_ClauseStruct& m) { m.dataRate = k.kbps; });
            EXPECT_EQ(qFromLittleEndian<quint32>(t.bytes() + 152), k.kbps);
            break;
        case TimingCase::Defaults:
            USBPD_ClauseStruct::writeDefaults(&t, true);
            break;
        case TimingCase::CaptureDefaults:
            USBPD_ClauseStruct::writeProtocolDefaults(&t, nullptr, 0, 0, nullptr, 0);
            break;
        case TimingCase::Update:
            qToLittleEndian<quint32>(k.kbps, b + 152);
            b[337] = 0x77;
            USBPD_ClauseStruct::recomputeBitTiming(&t);
            break;
        }
        // The two default writers replace the whole words, so the preset high bits vanish. Encode
        // and update merge their 10-bit counts in below those bits.
        const bool written = k.path == TimingCase::Defaults || k.path == TimingCase::CaptureDefaults;
        EXPECT_EQ(word(t, 333), k.half | (written ? 0 : 0xFC00));
        EXPECT_EQ(word(t, 335), k.quarter | (written ? 0 : 0x8400));
        EXPECT_EQ(t.bytes()[337], k.gap);
    }
}

TEST(USBPDTriggerModel, DefaultBlocksAreByteExact) {
    Bytes plain(sizeof(TRIG), 0);
    const quint8 head[] = {0xF0, 0x04, 0x65, 0x00};
    std::memcpy(plain.data(), head, 4);
    plain[152] = 0x2C; // 300 kbit/s
    plain[153] = 0x01;
    const quint8 timing[] = {0x4D, 0x01, 0xA7, 0x00}; // 333, 167
    std::memcpy(plain.data() + 333, timing, 4);
    // The copy is taken before bytes 337 to 339 are set, because the two kinds of default block
    // differ there.
    Bytes capture = plain;
    plain[337] = 14;
    plain[338] = 0x42;
    plain[339] = 0x40;
    capture[329] = 5;
    capture[337] = 29;
    capture[338] = 0x40;
    const quint8 rateCopy[] = {0x80, 0x96, 0x98, 0x00}; // 10 MHz
    std::memcpy(capture.data() + 232, rateCopy, 4);

    // The fill value occurs nowhere in the expected block, so the compare fails on any byte that
    // writeDefaults leaves alone.
    TRIG t = filled(0xA5);
    t.sampleRate = 200000000;
    USBPD_ClauseStruct::writeDefaults(&t, true);
    EXPECT_EQ(range(t, 0, sizeof t), plain);

    t = filled(0x5A);
    t.sampleRate = 200000000;
    const quint16 channels[2] = {5, 9};
    // Source and destination are the same block. The timing still has to follow the 200 MHz set
    // above, although the result no longer holds that rate. Of the two channels, 5 appears at +329
    // and 9 does not appear.
    USBPD_ClauseStruct::writeProtocolDefaults(&t, channels, 1200, 1, &t, 4);
    EXPECT_EQ(range(t, 0, sizeof t), capture);
}

struct MarkCase {
    const char* name;
    int condition; // -1: no data pattern
    quint16 headerValue, headerMask;
    quint8 before, after; // +338
};

// A data pattern sets bit 7 of +338 and clears bit 0. Bit 1 is cleared when Extended (0x8000) is
// set in both the header value and the mask, and set otherwise: value 0x8001 under mask 0x001F
// turns 0x1F into 0x9E, with bits 2 to 4 kept.
TEST(USBPDTriggerModel, DataConditionMarks) {
    const MarkCase cases[] = {
        // Without a data pattern bits 0, 1 and 7 stay as they were.
        {"none, plain default", -1, 0, 0, 0x02, 0x02},
        {"none, kept bits", -1, 0, 0, 0x9D, 0x9D},
        {"ordinary message", 2, 0x0000, 0x0000, 0x01, 0x82},
        {"Extended cared and set", 2, 0x8000, 0x8000, 0x02, 0x80},
        {"Extended set, not cared", 2, 0x8000, 0x0000, 0x02, 0x82},
        // A header pattern that compares other bits but not Extended.
        {"Extended set, others cared", 5, 0x8001, 0x001F, 0x1F, 0x9E},
        {"Extended cared as 0", 0, 0x0000, 0x8000, 0x03, 0x82},
    };
    for (const MarkCase& k : cases) {
        SCOPED_TRACE(k.name);
        TRIG t = defaultsAt(200000000);
        t.bytes()[338] = k.before;
        const TRIG out = applied(t, [&](USBPD_ClauseStruct& m) {
            // Bits 5 and 6 of +338 are written from the event flags; with no flag set, the result
            // shows the data marks alone.
            m.eventFlags = 0;
            if (k.condition < 0)
                return;
            USBPD_TrigObj* c = m.condition(k.condition);
            c->headerValue = k.headerValue;
            c->headerMask = k.headerMask;
            c->dataValue = 0x00000012;
            c->dataMask = 0x000000FF;
            // A later condition never decides.
            USBPD_TrigObj* later = m.condition(7);
            // This condition asks for Extended set. If it decided, bit 1 would be cleared and the
            // cases expecting 0x82 or 0x9E would fail.
            later->headerValue = later->headerMask = 0x8000;
            later->dataMask = 0xFF;
        });
        EXPECT_EQ(out.bytes()[338], k.after);
    }
}

TEST(USBPDTriggerModel, EncodeWritesItsBitsAndKeepsTheOthers) {
    TRIG t = defaultsAt(200000000);
    quint8* b = t.bytes();
    b[338] = 0x9C; // bits 2-4 and 7 kept, 5 and 6 written
    b[339] = 0xF0; // 4 and 7 kept, 5 and 6 carried as flags
    b[334] = 0xFD; // +333 bits 10-15
    b[336] = 0xFC; // +335 bits 10-15
    b[341] = 0x8E; // record 0 position bits 9-11 and 15
    b[recordAt(7) + 1] = 0xFF;
    t.headerWord = 0xFFFE;
    t.flags |= 1;

    USBPD_ClauseStruct m(&t);
    m.encodeProtocol(false);
    EXPECT_TRUE(m.isLoaded());
    EXPECT_EQ(m.headerWord(), -2);
    EXPECT_EQ(m.dataRate, 300u);
    EXPECT_EQ(m.eventFlags, USBPD_ClauseStruct::DataCondition | USBPD_ClauseStruct::Carried5 |
                                USBPD_ClauseStruct::Carried6);

    // A plain assignment drops both Carried flags, so bits 5 and 6 of +339 come out clear although
    // the block had them set.
    m.eventFlags = USBPD_ClauseStruct::StartOfFrame | USBPD_ClauseStruct::EndOfFrame |
                   USBPD_ClauseStruct::Crc32Error | USBPD_ClauseStruct::SopError |
                   USBPD_ClauseStruct::EopError | USBPD_ClauseStruct::ChunkedBitError;
    m.condition(7)->positionWord = 0x0808;
    m.clearCollectArea();
    m.setHeaderWord(100);
    m.encodeProtocol(true);
    const TRIG& o = m.block();
    EXPECT_EQ(o.headerWord, 100);
    EXPECT_EQ(o.flags & 1, 1u);
    EXPECT_EQ(o.bytes()[338], 0xFC);
    EXPECT_EQ(o.bytes()[339], 0x9F); // flags 7 and 8 dropped, 4 and 7 kept
    EXPECT_EQ(word(o, 333), 0xFC00 | 333);
    EXPECT_EQ(word(o, 335), 0xFC00 | 167);
    EXPECT_EQ(word(o, 340), 0x8E00);
    EXPECT_EQ(word(o, recordAt(7)), 0xCE08); // kept 0x8E00, data kind 4, offset 8
    EXPECT_TRUE(m.isLoaded());

    // Each flag into its own bit only.
    const int bitOf[9][2] = {{338, 6}, {338, 5}, {-1, 0},  {339, 0}, {339, 1},
                             {339, 2}, {339, 3}, {339, 5}, {339, 6}};
    // Row f of bitOf gives the byte and bit for flag value 1 << f. Row 2 names no bit: without a
    // data pattern that flag leaves both bytes alone.
    for (int f = 0; f < 9; ++f) {
        const TRIG one =
            applied(defaultsAt(0), [&](USBPD_ClauseStruct& mm) { mm.eventFlags = quint16(1u << f); });
        // The constant 0x02 is bit 1, set in the default block and kept by an encode that has no
        // data pattern.
        const quint8 expect338 = quint8(0x02 | (bitOf[f][0] == 338 ? 1u << bitOf[f][1] : 0));
        const quint8 expect339 = quint8(bitOf[f][0] == 339 ? 1u << bitOf[f][1] : 0);
        EXPECT_EQ(one.bytes()[338], expect338) << "flag " << f;
        EXPECT_EQ(one.bytes()[339], expect339) << "flag " << f;
    }
}

TEST(USBPDTriggerModel, BlockWithoutTheLoadedBitStartsFromDefaults) {
    TRIG t = defaultsAt(200000000);
    USBPD_ClauseStruct m(&t);
    EXPECT_FALSE(m.isLoaded());
    // Decoding must not mark a block as loaded by itself: the bit is clear in the defaults and has
    // to stay clear.
    m.encodeProtocol(false);
    EXPECT_FALSE(m.isLoaded());
}

TEST(USBPDTriggerModel, ChannelIsSignalZeroAt329) {
    TRIG t = defaultsAt(0);
    USBPD_ClauseStruct m(&t);
    m.setChannel(0, 11);
    // The trigger has one signal, so setting signal 1 must leave the 11 at +329 untouched, and
    // asking for it gives -1.
    m.setChannel(1, 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(m.block().bytes() + 329), 11u);
    EXPECT_EQ(m.channel(0), 11);
    EXPECT_EQ(m.channel(1), -1);
}

// The command holds the 16-bit channel mask at 0, the packed state machine from 20, the seven
// bytes +333 to +339 at 109, and the 176 record bytes at 116, which end exactly at 292. Channel 3
// gives the mask 1 << 3 = 0x08.
TEST(USBPDTriggerModel, CommandCarriesHeaderStateMachineTimingAndRecords) {
    EXPECT_EQ(USBPD_ClauseStruct::commandSize(), 292);
    TRIG t = filled(0);
    quint8* b = t.bytes();
    for (int k = 0; k < 88; ++k)
        b[240 + k] = quint8(k * 7 + 1);
    for (int k = 0; k < 7; ++k)
        b[333 + k] = quint8(0xB0 + k);
    for (int k = 0; k < 176; ++k)
        b[340 + k] = quint8(k ^ 0x5A);
    b[516] = 0xEE; // past the records
    qToLittleEndian<quint32>(3, b + 329);
    const TRIG before = t;

    QList<int> channels;
    // The returned array belongs to the caller and is released here with delete[] through the
    // unique_ptr.
    std::unique_ptr<quint8[]> cmd(USBPD_ClauseStruct::buildCommand(&t, &channels));
    ASSERT_TRUE(cmd);
    Bytes expect(292, 0);
    expect[0] = 0x08;
    // The expected bytes come from packStateMachine itself, so this test covers where the packed
    // data lands, not how it is packed.
    packStateMachine(b + 240, expect.data() + 20);
    std::memcpy(expect.data() + 109, b + 333, 7);
    std::memcpy(expect.data() + 116, b + 340, 176);
    EXPECT_EQ(Bytes(cmd.get(), cmd.get() + 292), expect);
    EXPECT_EQ(channels, QList<int>{3});
    EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0);

    // The 16-bit mask holds channels 0..15 only.
    for (quint32 c : {16u, 31u}) {
        qToLittleEndian<quint32>(c, b + 329);
        // The list is replaced by each call, not extended, and it still names channel 16 or 31
        // although the mask has no bit for it.
        cmd.reset(USBPD_ClauseStruct::buildCommand(&t, &channels));
        EXPECT_EQ(cmd[0] | cmd[1], 0) << c;
        EXPECT_EQ(channels, QList<int>{int(c)});
    }
    EXPECT_EQ(USBPD_ClauseStruct::buildCommand(nullptr), nullptr);
}

} // namespace

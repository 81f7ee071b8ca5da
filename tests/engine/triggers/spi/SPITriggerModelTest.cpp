// The SPI trigger's engine: word placement in the 128-bit value and mask
// fields (expected records printed by spi_record_oracle.py), the records read
// back, blocks out of range, the line settings with the defaults mark, both
// default writers byte for byte and the 396-byte command.
#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/spi/SPI_ClauseStruct.h"
#include "engine/triggers/spi/SPI_TrigObj.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <memory>
#include <vector>

namespace {

TRIG blockAt(quint64 rate) {
    TRIG t;
    initTriggerBlock(&t);
    t.sampleRate = rate;
    return t;
}

std::vector<quint8> bytesOf(const quint8* p, int size) {
    return std::vector<quint8>(p, p + size);
}

quint8* recordOf(TRIG& t, int i) {
    return t.bytes() + kSPICondOffset + kSPICondSize * i;
}

struct Word {
    quint32 value, mask;
};

struct PlacementCase {
    const char* name;
    quint32 wordSize;
    std::vector<Word> words; // word 1 first
    quint8 flags;
    quint16 offset;
    int n;
    const char* record; // hex, from spi_record_oracle.py
    int placedFrom;     // first word that reads back (1-based)
};

TEST(SPITrigger, WordPlacementAndReadBack) {
    const PlacementCase cases[] = {
        {"two bytes",
         8,
         {{0xA5, 0xFF}, {0x3C, 0xFF}},
         0x00,
         0,
         2,
         "c700f03ca50000000000000000000000000000ffff0000000000000000000000000000",
         1},
        {"fixed offset 3",
         8,
         {{0xA5, 0xFF}, {0x3C, 0xFF}},
         0x80,
         3,
         2,
         "cf27f03ca50000000000000000000000000000ffff0000000000000000000000000000",
         1},
        {"don't-care word first",
         8,
         {{0x12, 0x00}, {0x55, 0x0F}},
         0x60,
         0,
         2,
         "f700f0551200000000000000000000000000000f000000000000000000000000000000",
         1},
        {"widest, five words",
         32,
         {{0x11111111, 0xFFFFFFFF},
          {0x89ABCDEF, 0xFFFF0000},
          {0x01234567, 0x0000FFFF},
          {0xDEADBEEF, 0xFFFFFFFF},
          {0xCAFEF00D, 0x80000001}},
         0xA1,
         0,
         5,
         "ef9ff00df0fecaefbeadde67452301efcdab8901000080ffffffffffff00000000ffff",
         2},
        {"12 bits at offset 100",
         12,
         {{0xABC, 0xFFF}, {0x123, 0xF0F}, {0x456, 0x00F}},
         0x80,
         100,
         3,
         "cfd3f4563412bc0a00000000000000000000000ff0f0ff0f0000000000000000000000",
         1},
        {"5 bits, eight words",
         5,
         {{3, 0x1F}, {4, 0x1F}, {5, 0x1F}, {6, 0x1F}, {7, 0x1F}, {8, 0x1F}, {9, 0x1F}, {10, 0x1F}},
         0x82,
         50,
         8,
         "cf21f12aa1630a190000000000000000000000ffffffffff0000000000000000000000",
         1},
        {"1 bit, trailing unused",
         1,
         {{1, 1}, {0, 1}, {1, 0}, {0, 0}},
         0x00,
         0,
         2,
         "c700f00200000000000000000000000000000003000000000000000000000000000000",
         1},
        {"no cared word",
         8,
         {{0x77, 0}, {0x66, 0}},
         0x80,
         9,
         0,
         "cf00f00000000000000000000000000000000000000000000000000000000000000000",
         1},
    };
    for (const PlacementCase& c : cases) {
        TRIG t = blockAt(100000000);
        std::memset(recordOf(t, 2), 0xFF, kSPICondSize); // kept bits stay, fields are rewritten
        t.bytes()[349] = quint8(c.wordSize);
        SPI_ClauseStruct m(&t);
        m.wordSize = quint8(c.wordSize);
        SPI_TrigObj* obj = m.condition(2);
        obj->wordSize = c.wordSize;
        obj->flags = c.flags;
        obj->offset = c.offset;
        for (size_t k = 0; k < c.words.size(); ++k) {
            obj->values[k] = c.words[k].value;
            obj->masks[k] = c.words[k].mask;
        }
        obj->setSet(true);
        m.encodeProtocol(true);
        TRIG& b = m.block();
        const QByteArray expected = QByteArray::fromHex(c.record);
        EXPECT_EQ(bytesOf(reinterpret_cast<const quint8*>(expected.constData()), kSPICondSize),
                  bytesOf(recordOf(b, 2), kSPICondSize))
            << c.name;
        EXPECT_EQ(c.n, b.bytes()[120 + 2]) << c.name;
        EXPECT_EQ(c.flags & 0x1F, b.bytes()[112 + 2]) << c.name;
        EXPECT_EQ(0x04, b.bytes()[231]) << c.name;

        SPI_ClauseStruct back(&b);
        back.encodeProtocol(false);
        const SPI_TrigObj* r = back.condition(2);
        EXPECT_EQ(c.flags, r->flags) << c.name;
        EXPECT_EQ(c.n ? c.offset : 0, r->offset) << c.name;
        EXPECT_EQ(c.wordSize, r->wordSize) << c.name;
        EXPECT_TRUE(r->isSet());
        for (int k = 0; k < kSPIMaxWords; ++k) {
            const bool placed = k + 1 >= c.placedFrom && k < c.n;
            const quint32 keep = c.wordSize >= 32 ? 0xFFFFFFFF : (1u << c.wordSize) - 1;
            EXPECT_EQ(placed ? c.words[k].value & keep : 0, r->values[k]) << c.name << " word " << k + 1;
            EXPECT_EQ(placed ? c.words[k].mask & keep : 0, r->masks[k]) << c.name << " word " << k + 1;
        }
    }
}

TEST(SPITrigger, RecordsFromDamagedBlocksAreBounded) {
    TRIG t = blockAt(100000000);
    quint8* r = recordOf(t, 0);
    std::memset(r + 3, 0xFF, 32);
    r[0] = 0x08;                             // fixed offset
    qToLittleEndian<quint16>(0x0000, r + 1); // last bit before the words: no negative offset
    t.bytes()[120] = 12;                     // word count above eight
    t.bytes()[112] = 9;                      // no such direction
    t.bytes()[349] = 0x3F | 0xC0;            // word size 63
    recordOf(t, 1)[0] = 0x08;
    qToLittleEndian<quint16>(0x0FFF, recordOf(t, 1) + 1);
    t.bytes()[121] = 3;
    SPI_ClauseStruct m(&t);
    m.encodeProtocol(false);
    const SPI_TrigObj* a = m.condition(0);
    EXPECT_EQ(32u, a->wordSize);
    EXPECT_EQ(32, m.wordSize);
    EXPECT_EQ(0x83, a->flags);
    EXPECT_EQ(0, a->offset);
    for (int k = 0; k < kSPIMaxWords; ++k) // four 32-bit words fit: 8..5
        EXPECT_EQ(k >= 4 ? 0xFFFFFFFFu : 0u, a->masks[k]) << k;

    // A word size of 0 reads and places nothing and divides nothing.
    t.bytes()[349] = 0;
    SPI_ClauseStruct z(&t);
    z.encodeProtocol(false);
    EXPECT_EQ(0u, z.condition(1)->wordSize);
    EXPECT_EQ(0, z.condition(1)->offset);
    EXPECT_EQ(0u, z.condition(0)->masks[7]);
    SPI_TrigObj* w = z.condition(3);
    w->masks[0] = 0xFF;
    w->flags = 0x80;
    w->offset = 4;
    z.encodeProtocol(true);
    const quint8* rec = recordOf(z.block(), 3);
    EXPECT_EQ(std::vector<quint8>(34, 0), bytesOf(rec + 1, 34));
    EXPECT_EQ(1, z.block().bytes()[123]);
}

TEST(SPITrigger, LineSettingsAndDefaultsMark) {
    TRIG t = blockAt(100000000);
    t.bytes()[344] = 0x1F; // bits 0-4, 4-7 of +345 and 6-7 of +349 are kept
    t.bytes()[345] = 0xA0;
    t.bytes()[349] = 0xC0;
    t.headerWord = 0xFFF0;
    SPI_ClauseStruct m(&t);
    m.encodeProtocol(false);
    EXPECT_EQ(-16, m.headerWord());
    m.options = SPI_ClauseStruct::FallingEdge | SPI_ClauseStruct::ChipSelectActiveHigh | (9 << 3);
    m.frameGuardTime = 0x2ABCD; // 18 bits
    m.wordSize = 16;
    m.setChannel(0, 4);
    m.setChannel(3, 7);
    m.setChannel(4, 9); // no such signal
    m.encodeProtocol(true);
    const quint8* b = m.block().bytes();
    const quint8 settings[] = {0xDF, 0xA9, 0xCD, 0xAB, 0x02, 0xD0, 0x00};
    EXPECT_EQ(bytesOf(settings, 7), bytesOf(b + 344, 7));
    EXPECT_EQ(4, m.channel(0));
    EXPECT_EQ(7, m.channel(3));
    EXPECT_EQ(-1, m.channel(4));
    EXPECT_TRUE(m.isClauseSet());
    EXPECT_EQ(1u, m.block().flags & 1);

    SPI_ClauseStruct back(&m.block());
    back.encodeProtocol(false);
    EXPECT_EQ(m.options, back.options);
    EXPECT_EQ(0x2ABCDu, back.frameGuardTime);
    EXPECT_EQ(16, back.wordSize);
    EXPECT_TRUE(back.isClauseSet());
    EXPECT_FALSE(back.fDefaultsMark);

    // A block with the defaults mark reads as unset, and encoding keeps the mark.
    TRIG marked = m.block();
    marked.bytes()[350] = 0x08;
    SPI_ClauseStruct d(&marked);
    d.encodeProtocol(false);
    EXPECT_TRUE(d.fDefaultsMark);
    EXPECT_FALSE(d.isClauseSet());
    d.encodeProtocol(true);
    EXPECT_EQ(0x08, d.block().bytes()[350]);
}

TEST(SPITrigger, DefaultBlocksByteExact) {
    const auto expected = [](quint32 clk, quint32 cs, quint32 mosi, quint32 miso, quint64 rateCopy) {
        std::vector<quint8> e(sizeof(TRIG), 0);
        qToLittleEndian<quint32>(0x006504F0, e.data());
        qToLittleEndian<quint64>(rateCopy, e.data() + 232);
        qToLittleEndian<quint32>(clk, e.data() + 328);
        qToLittleEndian<quint32>(cs, e.data() + 332);
        qToLittleEndian<quint32>(mosi, e.data() + 336);
        qToLittleEndian<quint32>(miso, e.data() + 340);
        e[349] = 8;
        e[350] = 0x08;
        return e;
    };
    const quint16 paChannels[4] = {5, 6, 7, 4}; // chip select, MOSI, MISO, clock
    struct Case {
        const char* name;
        void (*write)(TRIG*, const quint16*);
        std::vector<quint8> expected;
    } cases[] = {
        {"defaults", [](TRIG* t, const quint16*) { SPI_ClauseStruct::writeDefaults(t, true); },
         expected(1, 0, 2, 3, 0)},
        {"protocol",
         [](TRIG* t, const quint16* ch) { SPI_ClauseStruct::writeProtocolDefaults(t, ch, 9600, 1, &t, 4); },
         expected(4, 5, 6, 7, 200000000)},
    };
    for (const Case& c : cases) {
        TRIG t = blockAt(500000000);
        std::memset(t.bytes() + 4, 0x5A, 1260);
        c.write(&t, paChannels);
        EXPECT_EQ(c.expected, bytesOf(t.bytes(), sizeof t)) << c.name;
        SPI_ClauseStruct m(&t);
        m.encodeProtocol(false);
        EXPECT_TRUE(m.fDefaultsMark) << c.name;
        EXPECT_FALSE(m.isClauseSet()) << c.name;
        EXPECT_EQ(8, m.wordSize) << c.name;
    }
}

TEST(SPITrigger, CommandFromBlock) {
    TRIG t = blockAt(100000000);
    qToLittleEndian<quint32>(16, t.bytes() + 328); // clock mask 0
    qToLittleEndian<quint32>(0, t.bytes() + 332);
    qToLittleEndian<quint32>(9, t.bytes() + 336);
    qToLittleEndian<quint32>(15, t.bytes() + 340);
    t.bytes()[344] = 0x20; // no chip select: its mask is sent all the same
    t.stateMachine.startState = 0x01;
    t.stateMachine.states[0].maskA = 0x03;
    setTrigControlWord(t.stateMachine.states[0].controlA, kTrigCtlTrigger | kTrigCtlInUse);
    const quint8 settings[7] = {0x20, 0x03, 0x10, 0x27, 0x01, 0x08, 0x08};
    std::memcpy(t.bytes() + 344, settings, 7);
    std::memset(t.bytes() + 112, 0x33, 16); // per-condition bytes are not sent
    for (int k = 0; k < 280; ++k)
        t.bytes()[351 + k] = quint8(k * 7 + 1);
    t.bytes()[631] = 0xEE; // past the last record

    std::vector<quint8> e(kSPICommandSize, 0);
    e[2] = 0x01;       // chip select 0
    e[5] = 0x02;       // MOSI 9
    e[7] = 0x80;       // MISO 15
    e[20 + 3] = 0x03;  // mask A of state 0
    e[20 + 20] = 0x01; // start state 0, state 0 next none
    e[20 + 31] = 0x01; // trigger mark of state 0
    std::memcpy(e.data() + 109, settings, 7);
    for (int k = 0; k < 280; ++k)
        e[116 + k] = quint8(k * 7 + 1);

    std::unique_ptr<quint8[]> cmd(SPI_ClauseStruct::buildCommand(&t));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(e, bytesOf(cmd.get(), SPI_ClauseStruct::commandSize()));
    EXPECT_EQ(396, SPI_ClauseStruct::commandSize());
    EXPECT_EQ(nullptr, SPI_ClauseStruct::buildCommand(nullptr));
}

} // namespace

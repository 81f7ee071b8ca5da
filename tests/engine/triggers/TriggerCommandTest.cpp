// The packed state machine, the trigger command of a protocol dialog's block
// and the protocol analyzer's trigger command.
#include "engine/triggerblock/TriggerCommand.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::pair<int, quint8>>;

struct PackCase {
    const char* name;
    Bytes area;     // bytes of the 88-byte area (block offset - 240)
    Bytes expected; // bytes of the 89-byte output that are not zero
};

// Full state i: mask A at 4+7i, word A at 5+7i, mask B 7+7i, word B 8+7i,
// else 10+7i; states 8, 9 at 60, 62 (links) and 61, 63 (flags).
const PackCase kPackCases[] = {
    {"all zero", {}, {}},
    {"reserved bytes pass through", {{0, 1}, {1, 2}, {2, 3}}, {{0, 1}, {1, 2}, {2, 3}}},
    {"condition-A masks and timer conditions",
     {{4 + 21, 0x0F}, {5 + 49, 0x0E}, {4, 0x81}},
     {{3 + 6, 0x0F}, {4 + 14, 0x0E}, {3, 0x81}}},
    {"next stream: start, states 0..7, 8, 9",
     {{3, 0x01},
      {5, 0x20},
      {12, 0x30},
      {19, 0x40},
      {26, 0x50},
      {33, 0x60},
      {40, 0x70},
      {47, 0x80},
      {54, 0x90},
      {60, 0x0A},
      {62, 0x0B}},
     {{20, 0x21}, {21, 0x43}, {22, 0x65}, {23, 0x87}, {24, 0xA9}, {25, 0x0B}}},
    {"else stream, high nibbles of full states dropped",
     {{10, 0xF1},
      {17, 0xF2},
      {24, 0xF3},
      {31, 0xF4},
      {38, 0xF5},
      {45, 0xF6},
      {52, 0xF7},
      {59, 0xF8},
      {60, 0x90},
      {62, 0xA0}},
     {{26, 0x21}, {27, 0x43}, {28, 0x65}, {29, 0x87}, {30, 0xA9}}},
    {"AND plane of word A", {{6, 0x01}, {6 + 49, 0x01}}, {{19, 0x81}}},
    {"trigger plane and counter states", {{6 + 14, 0x02}, {63, 0x01}}, {{31, 0x04}, {32, 0x02}}},
    {"reset counter 1 plane", {{6 + 14, 0x40}, {63, 0x20}}, {{33, 0x04}, {34, 0x02}}},
    {"reset counter 2 plane", {{6 + 14, 0x80}, {63, 0x40}}, {{35, 0x04}, {36, 0x02}}},
    {"start timer 1 plane", {{6 + 14, 0x04}, {61, 0x02}}, {{37, 0x04}, {38, 0x01}}},
    {"start timer 2 plane", {{6 + 14, 0x08}, {61, 0x04}, {63, 0x04}}, {{39, 0x04}, {40, 0x03}}},
    {"counters keep 15 bits",
     {{64, 0x05}, {65, 0x80}, {66, 0x01}, {68, 0xFF}, {69, 0xFF}},
     {{45, 0x05}, {47, 0xFF}, {48, 0x7F}}},
    {"timers keep 48 bits",
     {{72, 0xEF},
      {73, 0xCD},
      {74, 0xAB},
      {75, 0x89},
      {76, 0x67},
      {77, 0x45},
      {78, 0x23},
      {79, 0x01},
      {80, 0x01},
      {86, 0xFF},
      {87, 0xFF}},
     {{49, 0xEF}, {50, 0xCD}, {51, 0xAB}, {52, 0x89}, {53, 0x67}, {54, 0x45}, {55, 0x01}}},
    {"condition B",
     {{7 + 7, 0x22}, {8 + 7, 0x3F}, {9 + 7, 0x01}},
     {{61 + 2, 0x22}, {62 + 2, 0x0F}, {77, 0x02}, {78, 0x30}}},
    {"planes of word B",
     {{9 + 42, 0xCE}, {8 + 49, 0x50}},
     {{82, 0x40}, {83, 0x40}, {84, 0x40}, {85, 0x40}, {86, 0x40}, {81, 0x50}}},
    {"in-use bits and carried nibbles are not sent",
     {{3, 0xF0}, {6, 0x30}, {6 + 7, 0x30}, {9, 0x30}, {9 + 49, 0x30}, {61, 0x98}, {63, 0x98}},
     {}},
};

TEST(TriggerCommand, PackStateMachineCases) {
    for (const PackCase& c : kPackCases) {
        quint8 area[88] = {};
        for (const auto& b : c.area)
            area[b.first] = b.second;
        quint8 out[kPackedStateMachineSize + 1];
        std::memset(out, 0xCC, sizeof out);
        EXPECT_EQ(kPackedStateMachineSize, packStateMachine(area, out)) << c.name;
        quint8 expected[kPackedStateMachineSize] = {};
        for (const auto& b : c.expected)
            expected[b.first] = b.second;
        for (int i = 0; i < kPackedStateMachineSize; ++i)
            EXPECT_EQ(expected[i], out[i]) << c.name << ", byte " << i;
        EXPECT_EQ(0xCC, out[kPackedStateMachineSize]) << c.name << ": wrote past 89 bytes";
    }
}

// The documented packing examples, set through the block's records rather
// than raw offsets: each names the output bytes it fixes.
TEST(TriggerCommand, PackStateMachineDocumentedExamples) {
    struct Example {
        const char* name;
        void (*fill)(TRIG_STATE_MACHINE&);
        Bytes expected; // output bytes checked, all others must be 0
    };
    const Example examples[] = {
        {"start state 2, state 0 next 1",
         [](TRIG_STATE_MACHINE& sm) {
             sm.startState = 3;
             setTrigControlWord(sm.states[0].controlA, 0x0020);
         },
         {{20, 0x23}}},
        {"else 3 of state 8, next of state 9",
         [](TRIG_STATE_MACHINE& sm) {
             sm.shortStates[0].links = 0x40;
             sm.shortStates[1].links = 0x02;
         },
         {{30, 0x04}, {25, 0x02}}},
        {"loop count 40000 keeps 15 bits",
         [](TRIG_STATE_MACHINE& sm) { sm.loopCount[0] = 40000; },
         {{45, 0x40}, {46, 0x1C}}},
        {"tick count 2^48 + 5 keeps 48 bits",
         [](TRIG_STATE_MACHINE& sm) { sm.timerTicks[1] = (quint64(1) << 48) + 5; },
         {{55, 0x05}}},
        {"state-in-use bits are not sent",
         [](TRIG_STATE_MACHINE& sm) {
             for (TRIG_STATE& s : sm.states) {
                 setTrigControlWord(s.controlA, kTrigCtlInUse);
                 setTrigControlWord(s.controlB, kTrigCtlInUse);
             }
         },
         {}},
    };
    for (const Example& e : examples) {
        TRIG_STATE_MACHINE sm = {};
        e.fill(sm);
        quint8 out[kPackedStateMachineSize];
        std::memset(out, 0xCC, sizeof out);
        packStateMachine(reinterpret_cast<const quint8*>(&sm), out);
        quint8 expected[kPackedStateMachineSize] = {};
        for (const auto& b : e.expected)
            expected[b.first] = b.second;
        for (int i = 0; i < kPackedStateMachineSize; ++i)
            EXPECT_EQ(expected[i], out[i]) << e.name << ", byte " << i;
    }
}

// A block with a state machine, channels and protocol bytes in every area a
// frame reads.
TRIG filledBlock() {
    TRIG t;
    initTriggerBlock(&t);
    quint8* b = t.bytes();
    for (int i = 240; i < 1264; ++i)
        b[i] = quint8(i * 7);
    std::memset(b + 240, 0, 88);
    b[243] = 0x01;
    b[244] = 0x03;
    qToLittleEndian<quint16>(0x3200, b + 245);
    b[250] = 0x01;
    return t;
}

QByteArray commandOf(const TRIG& t, int type, bool port, QList<int>* channels = nullptr) {
    const TrigCmdFrame* f = trigCmdFrameOfType(type);
    if (!f)
        return QByteArray();
    std::unique_ptr<quint8[]> cmd(buildTriggerCommand(t, *f, port, channels));
    return QByteArray(reinterpret_cast<const char*>(cmd.get()), f->commandSize());
}

TEST(TriggerCommand, FramesOfTheProtocols) {
    const struct {
        int type, size, settings, settingsLength, conditions, recordBytes;
    } rows[] = {
        {9, 279, 337, 26, 363, 144},  {29, 279, 337, 26, 363, 144}, {32, 279, 337, 26, 363, 144},
        {15, 388, 337, 11, 348, 268}, {33, 388, 337, 11, 348, 268}, {8, 336, 333, 11, 344, 216},
        {34, 456, 333, 11, 344, 336}, {13, 371, 333, 6, 339, 256},  {31, 172, 333, 7, 340, 56},
        {25, 292, 333, 7, 340, 176},  {44, 260, 333, 7, 340, 144},  {16, 269, 337, 8, 345, 152},
        {48, 536, 333, 11, 344, 416}, {11, 269, 332, 8, 340, 152},  {12, 184, 336, 3, 339, 72},
        {45, 316, 336, 7, 343, 200},  {14, 396, 344, 7, 351, 280},
    };
    const TRIG t = filledBlock();
    for (const auto& r : rows) {
        const QByteArray cmd = commandOf(t, r.type, false);
        ASSERT_EQ(r.size, cmd.size()) << r.type;
        quint8 packed[kPackedStateMachineSize];
        packStateMachine(t.bytes() + 240, packed);
        EXPECT_EQ(cmd.mid(20, 89), QByteArray(reinterpret_cast<const char*>(packed), 89)) << r.type;
        const QByteArray b(reinterpret_cast<const char*>(t.bytes()), sizeof t);
        EXPECT_EQ(cmd.mid(109, r.settingsLength), b.mid(r.settings, r.settingsLength)) << r.type;
        EXPECT_EQ(cmd.mid(109 + r.settingsLength), b.mid(r.conditions, r.recordBytes)) << r.type;
    }
    EXPECT_EQ(nullptr, trigCmdFrameOfType(2));
    EXPECT_EQ(nullptr, trigCmdFrameOfType(10));
}

TEST(TriggerCommand, HeaderChannelMasks) {
    TRIG t = filledBlock();
    quint8* b = t.bytes();
    // SPI: four signals from 328; a channel past 15 is real but has no mask,
    // and a number past the LA channels is none.
    qToLittleEndian<quint32>(0, b + 328);
    qToLittleEndian<quint32>(15, b + 332);
    qToLittleEndian<quint32>(16, b + 336);
    qToLittleEndian<quint32>(0xFFFFFFFF, b + 340);
    QList<int> channels;
    QByteArray cmd = commandOf(t, 14, false, &channels);
    EXPECT_EQ(cmd.left(20).toHex(), QByteArray("0100008000000000" + QByteArray(24, '0')));
    EXPECT_EQ(channels, (QList<int>{0, 15, 16, -1}));
    qToLittleEndian<quint32>(32, b + 336);
    qToLittleEndian<quint32>(4095, b + 340);
    cmd = commandOf(t, 14, false, &channels);
    EXPECT_EQ(cmd.left(20).toHex(), QByteArray("0100008000000000" + QByteArray(24, '0')));
    EXPECT_EQ(channels, (QList<int>{0, 15, 32, 4095}));
    qToLittleEndian<quint32>(16, b + 336);
    qToLittleEndian<quint32>(0xFFFFFFFF, b + 340);
    // SPI has no dedicated port: the flag changes nothing.
    EXPECT_EQ(commandOf(t, 14, true), cmd);

    // UART: two signals at 329, 333; the dedicated port takes channels 14, 15.
    qToLittleEndian<quint32>(3, b + 329);
    qToLittleEndian<quint32>(4, b + 333);
    cmd = commandOf(t, 15, false, &channels);
    EXPECT_EQ(cmd.left(6).toHex(), QByteArray("080010000000"));
    EXPECT_EQ(channels, (QList<int>{3, 4}));
    cmd = commandOf(t, 15, true, &channels);
    EXPECT_EQ(cmd.left(6).toHex(), QByteArray("004000800000"));
    EXPECT_EQ(channels, (QList<int>{14, 15}));
    cmd = commandOf(t, 13, true, &channels); // PROFIBUS: one port line, channel 14
    EXPECT_EQ(cmd.left(4).toHex(), QByteArray("00400000"));
    EXPECT_EQ(channels, (QList<int>{14}));

    // One signal (CAN at 329): a channel of 16..31 goes on in the header's
    // next u16, which no other signal takes; from 32 it has no mask.
    const struct {
        quint32 channel;
        const char* header;
    } single[] = {{5, "20000000"}, {16, "00000100"}, {20, "00001000"}, {31, "00000080"}, {32, "00000000"}};
    for (const auto& s : single) {
        qToLittleEndian<quint32>(s.channel, b + 329);
        cmd = commandOf(t, 8, false, &channels);
        EXPECT_EQ(cmd.left(20).toHex(), QByteArray(s.header) + QByteArray(32, '0')) << s.channel;
        EXPECT_EQ(channels, (QList<int>{int(s.channel)})) << s.channel;
    }
    // The port still gives its own mask.
    qToLittleEndian<quint32>(20, b + 329);
    cmd = commandOf(t, 8, true, &channels);
    EXPECT_EQ(cmd.left(4).toHex(), QByteArray("00800000"));
}

TEST(TriggerCommand, FieldsOutsideTheFrameDoNotReachTheCommand) {
    const TRIG t = filledBlock();
    const QByteArray before = commandOf(t, 9, false);
    TRIG u = t;
    u.headerWord = 100;
    u.flags = 0xFFFFFFFF;
    u.clause.timerSetFlags = 0x03;
    u.clause.conditionSetFlags = 0xFF;
    for (quint32& r : u.buttonRecords)
        r = 0x80010003;
    u.passCount = 7;
    u.sampleRate = 1;
    EXPECT_EQ(commandOf(u, 9, false), before);
}

TEST(TriggerCommand, ProtocolAnalyzerI2cCommandMatchesFixture) {
    const QByteArray expected = sxatest::hexBytes([] {
        QByteArray text;
        for (const QByteArray& line :
             sxatest::readFixture(QStringLiteral("triggers/i2c_trigger_command.hex")).split('\n'))
            if (!line.startsWith('#'))
                text += line + ' ';
        return text;
    }()
                                                      .constData());
    ASSERT_EQ(279, expected.size());
    quint8 settings[26];
    for (int i = 0; i < 26; ++i)
        settings[i] = quint8(i + 1);
    quint8 condition[18];
    for (int i = 0; i < 18; ++i)
        condition[i] = quint8(0x30 + i);
    const quint8 channels[2] = {2, 5};
    quint8* raw = nullptr;
    ASSERT_EQ(279, buildProtocolTriggerCommand(&raw, 9, channels, settings, condition, 1));
    std::unique_ptr<quint8[]> cmd(raw);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(cmd.get()), 279).toHex(), expected.toHex());
}

TEST(TriggerCommand, ProtocolAnalyzerCommandSizesAndRefusals) {
    quint8 channels[20];
    std::memset(channels, 17, sizeof channels);
    channels[0] = 3;
    quint8 conditions[8 * 52] = {};
    const struct { int id, size; } sizes[] = {{8, 336}, {9, 279}, {27, 279}, {28, 279}, {48, 536}};
    for (const auto& s : sizes) {
        quint8* c = nullptr;
        EXPECT_EQ(s.size, buildProtocolTriggerCommand(&c, s.id, channels, nullptr, conditions, 8)) << s.id;
        ASSERT_NE(nullptr, c);
        // Channel 17 adds nothing to the mask.
        EXPECT_EQ(0x0008, qFromLittleEndian<quint16>(c)) << s.id;
        EXPECT_EQ(0xFF, c[20 + 3]) << s.id; // state 0 waits on conditions 0..7
        delete[] c;
    }
    quint8* empty = nullptr;
    ASSERT_EQ(279, buildProtocolTriggerCommand(&empty, 9, channels, nullptr, nullptr, 0));
    for (int i = 20; i < 109; ++i)
        EXPECT_EQ(0, empty[i]) << "no condition, no state machine: " << i;
    delete[] empty;

    const struct {
        const char* name;
        int id, count;
        bool records;
    } refused[] = {
        {"unknown id", 0, 1, true},      {"I2S has no command", 10, 1, true},
        {"another id", 100, 1, true},    {"nine conditions", 9, 9, true},
        {"negative count", 9, -1, true}, {"missing records", 9, 1, false},
    };
    for (const auto& r : refused) {
        quint8* c = reinterpret_cast<quint8*>(1);
        EXPECT_EQ(0, buildProtocolTriggerCommand(&c, r.id, channels, nullptr,
                                                 r.records ? conditions : nullptr, r.count))
            << r.name;
        EXPECT_EQ(nullptr, c) << r.name;
    }
}

} // namespace

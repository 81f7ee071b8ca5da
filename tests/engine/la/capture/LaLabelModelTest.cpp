// The single-level trigger's stage words: channel conditions read and
// written by the channel buttons, and the label table's rows, value texts
// and edits over its own copy of the program.
#include "engine/la/capture/LaLabelModel.h"
#include "engine/la/capture/LaTrigCondition.h"
#include "engine/triggers/TrigPatternText.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>

namespace {

struct Words {
    quint16 value, mask, rise, fall;
};

Words stageWords(const LA_TRIG_SETTING& s, int stage) {
    return {s.words[64 + stage], s.words[80 + stage], s.words[96 + stage], s.words[112 + stage]};
}

void setStage(LA_TRIG_SETTING& s, int stage, Words w) {
    s.words[64 + stage] = w.value;
    s.words[80 + stage] = w.mask;
    s.words[96 + stage] = w.rise;
    s.words[112 + stage] = w.fall;
}

bool operator==(const Words& a, const Words& b) {
    return a.value == b.value && a.mask == b.mask && a.rise == b.rise && a.fall == b.fall;
}

std::ostream& operator<<(std::ostream& os, const Words& w) {
    return os << std::hex << "{" << w.value << "," << w.mask << "," << w.rise << "," << w.fall << "}";
}

} // namespace

TEST(LaTrigCondition, StageWordsStoredAndLoaded) {
    enum { L = kTrigLow, H = kTrigHigh, A = kTrigAny, R = kTrigRising, F = kTrigFalling, E = kTrigEither };
    struct {
        const char* name;
        std::vector<int> codes; // channel 0 first
        Words words;
        std::vector<int> loaded; // empty: the codes themselves
    } const cases[] = {
        {"all don't care", std::vector<int>(16, A), {0, 0, 0, 0}, {}},
        {"low, high, either", {L, H, E, A}, {2, 3, 4, 4}, {}},
        {"rising 0, falling 15", {R, A, A, A, A, A, A, A, A, A, A, A, A, A, A, F}, {0, 0, 1, 0x8000}, {}},
        {"high on 15", {A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, H}, {0x8000, 0x8000, 0, 0}, {}},
        // The words hold channels 0..15 only: 16 and up are not stored and
        // load as don't care.
        {"beyond the word",
         {H, A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, H, R, L},
         {1, 1, 0, 0},
         {H, A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, A}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int stage : {0, 3}) {
            LA_TRIG_SETTING s;
            std::memset(&s, 0xEE, sizeof s);
            setStage(s, stage, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}); // cleared before the store
            storeTrigStage(s.words, stage, c.codes.data(), int(c.codes.size()));
            EXPECT_EQ(stageWords(s, stage), c.words);
            // Other stages' words stay.
            EXPECT_EQ(s.words[64 + (stage ^ 1)], 0xEEEE);
            std::vector<int> back(c.codes.size(), -1);
            loadTrigStage(s.words, stage, back.data(), int(back.size()));
            EXPECT_EQ(back, c.loaded.empty() ? c.codes : c.loaded);
        }
    }

    // A level masks an edge of the same channel when the buttons load it;
    // the label table's icons test edges first.
    LA_TRIG_SETTING s{};
    setStage(s, 0, {0, 1, 1, 0});
    EXPECT_EQ(trigCodeLevelsFirst(s.words, 0, 0), kTrigLow);
    EXPECT_EQ(trigCodeEdgesFirst(s.words, 0, 0), kTrigRising);
    // No stage or channel outside the words is read or written.
    setTrigCode(s.words, 16, 0, kTrigHigh);
    setTrigCode(s.words, 0, -1, kTrigHigh);
    setTrigCode(s.words, 0, 16, kTrigHigh);
    EXPECT_EQ(stageWords(s, 0), (Words{0, 1, 1, 0}));
    EXPECT_EQ(trigCodeLevelsFirst(s.words, -1, 0), kTrigAny);
}

TEST(LaTrigCondition, OneEdgePerStage) {
    int codes[8];
    std::fill(std::begin(codes), std::end(codes), int(kTrigAny));
    codes[1] = kTrigHigh;
    ASSERT_TRUE(chooseTrigCode(codes, 8, 3, kTrigRising));
    ASSERT_TRUE(chooseTrigCode(codes, 8, 5, kTrigFalling));
    EXPECT_EQ(codes[3], kTrigAny);
    EXPECT_EQ(codes[5], kTrigFalling);
    EXPECT_EQ(codes[1], kTrigHigh); // levels stay
    ASSERT_TRUE(chooseTrigCode(codes, 8, 5, kTrigLow));
    ASSERT_TRUE(chooseTrigCode(codes, 8, 2, kTrigEither));
    EXPECT_EQ(codes[5], kTrigLow);
    EXPECT_FALSE(chooseTrigCode(codes, 8, 8, kTrigLow));
    EXPECT_FALSE(chooseTrigCode(codes, 8, 0, 6));
    EXPECT_EQ(codes[0], kTrigAny);
}

TEST(TrigPatternText, ToText) {
    struct {
        const char* bits;
        int radix;
        const char* text;
    } const cases[] = {
        {"XXXX0101", 16, "X5h"},
        {"XX010101", 16, "XX010101b"}, // a group mixes don't care and bits
        {"1", 10, "1"},
        {"10110", 16, "16h"}, // the leftmost group is short
        {"XXXXX", 16, "XXh"},
        {"01011010", 2, "01011010b"},
        {"X1011010", 10, "X1011010b"},
        {"11111111111111111111111111111111", 10, "-1"}, // 32 bits, signed
        {"000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0",
         16, "0000000000000000h"}, // at most 64 characters are used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        TrigPattern p;
        std::memset(&p, 0, sizeof p);
        const int n = qMin(int(std::strlen(c.bits)), 64);
        std::memcpy(p.bits, c.bits, size_t(n));
        p.bitCount = qint32(std::strlen(c.bits));
        char text[80];
        EXPECT_TRUE(patternToText(p, text, c.radix));
        EXPECT_STREQ(text, c.text);
    }
}

namespace {

QVector<qint32> run(int first, int last) {
    QVector<qint32> v;
    for (int c = first;; c += first <= last ? 1 : -1) {
        v << c;
        if (c == last)
            break;
    }
    return v;
}

// The labels of a small view: two channels, an ascending and a descending
// bus, a protocol row, a scope row (left out), a broken run and a channel
// past the stage words.
QVector<LaLabelRow> fixtureRows() {
    return {
        {0, {2}, "CH-02"},  {0, {6}, "CH-06"},    {1, run(0, 7), "Bus"},    {1, run(7, 0), "Down"},
        {2, {8, 9}, "I2C"}, {4, {4096}, "Scope"}, {1, {1, 3, 2}, "Broken"}, {0, {20}, "CH-20"},
    };
}

struct ChangeSpy {
    QVector<QPair<QModelIndex, QModelIndex>> changes;
    explicit ChangeSpy(LaLabelModel& m) {
        QObject::connect(&m, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b) { changes << qMakePair(a, b); });
    }
};

} // namespace

TEST(LaLabelModel, RowsAndTexts) {
    LA_TRIG_SETTING block;
    LaLabelModel::fillDefaultBlock(&block);
    LaLabelModel m(fixtureRows(), &block, 0);
    ASSERT_EQ(m.rowCount(), 7);
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "Value");
    EXPECT_FALSE(m.headerData(0, Qt::Vertical).isValid());
    const char* const names[] = {"CH-02", "CH-06", "Bus", "Down", "I2C", "Broken", "CH-20"};
    const char* const channels[] = {"2", "6", "7:0", "0:7", "9:8", "2,3,1", "20"};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(m.data(m.index(r, 0)).toString(), names[r]);
        EXPECT_EQ(m.data(m.index(r, 1)).toString(), channels[r]);
        EXPECT_FALSE(m.data(m.index(r, 2)).isValid());
    }
    EXPECT_EQ(m.data(m.index(2, 2), LaLabelModel::KindRole).toInt(), 1);
    EXPECT_EQ(m.data(m.index(2, 2), Qt::ToolTipRole).toString(), LaLabelModel::syntaxText());
    EXPECT_FALSE(m.data(m.index(0, 2), Qt::ToolTipRole).isValid());
    EXPECT_EQ(m.flags(m.index(0, 2)), Qt::ItemIsEnabled | Qt::ItemIsEditable);
    EXPECT_EQ(m.flags(m.index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_EQ(m.data(m.index(2, 0), LaLabelModel::ValueTextRole).toString(), "XXh");

    LaLabelModel empty({}, &block, 0);
    EXPECT_EQ(empty.rowCount(), 0);
}

TEST(LaLabelModel, ChannelConditions) {
    LA_TRIG_SETTING block{};
    LaLabelModel m(fixtureRows(), &block, 0);
    ChangeSpy spy(m);
    // Rising on 2, then falling on 6: only 6's falling bit is left, and the
    // change reaches from the edited cell to the table's last cell.
    ASSERT_TRUE(m.setData(m.index(0, 2), kTrigRising));
    ASSERT_TRUE(m.setData(m.index(1, 2), kTrigFalling));
    EXPECT_EQ(stageWords(m.block(), 0), (Words{0, 0, 0, 0x40}));
    ASSERT_EQ(spy.changes.size(), 2);
    EXPECT_EQ(spy.changes[1].first, m.index(1, 2));
    EXPECT_EQ(spy.changes[1].second, m.index(6, 2));
    EXPECT_EQ(m.data(m.index(1, 2), LaLabelModel::ConditionRole).toList(), QVariantList{kTrigFalling});

    // Low on a channel holding either: its edges go, its mask bit comes;
    // another channel's edge (as loaded) stays.
    setStage(block, 0, {0, 0, 0x24, 0x04});
    m.setBlock(&block);
    ASSERT_TRUE(m.setData(m.index(0, 2), kTrigLow));
    EXPECT_EQ(stageWords(m.block(), 0), (Words{0, 0x04, 0x20, 0}));
    ASSERT_TRUE(m.setData(m.index(0, 2), kTrigHigh));
    EXPECT_EQ(stageWords(m.block(), 0), (Words{0x04, 0x04, 0x20, 0}));

    // Refused: a code outside the six, another role, a channel without a bit.
    const int before = spy.changes.size();
    EXPECT_FALSE(m.setData(m.index(0, 2), 6));
    EXPECT_FALSE(m.setData(m.index(0, 2), "x"));
    EXPECT_FALSE(m.setData(m.index(0, 2), kTrigLow, Qt::DisplayRole));
    EXPECT_FALSE(m.setData(m.index(6, 2), kTrigRising));
    EXPECT_EQ(stageWords(m.block(), 0), (Words{0x04, 0x04, 0x20, 0}));
    EXPECT_EQ(spy.changes.size(), before);
}

TEST(LaLabelModel, BusValues) {
    struct {
        int row;
        const char* text;
        Words words; // stage 1, from a block with every channel low
        const char* shown;
    } const cases[] = {
        {2, "5Ah", {0x5A, 0xFFFF, 0, 0}, "5Ah"},
        {2, "90", {0x5A, 0xFFFF, 0, 0}, "5Ah"},
        {2, "5Xh", {0x50, 0xFFFF & ~0x0F, 0, 0}, "5Xh"},
        {2, "1X0b", {0x04, 0xFFFF & ~0x02, 0, 0}, "000001X0b"},
        {2, "G0h", {0, 0xFF00, 0, 0}, "XXh"}, // refused: don't care
        {2, "", {0, 0xFF00, 0, 0}, "XXh"},
        {2, "ABCh", {0xAB, 0xFFFF, 0, 0}, "ABh"}, // its first digits that fit
        {3, "01h", {0x80, 0xFFFF, 0, 0}, "01h"},  // declared from 7 down
        {4, "2h", {0x200, 0xFFFF, 0, 0}, "2h"},   // protocol row on 8, 9
        {5, "5h", {0x06, 0xFFFF, 0, 0}, "5h"},    // 1, 3, 2 get 1, 0, 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LA_TRIG_SETTING block{};
        setStage(block, 1, {0, 0xFFFF, 0x10, 0x10});
        LaLabelModel m(fixtureRows(), &block, 1);
        ASSERT_TRUE(m.setData(m.index(c.row, 2), QString::fromLatin1(c.text)));
        const Words expect{c.words.value, c.words.mask, 0x10, 0x10}; // edges untouched
        EXPECT_EQ(stageWords(m.block(), 1), expect);
        EXPECT_EQ(m.data(m.index(c.row, 2), LaLabelModel::ValueTextRole).toString(), c.shown);
        EXPECT_EQ(stageWords(m.block(), 0), (Words{0, 0, 0, 0}));
    }
}

TEST(LaLabelModel, WideAndOutsideRows) {
    // 70 channels: the value text covers the first 64; channels past the
    // stage words show and take don't care.
    LA_TRIG_SETTING block{};
    LaLabelModel m({{1, run(0, 69), "Wide"}, {1, {14, 15, 16, 17}, "Edge"}}, &block, 0);
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "69:0");
    EXPECT_EQ(m.data(m.index(0, 2), LaLabelModel::ValueTextRole).toString(), "XXXXXXXXXXXXXXXXh");
    ASSERT_TRUE(m.setData(m.index(0, 2), "1h"));
    EXPECT_EQ(stageWords(m.block(), 0), (Words{1, 0xFFFF, 0, 0}));
    EXPECT_EQ(m.data(m.index(0, 2), LaLabelModel::ValueTextRole).toString(), "XXXXXXXXXXXX0001h");
    ASSERT_TRUE(m.setData(m.index(1, 2), "Fh"));
    EXPECT_EQ(stageWords(m.block(), 0), (Words{0xC001, 0xFFFF, 0, 0}));
    EXPECT_EQ(m.data(m.index(1, 2), LaLabelModel::ValueTextRole).toString(), "XX11b");
}

TEST(LaLabelModel, BlockExchange) {
    LA_TRIG_SETTING block;
    std::memset(&block, 0x11, sizeof block);
    LaLabelModel m(fixtureRows(), &block, 2);
    int layouts = 0;
    QObject::connect(&m, &QAbstractItemModel::layoutChanged, [&layouts] { ++layouts; });
    ASSERT_TRUE(m.setData(m.index(2, 2), "A5h"));

    // Only the model's four stage words go back.
    LA_TRIG_SETTING out;
    std::memset(&out, 0x77, sizeof out);
    m.storeValues(&out);
    for (int i = 0; i < 128; ++i) {
        const bool own = i == 66 || i == 82 || i == 98 || i == 114;
        EXPECT_EQ(out.words[i], own ? m.block().words[i] : 0x7777) << i;
    }
    EXPECT_EQ(out.words[66], 0x11A5);
    EXPECT_EQ(out.words[82], 0x11FF);

    // The default program: zero but for bit 63 of the word at byte 4 and
    // bytes 52..115.
    m.resetDefaults();
    QByteArray expect(256, '\0');
    qToLittleEndian<quint64>(quint64(1) << 63, reinterpret_cast<uchar*>(expect.data()) + 4);
    expect.replace(52, 64, QByteArray(64, '\xFF'));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&m.block()), 256), expect);
    m.setBlock(&block);
    EXPECT_EQ(m.block().words[66], 0x1111);
    EXPECT_EQ(layouts, 2);
}

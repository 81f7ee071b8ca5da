// The walk along crafted captures: formulas found through the settings in
// "VqMath.txt" and the host's label table, triples where an operand
// changes, and random operands checked against the python3 reference
// evaluator beside this file (no independent decoder evaluates these).
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/math/CVkMath.h"
#include "plugins/math/MathConfigFile.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vqmath;

namespace {

// Runs CVkMath over small made-up captures and compares its triples, end code, counts and report
// rows with results worked out by hand or by python3. MathHost puts labels and formulas where the
// plug-in looks them up, setCapture sets the levels, mathContext picks formula and flags, and walk
// runs the analysis and unpacks the codes. The message store and the capture are shared between
// tests, so a test sets up both before it analyses. Settings flag 0x20 goes with the configuration
// list, 0x01 with the earlier file layout.
struct MathLabel {
    const char* name;
    std::vector<int> channels; // one: a single channel
};

// The host's label table and working folder, and a "VqMath.txt" of one
// configuration holding `formulas`.
class MathHost {
public:
    // A label of one channel takes one row, a longer one a row per channel in the order given,
    // with the name on the first row only. Two channels make a first and a last row and no middle
    // one.
    MathHost(const std::vector<MathLabel>& labels, const std::vector<std::string>& formulas) {
        m_table.reset(new ChannelLabelTable);
        // Zeroes the rows no label fills, and the last byte of each name, which the strncpy below
        // never writes.
        memset(m_table.get(), 0, sizeof *m_table);
        int row = 0;
        for (const MathLabel& l : labels) {
            for (size_t i = 0; i < l.channels.size(); ++i) {
                ChannelLabelRow& r = m_table->rows[row++];
                r.channel = l.channels[i];
                if (i == 0)
                    strncpy(r.name, l.name, sizeof r.name - 1);
                r.kind = l.channels.size() == 1       ? VQ_LABEL_SINGLE
                         : i == 0                     ? VQ_LABEL_BUS_FIRST
                         : i + 1 == l.channels.size() ? VQ_LABEL_BUS_LAST
                                                      : VQ_LABEL_BUS_MIDDLE;
            }
        }
        // The message takes a pointer to a variable holding the table's address, not a pointer to
        // the table. The table is on the heap and owned by m_table, so its address stays good as
        // long as this object lives.
        const uint64_t address = uint64_t(uintptr_t(m_table.get()));
        vqplugin::setMsgInfo(VQ_MSG_CHANNEL_LABEL_TABLE, &address);
        // The folder is registered before configurationFilePath is called, so that the file lands
        // in this host's temporary folder.
        const std::string folder = m_dir.path().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.c_str());
        MathConfiguration c{"Test\r\n", {}, {}};
        for (const std::string& f : formulas)
            c.formulas.push_back(f + "\r\n");
        EXPECT_TRUE(writeConfigurationList(configurationFilePath(), {c}));
    }
    // The body runs before m_table and m_dir are destroyed, so the store is reset while the table
    // and folder it names still exist.
    ~MathHost() { vqplugin::resetMsgStore(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ChannelLabelTable> m_table;
};

struct Triple {
    int64_t at;
    uint32_t status;
    int64_t value;
    bool operator==(const Triple& o) const { return at == o.at && status == o.status && value == o.value; }
};
// Lets a failed comparison print readable triples. std::dec has to follow the status, or the value
// and later numbers on the stream would come out in hexadecimal.
std::ostream& operator<<(std::ostream& os, const Triple& t) {
    return os << "{" << t.at << ", 0x" << std::hex << t.status << std::dec << ", " << t.value << "}";
}

struct WalkResult {
    std::vector<Triple> triples;
    bool ended = false; // the end code at the range end
    size_t codes = 0;
};

// The colour word carries the formula's index from bit 8 up, above 100, which is 0x64 and so the
// colour nibbles 4 and 6: formula 2 gives 0x264. The condition's operator starts at bit 12 of the
// range word. Tests that need a condition or another mode overwrite these words afterwards.
void mathContext(DecodeDataSetting* ctx, int32_t* abortWord, int formula, uint32_t flags = 0x20) {
    fakehost::initContext(ctx, abortWord);
    ctx->settingsFlags = uint16_t(flags);
    ctx->settingWords[kWordColours] = 100 | formula << 8;
    ctx->settingWords[kWordMode] = kLogicShift;
    ctx->settingWords[kWordRange] = 5 << 12; // a condition never met
}

// The end code is looked for at `endAt` (the capture's tail when -1).
WalkResult walk(DecodeDataSetting& ctx, int64_t endAt = -1) {
    CVkMath m;
    m.analysis(&ctx);
    WalkResult r;
    // itemCount includes the end code in both file layouts, while the number analysis returns
    // leaves it out in the earlier one, so the check for the end code below needs this count.
    const int64_t n = m.itemCount();
    r.codes = size_t(n);
    if (!ctx.resultCodes)
        return r;
    int64_t i = 0;
    // A result is three codes: status, high word, low word. The halves are joined unsigned and the
    // cast then gives the sign: 0xFFFFFFFF and 0xFFFFFFFD make -3.
    for (; i + 3 <= n; i += 3)
        r.triples.push_back({ctx.resultPositions[i], ctx.resultCodes[i],
                             int64_t(uint64_t(ctx.resultCodes[i + 1]) << 32 | ctx.resultCodes[i + 2])});
    // Exactly one code may be left over. Seven codes leave i at 6, and 6 + 1 is 7; with six codes
    // the first test fails and index 6 is not read.
    r.ended = i + 1 == n && ctx.resultCodes[i] == kEndCode &&
              ctx.resultPositions[i] == (endAt < 0 ? fakehost::capture().tail : endAt);
    return r;
}

void setCapture(std::vector<fakehost::Change> changes, int64_t tail) {
    fakehost::capture().changes = std::move(changes);
    fakehost::capture().tail = tail;
}

constexpr uint32_t kValid = kStatusValid;

TEST(MathWalk, CraftedCaptures) {
    // P: a bus on channels 0-3; Q: channel 12; R: a bus on 8-11; S: 3, 4, 5.
    const std::vector<MathLabel> labels = {
        {"P", {0, 1, 2, 3}}, {"Q", {12}}, {"R", {8, 9, 10, 11}}, {"S", {3, 4, 5}}};
    const std::vector<std::string> formulas = {"P + Q",       "P / Q", "(P / Q) + R",
                                               "P - (Q + R)", "S x Q", "P + (Q"};
    MathHost host(labels, formulas);
    // Puts each value on its label's channels: levels(6, 1, 5) is 0x1506, with P in bits 0 to 3, R
    // in bits 8 to 11 and Q in bit 12.
    const auto levels = [](uint64_t p, uint64_t q, uint64_t r) { return p | q << 12 | r << 8; };
    // A wanted status is kValid plus the result's width: P + Q, of 4 and 1 bits, has 5, and S x Q,
    // of 3 and 1 bits, has 4. In the case of the left operand 2 - (1 + 4) is -3; operands taken
    // the wrong way round would give 3.
    const struct {
        const char* name;
        int formula;
        uint32_t flags;
        std::vector<fakehost::Change> changes;
        std::vector<Triple> want;
        bool ended;
    } cases[] = {
        // The first triple at the range start, though nothing changes after it.
        {"first triple", 0, 0x20, {{0, levels(9, 1, 0)}}, {{0, kValid + 5, 10}}, true},
        // A change of a channel that is no operand adds nothing.
        {"no operand change",
         0,
         0x20,
         {{0, levels(9, 1, 0)}, {20, levels(9, 1, 0) | uint64_t(1) << 40}},
         {{0, kValid + 5, 10}},
         true},
        {"division by zero and back",
         1,
         0x20,
         {{0, levels(6, 0, 0)}, {30, levels(6, 1, 0)}},
         {{0, kStatusDivisionByZero, 0}, {30, kValid + 4, 6}},
         true},
        // The inner failure gives 0 to the sum and is not reported.
        {"inner failure", 2, 0x20, {{0, levels(6, 0, 5)}}, {{0, kValid + 5, 5}}, true},
        {"left operand from the left", 3, 0x20, {{0, levels(2, 1, 4)}}, {{0, kValid + 64, -3}}, true},
        // S lists channels 3, 4, 5 with only channel 3 high.
        {"bit order", 4, 0x20, {{0, levels(8, 1, 0)}}, {{0, kValid + 4, 1}}, true},
        {"inverted bit order", 4, 0x22, {{0, levels(8, 1, 0)}}, {{0, kValid + 4, 4}}, true},
        {"not a formula", 5, 0x20, {{0, 0}}, {}, false},
        {"formula number past the list", 8, 0x20, {{0, 0}}, {}, false},
        {"no settings", 0, 0, {{0, 0}}, {}, false},
    };
    // Three cases expect no triples and no end code: formula 5 lacks its closing bracket, index 8
    // is past the six formulas, and flags 0 select neither file layout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCapture(c.changes, 100);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        mathContext(&ctx, &abortWord, c.formula, c.flags);
        const WalkResult r = walk(ctx);
        EXPECT_EQ(r.triples, c.want);
        EXPECT_EQ(r.ended, c.ended);
    }
    // A configuration past the list, or a negative mode word.
    setCapture({{0, 0}}, 100);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    mathContext(&ctx, &abortWord, 0);
    // The configuration's index stands from bit 4 up, above the logic mode. The file holds one
    // configuration, index 0, so index 1 finds nothing.
    ctx.settingWords[kWordMode] = 1 << 4 | kLogicShift;
    EXPECT_EQ(walk(ctx).codes, 0u);
    ctx.settingWords[kWordMode] = -1;
    EXPECT_EQ(walk(ctx).codes, 0u);
}

// Operands read a byte at a time (bits inverted) along later changes, one of
// them on no operand's channel.
TEST(MathWalk, ByteReadOperandsAlongChanges) {
    MathHost host({{"S", {3, 4, 5}}, {"Q", {12}}}, {"S x Q"});
    const uint64_t q = uint64_t(1) << 12;
    // With the bit order inverted channel 3 is the top bit of S, so 0x08 reads as 100b, 4, and
    // 0x18 as 110b, 6. Position 20 changes only channel 40 and yields no triple. Position 40
    // changes S while Q is 0 and yields one although the product stays 0: triples follow changes
    // of the operands, not of the result.
    setCapture({{0, 0x08 | q}, {10, 0x18 | q}, {20, 0x18 | q | uint64_t(1) << 40}, {30, 0x18}, {40, 0x38}},
               100);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    mathContext(&ctx, &abortWord, 0, 0x22);
    const WalkResult r = walk(ctx);
    const std::vector<Triple> want = {
        {0, kValid + 4, 4}, {10, kValid + 4, 6}, {30, kValid + 4, 0}, {40, kValid + 4, 0}};
    EXPECT_EQ(r.triples, want);
    EXPECT_TRUE(r.ended);
}

// The condition compares signed; a 64-channel bus whose top bit is set is negative.
TEST(MathWalk, SignedConditionAndWideBus) {
    std::vector<int> wide;
    for (int i = 0; i < 64; ++i)
        wide.push_back(i);
    {
        // This host has its own block, so its destructor has reset the message store before the
        // second host fills it.
        MathHost host({{"P", {0, 1, 2, 3}}, {"Q", {4, 5, 6, 7}}}, {"P - Q"});
        // P is the low nibble and Q the next one, so 0x10 is 0 - 1 = -1. An unsigned comparison
        // would put -1 above the bound 5 and mark the condition as met.
        setCapture({{0, 5}, {10, 6}, {20, 4}, {30, 0x10}}, 100);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        mathContext(&ctx, &abortWord, 0);
        ctx.settingWords[kWordRange] = 1 << 12; // >=
        ctx.settingWords[kWordConditionLow] = 5;
        const std::vector<Triple> want = {{0, kValid + kStatusConditionMet + 4, 5},
                                          {10, kValid + kStatusConditionMet + 4, 6},
                                          {20, kValid + 4, 4},
                                          {30, kValid + 4, -1}};
        EXPECT_EQ(walk(ctx).triples, want);
    }
    MathHost host({{"W", wide}, {"Z", {64}}}, {"W + Z"});
    setCapture({{0, ~uint64_t(0)}}, 100);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    mathContext(&ctx, &abortWord, 0);
    // All 64 bits set read as -1, and Z adds 0. P + Q elsewhere is one bit wider than its wider
    // operand, but here the width stays at 64.
    const std::vector<Triple> want = {{0, kValid + 64, -1}};
    EXPECT_EQ(walk(ctx).triples, want);
}

TEST(MathWalk, EarlierLayoutAndAbort) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.c_str());
    std::string body = "P x Q\nfield,2,";
    std::string records;
    for (int i = 0; i < 2; ++i) {
        // A record's channel list ends with 0xFF: P has channels 0 and 1, Q has 2 and 3. Records
        // go into the file as raw bytes with zeros among them, so they are appended and written by
        // size, not as C strings.
        vqplugin::LabelRecord r;
        memset(&r, 0, sizeof r);
        r.size = 128;
        r.name[0] = char('P' + i);
        r.kind = vqplugin::kLabelBus;
        r.channels[0] = uint8_t(2 * i);
        r.channels[1] = uint8_t(2 * i + 1);
        r.channels[2] = 0xFF;
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    // The leading number counts the bytes before the records, its own digits and newline included:
    // the body has 14, the two digits and the newline add 3, and the number is 17. The fixed 3
    // holds only while the number has two digits.
    const std::string n = std::to_string(3 + body.size());
    QFile f(QString::fromStdString(configurationFilePath()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string text = n + "\n" + body + records + "0\n4;";
    f.write(text.data(), qint64(text.size()));
    f.close();
    // P is 2 and then 3 while Q stays 3, so the products are 6 and 9.
    setCapture({{0, 0x2 | 0x3 << 2}, {10, 0x3 | 0x3 << 2}}, 100);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    mathContext(&ctx, &abortWord, 0, 0x01);
    const std::vector<Triple> want = {{0, kValid + 4, 6}, {10, kValid + 4, 9}};
    // This layout's range ends at the buffer's last sample.
    const WalkResult r = walk(ctx, 99);
    EXPECT_EQ(r.triples, want);
    EXPECT_TRUE(r.ended);
    // A stopped walk hands nothing to the host.
    abortWord = 1;
    // The context was given the address of abortWord, so the analysis can see the 1 with no change
    // to ctx itself.
    const WalkResult stopped = walk(ctx);
    EXPECT_TRUE(stopped.triples.empty());
    EXPECT_EQ(stopped.codes, 0u);
    // No MathHost stands in this test, so the store is reset by hand while the folder it names
    // still exists.
    vqplugin::resetMsgStore();
}

TEST(MathWalk, RandomOperandsAgainstTheReference) {
    const std::vector<MathLabel> labels = {{"P", {0, 1, 2, 3, 4, 5, 6, 7}},
                                           {"Q", {8, 9, 10, 11, 12, 13, 14, 15}},
                                           {"R", {16, 17, 18, 19, 20, 21, 22, 23}},
                                           {"S", {24, 25, 26, 27}}};
    const std::vector<std::string> formulas = {
        "(P + Q) x (R - S)", "((P x Q) / R) - S", "(P << S) XOR (Q >> S)", "((P AND Q) NOR R) + S",
        "P / (Q - R)", "(R >> S) NAND (P << S)", "(P XNOR Q) OR (R x S)", "(P - Q) x (R - P)",
        // One operation on two buses: the walk's shortest path.
        "P - Q", "Q / S", "S << P", "R XNOR Q", "P >> S", "Q x R"};
    MathHost host(labels, formulas);
    // The fixed seed makes every run draw the same numbers. The order of the rng() calls is part
    // of the data: a call added or moved changes all later cases.
    std::mt19937 rng(352);
    QTemporaryDir dir;
    for (size_t fi = 0; fi < formulas.size(); ++fi) {
        for (int mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(formulas[fi] + " mode " + std::to_string(mode));
            // Values per step; about one step in four leaves them as they were.
            std::vector<fakehost::Change> changes;
            std::vector<std::map<std::string, int64_t>> steps;
            uint64_t levels = 0;
            for (int s = 0; s < 60; ++s) {
                if (s == 0 || rng() % 4) {
                    const int bus = int(rng() % 4);
                    const uint64_t width = bus == 3 ? 4 : 8;
                    // A step that draws changes one bus and keeps the others: bus 1 has the mask
                    // 0xFF00, and bus 3, the four-channel S, has 0x0F000000.
                    const uint64_t mask = ((uint64_t(1) << width) - 1) << (8 * bus);
                    levels = (levels & ~mask) | ((uint64_t(rng()) << (8 * bus)) & mask);
                    // Small shift counts now and then, to reach the widths' edges.
                    if (rng() % 3 == 0)
                        levels &= ~(uint64_t(0xC) << 24);
                }
                // The reference gets all 60 steps, the capture only the real changes, each at 10
                // times its step number. The walk and the reference must therefore agree on which
                // steps give no triple.
                if (changes.empty() || changes.back().levels != levels)
                    changes.push_back({10 * s, levels});
                steps.push_back({{"P", int64_t(levels & 0xFF)},
                                 {"Q", int64_t(levels >> 8 & 0xFF)},
                                 {"R", int64_t(levels >> 16 & 0xFF)},
                                 {"S", int64_t(levels >> 24 & 0xF)}});
            }
            const int condOp = int(rng() % 5);
            const int64_t cond = int64_t(rng() % 600) - 300;
            const QString in = dir.filePath(QStringLiteral("in.txt")),
                          out = dir.filePath(QStringLiteral("out.txt"));
            {
                std::string t = "formula " + formulas[fi] + "\nmode " + std::to_string(mode) +
                                "\ncondition " + std::to_string(condOp) + " " + std::to_string(cond) +
                                "\nwidth P 8\nwidth Q 8\n" + "width R 8\nwidth S 4\n";
                for (const auto& st : steps) {
                    t += "step";
                    for (const auto& kv : st)
                        t += " " + kv.first + "=" + std::to_string(kv.second);
                    t += "\n";
                }
                // The end of the block closes the file, and so flushes it, before python3 reads
                // it. Opening for writing empties what the previous round left under the same
                // name.
                QFile f(in);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(t.data(), qint64(t.size()));
            }
            QProcess p;
            p.start(QStringLiteral("python3"), {QStringLiteral(MATH_REFERENCE_SCRIPT), in, out});
            // waitForFinished is false if the process did not start or ran past 60 seconds; the
            // exit code is looked at only after it succeeds.
            ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0)
                << p.readAllStandardError().toStdString();
            QFile o(out);
            ASSERT_TRUE(o.open(QIODevice::ReadOnly));
            std::vector<Triple> want;
            o.readLine(); // the width
            for (size_t s = 0; s < steps.size(); ++s) {
                // A line holds status, value and a flag. The flag 1 marks a step at which a triple
                // is due, and step 7 then stands at position 70.
                const QList<QByteArray> f = o.readLine().trimmed().split(' ');
                ASSERT_EQ(f.size(), 3);
                if (f[2] == "1")
                    want.push_back({int64_t(10 * s), f[0].toUInt(), f[1].toLongLong()});
            }
            setCapture(changes, 10 * int64_t(steps.size()));
            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            mathContext(&ctx, &abortWord, int(fi));
            // Replaces the mode mathContext set. The values 0 to 3 leave the bits from 4 up clear,
            // so configuration 0 stays selected.
            ctx.settingWords[kWordMode] = mode;
            ctx.settingWords[kWordRange] = condOp << 12;
            // The signed bound is split over two words: -300 becomes 0xFFFFFFFF and 0xFFFFFED4.
            // With a high word of 0 it would read as a large positive number.
            ctx.settingWords[kWordConditionHigh] = int32_t(uint64_t(cond) >> 32);
            ctx.settingWords[kWordConditionLow] = int32_t(uint32_t(uint64_t(cond)));
            const WalkResult r = walk(ctx);
            EXPECT_EQ(r.triples, want);
            EXPECT_TRUE(r.ended);
        }
    }
}

// Writes "VqMath.txt" in the earlier layout: the formulas, P on channel 0
// and Q on channel 1, and a trailer with the From and To selectors.
void writeEarlierMathFile(const std::vector<std::string>& formulas, int from, int to) {
    std::string body;
    for (const std::string& f : formulas)
        body += f + "\n";
    body += "field,2,";
    std::string records;
    for (int i = 0; i < 2; ++i) {
        vqplugin::LabelRecord r;
        memset(&r, 0, sizeof r);
        r.size = 128;
        r.name[0] = char('P' + i);
        r.kind = vqplugin::kLabelSingle;
        r.channels[0] = uint8_t(i);
        r.channels[1] = 0xFF;
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    long n = 0;
    // The number counts its own digits, so it is repeated until it settles. For the formula P + Q
    // the body has 14 bytes: the passes give 16, then 17 as the number now has two digits, then 17
    // again.
    for (int pass = 0; pass < 3; ++pass)
        n = long(std::to_string(n).size() + 1 + body.size());
    const std::string text = std::to_string(n) + "\n" + body + records + "0\n4\n" + std::to_string(from) +
                             "\n" + std::to_string(to) + "\n6\n0\n0\n0\n";
    QFile f(QString::fromStdString(configurationFilePath()));
    // Truncate clears what MathHost wrote at the same path, so nothing of it follows the new text.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), qint64(text.size()));
}

// The count Analysis hands over: the end code counts in the configuration
// list's mode, not in the earlier layout's; nothing for an empty range.
TEST(MathWalk, AnalysisCountsInBothModes) {
    MathHost host({{"P", {0}}, {"Q", {1}}}, {"P + Q"});
    setCapture({{0, 1}, {10, 3}}, 100);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    mathContext(&ctx, &abortWord, 0);
    // One object and one context serve three analyses, so each has to replace or clear what the
    // one before left in ctx.
    CVkMath m;
    EXPECT_EQ(m.analysis(&ctx), 7);
    writeEarlierMathFile({"P + Q"}, 0, 0);
    mathContext(&ctx, &abortWord, 0, 0x01);
    EXPECT_EQ(m.analysis(&ctx), 6);
    // The end code still stands behind the six codes counted, at the last sample of the range.
    EXPECT_EQ(ctx.resultPositions[6], 99);
    // From and To both on one position: an empty range.
    ctx.PositionTable[1] = 10;
    ctx.PositionTable[2] = 10;
    // The selectors 1 and 2 pick PositionTable[1] and PositionTable[2], both 10.
    writeEarlierMathFile({"P + Q"}, 1, 2);
    EXPECT_EQ(m.analysis(&ctx), 0);
    EXPECT_EQ(ctx.resultCodes, nullptr);
}

// One row per result with its status's colour pair and text, the column
// named with the formula; the report radix prefers hexadecimal.
TEST(MathWalk, ReportRows) {
    MathHost host({{"P", {0, 1, 2, 3}}, {"Q", {4, 5, 6, 7}}}, {"P / Q", "P x Q"});
    // P is 6 throughout: 6 / 0 fails, 6 / 2 is 3 and meets the condition, 6 / 3 is 2 and does not.
    // That gives the colour pairs 4, 1 and 0 below.
    setCapture({{0, 0x06}, {10, 0x26}, {20, 0x36}}, 100);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    mathContext(&ctx, &abortWord, 0, 0x20 | 0x08 | 0x04);
    ctx.settingWords[kWordRange] = 1 << 12; // >= 3
    ctx.settingWords[kWordConditionLow] = 3;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "MathReportTest");
    // The pieces gather in a list that outlives a test, so those of earlier reports have to go
    // first.
    fakehost::reportPieces().clear();
    CVkMath m;
    EXPECT_EQ(m.analysis(&ctx), 10);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("P / Q"), std::string::npos) << lines[0];
    // The last check of this test relies on this call leaving no rows behind.
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        int64_t time;
        const char* cell;
        int pair;
    } want[] = {{0, "Error: Divided by 0.", 4}, {10, "0x3h", 1}, {20, "0x2h", 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].time, want[i].time);
        ASSERT_EQ(rows[i].cells.size(), 1u);
        EXPECT_EQ(rows[i].cells[0], want[i].cell);
        EXPECT_EQ(rows[i].pairs[0], want[i].pair);
    }
    // Display flag 0x200: no report.
    ctx.displayFlags |= 0x200;
    // The ten codes are still handed over: three results of three codes and the end code.
    EXPECT_EQ(m.analysis(&ctx), 10);
    EXPECT_TRUE(fakehost::takeReportRows().empty());
}

// Overflow rows stand in colour pair 3, one row per result.
TEST(MathWalk, ReportOverflowRows) {
    std::vector<int> wide;
    for (int i = 0; i < 63; ++i)
        wide.push_back(i);
    MathHost host({{"W", wide}, {"Z", {63}}}, {"W + Z"});
    // 63 ones are 2^63 - 1, the largest signed 64-bit value. At position 0 Z is 0 and the sum
    // still fits; at 10 Z adds 1 and it overflows.
    const uint64_t top = ~uint64_t(0) >> 1;
    setCapture({{0, top}, {10, top | uint64_t(1) << 63}}, 100);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    mathContext(&ctx, &abortWord, 0, 0x20 | 0x08);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "MathReportTest");
    fakehost::reportPieces().clear();
    CVkMath m;
    EXPECT_EQ(m.analysis(&ctx), 7);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0], "9223372036854775807");
    EXPECT_EQ(rows[1].cells[0], "Warning: Overflow.");
    EXPECT_EQ(rows[1].pairs[0], 3);
}

} // namespace

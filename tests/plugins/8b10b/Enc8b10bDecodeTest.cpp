// The 8b/10b decode: lines the python3 encoder beside this file writes
// (enc8b10b.py, its own code table and a plain search of the bit string as
// the reference), and built lines for the idle items, marks and settings.
#include "Enc8b10bLine.h"
#include "engine/plugins/DecodeMessage.h"
#include "plugins/8b10b/Code8b10b.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace enc8b10b;
using namespace enc8b10btest;

namespace {

bool runEncoder(const QTemporaryDir& dir) {
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(ENC8B10B_SCRIPT), dir.path()});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "encoder: " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// The one-wire VCD of the encoder as the fake host's capture.
bool loadEncodedLine(const QString& path) {
    QFile v(path);
    if (!v.open(QIODevice::ReadOnly))
        return false;
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    int64_t now = 0;
    bool body = false;
    while (!v.atEnd()) {
        const QByteArray line = v.readLine().trimmed();
        if (line.startsWith("$enddefinitions"))
            body = true;
        else if (body && line.startsWith('#'))
            now = line.mid(1).toLongLong();
        else if (body && line.size() == 2 && line[1] == '!')
            c.changes.push_back({now, line[0] == '1' ? 1u : 0u});
    }
    c.tail = now;
    return !c.changes.empty();
}

struct EncodedCase {
    std::string name, vcd;
    uint32_t options = 0, sync = 0;
    int64_t spb = 0;
    std::vector<Item> items; // the symbols, without idle items
};

std::vector<EncodedCase> readCases(const QTemporaryDir& dir) {
    std::vector<EncodedCase> cases;
    QFile m(dir.filePath(QStringLiteral("cases.txt")));
    if (!m.open(QIODevice::ReadOnly))
        return cases;
    while (!m.atEnd()) {
        const QList<QByteArray> f = m.readLine().trimmed().split(' ');
        if (f[0] == "case" && f.size() == 6) {
            EncodedCase c;
            c.name = f[1].toStdString();
            c.vcd = f[2].toStdString();
            c.options = f[3].toUInt();
            c.sync = f[4].toUInt();
            c.spb = f[5].toLongLong();
            cases.push_back(c);
        } else if (f[0] == "item" && f.size() == 4 && !cases.empty()) {
            const uint32_t v = f[3].toUInt();
            const uint32_t kind = f[2] == "K" ? kKindSpecial : f[2] == "D" ? kKindData : kKindNotInTable;
            cases.back().items.push_back({f[1].toLongLong(), kind << 28 | v});
        }
    }
    return cases;
}

// The items without idle ones and without their disparity marks.
std::vector<Item> symbolsOf(const std::vector<Item>& items) {
    std::vector<Item> out;
    for (const Item& i : items)
        if (itemKind(i.code) != kKindIdle)
            out.push_back({i.at, i.code & 0xF000FFFFu});
    return out;
}

bool strictlyAscending(const std::vector<Item>& items) {
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].at <= items[i - 1].at)
            return false;
    return true;
}

TEST(Enc8b10bDecode, CodeTableMatchesTheReferenceEncoder) {
    QTemporaryDir dir;
    ASSERT_TRUE(runEncoder(dir));
    QFile t(dir.filePath(QStringLiteral("table.txt")));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    int rows = 0;
    while (!t.atEnd()) {
        const QList<QByteArray> f = t.readLine().trimmed().split(' ');
        ASSERT_EQ(f.size(), 6);
        const CodeRow& r = codeRow(f[1].toInt());
        SCOPED_TRACE(f[2].toStdString());
        EXPECT_STREQ(r.name, f[2].constData());
        EXPECT_EQ(r.byte, f[3].toUInt());
        EXPECT_EQ(r.negative, f[4].toUInt());
        EXPECT_EQ(r.positive, f[5].toUInt());
        ++rows;
    }
    EXPECT_EQ(rows, kRows);
    EXPECT_EQ(codeRow(5).negative, 0x0FA);
    EXPECT_EQ(codeRow(5).positive, 0x305);
}

// Each encoded case decodes to the symbols the reference found, with Auto
// (the defaults) and with the data rate set by hand; no item is empty.
TEST(Enc8b10bDecode, EncodedLinesDecodeAsTheReferenceFindsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(runEncoder(dir));
    const std::vector<EncodedCase> cases = readCases(dir);
    ASSERT_EQ(cases.size(), 10u);
    for (const EncodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadEncodedLine(dir.filePath(QString::fromStdString(c.vcd))));
        ASSERT_FALSE(c.items.empty());
        for (const bool manual : {false, true}) {
            SCOPED_TRACE(manual ? "manual rate" : "auto");
            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            defaultContext(&ctx, &abortWord);
            ctx.settingWords[kWordOptions] = int32_t(c.options | (manual ? 0u : kOptionAuto));
            ctx.settingWords[kWordSync] = int32_t(c.sync);
            ctx.settingWords[kWordRate] = int32_t(100000000 / c.spb);
            Vk8b10b d;
            const Decoded r = decodeWith(d, ctx);
            EXPECT_EQ(symbolsOf(r.items), c.items);
            EXPECT_TRUE(strictlyAscending(r.items));
            EXPECT_EQ(r.count, int32_t(r.items.size()) - 1);
        }
    }
}

struct BuiltCase {
    const char* name;
    std::string cells;
    uint32_t options, sync;
    std::vector<Item> items; // positions in cells
};

// Marks: K 2 (tracker +1), 4 (-1), 3 (unknown); others 2, 0, 3.
constexpr uint32_t kK = kKindSpecial << 28, kD = kKindData << 28, kE = kKindNotInTable << 28;
constexpr uint32_t kNeg = 2u << 16, kKPos = 4u << 16, kUnknown = 3u << 16;

TEST(Enc8b10bDecode, BuiltLinesGiveTheseItems) {
    const std::string d215 = "1010101010", k285n = "0011111010", k285p = "1100000101", d102 = "0101010101";
    std::vector<Item> slide;
    for (int c = 0; c < 10; ++c)
        slide.push_back({c, 0});
    std::vector<Item> searched = slide;
    searched.insert(searched.end(), {{10, kK | kNeg | 5}, {20, kD | kNeg | 0x4A}, {30, kD | kNeg | 0xB5}});
    const BuiltCase cases[] = {
        // The cells before the first K28.5 slide out one idle item each.
        {"search on K28.5", d215 + k285n + d102 + d215 + "1", 0, 2u << 5, searched},
        // Its positive form sets the tracker to -1: the next symbol reads +.
        {"positive sync", k285p + d102 + "0", 0, 2u << 5, {{0, kK | kKPos | 5}, {10, kD | kNeg | 0x4A}}},
        // Without sync symbols the first cell starts a symbol and the
        // tracker starts unknown.
        {"no sync symbol",
         k285n + "0011111010" + "1",
         0,
         0,
         {{0, kK | kUnknown | 5}, {10, kK | kUnknown | 5}}},
        // Ten cells in no row; a data symbol with both forms alike counts
        // as negative.
        {"not in the table",
         "0010010011" + d215 + "1",
         0,
         0,
         {{0, kE | kUnknown | 0x093}, {10, kD | kNeg | 0xB5}}},
        // A run of six or more: idle from the first pending cell, then the
        // search restarts with the run's last five cells.
        {"long run while pending",
         k285n + "01" + "000000" + "11111" + "0" + "1",
         0,
         2u << 5,
         {{0, kK | kNeg | 5}, {10, 0}, {13, 0}, {14, 0}}},
        // Right after a symbol the idle begins where the symbol ended.
        {"long run after a symbol", k285n + "1111111" + "0" + "1", 0, 0, {{0, kK | kUnknown | 5}, {10, 0}}},
        // Without sync symbols a long run keeps the decoder aligned on its
        // last five cells.
        {"aligned after a long run",
         k285n + "1111111" + "00000" + "1",
         0,
         0,
         {{0, kK | kUnknown | 5}, {10, 0}, {12, kE | kUnknown | 0x3E0}}},
        // LSB: the symbol is reversed before the lookup; the window slides
        // over the nine newest cells.
        {"lsb",
         "1" + std::string(k285n.rbegin(), k285n.rend()) + "1",
         kOptionLsb,
         2u << 5,
         {{0, 0}, {1, kK | kNeg | 5}}},
        // Invert: the sampled level is inverted.
        {"invert", k285p + "0", kOptionInvert, 2u << 5, {{0, kK | kNeg | 5}}},
    };
    // Short cells, and cells so long that the decoder counts them without
    // its table of run lengths.
    for (const int64_t spb : {10, 4000})
        for (const BuiltCase& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(spb);
            installCells(c.cells, spb);
            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            defaultContext(&ctx, &abortWord);
            ctx.settingWords[kWordOptions] = int32_t(c.options);
            ctx.settingWords[kWordRate] = int32_t(100000000 / spb);
            ctx.settingWords[kWordSync] = int32_t(c.sync);
            Vk8b10b d;
            const Decoded r = decodeWith(d, ctx);
            std::vector<Item> want = c.items;
            for (Item& i : want)
                i.at *= spb;
            EXPECT_EQ(r.items, want);
        }
}

std::string g_lastMessage;
void keepMessage(const char*, const char* text) {
    g_lastMessage = text;
}

// A capture without transitions, an empty range, a stop and the settings
// that give no bit time: no items, and for the settings a message.
TEST(Enc8b10bDecode, NothingToDecodeGivesNoItems) {
    vqplugin::setDecodeMessageHook(keepMessage);
    const struct {
        const char* name;
        std::string cells;
        int64_t sampleRate;
        uint32_t options, rate;
        bool range0, abort, message;
    } cases[] = {
        {"no transitions", "0000000000", 100000000, kOptionAuto, 0, false, false, false},
        {"empty range",
         "0011111010"
         "01",
         100000000, 0x22u, 10000000, true, false, false},
        {"stopped",
         "0011111010"
         "0011111010"
         "1",
         100000000, kOptionAuto, 0, false, true, false},
        {"sample rate 0",
         "0011111010"
         "1",
         0, kOptionAuto, 0, false, false, true},
        {"manual rate 0",
         "0011111010"
         "1",
         100000000, 0, 0, false, false, true},
        {"one transition", "0000011111", 100000000, kOptionAuto, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installCells(c.cells, 10);
        DecodeDataSetting ctx;
        int32_t abortWord = c.abort ? 1 : 0;
        defaultContext(&ctx, &abortWord);
        ctx.sampleRate = c.sampleRate;
        ctx.settingWords[kWordOptions] = int32_t(c.options);
        ctx.settingWords[kWordRate] = int32_t(c.rate);
        ctx.PositionTable[2] = ctx.PositionTable[3] = 50; // cursors A and B
        ctx.reportTextCallback = fakehost::reportText;
        strcpy(ctx.reportName, "8B10BTEST");
        fakehost::reportPieces().clear();
        g_lastMessage.clear();
        Vk8b10b d;
        const Decoded r = decodeWith(d, ctx);
        EXPECT_EQ(r.count, 0);
        EXPECT_TRUE(fakehost::reportPieces().empty());
        EXPECT_EQ(!g_lastMessage.empty(), c.message) << g_lastMessage;
    }
    vqplugin::setDecodeMessageHook(nullptr);
}

} // namespace

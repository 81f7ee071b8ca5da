// The decoder core on SPI built in the test: one table of crafted frames
// (read and write, single and multiple, a frame active at the start, CLK idle
// high and low, CS released in a byte, SDI on the falling edge, idle clocks),
// the abort, and the bytes beside sigrok-cli's spi decoder on random traffic;
// the report's acceleration cells against a python3 reference fed by it.
#include "plugins/accmeter/CGSensorDecoder.h"
#include "tests/plugins/LineChanges.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

namespace {

// Bit i stands for channel i, in the order CS, CLK, SDI, SDO. AccRun::decode walks the channels in
// this order when it moves them, and the VCD names are listed in it too, so the four values can't
// be reordered alone.
constexpr uint64_t kAccCs = 1, kAccClk = 2, kAccSdi = 4, kAccSdo = 8;

// One decoded item, folded from two neighbouring decoder entries that share a position: the first
// entry's code becomes `kind`, the second's `value`.
struct AccItem {
    int64_t pos;
    uint32_t kind, value;
    bool operator==(const AccItem& o) const { return pos == o.pos && kind == o.kind && value == o.value; }
};
// Lets gtest print the items of a failed comparison. The value is in hex because it packs two
// bytes; std::dec puts the stream back for the next position.
std::ostream& operator<<(std::ostream& os, const AccItem& i) {
    return os << "{" << i.pos << ", " << i.kind << ", 0x" << std::hex << i.value << std::dec << "}";
}

// Where the clock edges of one byte fell, indexed by bit in sending order. A case builds its
// expected positions from these marks, so no sample number is written by hand. After a partial
// byte the entries not reached stay 0.
struct AccByteMarks {
    int64_t rise[8], fall[8];
    // The later of the two last edges: the falling one when CLK idles low, the rising one when it
    // idles high.
    int64_t end() const { return std::max(rise[7], fall[7]); }
};

// SPI lines: CS (active low), CLK, SDI, SDO on channels 0-3; each bit sets
// the data lines, then gives the leading and the trailing clock edge.
struct AccBus {
    // The levels at sample 0. With csActive the CS line is low from the start, so the capture
    // holds no edge that opens the frame.
    explicit AccBus(bool idleHigh, bool csActive = false)
        : idleHigh(idleHigh), lines((idleHigh ? kAccClk : 0) | (csActive ? 0 : kAccCs)) {}
    // "Active" means CS low here, whatever mode the decoder is run with. A test of active-high CS
    // therefore calls cs(false) to open its frame.
    AccBus& cs(bool active) {
        lines.change(3, active ? 0 : kAccCs, active ? kAccCs : 0);
        return *this;
    }
    // Sends the top `bits` bits, highest first: byte(0, 0xAA, 4) gives SDO 1, 0, 1, 0. CS isn't
    // touched, so calls in a row stay in one frame.
    AccByteMarks byte(uint8_t sdi, uint8_t sdo, int bits = 8) {
        AccByteMarks m{};
        for (int b = 0; b < bits; ++b) {
            const uint64_t set = ((sdi >> (7 - b)) & 1 ? kAccSdi : 0) | ((sdo >> (7 - b)) & 1 ? kAccSdo : 0);
            // Both data lines are given a level for each bit, set or cleared, so nothing of the
            // previous bit remains. They change ahead of the two clock edges and hold through
            // both, which lets one bus serve rising and falling sampling.
            lines.change(2, set, (kAccSdi | kAccSdo) & ~set);
            for (int e = 0; e < 2; ++e) {
                // With CLK idle low the first edge (e = 0) rises and the second falls; with idle
                // high it is the other way round, so the rising edge is then the trailing one.
                const bool rising = idleHigh == (e == 1);
                lines.change(2, rising ? kAccClk : 0, rising ? 0 : kAccClk);
                (rising ? m.rise : m.fall)[b] = lines.now();
            }
        }
        return m;
    }
    // Sends n full clocks with data and CS left as they are. The first edge leaves the idle level
    // and the last returns to it, so a frame can follow directly.
    void idleClocks(int n) {
        for (int i = 0; i < 2 * n; ++i)
            lines.change(2, (i & 1) == idleHigh ? kAccClk : 0, (i & 1) == idleHigh ? 0 : kAccClk);
    }
    bool idleHigh;
    linetest::LineChanges lines;
};

// A decoder with the context it runs on. Set `channels` before decode() to put the lines
// elsewhere; the decoder stays readable afterwards for its raw codes and register names.
struct AccRun {
    // Installs the bus as the capture, runs the analysis and folds the result into items. The
    // output has to be pairs followed by one lone closing code, which is checked here for every
    // caller and isn't returned as an item.
    std::vector<AccItem> decode(const AccBus& bus, uint32_t mode = 0, bool abort = false) {
        bus.lines.install();
        // The lines moved from channels 0-3 to the run's channels.
        for (fakehost::Change& ch : fakehost::capture().changes) {
            // Rebuilt from zero so that the old channel bits don't remain. With channels {4, 7, 5,
            // 6}, CS and SDI high are 0x5 before and bits 4 and 5, so 0x30, after. The installed
            // capture is changed in place, hence the fresh install at the start of each decode.
            uint64_t levels = 0;
            for (int i = 0; i < 4; ++i)
                levels |= ((ch.levels >> i) & 1) << channels[i];
            ch.levels = levels;
        }
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 4;
        for (int i = 0; i < 4; ++i)
            ctx.roleChannels[i] = channels[i];
        ctx.settingWords[accmeter::kWordMode] = int32_t(mode);
        // Raised before the analysis starts, so an aborted run is stopped from its first look at
        // the word.
        abortWord = abort;
        EXPECT_GT(decoder.analysis(&ctx), 0);
        std::vector<AccItem> items;
        const int64_t n = decoder.codes.count();
        EXPECT_EQ(n, decoder.positions.count());
        // Two entries for each item plus the closing code make the count odd. The loop's `i + 1 <
        // n` leaves that last entry out.
        EXPECT_EQ(n % 2, 1);
        for (int64_t i = 0; i + 1 < n; i += 2) {
            EXPECT_EQ(decoder.positions.at(i), decoder.positions.at(i + 1));
            items.push_back({decoder.positions.at(i), decoder.codes.at(i), decoder.codes.at(i + 1)});
        }
        if (n > 0) {
            // The closing code carries no value entry and lies at the tail of the capture, not at
            // the last clock edge.
            EXPECT_EQ(decoder.codes.at(n - 1), uint32_t(kGsEnd));
            EXPECT_EQ(decoder.positions.at(n - 1), bus.lines.tail());
        }
        return items;
    }
    int channels[4] = {0, 1, 2, 3};
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    CGSensorDecoder decoder;
};

// An End item inside the list has a value entry of 0, unlike the lone End code that closes the
// output.
AccItem accEnd(int64_t p) {
    return {p, kGsEnd, 0};
}
// SDI goes in the high byte and SDO in the low one: 0x47 and 0x3C give 0x473C.
AccItem accData(int64_t p, uint8_t sdi, uint8_t sdo) {
    return {p, kGsData, uint32_t(sdi) << 8 | sdo};
}
// R/W, M/S and Address of a command byte sampled at `e`.
void accCommand(std::vector<AccItem>* out, const int64_t* e, uint8_t cmd) {
    // The three fields stand at the bits where they begin: bit 0, bit 1 and bit 2 of the byte. For
    // 0xE8 the values are 0x100, 0x100 and 0x2800. The low byte stays 0 whatever SDO carried
    // during the command.
    out->push_back({e[0], kGsRW, uint32_t(cmd >> 7) << 8});
    out->push_back({e[1], kGsMS, uint32_t((cmd >> 6) & 1) << 8});
    out->push_back({e[2], kGsAddress, uint32_t(cmd & 0x3F) << 8});
}

// One row of the table. `build` drives the bus and, from the marks it gets back, writes the items
// a correct decoder must give.
struct AccCase {
    const char* name;
    uint32_t mode;
    // Builds the bus and the items expected.
    std::function<void(AccBus&, std::vector<AccItem>*)> build;
    bool idleHigh = false;
};

const std::vector<AccCase>& accCases() {
    // Two tests loop over this table, so a row added here is also run on the other channel layouts
    // and compared with CS active high.
    static const std::vector<AccCase> cases = {
        {"write single", 0,
         [](AccBus& b, std::vector<AccItem>* x) {
             b.cs(true);
             // 0x20 is 0010 0000: write, single, address 0x20. SDO is 0xFF during the command to
             // show that this byte doesn't leak into the command's items.
             const AccByteMarks c = b.byte(0x20, 0xFF), d = b.byte(0x47, 0x3C);
             b.cs(false);
             // CS is high at sample 0, so the output opens with an End there. The End after the
             // frame lies at the last clock edge of its last byte, ahead of the CS release.
             x->push_back(accEnd(0));
             accCommand(x, c.rise, 0x20);
             x->push_back(accData(d.rise[0], 0x47, 0x3C));
             x->push_back(accEnd(d.end()));
         }},
        {"read multiple", 0,
         [](AccBus& b, std::vector<AccItem>* x) {
             b.cs(true);
             // 0xE8 is 1110 1000: read, multiple, address 0x28. The three bytes that follow give
             // three data items and no further address item.
             const AccByteMarks c = b.byte(0xE8, 0);
             x->push_back(accEnd(0));
             accCommand(x, c.rise, 0xE8);
             AccByteMarks d{};
             for (uint8_t v : {0x12, 0x34, 0xFE}) {
                 d = b.byte(0, v);
                 x->push_back(accData(d.rise[0], 0, v));
             }
             b.cs(false);
             x->push_back(accEnd(d.end()));
         }},
        {"write single, CLK idle high", 0,
         [](AccBus& b, std::vector<AccItem>* x) {
             b.cs(true);
             // Same traffic as "write single", and the rising edge still samples. It is now the
             // second edge of each bit, so d.end() is the sampling edge of the last bit itself.
             const AccByteMarks c = b.byte(0x20, 0xFF), d = b.byte(0x47, 0x3C);
             b.cs(false);
             x->push_back(accEnd(0));
             accCommand(x, c.rise, 0x20);
             x->push_back(accData(d.rise[0], 0x47, 0x3C));
             x->push_back(accEnd(d.end()));
         },
         true},
        {"SDI and SDO on the falling edge", accmeter::kModeSdiFalling | accmeter::kModeSdoFalling,
         [](AccBus& b, std::vector<AccItem>* x) {
             b.cs(true);
             // 0xA9 is read, single, address 0x29. The expected positions are the falling edges;
             // with CLK idle low these come after the rising ones.
             const AccByteMarks c = b.byte(0xA9, 0), d = b.byte(0x5A, 0x81);
             b.cs(false);
             x->push_back(accEnd(0));
             accCommand(x, c.fall, 0xA9);
             x->push_back(accData(d.fall[0], 0x5A, 0x81));
             x->push_back(accEnd(d.end()));
         }},
        {"frame active at the start", 0,
         [](AccBus& b, std::vector<AccItem>* x) {
             // The decoder never saw this frame begin, so neither byte may be read as a command:
             // both come out as data. There is no End at 0 either, as CS is active there.
             const AccByteMarks d1 = b.byte(0, 0x11), d2 = b.byte(0, 0x22);
             b.cs(false);
             x->push_back(accData(d1.rise[0], 0, 0x11));
             x->push_back(accData(d2.rise[0], 0, 0x22));
             x->push_back(accEnd(d2.end()));
         }},
        {"two frames, idle clocks between", 0,
         [](AccBus& b, std::vector<AccItem>* x) {
             b.cs(true);
             const AccByteMarks c1 = b.byte(0xA8, 0), d1 = b.byte(0, 0x99);
             b.cs(false);
             // Clocks with CS high must give no item and must not count towards the next byte, or
             // the second command would be split at the wrong bit.
             b.idleClocks(5);
             b.cs(true);
             const AccByteMarks c2 = b.byte(0x23, 0), d2 = b.byte(0x30, 0);
             b.cs(false);
             b.idleClocks(2);
             x->push_back(accEnd(0));
             accCommand(x, c1.rise, 0xA8);
             x->push_back(accData(d1.rise[0], 0, 0x99));
             // One End separates the frames: none is repeated for the idle clocks or for the start
             // of the second frame.
             x->push_back(accEnd(d1.end()));
             accCommand(x, c2.rise, 0x23);
             x->push_back(accData(d2.rise[0], 0x30, 0));
             x->push_back(accEnd(d2.end()));
         }},
        {"CS released after 4 bits", 0,
         [](AccBus& b, std::vector<AccItem>* x) {
             b.cs(true);
             const AccByteMarks c = b.byte(0xE8, 0), d = b.byte(0, 0x55);
             // Half a byte is dropped: no item comes from it, and the End stays at the last edge
             // of the whole byte before it.
             b.byte(0, 0xAA, 4);
             b.cs(false);
             x->push_back(accEnd(0));
             accCommand(x, c.rise, 0xE8);
             x->push_back(accData(d.rise[0], 0, 0x55));
             x->push_back(accEnd(d.end()));
         }},
        {"data ends inside a command byte", 0,
         [](AccBus& b, std::vector<AccItem>* x) {
             b.cs(true);
             // R/W and M/S have been sampled by bit 5, yet a command gives its items only when all
             // eight bits are in. CS isn't released, so no second End is expected either.
             b.byte(0xE8, 0, 5);
             x->push_back(accEnd(0));
         }},
        {"no change", 0,
         [](AccBus& b, std::vector<AccItem>* x) {
             // A capture without a single change still gives the End at 0.
             b.lines.hold(100);
             x->push_back(accEnd(0));
         }},
    };
    return cases;
}

TEST(AccDecode, CraftedFrames) {
    for (const AccCase& c : accCases()) {
        SCOPED_TRACE(c.name);
        // The CS level at sample 0 must be known when the bus is made, before build() runs. It is
        // picked by the case's name, so renaming that case means changing the string in both
        // tests.
        const bool activeAtStart = std::string(c.name) == "frame active at the start";
        AccBus bus(c.idleHigh, activeAtStart);
        std::vector<AccItem> expected;
        c.build(bus, &expected);
        AccRun run;
        EXPECT_EQ(run.decode(bus, c.mode), expected);
    }
}

// Lines in one byte of the state and spread over several take different paths.
TEST(AccDecode, LinesOnOtherChannels) {
    // In the order CS, CLK, SDI, SDO. The first layout keeps to channels 4-7, one byte of the
    // state, out of order; the other two spread over several bytes and reach the top channel 63.
    const int layouts[][4] = {{4, 7, 5, 6}, {9, 2, 20, 63}, {63, 0, 8, 17}};
    for (const auto& layout : layouts)
        for (const bool csHigh : {false, true})
            for (const AccCase& c : accCases()) {
                SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(layout[0]) +
                             (csHigh ? ", CS high" : ""));
                const bool activeAtStart = std::string(c.name) == "frame active at the start";
                AccBus bus(c.idleHigh, activeAtStart);
                std::vector<AccItem> expected;
                c.build(bus, &expected);
                AccRun plain, moved;
                std::copy(layout, layout + 4, moved.channels);
                // Active high: the same traffic with CS inverted means the same frames.
                const uint32_t mode = c.mode | (csHigh ? accmeter::kModeCsHigh : 0);
                // The run on channels 0-3 is the reference for both CS levels. Each decode()
                // installs the bus again and finishes before the other starts, so it doesn't
                // matter which argument is evaluated first.
                EXPECT_EQ(moved.decode(bus, mode), plain.decode(bus, mode));
                // The items listed by the cases were written for active-low CS, so they are
                // compared for that level alone.
                if (!csHigh) {
                    AccRun again;
                    std::copy(layout, layout + 4, again.channels);
                    EXPECT_EQ(again.decode(bus, c.mode), expected);
                }
            }
}

TEST(AccDecode, CsActiveHighAndSettingsErrors) {
    AccBus bus(false, true); // CS line low: inactive when active high
    bus.cs(false);           // high: frame starts
    const AccByteMarks c = bus.byte(0x0F, 0), d = bus.byte(0, 0x33);
    bus.cs(true);
    AccRun run;
    std::vector<AccItem> expected = {accEnd(0)};
    accCommand(&expected, c.rise, 0x0F);
    expected.push_back(accData(d.rise[0], 0, 0x33));
    expected.push_back(accEnd(d.end()));
    EXPECT_EQ(run.decode(bus, accmeter::kModeCsHigh), expected);
    run.decode(bus, accmeter::kModeCsHigh | 6u << 12); // LIS3DSH
    // The names follow the chip index of the last analysis, bits 12 and up of the mode word. An
    // address field has six bits, so 0x40 is the first value past its range.
    EXPECT_STREQ(run.decoder.registerName(0x20), "CTRL_REG4");
    EXPECT_STREQ(run.decoder.registerName(0x40), "Reserved");

    // A chip index past the table decodes nothing.
    bus.lines.install();
    fakehost::initContext(&run.ctx, &run.abortWord);
    // Set up by hand because AccRun::decode expects a positive return, while this run has to
    // return 0.
    run.ctx.settingWords[accmeter::kWordMode] = int32_t(15u << 12);
    EXPECT_EQ(run.decoder.analysis(&run.ctx), 0);
}

TEST(AccDecode, AbortKeepsTheClosingEnd) {
    AccBus bus(false);
    bus.cs(true);
    bus.byte(0x20, 0);
    bus.byte(1, 2);
    bus.cs(false);
    AccRun run;
    // The bus holds a whole frame, so an empty list shows that the abort took effect. decode() has
    // also checked that the remaining code is an End at the tail.
    EXPECT_TRUE(run.decode(bus, 0, true).empty()); // only the lone End code
    EXPECT_EQ(run.decoder.codes.count(), 1);
}

// sigrok's words of one annotation ("mosi-data" or "miso-data").
std::vector<uint32_t> accSigrokWords(const QString& sigrok, const QString& vcd, const char* annotation) {
    QProcess p;
    p.start(sigrok,
            {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd, QStringLiteral("-P"),
             QStringLiteral("spi:clk=clk:cs=cs:mosi=sdi:miso=sdo:cpol=0:cpha=0:cs_polarity=active-low"),
             QStringLiteral("-A"), QStringLiteral("spi=") + QLatin1String(annotation)});
    std::vector<uint32_t> words;
    // On a timeout the list stays empty. The traffic compared with it isn't, so the caller's
    // comparison fails instead of passing unnoticed.
    if (!p.waitForFinished(60000))
        return words;
    // Matches a line holding one hex word; other output of the tool is passed over.
    const QRegularExpression data(QStringLiteral("^spi-1: ([0-9A-F]+)$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = data.match(l.trimmed());
        if (m.hasMatch())
            words.push_back(m.captured(1).toUInt(nullptr, 16));
    }
    return words;
}

TEST(AccDecode, BytesMatchSigrokSpi) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A fixed seed repeats the same traffic on every run, so a failure can be reproduced.
    std::mt19937 rng(357);
    AccBus bus(false);
    std::vector<uint32_t> mosi, misoOfData;
    for (int f = 0; f < 60; ++f) {
        bus.cs(true);
        const uint8_t cmd = uint8_t(rng());
        bus.byte(cmd, uint8_t(rng()));
        mosi.push_back(cmd);
        // One to six data bytes, so no frame is a bare command.
        for (int n = int(rng() % 6) + 1; n > 0; --n) {
            const uint8_t i = uint8_t(rng()), o = uint8_t(rng());
            bus.byte(i, o);
            mosi.push_back(i);
            misoOfData.push_back(o);
        }
        bus.cs(false);
        bus.lines.hold(int64_t(rng() % 20) + 1);
    }
    const QString vcd = dir.filePath(QStringLiteral("acc.vcd"));
    {
        QFile out(vcd);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The names are given in channel order and must match those in the spi options passed to
        // sigrok-cli. The block closes the file before that process reads it.
        out.write(bus.lines.vcd({"cs", "clk", "sdi", "sdo"}).c_str());
    }
    // First checks that sigrok reads back the bytes driven, so a later mismatch points to the
    // decoder and not to the test's bus.
    ASSERT_EQ(accSigrokWords(sigrok, vcd, "mosi-data"), mosi);

    AccRun run;
    std::vector<uint32_t> ourMosi, ourMiso;
    // Puts the command byte together again from its three items: for 0xE8, 0x80, then 0x40, then
    // 0x28. The R/W item has to come first, as it adds the element the other two complete through
    // back(). End items are skipped.
    for (const AccItem& i : run.decode(bus)) {
        if (i.kind == kGsRW)
            ourMosi.push_back(i.value >> 8 << 7);
        else if (i.kind == kGsMS)
            ourMosi.back() |= (i.value >> 8) << 6;
        else if (i.kind == kGsAddress)
            ourMosi.back() |= i.value >> 8;
        else if (i.kind == kGsData) {
            ourMosi.push_back(i.value >> 8);
            ourMiso.push_back(i.value & 0xFF);
        }
    }
    EXPECT_EQ(ourMosi, mosi);
    EXPECT_EQ(ourMiso, misoOfData);
    // sigrok's MISO words hold the command bytes' too; ours keep the data bytes'.
    EXPECT_EQ(accSigrokWords(sigrok, vcd, "miso-data").size(), mosi.size());
}

// sigrok's transfers of one annotation ("mosi-transfer" or "miso-transfer"), each as its bytes.
std::vector<QString> accSigrokTransfers(const QString& sigrok, const QString& vcd, const char* annotation) {
    QProcess p;
    p.start(sigrok,
            {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd, QStringLiteral("-P"),
             QStringLiteral("spi:clk=clk:cs=cs:mosi=sdi:miso=sdo:cpol=0:cpha=0:cs_polarity=active-low"),
             QStringLiteral("-A"), QStringLiteral("spi=") + QLatin1String(annotation)});
    std::vector<QString> transfers;
    if (!p.waitForFinished(60000))
        return transfers;
    // The class includes the blank, since a transfer is printed as all its bytes on one line. They
    // stay text because they are handed on to the reference script that way.
    const QRegularExpression data(QStringLiteral("^spi-1: ([0-9A-F ]+)$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = data.match(l.trimmed());
        if (m.hasMatch())
            transfers.push_back(m.captured(1).trimmed());
    }
    return transfers;
}

// The advanced report's acceleration cells against the python3 reference,
// which reads the transfers sigrok-cli's spi decoder finds in the same VCD.
TEST(AccDecode, AccelerationCellsMatchTheReferenceOverSigrok) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 rng(358);
    AccBus bus(false);
    for (int f = 0; f < 40; ++f) {
        bus.cs(true);
        // Mostly multiple-byte reads of the outputs, now and then another register.
        bus.byte(rng() % 4 ? 0xE8 : uint8_t(0x80 | (rng() & 0x7F)), uint8_t(rng()));
        for (int n = int(rng() % 6) + 1; n > 0; --n)
            bus.byte(uint8_t(rng()), uint8_t(rng()));
        bus.cs(false);
        bus.lines.hold(int64_t(rng() % 20) + 5);
    }
    const QString vcd = dir.filePath(QStringLiteral("acc.vcd"));
    {
        QFile out(vcd);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bus.lines.vcd({"cs", "clk", "sdi", "sdo"}).c_str());
    }
    const std::vector<QString> mosi = accSigrokTransfers(sigrok, vcd, "mosi-transfer");
    const std::vector<QString> miso = accSigrokTransfers(sigrok, vcd, "miso-transfer");
    // One transfer for each of the 40 frames, and as many on MISO, so the two lists can be paired
    // by index below.
    ASSERT_EQ(mosi.size(), 40u);
    ASSERT_EQ(miso.size(), mosi.size());
    const QString in = dir.filePath(QStringLiteral("reference.in")),
                  out = dir.filePath(QStringLiteral("reference.out"));
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Must agree with the range and chip index in the mode word further down, or the two sides
        // would scale differently.
        f.write("fs 4\n"); // LIS3DH, second range
        for (size_t i = 0; i < mosi.size(); ++i)
            f.write(("tx " + mosi[i] + " | " + miso[i] + "\n").toUtf8());
    }
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(ACC_REFERENCE_SCRIPT), in, out});
    // The input file was closed at the end of its block, so the script finds all of it on disk.
    // Its error output is shown if it fails.
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    QFile ref(out);
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(ref.readAll()).split('\n', Qt::SkipEmptyParts);

    bus.lines.install();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    accmeter::writeDefaults(&ctx);
    // Set after writeDefaults, which clears this word. It holds range index 1 from bit 8 and chip
    // index 5 from bit 12.
    ctx.settingWords[accmeter::kWordMode] = int32_t(accmeter::kModeAdvanced | 1u << 8 | 5u << 12);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "ACCORACLE");
    // The pieces are shared by the process, so text left by an earlier report would otherwise be
    // counted as rows of this one.
    fakehost::reportPieces().clear();
    CGSensorDecoder decoder;
    ASSERT_GT(decoder.analysis(&ctx), 0);
    QStringList got;
    // Cells 4, 5 and 6 of a row are X, Y and Z. Short rows and empty cells give nothing; the rest
    // become lines such as "X value", row by row, to match the order and form of the reference
    // output.
    for (const fakehost::ReportRow& r : fakehost::takeReportRows())
        for (int axis = 0; axis < 3; ++axis)
            if (r.cells.size() > size_t(4 + axis) && !r.cells[size_t(4 + axis)].empty())
                got << QString("%1 %2")
                           .arg(QChar("XYZ"[axis]))
                           .arg(QString::fromStdString(r.cells[size_t(4 + axis)]));
    EXPECT_EQ(got, expected);
    // Two empty lists would be equal as well; this makes sure that enough cells were compared.
    EXPECT_GT(got.size(), 100);
}

} // namespace

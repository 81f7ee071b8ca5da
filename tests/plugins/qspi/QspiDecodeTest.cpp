// The QSPI decoders over traffic built sample by sample: one table of named
// buses and transactions, each with the items (position and code) it owes;
// then the failures (roles, empty range, abort) and the address byte count
// taken from the format block.
#include "plugins/qspi/VkQSPI.h"
#include "tests/plugins/qspi/QspiTraffic.h"

#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace qspi {
namespace {

using qspitest::Edge;
using qspitest::Item;
using qspitest::Items;
using qspitest::Traffic;
using qspitest::kBothEdges;
using qspitest::kFallingEdge;
using qspitest::kRisingEdge;
using qspitest::options;

// The marker item, which stands at both ends of a decoded range and where CS is released. The top
// four bits of a code give its kind: F marker, D command, C address, E data.
constexpr uint32_t I = 0xF0000000u;
uint32_t cmdCode(uint32_t v) {
    return 0xD0000000u | v;
}
uint32_t addrCode(uint32_t v) {
    return 0xC0000000u | v;
}
// The byte sits in bits 0 to 7 and its index in the transaction starts at bit 8: byte 0x1E with
// index 1 is 0xE000011E. The CMD+ADDR cases leave the index at 0 for all data bytes.
uint32_t dataCode(uint32_t v, uint32_t index = 0) {
    return 0xE0000000u | index << 8 | v;
}

// Holds one decoder and one context for a whole test. The order for a capture is install(),
// fresh(), then run(); changes to the context go between the last two, since fresh() starts it
// anew.
class QspiDecode : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A context over the capture as it now stands, at the defaults.
    void fresh() {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
    }
    // Every stored item, the closing marker included.
    Items run(uint32_t optionWord, int32_t* count = nullptr) {
        // Replaces the option word alone, so a range or format block that a test has put into the
        // other setting words stays in force.
        m_ctx.settingWords[kOptionWord] = int32_t(optionWord);
        // With CS the default roles are CS on channel 0, CLK on 1 and the data lines from 2.
        // Without it entry 0 is CLK, so each role moves down by one entry while the signals stay
        // on their channels. The packed roles stay until the next fresh().
        if (!(optionWord & kUseCS))
            for (int r = 0; r < 10; ++r)
                m_ctx.roleChannels[r] = r + 1; // CLK, D0.. packed from entry 0
        const int32_t n = m_decoder.analysis(&m_ctx);
        if (count)
            *count = n;
        // Copied out of the decoder's parallel arrays, so that the result survives the next run of
        // the same decoder.
        Items out;
        for (int64_t i = 0; i < m_decoder.itemCount(); ++i)
            out.push_back({m_decoder.positions.at(i), m_decoder.codes.at(i)});
        return out;
    }

    // Reused from run to run within a test, so items left by one decode would show up as extras in
    // the next.
    VkQSPI m_decoder;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// A case builds its traffic and the items it owes between the range's two markers.
struct Case {
    const char* name;
    uint32_t optionWord;
    // Edge and CS level shape the generated signal, while optionWord tells the decoder what to
    // expect. The two have to agree: a case with csHigh also needs kCsActiveHigh.
    Edge edge;
    bool csHigh;
    // Drives the bus and returns the items in the order sent. Positions come from the Traffic
    // calls themselves, so a case holds no absolute sample numbers.
    std::function<Items(Traffic&)> send;
};

TEST_F(QspiDecode, TransactionsMatchTheTable) {
    const uint32_t cs = kUseCS;
    const uint32_t lsb = kDataLsbFirst;
    // The second argument of options() is a selector, not a line count: 0, 1, 2 and 3 stand for 1,
    // 2, 4 and 8 data lines.
    const Case cases[] = {
        {"4 lines MSB, CMD+ADDR, 0xEB: one-line command, address and data on four lines",
         options(kRisingEdge, 2, cs, kCmdAddr), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnOne(0xEB, false), cmdCode(0xEB)}};
             // Three address bytes is the default count, so the fourth byte after the command is
             // already data.
             for (uint32_t a : {0x00u, 0x10u, 0x2Fu})
                 w.push_back({t.byteOnLines(a, 4, false), addrCode(a)});
             for (uint32_t d : {0x41u, 0xA5u})
                 w.push_back({t.byteOnLines(d, 4, false), dataCode(d)});
             t.cs(false);
             // now() is read after CS went inactive, which is where the decoder puts the marker
             // that ends the transaction.
             w.push_back({t.now(), I});
             return w;
         }},
        {"command 0x02: address and data one bit a clock on D0, MSB first",
         options(kRisingEdge, 2, cs | kCommandLsbFirst, kCmdAddr), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             // commandLsbFirst orders the command and the address, never 0x02's data.
             Items w = {{t.byteOnOne(0x02, true), cmdCode(0x02)}};
             for (uint32_t a : {0x12u, 0x34u, 0x56u})
                 w.push_back({t.byteOnOne(a, true), addrCode(a)});
             w.push_back({t.byteOnOne(0x9C, false), dataCode(0x9C)});
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"command 0x32: only the address one bit a clock", options(kRisingEdge, 2, cs, kCmdAddr), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             // Command and address go out on D0 alone and only the data uses four lines; reading
             // the address on four lines as for 0xEB would take two clocks a byte instead of eight
             // and lose the place of all that follows.
             Items w = {{t.byteOnOne(0x32, false), cmdCode(0x32)}};
             for (uint32_t a : {0x01u, 0x80u, 0xFFu})
                 w.push_back({t.byteOnOne(a, false), addrCode(a)});
             w.push_back({t.byteOnLines(0x3C, 4, false), dataCode(0x3C)});
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"command 0x12: address with D0 lowest whatever the data order", options(kRisingEdge, 2, cs, kCmdAddr),
         kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnOne(0x12, false), cmdCode(0x12)}};
             // The address is sent in the LSB line order although the option word leaves the data
             // MSB first; the data byte 0x81 below goes out in the MSB order.
             for (uint32_t a : {0x81u, 0x42u, 0x0Fu})
                 w.push_back({t.byteOnLines(a, 4, true), addrCode(a)});
             w.push_back({t.byteOnLines(0x81, 4, false), dataCode(0x81)});
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"falling edge, 2 lines MSB", options(kFallingEdge, 1, cs, kCmdAddr), kFallingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             // The command still takes one bit a clock on D0; the two-line width starts with the
             // address.
             Items w = {{t.byteOnOne(0x3B, false), cmdCode(0x3B)}};
             for (uint32_t a : {0xC6u, 0x00u, 0x5Au})
                 w.push_back({t.byteOnLines(a, 2, false), addrCode(a)});
             w.push_back({t.byteOnLines(0x93, 2, false), dataCode(0x93)});
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"both edges: a four-line byte in one clock period", options(kBothEdges, 2, cs, kData), kBothEdges, false,
         [](Traffic& t) {
             t.cs(true);
             // A four-line byte takes two transfers. With both edges sampling they fill a single
             // clock period, so the next byte begins one period later.
             const int64_t first = t.byteOnLines(0xB7, 4, false);
             const int64_t second = t.byteOnLines(0x1E, 4, false);
             Items w = {{first, dataCode(0xB7, 0)}, {second, dataCode(0x1E, 1)}};
             EXPECT_EQ(second - first, 2 * Traffic::kHalf * 2); // two edges, one period
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"1 line LSB: the first bit is bit 0 of command, address and data", options(kRisingEdge, 0, cs | lsb, kCmdAddr),
         kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             // Only kDataLsbFirst is set, not kCommandLsbFirst, yet with one data line it turns
             // the command and the address round as well.
             Items w = {{t.byteOnOne(0x0B, true), cmdCode(0x0B)}};
             for (uint32_t a : {0x01u, 0x02u, 0xC0u})
                 w.push_back({t.byteOnOne(a, true), addrCode(a)});
             w.push_back({t.byteOnOne(0x6D, true), dataCode(0x6D)});
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"1 line MSB, DATA", options(kRisingEdge, 0, cs, kData), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             // The elements of a braced list are evaluated from left to right, so 0xA1 really goes
             // onto the bus before 0x5E. The same two calls as function arguments would have no
             // fixed order.
             Items w = {{t.byteOnOne(0xA1, false), dataCode(0xA1, 0)}, {t.byteOnOne(0x5E, false), dataCode(0x5E, 1)}};
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"2 lines LSB, DATA", options(kRisingEdge, 1, cs | lsb, kData), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnLines(0xE4, 2, true), dataCode(0xE4, 0)}};
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"4 lines LSB, DATA", options(kRisingEdge, 2, cs | lsb, kData), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnLines(0x1F, 4, true), dataCode(0x1F, 0)}};
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"8 lines MSB and LSB alike take a byte a clock", options(kRisingEdge, 3, cs, kData), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             // With eight lines the order decides which line is the highest bit, not which bits
             // come first. 0x96 shows a mix-up, as it reads 0x69 the other way round.
             Items w = {{t.byteOnLines(0x96, 8, false), dataCode(0x96, 0)},
                        {t.byteOnLines(0x01, 8, false), dataCode(0x01, 1)}};
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"8 lines LSB", options(kRisingEdge, 3, cs | lsb, kData), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnLines(0x96, 8, true), dataCode(0x96, 0)}};
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"DATA with CS: each transaction counts from 0", options(kRisingEdge, 2, cs, kData), kRisingEdge, false,
         [](Traffic& t) {
             Items w;
             // Releasing CS resets the index: 0x10 and 0x11 get 0 and 1, then 0x20 and 0x21 get 0
             // and 1 again.
             for (uint32_t v : {0x10u, 0x20u}) {
                 t.cs(true);
                 w.push_back({t.byteOnLines(v, 4, false), dataCode(v, 0)});
                 w.push_back({t.byteOnLines(v + 1, 4, false), dataCode(v + 1, 1)});
                 t.cs(false);
                 w.push_back({t.now(), I});
             }
             return w;
         }},
        {"CMD: the first byte one bit a clock, LSB first, then four lines; indexes from 0",
         options(kRisingEdge, 2, cs | kCommandLsbFirst, kCmd), kRisingEdge, false,
         [](Traffic& t) {
             t.cs(true);
             // In this format the first byte is sent like a command but stored as data with index
             // 0, so the four-line byte after it has index 1.
             Items w = {{t.byteOnOne(0x6B, true), dataCode(0x6B, 0)}, {t.byteOnLines(0x77, 4, false), dataCode(0x77, 1)}};
             t.cs(false);
             w.push_back({t.now(), I});
             t.cs(true);
             // The new transaction starts with a one-line byte again, which shows that the width
             // is reset along with the index.
             w.push_back({t.byteOnOne(0x05, true), dataCode(0x05, 0)});
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"CS active high", options(kRisingEdge, 2, cs | kCsActiveHigh, kData), kRisingEdge, true,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnLines(0xC3, 4, false), dataCode(0xC3, 0)}};
             t.cs(false);
             w.push_back({t.now(), I});
             return w;
         }},
        {"a byte cut after 5 bits: no code, a marker at its first bit", options(kRisingEdge, 0, cs, kData), kRisingEdge,
         false,
         [](Traffic& t) {
             t.cs(true);
             Items w = {{t.byteOnOne(0x4D, false), dataCode(0x4D, 0)}};
             // The first of five bits. The unfinished byte gives no data code, and its marker goes
             // here rather than at the release of CS, so the position of the first bit has to be
             // kept.
             const int64_t cut = t.sample(1, 1);
             for (int k = 0; k < 4; ++k)
                 t.sample(k & 1, 1);
             t.cs(false);
             w.push_back({cut, I});
             return w;
         }},
        {"clock while CS is inactive: a marker at every change", options(kRisingEdge, 2, cs, kCmdAddr), kRisingEdge,
         false,
         [](Traffic& t) {
             Items w;
             // CS is never made active here. The three changes lie one kHalf apart and end at
             // now(), so the markers belong at now() - 2 * kHalf, now() - kHalf and now().
             t.sample(0xF, 4); // data lines, rising and falling CLK: three changes
             w.push_back({t.now() - 2 * Traffic::kHalf, I});
             w.push_back({t.now() - Traffic::kHalf, I});
             w.push_back({t.now(), I});
             return w;
         }},
        {"no CS: the range is one transaction, indexes only grow", options(kRisingEdge, 2, 0, kCmd), kRisingEdge, false,
         [](Traffic& t) {
             // Nothing ends a transaction without CS, so the command width applies once, to the
             // first byte of the range, and no marker appears between the bytes.
             Items w = {{t.byteOnOne(0xEB, false), dataCode(0xEB, 0)}};
             for (uint32_t i = 1; i < 4; ++i)
                 w.push_back({t.byteOnLines(i * 0x11, 4, false), dataCode(i * 0x11, i)});
             // Idle time after the last byte adds no item; only the closing marker moves out to
             // the new tail.
             t.wait(50);
             return w;
         }},
        {"no CS, CMD+ADDR: one command, then the address bytes, then data",
         options(kRisingEdge, 2, 0, kCmdAddr), kRisingEdge, false,
         [](Traffic& t) {
             Items w = {{t.byteOnOne(0x6B, false), cmdCode(0x6B)}};
             for (uint32_t a : {1u, 2u, 3u})
                 w.push_back({t.byteOnLines(a, 4, false), addrCode(a)});
             for (uint32_t d : {4u, 5u})
                 w.push_back({t.byteOnLines(d, 4, false), dataCode(d)});
             return w;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Traffic t(c.edge, c.csHigh);
        // The opening marker stands at the start of the range, position 0 here, whether or not CS
        // is active there.
        Items want = {{0, I}};
        for (const Item& i : c.send(t))
            want.push_back(i);
        t.install();
        // Comes after install(), as the context is built over the capture that is in place at that
        // moment.
        fresh();
        int32_t count = 0;
        const Items got = run(c.optionWord, &count);
        // Read after install(), which sets the tail of this case; before it the tail would be that
        // of the previous capture.
        want.push_back({fakehost::capture().tail, I});
        EXPECT_EQ(got, want);
        // The returned count leaves out the closing marker, which is stored all the same.
        EXPECT_EQ(count, int32_t(want.size()) - 1);
        // The decode also sets the number of roles in use: CLK, the data lines and CS if used.
        // Four lines with CS give 1 + 4 + 1 = 6, and without CS 5.
        EXPECT_EQ(m_ctx.roleCount, 1 + busLines(c.optionWord) + ((c.optionWord & kUseCS) ? 1 : 0));
    }
}

// The fake host's channels 0..63 answered as channels 64..127.
int64_t upperHalfState(int64_t position, uint8_t state[16]) {
    // A state is 16 bytes with one bit a channel, so bytes 8 to 15 are channels 64 to 127. The
    // returned position is passed on as it is, so the changes fall where they do on the lower
    // channels.
    uint8_t low[16] = {};
    const int64_t next = fakehost::sampleState(position, low);
    memset(state, 0, 16);
    memcpy(state + 8, low, 8);
    return next;
}

TEST_F(QspiDecode, RolesAbove63ReadTheSameBus) {
    Traffic t;
    t.cs(true);
    Items want = {{0, I}, {t.byteOnOne(0xEB, false), cmdCode(0xEB)}};
    for (uint32_t v : {0x01u, 0x23u, 0x45u})
        want.push_back({t.byteOnLines(v, 4, false), addrCode(v)});
    want.push_back({t.byteOnLines(0x67, 4, false), dataCode(0x67)});
    t.cs(false);
    want.push_back({t.now(), I});
    t.install();
    want.push_back({fakehost::capture().tail, I});
    fresh();
    // Set after fresh(), which fills the context anew. The channel count has to grow with it, as a
    // role at or past channelCount makes the decode fail.
    m_ctx.sampleStateCallback = upperHalfState;
    m_ctx.channelCount = 128;
    for (int r = 0; r < 10; ++r)
        m_ctx.roleChannels[r] = 64 + r;
    EXPECT_EQ(run(options(kRisingEdge, 2, kUseCS, kCmdAddr)), want);
    // D1 apart from the others: the lines are read one by one.
    m_ctx.roleChannels[3] = 127;
    const Items apart = run(options(kRisingEdge, 2, kUseCS, kCmdAddr));
    ASSERT_EQ(apart.size(), want.size());
    EXPECT_EQ(apart[1].second, cmdCode(0xEB)); // one line: D0 alone
    // In MSB order D1 carries bits 6 and 2 of a four-line byte, so 0x67 becomes 0x67 & ~0x44 =
    // 0x23.
    EXPECT_EQ(apart[5].second, dataCode(0x67 & ~0x44u)); // D1 reads 0: bits 6 and 2 are gone
}

TEST_F(QspiDecode, AddressByteCountComesFromAValidBlockOnly) {
    // One command and four bytes after it. How many of the four come back as address is what the
    // runs below tell apart.
    const auto send = [](Traffic& t) {
        t.cs(true);
        t.byteOnOne(0xEB, false);
        for (uint32_t v : {1u, 2u, 3u, 4u})
            t.byteOnLines(v, 4, false);
        t.cs(false);
    };
    // Keeps only the top four bits of each code, so the lists show the split between address (C)
    // and data (E) without positions or values.
    const auto kinds = [](const Items& items) {
        std::vector<uint32_t> k;
        for (const Item& i : items)
            k.push_back(i.second >> 28);
        return k;
    };
    Traffic t;
    send(t);
    t.install();
    fresh();
    // One address byte in a block whose checksum holds.
    uint32_t words[kWordCount] = {};
    writeBuiltInBlock(words);
    // The address byte count is the five-bit field at bits 7 to 11; it is cleared and set to 1,
    // and the other flags stay.
    words[kImageFlagsWord] = (words[kImageFlagsWord] & ~(0x1Fu << 7)) | 1u << 7;
    // Computed last, since a later change to the block would no longer match it and the block
    // would be ignored.
    words[27] = blockChecksum(words, 27);
    // Starts at the magic word, so the option and range words from the defaults are not
    // overwritten with zeros.
    for (int i = kBlockMagicWord; i < kWordCount; ++i)
        m_ctx.settingWords[i] = int32_t(words[i]);
    // One address byte, so the other three are data. The last two markers are the release of CS
    // and the end of the range.
    EXPECT_EQ(kinds(run(options(kRisingEdge, 2, kUseCS, kCmdAddr))),
              (std::vector<uint32_t>{0xF, 0xD, 0xC, 0xE, 0xE, 0xE, 0xF, 0xF}));
    // The same block with a wrong checksum counts as none: "VqQSPI.txt" of
    // the working folder gives the count, its default (three bytes) written
    // where there is none.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = dir.path().toUtf8();
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    // Flipping one bit of the stored checksum is enough; the block itself still says one address
    // byte.
    m_ctx.settingWords[27] ^= 1;
    EXPECT_EQ(kinds(run(options(kRisingEdge, 2, kUseCS, kCmdAddr))),
              (std::vector<uint32_t>{0xF, 0xD, 0xC, 0xC, 0xC, 0xE, 0xF, 0xF}));
    // The test has not written this file, so the run above created it.
    EXPECT_TRUE(QFile::exists(dir.path() + "/VqQSPI.txt"));
    QFile text(dir.path() + "/VqQSPI.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
    text.write("#ADDR_BYTE_COUNT:2\n#WIDTH:1\n#HEIGHT:1\n");
    // Closed before the next run so that the text has reached the file the decoder opens.
    text.close();
    // Two address bytes now, from the same decoder and context: the file is read again and the
    // earlier count of three is not kept.
    EXPECT_EQ(kinds(run(options(kRisingEdge, 2, kUseCS, kCmdAddr))),
              (std::vector<uint32_t>{0xF, 0xD, 0xC, 0xC, 0xE, 0xE, 0xF, 0xF}));
    // Drops the working directory from the shared store, so later tests do not point at a
    // temporary folder that is gone.
    vqplugin::resetMsgStore();
}

TEST_F(QspiDecode, FailuresCountNoItems) {
    Traffic t;
    t.cs(true);
    t.byteOnLines(0x55, 4, false);
    t.cs(false);
    t.install();
    fresh();
    const uint32_t bus = options(kRisingEdge, 2, kUseCS, kData);
    int32_t count = -1;
    // Opening marker, the byte, the release of CS and the closing marker: four items, of which
    // three are counted. This first run shows that the bus decodes before faults are put in.
    ASSERT_EQ(run(bus, &count).size(), 4u);
    EXPECT_EQ(count, 3);

    struct Fault {
        const char* name;
        std::function<void(DecodeDataSetting&)> apply;
    } const faults[] = {
        {"a role channel past the capture's channels", [](DecodeDataSetting& c) { c.roleChannels[5] = 16; }},
        {"a negative role channel", [](DecodeDataSetting& c) { c.roleChannels[0] = -1; }},
        {"no capture channels", [](DecodeDataSetting& c) { c.channelCount = 0; }},
        {"no stop check callback", [](DecodeDataSetting& c) { c.stopCheckCallback = nullptr; }},
        {"an empty range: From and To on one cursor",
         [](DecodeDataSetting& c) {
             // Selector 2 is cursor A. Used for From in bits 16 to 19 and for To in bits 20 to 23,
             // it makes start and end both 30.
             c.PositionTable[VQ_POS_CURSOR_A] = 30;
             c.settingWords[kRangeWord] = int32_t(kDefaultRangeWord | 2u << 16 | 2u << 20);
         }},
        {"the user-defined format without CS",
         [](DecodeDataSetting& c) {
             c.settingWords[kOptionWord] = int32_t((uint32_t(c.settingWords[kOptionWord]) & ~kUseCS) | kUserDefineFormat);
         }},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // Each fault starts from a full context, so the damage of one cannot cause the failure of
        // the next.
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        // Set before apply(), because the last fault edits this word. run() is not used here, as
        // it would write the option word and perhaps the roles over the fault.
        m_ctx.settingWords[kOptionWord] = int32_t(bus);
        f.apply(m_ctx);
        EXPECT_EQ(m_decoder.analysis(&m_ctx), 0);
        // The count of 0 alone is not enough to tell: an aborted decode returns 0 too.
        EXPECT_TRUE(m_decoder.failed());
    }

    // Abort: the decode stops at the first change it looks at.
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    m_abort = 1;
    // One marker is all that is stored, and the count, one less than the items, is 0.
    EXPECT_EQ(run(bus, &count).size(), 1u);
    EXPECT_EQ(count, 0);
    m_abort = 0;
}

TEST_F(QspiDecode, RangeSelectorsPickMarkersHeadOrTail) {
    Traffic t;
    t.cs(true);
    int64_t at[4];
    // Each entry is the position where a byte begins, so at[i] - 1 is a cursor just before byte i.
    for (int i = 0; i < 4; ++i)
        at[i] = t.byteOnLines(uint32_t(i), 4, false);
    t.cs(false);
    t.install();
    fresh();
    const int64_t tail = fakehost::capture().tail;
    struct Range {
        const char* name;
        uint32_t from, to;
        int64_t cursorA, cursorB;
        int64_t start, end;
    } const ranges[] = {
        {"head to tail", 0, 0, 0, 0, 0, tail},
        {"cursor A to cursor B", 2, 3, at[1] - 1, at[3] - 1, at[1] - 1, at[3] - 1},
        {"swapped when To lies before From", 3, 2, at[1] - 1, at[3] - 1, at[1] - 1, at[3] - 1},
        {"selectors past 6 read as head and tail", 7, 15, at[1], at[2], 0, tail},
        {"a marker past the tail is the tail", 2, 0, tail + 500, 0, tail, tail},
        {"a negative marker is the head", 0, 3, 0, -20, 0, 0},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        // A negative marker is stored as a huge unsigned value: -20 has to be read back as signed
        // to land on the head instead of the tail.
        m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(r.cursorA);
        m_ctx.PositionTable[VQ_POS_CURSOR_B] = uint64_t(r.cursorB);
        // From goes into bits 16 to 19 and To into bits 20 to 23. 0 means the head for From and
        // the tail for To, 2 is cursor A and 3 cursor B.
        m_ctx.settingWords[kRangeWord] = int32_t(kDefaultRangeWord | r.from << 16 | r.to << 20);
        // Started at -1, which no row expects, so an output left unwritten fails.
        int64_t s = -1, e = -1;
        qspi::decodeRange(&m_ctx, &s, &e);
        EXPECT_EQ(s, r.start);
        EXPECT_EQ(e, r.end);
    }
    // A decode of cursor A .. B holds only the bytes that begin inside it.
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(at[1] - 1);
    m_ctx.PositionTable[VQ_POS_CURSOR_B] = uint64_t(at[3] - 1);
    m_ctx.settingWords[kRangeWord] = int32_t(kDefaultRangeWord | 2u << 16 | 3u << 20);
    const Items got = run(options(kRisingEdge, 2, kUseCS, kData));
    // Byte 3 begins at at[3], just past the end, and is left out. The index counts from the first
    // byte inside the range, so byte 1 gets 0 although CS went active before the start; the
    // release of CS lies outside and adds no marker.
    EXPECT_EQ(got, (Items{{at[1] - 1, I}, {at[1], dataCode(1, 0)}, {at[2], dataCode(2, 1)}, {at[3] - 1, I}}));
}

} // namespace
} // namespace qspi

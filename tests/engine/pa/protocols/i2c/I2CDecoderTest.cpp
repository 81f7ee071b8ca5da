// The I2C stream decoder on hand-made device words: one table of transfers
// (7-, 8- and 10-bit addresses, reserved addresses, acknowledge marks,
// clock-stretching events, bad words), the long-transfer split boundaries,
// and the records and statistics the full path produces.
#include "I2CWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/pa/protocols/i2c/cI2CStat.h"
#include "engine/pa/protocols/i2c/cPAI2C_FWData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace i2ctest;

namespace {

struct Case {
    const char* name;
    int addressMode;
    Words words;
    std::vector<std::string> expected;
};

// 50 MHz: one tick is 20000 ps.
const Case kCases[] = {
    {"write with a NACKed last byte",
     0,
     {T(10), S(), T(5), B(0x50), B(0x01), B(0x41, true), T(5), P()},
     {"t=200000 k=3 s=0 a=28 rw=3 d=01 41/00 01 asc=.A i= "}},
    {"8-bit address mode shows the whole byte",
     1,
     {S(), B(0x50), B(0x01), B(0x41, true), P()},
     {"t=0 k=3 s=0 a=50 rw=3 d=01 41/00 01 asc=.A i= "}},
    {"general call",
     0,
     {S(), B(0x00), B(0x06), P()},
     {"t=0 k=3 s=0 a=00 rw=3 d=06/00 asc=. i=general call address"}},
    {"START byte, address only", 0, {S(), B(0x01), P()}, {"t=0 k=2 s=0 a=00 rw=2 i=START byte"}},
    {"address not acknowledged", 0, {S(), B(0xA1, true), P()}, {"t=0 k=2 s=0 a=50* rw=2 i= "}},
    {"10-bit write leaves its second address byte out of the data",
     0,
     {S(), B(0xF0), B(0x55), B(0x11), P()},
     {"t=0 k=3 s=0 a=055 rw=3 d=11/00 asc=. i=10-bit slave addressing"}},
    {"10-bit write, repeated START, read of the same device",
     0,
     {S(), B(0xF2), B(0x55), T(50), Sr(), B(0xF3), B(0x22, true), P()},
     {"t=0 k=3 s=0 a=155 rw=3 i=10-bit slave addressing",
      "t=1000000 k=2 s=1 a=155 rw=2 d=22/01 asc=\" i=10-bit slave addressing"}},
    {"10-bit read address not acknowledged after the repeated START",
     0,
     {S(), B(0xF0), B(0x55), Sr(), B(0xF1, true), P()},
     {"t=0 k=3 s=0 a=055 rw=3 i=10-bit slave addressing",
      "t=0 k=2 s=1 a=055* rw=2 i=10-bit slave addressing"}},
    {"repeated START after a 7-bit write",
     0,
     {S(), B(0xA0), B(0x10), T(100), Sr(), B(0xA1), B(0x7E, true), P()},
     {"t=0 k=3 s=0 a=50 rw=3 d=10/00 asc=. i= ", "t=2000000 k=2 s=1 a=50 rw=2 d=7E/01 asc=~ i= "}},
    {"clock-stretching timeout marks the record as an error",
     0,
     {S(), B(0x50), E(14), B(0x01), P()},
     {"t=0 k=0 s=0 a=28 rw=3 d=01/00 asc=. e=Clock Stretching Timeout i= "}},
    {"position violation",
     0,
     {S(), E(12), B(0x50), P()},
     {"t=0 k=0 s=0 a=28 rw=3 e=Clock Stretching Position Violation i= "}},
    {"clock stretching replaces the address class text",
     0,
     {S(), B(0x00), E(13), B(0x01), P()},
     {"t=0 k=3 s=0 a=00 rw=3 d=01/00 asc=. i=Clock Stretching"}},
    {"an event code outside 12 to 14 is ignored",
     0,
     {S(), E(5), B(0x50), P()},
     {"t=0 k=3 s=0 a=28 rw=3 i= "}},
    {"a STOP without a START emits nothing", 0, {P(), P(), S(), B(0x50), P()}, {"t=0 k=3 s=0 a=28 rw=3 i= "}},
    {"data before an address is an error record and the next transfer is whole",
     0,
     {T(1), B(0x41), B(0x42), T(1), S(), B(0x50), B(0x43), P()},
     {"t=0 k=0 a=20 rw=2 d=42/00 asc=B e=No START i= ", "t=40000 k=3 s=0 a=28 rw=3 d=43/00 asc=C i= "}},
    {"time words between the bits of a transfer change nothing but time",
     0,
     {T(3), S(), T(7), B(0x50), T(0), T(9), B(0x61), T(1), T(1), P(), T(4)},
     {"t=60000 k=3 s=0 a=28 rw=3 d=61/00 asc=a i= "}},
    {"a START closes a transfer that had no STOP",
     0,
     {S(), B(0x50), B(0x01), T(10), S(), B(0x51), P()},
     {"t=0 k=3 s=0 a=28 rw=3 d=01/00 asc=. i= ", "t=200000 k=2 s=0 a=28 rw=2 i= "}},
    {"the final phase flushes a transfer left open",
     0,
     {S(), B(0x50), B(0x02)},
     {"t=0 k=3 s=0 a=28 rw=3 d=02/00 asc=. i= "}},
    {"protocol words with bit 31 clear are skipped",
     0,
     {S(), 0x00001A00u, B(0x50), P()},
     {"t=0 k=3 s=0 a=28 rw=3 i= "}},
};

TEST(I2CDecoder, WordSequences) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PAProtocolInstance instance;
        createI2C(instance, c.addressMode);
        EXPECT_EQ(c.expected, decodeCore(instance, c.words));
    }
}

TEST(I2CDecoder, ReservedAddressClasses) {
    struct Row {
        int byte;
        const char* text;
    } rows[] = {
        {0x00, "general call address"},
        {0x01, "START byte"},
        {0x02, "CBUS address"},
        {0x03, "CBUS address"},
        {0x04, "reserved for different bus format"},
        {0x07, "reserved for future purposes"},
        {0x08, "Hs-mode master code"},
        {0x0F, "Hs-mode master code"},
        {0x10, " "},
        {0xEF, " "},
        {0xF0, "10-bit slave addressing"},
        {0xF7, "10-bit slave addressing"},
        {0xF8, " "},
        {0xF9, "device ID"},
        {0xFF, "device ID"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.byte);
        EXPECT_STREQ(r.text, i2cAddressClassText(i2cAddressClass(quint8(r.byte))));
    }
}

Words longTransfer(int dataBytes, bool stop) {
    Words w = {S(), B(0xA0)};
    for (int i = 0; i < dataBytes; ++i)
        w.push_back(B(i & 0xFF, i % 1000 == 999));
    if (stop)
        w.push_back(P());
    return w;
}

// Data byte counts of the records of a transfer of n data bytes.
std::vector<int> splitSizes(PAProtocolInstance& instance, int n, bool stop = true) {
    std::vector<int> sizes;
    auto* d = static_cast<cPAI2C_FWData*>(instance.decoder);
    struct Ctx {
        std::vector<int>* sizes;
        std::vector<I2CRecordFields> fields;
        std::vector<std::string> ascii;
    } ctx{&sizes, {}, {}};
    d->setRecordSink(
        [](void* c, const I2CRecordFields& f) {
            auto* x = static_cast<Ctx*>(c);
            if (f.kind == 15)
                return;
            x->sizes->push_back(f.dataCount);
            x->fields.push_back(f);
            x->ascii.emplace_back(f.ascii ? std::string(f.ascii, size_t(f.asciiLength)) : std::string());
            // Each record's text covers its own bytes.
            EXPECT_EQ(f.dataCount, f.asciiLength);
            for (int i = 0; i < f.dataCount; ++i) {
                const quint8 b = f.data[i];
                const char ch = (b >= 0x20 && b <= 0x7E) ? char(b) : '.';
                if (f.ascii[i] != ch) {
                    ADD_FAILURE() << "ASCII differs at " << i;
                    break;
                }
            }
        },
        &ctx);
    const Words w = longTransfer(n, stop);
    int phase = 3;
    for (size_t at = 0; at < w.size(); at += 2048) {
        const size_t k = std::min<size_t>(2048, w.size() - at);
        i2cProcessData(&instance, w.data() + at, int(k * 4), phase);
        phase = 2;
    }
    i2cProcessData(&instance, nullptr, 0, 0);
    d->setRecordSink(nullptr, nullptr);
    // Continuations carry no Status, Address or Information but keep the
    // direction of the address byte.
    for (size_t i = 1; i < ctx.fields.size(); ++i) {
        EXPECT_EQ(-1, ctx.fields[i].status);
        EXPECT_EQ(-1, ctx.fields[i].address);
        EXPECT_EQ(nullptr, ctx.fields[i].info);
        EXPECT_EQ(3, ctx.fields[i].rw);
    }
    return sizes;
}

TEST(I2CDecoder, LongTransferSplitBoundaries) {
    struct Row {
        int dataBytes;
        std::vector<int> sizes;
    } rows[] = {
        {65407, {65407}},
        {65408, {65408}},
        {65409, {65408, 1}},
        {65500, {65408, 92}},
        {2 * 65408, {65408, 65408}},
        {2 * 65408 + 1, {65408, 65408, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dataBytes);
        PAProtocolInstance instance;
        createI2C(instance);
        EXPECT_EQ(r.sizes, splitSizes(instance, r.dataBytes));
    }
}

TEST(I2CDecoder, StartAfterSplitOpensAFreshTransfer) {
    PAProtocolInstance instance;
    createI2C(instance);
    Words w = longTransfer(65500, false);
    w.insert(w.end(), {S(), B(0x51), B(0x33), P()});
    const std::vector<std::string> out = decodeCore(instance, w);
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ("t=0 k=2 s=0 a=28 rw=2 d=33/00 asc=3 i= ", out[2]);
}

// Each capture start puts the layout of the address mode in place on the
// capture thread while the window reads it: the reader always finds a whole
// layout (that the pointer is published safely shows under ThreadSanitizer).
TEST(I2CDecoder, LayoutSwitchedBesideAReader) {
    PAProtocolInstance instance;
    createI2C(instance);
    vQListRAM<PAReportRecord> list;
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    const Words w = {S(), B(0x50), P()};
    std::atomic<bool> done{false}, looked{false};
    std::thread capture([&] {
        // A fast capture would otherwise end before the first look.
        while (!looked)
            std::this_thread::yield();
        for (int i = 0; i < 300; ++i) {
            static_cast<cI2CParam*>(instance.param)->blob().addressMode = i % 3;
            i2cProcessData(&instance, w.data(), int(w.size() * 4), 3);
        }
        done = true;
    });
    const PAReportColumns* seen = nullptr;
    int switches = 0;
    while (!done.load()) {
        const PAReportColumns* c = instance.mainColumns;
        ASSERT_TRUE(c);
        ASSERT_GE(c->count(), 7);
        switches += c != seen;
        seen = c;
        looked = true;
    }
    capture.join();
    EXPECT_GE(switches, 1);
}

// The full path: records in the main list, with the legend first and the
// data-lost row in the last column of the layout shown.
TEST(I2CDecoder, RecordsInTheMainList) {
    PAProtocolInstance instance;
    createI2C(instance);
    vQListRAM<PAReportRecord> list;
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    const Words w = {T(2), S(), B(0x50), B(0x01), B(0x41, true), T(7), Lost(), P(), T(3), S(), B(0x51), P()};
    // The layout the window holds when the capture thread switches it.
    const PAReportColumns* shown = instance.mainColumns;
    EXPECT_EQ(1, i2cProcessData(&instance, w.data(), int(w.size() * 4), 3));
    EXPECT_EQ(0, i2cProcessData(&instance, nullptr, 0, 0)); // nothing to read

    ASSERT_EQ(4u, list.size());
    const PAReportRecord& legend = *list.at(0);
    EXPECT_EQ(15, legend.kind);
    EXPECT_EQ(QString("* = NACK"), legend.cells[kI2CCellInfo].toString());
    // The layout with the Error column is in use from the capture start; the
    // one replaced is still there to be read until the decoder goes.
    EXPECT_EQ(8, instance.mainColumns->count());
    EXPECT_NE(shown, instance.mainColumns);
    EXPECT_EQ(7, shown->count());
    const PAReportRecord& lost = *list.at(1);
    EXPECT_EQ(1, lost.kind);
    EXPECT_EQ(40000u, lost.timestamp); // the START of the transfer it cut into
    EXPECT_EQ(QString("*** Data Lost"), lost.cells[6].toString());

    const PAReportRecord& r = *list.at(2);
    EXPECT_EQ("t=40000 k=3 s=0 a=28 rw=3 d=01 41/00 01 asc=.A i= ", describeRecord(r));
    // The Data cell byte for byte: count 2, the data, then their flags.
    EXPECT_EQ(QByteArray("\x02\x01\x41\x00\x01", 5), r.cells[kI2CCellData].toByteArray());
    EXPECT_EQ(QVariant::Int, r.cells[kI2CCellStatus].type());
    EXPECT_EQ(QVariant::Int, r.cells[kI2CCellRW].type());
    EXPECT_EQ(0, r.report);
    EXPECT_EQ("t=240000 k=2 s=0 a=28 rw=2 i= ", describeRecord(*list.at(3)));
}

PTC_STAT at(const QList<PTC_STAT>& l, int i) {
    return i < l.size() ? l.at(i) : PTC_STAT();
}

TEST(I2CDecoder, AddressStatistics) {
    PAProtocolInstance instance;
    createI2C(instance);
    vQListRAM<PAReportRecord> list;
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    // Write of two data bytes to 0x28, the last not acknowledged; a second
    // transfer to the same address; a 10-bit write and the read after it.
    const Words w = {S(), B(0x50), B(0x01), B(0x41, true), P(),  S(),     B(0x51), B(0x99),
                     P(), S(),     B(0xF0), B(0x55),       Sr(), B(0xF1), B(0x22), P()};
    i2cProcessData(&instance, w.data(), int(w.size() * 4), 3);
    const auto& tree = *static_cast<cI2CStat*>(instance.stat)->currentTree();
    ASSERT_EQ(7, tree.size());
    EXPECT_STREQ("I2C Bus", tree[0].caption);
    EXPECT_EQ(2, tree[0].subCount);
    EXPECT_STREQ("Address: 28", tree[1].caption);
    EXPECT_EQ(2, tree[1].count);
    EXPECT_EQ(3, tree[1].bytes);
    EXPECT_EQ(1, tree[2].count); // Read
    EXPECT_EQ(1, tree[2].bytes);
    EXPECT_EQ(1, tree[3].count); // Write
    EXPECT_EQ(2, tree[3].bytes);
    // The first record (number 0, the legend before it) counts as 1.
    EXPECT_EQ(QVector<int>({1, 2}), tree[1].records);

    const QList<PTC_STAT>& d = *tree[1].children;
    ASSERT_EQ(13, d.size());
    struct Row {
        int index;
        const char* caption;
        int count, sum;
    } rows[] = {
        {0, "Acknowledgement", 2, 5}, {1, "ACK", -1, 4},     {2, "Address", -1, 2}, {3, "Data", -1, 2},
        {4, "NACK", -1, 1},           {5, "Address", -1, 0}, {6, "Data", -1, 1},    {7, "Length", 2, 3},
        {8, "<= 16", 2, 3},           {9, "<= 64", 0, 0},    {12, "> 1024", 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_STREQ(r.caption, at(d, r.index).caption);
        EXPECT_EQ(r.count, at(d, r.index).count);
        EXPECT_EQ(r.sum, at(d, r.index).bytes);
    }

    EXPECT_STREQ("Address: 055", tree[4].caption);
    EXPECT_EQ(0x55, tree[4].key);
    EXPECT_EQ(2, tree[4].count); // the write and the read after the repeated START
    EXPECT_EQ(1, tree[4].bytes);
    EXPECT_EQ(1, tree[5].count);
    EXPECT_EQ(1, tree[6].count);
    // Only the read ended with a STOP; the write before it ended at the repeated START.
    const QList<PTC_STAT>& d10 = *tree[4].children;
    EXPECT_EQ(1, d10[7].count);

    // A reset leaves the root alone.
    protocolResetInstance(&instance);
    EXPECT_EQ(1, static_cast<cI2CStat*>(instance.stat)->currentTree()->size());
}

// A list that holds rows before the capture (a page captured again into
// it): the first transfer is still filed under its own row, not the legend's.
TEST(I2CDecoder, StatisticsFileTheFirstTransferAfterEarlierRows) {
    PAProtocolInstance instance;
    createI2C(instance);
    vQListRAM<PAReportRecord> list;
    PAReportRecord earlier;
    list.append(&earlier);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    const Words w = {S(), B(0x50), B(0x01), P(), S(), B(0x50), B(0x02), P()};
    i2cProcessData(&instance, w.data(), int(w.size() * 4), 3);
    const auto& tree = *static_cast<cI2CStat*>(instance.stat)->currentTree();
    ASSERT_GE(tree.size(), 2);
    ASSERT_EQ(4, int(list.count())); // the earlier row, the legend, two transfers
    EXPECT_EQ(QVector<int>({2, 3}), tree[1].records);
}

} // namespace

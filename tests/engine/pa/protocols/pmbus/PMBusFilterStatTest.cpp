// The PMBus record filter as one table of conditions and records, blobs from
// outside, and the statistics tree of the simulated instrument's PMBus scene.
#include "../SimBusKit.h"
#include "PMBusSupport.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"
#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"

#include <QtEndian>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace pmbustest;

// The comma expression runs the registration while the file's globals are set up, before the first
// test, as selectProtocol needs the module's row to be there. The bool exists only to give the
// call a place, so it is marked as possibly unused.
[[maybe_unused]] const bool kPMBusFilterStatRegistered = (registerPMBusOps(), true);

// Builds a record by hand with just the cells the filter cases differ in. A null text leaves its
// cell unset instead of storing an empty string, which is how a record without command, PEC or
// error is made. For rw, 2 is a read and 3 a write.
PAReportRecord rec(quint32 address, int rw, const char* command, const char* pec = nullptr,
                   const char* error = nullptr) {
    PAReportRecord r;
    r.cells.setInt(kPMBusCellStatus, 0);
    r.cells.setUInt(kPMBusCellAddress, address);
    r.cells.setInt(kPMBusCellRW, rw);
    if (command)
        r.cells.setText(kPMBusCellCommand, QString::fromLatin1(command));
    if (pec)
        r.cells.setText(kPMBusCellPec, QString::fromLatin1(pec));
    if (error)
        r.cells.setText(kPMBusCellError, QString::fromLatin1(error));
    return r;
}

TEST(PMBusFilter, MatchTable) {
    const PAReportRecord page = rec(0x40, 3, "PAGE (00)");
    const PAReportRecord read = rec(0x40, 2, nullptr);
    const PAReportRecord vout = rec(0x40, 3, "READ_VOUT (8B)");
    // The NACK mark shares the cell with the address, so a filter has to take the two apart: this
    // record must count both as an address other than 40h and as a NACKed one.
    const PAReportRecord nacked = rec(0x48 | kPMBusAddressNack, 3, nullptr);
    // This record and the next both carry a PEC byte; the failed one has another byte and the
    // error text "PEC" as well. The page record above has neither cell and stands for a frame
    // without PEC.
    const PAReportRecord pecOk = rec(0x40, 3, "PAGE (00)", "0C");
    const PAReportRecord pecBad = rec(0x40, 3, "PAGE (00)", "0D", "PEC");
    using Set = std::function<void(PMBusFilterBlob&)>;
    // Each case raises its conditions on a new blob and names one record to try them on. The
    // conditions hide what they match, and Not turns that round, so that all but the matching
    // records go.
    struct Case {
        const char* name;
        Set set;
        // Points at one of the records above, which are shared between cases and never changed.
        const PAReportRecord* record;
        // The record's place in the list matters for the ACKed condition, which leaves place 0
        // alone; the NACKed one hides there too. The other cases use 5 as an ordinary later place.
        int index;
        // True when the record stays visible, which is also what matchAt returns.
        bool keep;
    } cases[] = {
        {"address hides its records", [](PMBusFilterBlob& f) { f.address = 0x40, f.addressOn = 1; }, &page, 5,
         false},
        {"address keeps others", [](PMBusFilterBlob& f) { f.address = 0x40, f.addressOn = 1; }, &nacked, 5,
         true},
        {"address with Not keeps its records",
         [](PMBusFilterBlob& f) { f.address = 0x40, f.addressNot = 1, f.addressOn = 1; }, &page, 5, true},
        {"address with Not hides others",
         [](PMBusFilterBlob& f) { f.address = 0x40, f.addressNot = 1, f.addressOn = 1; }, &nacked, 5, false},
        {"command 00 hides PAGE", [](PMBusFilterBlob& f) { f.command = 0, f.commandOn = 1; }, &page, 5,
         false},
        {"command 00 hides an empty command cell", [](PMBusFilterBlob& f) { f.command = 0, f.commandOn = 1; },
         &read, 5, false},
        {"command 00 keeps READ_VOUT", [](PMBusFilterBlob& f) { f.command = 0, f.commandOn = 1; }, &vout, 5,
         true},
        {"command 8B hides READ_VOUT", [](PMBusFilterBlob& f) { f.command = 0x8B, f.commandOn = 1; }, &vout,
         5, false},
        {"command 8B with Not hides PAGE",
         [](PMBusFilterBlob& f) { f.command = 0x8B, f.commandNot = 1, f.commandOn = 1; }, &page, 5, false},
        {"command 8B with Not keeps READ_VOUT",
         [](PMBusFilterBlob& f) { f.command = 0x8B, f.commandNot = 1, f.commandOn = 1; }, &vout, 5, true},
        {"ACKed hides an acknowledged address", [](PMBusFilterBlob& f) { f.hideAcked = 1; }, &page, 5, false},
        {"ACKed never hides record 0", [](PMBusFilterBlob& f) { f.hideAcked = 1; }, &page, 0, true},
        {"ACKed keeps a NACKed address", [](PMBusFilterBlob& f) { f.hideAcked = 1; }, &nacked, 5, true},
        {"NACKed hides a NACKed address", [](PMBusFilterBlob& f) { f.hideNacked = 1; }, &nacked, 0, false},
        {"NACKed keeps an acknowledged one", [](PMBusFilterBlob& f) { f.hideNacked = 1; }, &page, 5, true},
        {"Read hides reads", [](PMBusFilterBlob& f) { f.hideRead = 2; }, &read, 5, false},
        {"Read keeps writes", [](PMBusFilterBlob& f) { f.hideRead = 2; }, &page, 5, true},
        {"Read and Write hide writes", [](PMBusFilterBlob& f) { f.hideRead = 2, f.hideWrite = 3; }, &page, 5,
         false},
        {"Read and Write hide reads", [](PMBusFilterBlob& f) { f.hideRead = 2, f.hideWrite = 3; }, &read, 5,
         false},
        {"Valid PEC hides a checked record", [](PMBusFilterBlob& f) { f.hideValidPec = 1; }, &pecOk, 5,
         false},
        {"Valid PEC keeps a failed one", [](PMBusFilterBlob& f) { f.hideValidPec = 1; }, &pecBad, 5, true},
        {"Valid PEC keeps a record without PEC", [](PMBusFilterBlob& f) { f.hideValidPec = 1; }, &page, 5,
         true},
        {"Invalid PEC hides a failed record", [](PMBusFilterBlob& f) { f.hideInvalidPec = 1; }, &pecBad, 5,
         false},
        {"Invalid PEC keeps a checked one", [](PMBusFilterBlob& f) { f.hideInvalidPec = 1; }, &pecOk, 5,
         true},
        {"Both PEC boxes keep a record without PEC",
         [](PMBusFilterBlob& f) { f.hideValidPec = 1, f.hideInvalidPec = 1; }, &page, 5, true},
        {"a disabled filter keeps everything",
         [](PMBusFilterBlob& f) { f.address = 0x40, f.addressOn = 1, f.enable = 0; }, &page, 5, true},
    };
    // A new filter for each case keeps the conditions of one from reaching the next.
    for (const Case& c : cases) {
        cPMBusFilter filter(nullptr, nullptr);
        // Enabled before the case's own settings are made, as the last case lowers enable again
        // and would lose its point in the other order.
        filter.blob().enable = 1;
        c.set(filter.blob());
        EXPECT_EQ(c.keep, filter.matchAt(*c.record, c.index)) << c.name;
    }
}

TEST(PMBusFilter, BlobsAndTheRecordList) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kPMBusProtocolCode));
    // The filter belongs to the instance and is looked at directly, to see what each setFilterBlob
    // call left in it.
    auto* filter = static_cast<cPMBusFilter*>(instance.filter);
    ASSERT_TRUE(filter);
    EXPECT_EQ(76, filter->blob().size);

    // A local copy is edited, so the filter changes only through setFilterBlob. Starting from the
    // current blob keeps its size field right.
    PMBusFilterBlob f = filter->blob();
    f.enable = 1;
    f.hideRead = 2;
    ASSERT_TRUE(instance.setFilterBlob(&f, 0));
    // Another size is refused and the old blob kept.
    QByteArray other(80, '\0');
    // The buffer really has the 80 bytes its size field claims, so the size is the reason for the
    // refusal and reading that many bytes stays within the buffer.
    qToLittleEndian<qint32>(80, other.data());
    EXPECT_FALSE(instance.setFilterBlob(other.constData(), 0));
    EXPECT_EQ(2, filter->blob().hideRead);

    // Through the row, on the decoder's list.
    const std::vector<PAReportRecord> records =
        decodeRecords(instance, seq({S, B(0x80), B(0x8B), RS, B(0x81), B(0x00), B(0x0C, true), P}));
    // The list gets pointers into the vector above, which is const and so never moves its records.
    // The bytes decode to two of them: the write of 8Bh to 40h and, after the repeated START, the
    // read.
    PARecordList list;
    for (const PAReportRecord& r : records)
        list.append(&r);
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    EXPECT_TRUE(instance.matchRecord(0, 0));
    // With hideRead set, the write at place 0 stayed and the read at place 1 goes.
    EXPECT_FALSE(instance.matchRecord(1, 0));
    EXPECT_TRUE(instance.matchRecord(7, 0)); // past the end: kept
    // The row passes the record's place: record 0 stays for an acknowledged
    // address, a later one goes.
    f.hideRead = 0;
    // The read condition was lowered first, so record 1 can now go only for its acknowledged
    // address. Its NACK is on the last data byte and does not count here.
    f.hideAcked = 1;
    ASSERT_TRUE(instance.setFilterBlob(&f, 0));
    EXPECT_TRUE(instance.matchRecord(0, 0));
    EXPECT_FALSE(instance.matchRecord(1, 0));
    // Detached before the end of the test: the list and its records were declared after the
    // instance and are destroyed before it, which would leave the instance with dangling pointers.
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);

    // Null brings back a blob with the filter disabled and the conditions down.
    ASSERT_TRUE(instance.setFilterBlob(nullptr, 0));
    EXPECT_EQ(0, filter->blob().enable);
    EXPECT_EQ(0, filter->blob().hideRead);
}

// The window reads the tree between chunks: a frame still open at the end
// of one shows its bytes so far, and its counts go on in the next chunk.
TEST(PMBusStat, FiguresBetweenChunks) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kPMBusProtocolCode));
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    // Write to 40h with two data bytes, the second not acknowledged; the
    // frame goes on in the next chunk and a frame to 41h follows.
    const Words first = seq({S, B(0x80), B(0x01), B(0x02, true)});
    // 03h belongs to the frame left open by the first chunk, and the START after it ends that
    // frame without a STOP. The bytes 80h and 82h are the addresses 40h and 41h with the write
    // bit.
    const Words second = seq({B(0x03), S, B(0x82), B(0x05), S, B(0x80), B(0x06), P});
    // bytes of: 40h, its Write item, Acknowledgement, ACK, ACK Data, NACK Data, Length
    struct Want {
        // At the first check 40h has 2 data bytes and 3 acknowledge bits, two ACKs (the address
        // and 01h) and one NACK (02h). At the end its frames hold 3 + 1 = 4 data bytes, which with
        // two addresses makes 6 bits, 5 of them ACKs.
        int address, write, total, ack, ackData, nackData, length;
    };
    auto check = [&instance](const Want& w, const char* when) {
        // The tree is asked for again at each check, so the figures are the current ones and no
        // pointer from before a chunk is used.
        QList<PTC_STAT>* tree = instance.statList(0);
        // An ASSERT returns from the lambda only, which must therefore return void; the test
        // itself goes on. Four rows are enough for the highest index used here, 3.
        ASSERT_TRUE(tree && tree->size() >= 4) << when;
        EXPECT_EQ(w.address, tree->at(1).bytes) << when;
        EXPECT_EQ(w.write, tree->at(3).bytes) << when;
        const QList<PTC_STAT>& d = *tree->at(1).children;
        // The picked rows are those named above Want. Rows 2, 4 and 5 are left out: the ACKed
        // addresses, the NACK total and the NACKed addresses.
        const int got[] = {d.at(0).bytes, d.at(1).bytes, d.at(3).bytes, d.at(6).bytes, d.at(7).bytes};
        const int want[] = {w.total, w.ack, w.ackData, w.nackData, w.length};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(want[i], got[i]) << when << " detail " << i;
    };
    // The length is given in bytes, four for each word. Length is still 0 after this chunk
    // although two data bytes are counted, as a frame enters it only once it has ended.
    instance.processData(first.data(), int(first.size() * 4), 3);
    check({2, 2, 3, 2, 1, 1, 0}, "first chunk");
    instance.processData(second.data(), int(second.size() * 4), 2);
    // The empty call comes before the last check, so the figures are read after the capture has
    // been closed.
    instance.processData(nullptr, 0, 0);
    check({4, 4, 6, 5, 3, 1, 4}, "capture end");
    QList<PTC_STAT>* tree = instance.statList(0);
    // One bus row, then an address row with its Read and Write rows for both 40h and 41h: 1 + 2 *
    // 3 = 7. The second address therefore starts at row 4.
    ASSERT_EQ(7, tree->size());
    EXPECT_EQ(2, tree->at(1).count);
    EXPECT_EQ(1, tree->at(4).bytes); // 41h
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
}

class PMBusSimBus : public simbuskit::Fixture {};

// Statistics of the scene: 16 frames at 40h (4 reads), the NACKed address
// 48h, data lengths 1..5 and 16, 17, 64 and 65 bytes.
TEST_F(PMBusSimBus, StatisticsOfTheScene) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kPMBusProtocolCode));
    // Set before the capture is made and decoded, as both steps work from this instance's
    // settings.
    static_cast<cPMBusParam*>(instance.param)->blob().pecCheck = 1;
    const Words words = captureWords(instance, kPMBusProtocolCode, 50000000, 536);
    // The statistics come from this decode, so it has to run before the tree is read. Its 17
    // records are the 16 frames at 40h and the one at 48h.
    ASSERT_EQ(17u, decodeRecords(instance, words, 2048).size());

    QList<PTC_STAT>* tree = instance.statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(7, tree->size());
    // Rows are listed parent first, each address followed by its Read and Write. The two add up to
    // their address: 4 + 12 = 16 frames and 11 + 180 = 191 bytes at 40h.
    struct Item {
        int id, children;
        const char* caption;
        // The bus row holds -1 in both fields, unlike the rows of 48h, where 0 is a real count.
        int count, bytes;
    } items[] = {
        {1, 2, "PMBus Bus", -1, -1}, {2, 2, "7 bit Address: 40", 16, 191}, {3, 0, "Read", 4, 11},
        {4, 0, "Write", 12, 180},    {2, 2, "7 bit Address: 48", 1, 0},    {3, 0, "Read", 0, 0},
        {4, 0, "Write", 1, 0},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(items[i].id, tree->at(i).id) << i;
        EXPECT_EQ(items[i].children, tree->at(i).subCount) << i;
        EXPECT_STREQ(items[i].caption, tree->at(i).caption) << i;
        EXPECT_EQ(items[i].count, tree->at(i).count) << i;
        EXPECT_EQ(items[i].bytes, tree->at(i).bytes) << i;
    }
    // Acknowledgement, ACK, Address, Data, NACK, Address, Data, Length and
    // the buckets <= 16, <= 64, <= 256, <= 1024, > 1024.
    struct Detail {
        const char* caption;
        int count, bytes;
    };
    // The figures check each other: 16 address and 191 data bytes make 207, split into 203 ACKs
    // and 4 NACKs. The buckets add up to the Length row, 13 + 2 + 1 = 16 frames and 45 + 81 + 65 =
    // 191 bytes. Their upper limits are inclusive: 17 + 64 = 81 fall under <= 64, and 65 goes to
    // the next one.
    const std::vector<Detail> at40 = {{"Acknowledgement", 16, 207},
                                      {"ACK", -1, 203},
                                      {"Address", -1, 16},
                                      {"Data", -1, 187},
                                      {"NACK", -1, 4},
                                      {"Address", -1, 0},
                                      {"Data", -1, 4},
                                      {"Length", 16, 191},
                                      {"<= 16", 13, 45},
                                      {"<= 64", 2, 81},
                                      {"<= 256", 1, 65},
                                      {"<= 1024", 0, 0},
                                      {"> 1024", 0, 0}};
    // The one NACKed address is the only byte here. A frame without data is not counted under
    // Length, so that row and the buckets stay at 0 though the address has one frame.
    const std::vector<Detail> at48 = {
        {"Acknowledgement", 1, 1}, {"ACK", -1, 0},    {"Address", -1, 0}, {"Data", -1, 0}, {"NACK", -1, 1},
        {"Address", -1, 1},        {"Data", -1, 0},   {"Length", 0, 0},   {"<= 16", 0, 0}, {"<= 64", 0, 0},
        {"<= 256", 0, 0},          {"<= 1024", 0, 0}, {"> 1024", 0, 0}};
    // Rows 1 and 4 are the two address rows; the detail rows hang below them as children.
    for (const auto& [row, want] : {std::make_pair(1, at40), std::make_pair(4, at48)}) {
        const QList<PTC_STAT>* d = tree->at(row).children;
        ASSERT_TRUE(d);
        // The sizes must match before the loop, which uses the same index in both lists.
        ASSERT_EQ(int(want.size()), d->size());
        for (int i = 0; i < d->size(); ++i) {
            EXPECT_STREQ(want[size_t(i)].caption, d->at(i).caption) << row << " " << i;
            EXPECT_EQ(want[size_t(i)].count, d->at(i).count) << row << " " << i;
            EXPECT_EQ(want[size_t(i)].bytes, d->at(i).bytes) << row << " " << i;
        }
    }
}

} // namespace

// DisplayPort AUX statistics tree and record filter: counting through the
// three operations, the filter rule over a short hand-made report, the blob's
// round trip and refusal, and a simulated capture with a filter applied.
#include "DPAUXWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/protocols/dpaux/cDP_AUXFilter.h"
#include "engine/pa/protocols/dpaux/cDP_AUXStat.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

#include <QMutexLocker>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace dpauxtest;

namespace {

// "caption=count[records]" of an item, then its children the same way.
std::string describeItem(const PTC_STAT& s) {
    std::string out = std::string(s.caption) + "=" + std::to_string(s.count) + "[";
    for (int r : s.records)
        out += std::to_string(r) + ",";
    out += "]";
    if (s.children)
        for (const PTC_STAT& c : *s.children)
            out += " " + std::string(c.caption) + "#" + std::to_string(c.key) + "=" +
                   std::to_string(c.count) + (c.bytes == -1 ? "" : "!bytes");
    return out;
}

} // namespace

TEST(DPAUXStat, CountsChildrenPerAddressKindAndReply) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    auto* stat = static_cast<cDP_AUXStat*>(instance.stat);
    QList<PTC_STAT>* tree = stat->currentTree();
    ASSERT_EQ(11, tree->size());
    EXPECT_STREQ("Native Aux Write", (*tree)[0].caption);
    EXPECT_STREQ("Unknown", (*tree)[10].caption);
    EXPECT_EQ(1, (*tree)[10].id);
    EXPECT_EQ(0, (*tree)[9].id);
    EXPECT_EQ(0, (*tree)[0].bytes);

    struct Step {
        std::function<void(cDP_AUXStat*)> count;
        int item;
        const char* expected;
    };
    const Step steps[] = {
        {[](cDP_AUXStat* s) { s->countNativeRequest(0x100, 0); }, 0, "Native Aux Write=1[0,] 00100h#256=1"},
        {[](cDP_AUXStat* s) { s->countNativeRequest(0x100, 0); }, 0, "Native Aux Write=2[0,1,] 00100h#256=2"},
        {[](cDP_AUXStat* s) { s->countNativeRequest(0x101, 0); }, 0,
         "Native Aux Write=3[0,1,2,] 00100h#256=2 00101h#257=1"},
        {[](cDP_AUXStat* s) { s->countNativeRequest(0xF0000, 1); }, 1,
         "Native Aux Read=1[3,] F0000h#983040=1"},
        {[](cDP_AUXStat* s) { s->countNativeRequest(0x00200, 10); }, 10,
         "Unknown=1[4,] Native Aux Unknown#512=1"},
        {[](cDP_AUXStat* s) { s->countI2cRequest(4); }, 6, "MOT I2C Read=1[5,] MOT I2C Read#4=1"},
        {[](cDP_AUXStat* s) { s->countI2cRequest(8); }, 10,
         "Unknown=2[4,6,] Native Aux Unknown#512=1 I2C Unknown#8=1"},
        {[](cDP_AUXStat* s) { s->countI2cRequest(6); }, 8, "Native Aux Reply=1[7,] Native Write#6=1"},
        // A first native reply that is a DEFER.
        {[](cDP_AUXStat* s) { s->countReply(2, false); }, 8,
         "Native Aux Reply=2[7,8,] Native Write#6=1 AUX DEFER#2=1"},
        {[](cDP_AUXStat* s) { s->countReply(0x20, true); }, 9, "I2C Reply=1[9,] AUX DEFER#32=1"},
        {[](cDP_AUXStat* s) { s->countReply(0x80, true); }, 9,
         "I2C Reply=2[9,10,] AUX DEFER#32=1 I2C DEFER#128=1"},
        {[](cDP_AUXStat* s) { s->countReply(0x00, true); }, 9,
         "I2C Reply=3[9,10,11,] AUX DEFER#32=1 I2C DEFER#128=1 I2C ACK#0=1"},
        // Out of the tree: nothing counted.
        {[](cDP_AUXStat* s) { s->countNativeRequest(0x100, 11); }, 0,
         "Native Aux Write=3[0,1,2,] 00100h#256=2 00101h#257=1"},
    };
    // Counts reach the items when the tree is read.
    auto item = [stat](int i) -> const PTC_STAT& { return (*stat->currentTree())[i]; };
    int record = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.expected);
        QMutexLocker lock(stat->mutex());
        stat->statRecordNumber = record++;
        step.count(stat);
        EXPECT_EQ(step.expected, describeItem(item(step.item)));
    }
    EXPECT_EQ(1, stat->findChild(0x101, 0));
    EXPECT_EQ(2, stat->findChild(0x102, 0));
    EXPECT_EQ(-1, item(0).bytes);
    EXPECT_EQ(0, item(2).bytes); // never counted

    // A reset builds the bare tree again; a tree emptied by the window is
    // rebuilt before the next count.
    protocolResetInstance(&instance);
    ASSERT_EQ(11, tree->size());
    EXPECT_EQ(0, (*tree)[0].count);
    EXPECT_FALSE((*tree)[0].children);
    freeStatItemList(tree);
    QMutexLocker lock(stat->mutex());
    stat->statRecordNumber = 5;
    stat->countReply(1, false);
    ASSERT_EQ(11, tree->size());
    EXPECT_EQ("Native Aux Reply=1[5,] AUX NACK#1=1", describeItem(item(8)));
    // Children known before the reset are found where they are now, not
    // where they were.
    stat->countNativeRequest(0x102, 0);
    stat->countNativeRequest(0x100, 0);
    stat->countNativeRequest(0x102, 0);
    EXPECT_EQ("Native Aux Write=3[5,5,5,] 00102h#258=2 00100h#256=1", describeItem(item(0)));
    EXPECT_EQ(0, stat->findChild(0x102, 0));
    EXPECT_EQ(2, stat->findChild(0x101, 0));
}

TEST(DPAUXStat, DecodedTransactionsAreCountedAtTheirRows) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    Stream s;
    s.txn(100, {0x80, 0x01, 0x00, 0x00, 0x14}); // native write 00100h
    s.txn(200, {0x20});                         // AUX DEFER
    s.txn(300, {0xA0, 0x02, 0x00, 0x00});       // native command Ah
    s.txn(400, {0x10});                         // AUX NACK
    s.txn(500, {0x50, 0x50});                   // MOT I2C Read
    s.txn(600, {0x00, 0x12});                   // I2C ACK with a byte
    PARecordList list;
    decodeInto(instance, s.words(), list);
    ASSERT_EQ(6u, list.size());
    // Each item files the row of its own transaction, though the rows still
    // waited in the decoder's time-ordered queue when they were counted.
    const QList<PTC_STAT>* tree = static_cast<cDP_AUXStat*>(instance.stat)->currentTree();
    EXPECT_EQ("Native Aux Write=1[0,] 00100h#256=1", describeItem((*tree)[0]));
    EXPECT_EQ("Native Aux Reply=2[1,3,] AUX DEFER#2=1 AUX NACK#1=1", describeItem((*tree)[8]));
    EXPECT_EQ("Unknown=1[2,] Native Aux Unknown#512=1", describeItem((*tree)[10]));
    EXPECT_EQ("MOT I2C Read=1[4,] MOT I2C Read#4=1", describeItem((*tree)[6]));
    EXPECT_EQ("I2C Reply=1[5,] I2C ACK#0=1", describeItem((*tree)[9]));
}

// An unplug row sorted in before rows already counted: each item still files
// the row its transaction took in the report.
TEST(DPAUXStat, ARowSortedInEarlierMovesTheCountedRows) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    paramOf(instance)->blob().hpdEnabled = 1;
    Stream s;
    s.txn(50, {0x90, 0x00, 0x00, 0x00}); // native read 00000h, before the fall
    s.word(1000, kHpdChange);            // the fall; the unplug shows at 3 ms
    s.txn(1100, {0x90, 0x00, 0x00, 0x00});
    s.txn(1200, {0x00}); // AUX ACK
    s.time(3500);
    s.txn(4000, {0x90, 0x00, 0x00, 0x00});
    PARecordList list;
    decodeInto(instance, s.words(), list);
    ASSERT_EQ(5u, list.size());
    EXPECT_EQ(kDPAUXKindUnplug, list.at(1)->kind);
    const QList<PTC_STAT>* tree = static_cast<cDP_AUXStat*>(instance.stat)->currentTree();
    EXPECT_EQ("Native Aux Read=3[0,2,4,] 00000h#0=3", describeItem((*tree)[1]));
    EXPECT_EQ("Native Aux Reply=1[3,] AUX ACK#0=1", describeItem((*tree)[8]));
}

// The window reads the tree between chunks: what was counted so far shows,
// and the counts go on in the next chunk (record numbers tested above). A
// row is counted as it reaches the report, a second after its time.
TEST(DPAUXStat, CountsShownBetweenChunks) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    Stream s;
    s.txn(100, {0x80, 0x01, 0x00, 0x00, 0x14}); // native write 00100h
    s.txn(200, {0x00});                         // AUX ACK
    s.time(1000300);
    const size_t firstChunk = s.words().size();
    s.txn(1000300, {0x80, 0x01, 0x00, 0x00, 0x15});
    s.txn(1000400, {0x00});
    s.txn(1000500, {0x90, 0x01, 0x01, 0x00}); // native read 00101h
    s.txn(1000600, {0x20});                   // AUX DEFER
    const Words& w = s.words();
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    auto shown = [&instance](int item) {
        const QList<PTC_STAT>* tree = instance.statList(0);
        std::string d = tree && tree->size() > item ? describeItem(tree->at(item)) : std::string("[]");
        const size_t open = d.find('['), close = d.find(']');
        return d.erase(open, close - open + 1);
    };
    instance.processData(w.data(), int(firstChunk * 4), 3);
    EXPECT_EQ("Native Aux Write=1 00100h#256=1", shown(0));
    EXPECT_EQ("Native Aux Reply=1 AUX ACK#0=1", shown(8));
    instance.processData(w.data() + firstChunk, int((w.size() - firstChunk) * 4), 2);
    instance.processData(nullptr, 0, 0);
    EXPECT_EQ("Native Aux Write=2 00100h#256=2", shown(0));
    EXPECT_EQ("Native Aux Read=1 00101h#257=1", shown(1));
    EXPECT_EQ("Native Aux Reply=3 AUX ACK#0=2 AUX DEFER#2=1", shown(8));
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
}

namespace {

int addressRow(uint32_t address) {
    for (int i = 0; i < dpAuxFilterAddressRows(); ++i)
        if (dpAuxFilterAddress(i) == address)
            return i;
    return -1;
}

void addRow(PARecordList& list, const char* command, const char* address) {
    PAReportRecord r;
    if (*command)
        r.cells.setText(kDPAUXCellCommand, QString::fromLatin1(command));
    if (*address)
        r.cells.setText(kDPAUXCellAddress, QString::fromLatin1(address));
    r.cells.setText(kDPAUXCellDescription, QStringLiteral("x"));
    list.append(&r);
}

} // namespace

TEST(DPAUXFilter, MatchOverAShortReport) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    const char* rows[][2] = {
        {"Native Write (8)", "00002h"},  // 0
        {"", ""},                        // 1 interpretation of row 0
        {"AUX ACK", ""},                 // 2
        {"I2C Read (1)", ""},            // 3
        {"MOT I2C Read (5)", ""},        // 4
        {"I2C ACK", ""},                 // 5
        {"Native Read (9)", "00000h"},   // 6
        {"", ""},                        // 7 interpretation of row 6
        {"AUX DEFER", ""},               // 8
        {"Unknown (10)", "00101h"},      // 9
        {"AUX_PHY_WAKE Signal", ""},     // 10
        {"AUX_PHY_WAKE_ACK Signal", ""}, // 11
    };
    for (const auto& r : rows)
        addRow(list, r[0], r[1]);
    ASSERT_GE(addressRow(0x002), 0);
    ASSERT_GE(addressRow(0x000), 0);

    struct Case {
        const char* name;
        std::function<void(DPAUXFilterBlob&)> set;
        const char* kept; // k or h per row
    };
    const Case cases[] = {
        {"enabled with nothing chosen", [](DPAUXFilterBlob&) {}, "kkkkkkkkkkkk"},
        {"native write with its interpretation rows",
         [](DPAUXFilterBlob& f) { f.requestCount = 1, f.requests[6] = 1; }, "hhkkkkkkkkkk"},
        {"I2C Read also hides MOT I2C Read",
         [](DPAUXFilterBlob& f) { f.requestCount = 1, f.requests[1] = 1; }, "kkkhhkkkkkkk"},
        {"checks without a count hide nothing", [](DPAUXFilterBlob& f) { f.requests[1] = 1; },
         "kkkkkkkkkkkk"},
        {"AUX ACK hides no I2C ACK", [](DPAUXFilterBlob& f) { f.replyCount = 1, f.replies[0] = 1; },
         "kkhkkkkkkkkk"},
        {"I2C ACK and AUX DEFER",
         [](DPAUXFilterBlob& f) { f.replyCount = 2, f.replies[3] = 1, f.replies[2] = 1; }, "kkkkkhkkhkkk"},
        {"address 00000h with the rows it carries to",
         [](DPAUXFilterBlob& f) { f.addressCount = 1, f.addresses[addressRow(0)] = 1; }, "kkkkkkhhhkkk"},
        {"rows without a command", [](DPAUXFilterBlob& f) { f.hideDetail = 1; }, "khkkkkkhkkkk"},
        {"unknown commands", [](DPAUXFilterBlob& f) { f.hideUnknown = 1; }, "kkkkkkkkkhkk"},
        {"the wake box hides the wake rows", [](DPAUXFilterBlob& f) { f.wake = 1; }, "kkkkkkkkkkhk"},
        {"the wake ACK box hides the wake ACK rows", [](DPAUXFilterBlob& f) { f.wakeAck = 1; },
         "kkkkkkkkkkkh"},
    };
    auto* filter = static_cast<cDP_AUXFilter*>(instance.filter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(instance.setFilterBlob(nullptr, 0));
        filter->blob().header.enable = 1;
        c.set(filter->blob());
        ASSERT_TRUE(instance.prepareFilter(0));
        std::string got;
        for (int i = 0; i < int(list.size()); ++i)
            got += instance.matchRecord(i, 0) ? 'k' : 'h';
        EXPECT_EQ(std::string(c.kept), got);
    }

    // Switched off, the same conditions hide nothing.
    filter->blob().header.enable = 0;
    for (int i = 0; i < int(list.size()); ++i)
        EXPECT_TRUE(instance.matchRecord(i, 0));
}

TEST(DPAUXFilter, ManyAndLongCommandTextsAreJudgedEachTime) {
    // More distinct command texts than the filter remembers, and texts too
    // long to remember, asked twice over: every answer stays the text's own.
    PAProtocolInstance instance;
    createDPAUX(instance);
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        addRow(list, ("Native Read (" + n + ")").c_str(), "");
        addRow(list, ("I2C Write (" + n + ")").c_str(), "");
        expected += "hk";
    }
    addRow(list, "Unknown MOT Write_Status_Update_Request (123456)", "");
    addRow(list, "Native Read of a text too long to be remembered (1)", "");
    addRow(list, "I2C Write of a text too long to be remembered (1)", "");
    expected += "hhk";
    auto* filter = static_cast<cDP_AUXFilter*>(instance.filter);
    filter->blob().header.enable = 1;
    filter->blob().requestCount = 1;
    filter->blob().requests[7] = 1; // Native Read
    filter->blob().hideUnknown = 1;
    ASSERT_TRUE(instance.prepareFilter(0));
    for (int pass = 0; pass < 2; ++pass) {
        std::string got;
        for (int i = 0; i < int(list.size()); ++i)
            got += instance.matchRecord(i, 0) ? 'k' : 'h';
        EXPECT_EQ(expected, got) << "pass " << pass;
    }
}

TEST(DPAUXFilter, AddressRowsAndCheckBitsPastThem) {
    const int rows = dpAuxFilterAddressRows();
    // Every description row but 00081h-0008Fh, more than the blob has bytes.
    int row = 0;
    for (int i = 0; i < dpcdRowCount(); ++i) {
        const uint32_t address = dpcdRowsInOrder()[i].address;
        if (address >= 0x81 && address <= 0x8F)
            continue;
        EXPECT_EQ(address, dpAuxFilterAddress(row)) << row;
        EXPECT_EQ(&dpcdRowsInOrder()[i], dpAuxFilterAddressEntry(row)) << row;
        ++row;
    }
    EXPECT_EQ(rows, row);
    EXPECT_GT(rows, kDPAUXFilterAddresses);
    ASSERT_LT(rows, 2 * kDPAUXFilterAddresses);
    EXPECT_EQ(nullptr, dpAuxFilterAddressEntry(rows));
    EXPECT_EQ(nullptr, dpAuxFilterAddressEntry(-1));
    // A check bit with no row behind it matches no address.
    PAProtocolInstance instance;
    createDPAUX(instance);
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    addRow(list, "Native Read (9)", "00000h");
    auto* filter = static_cast<cDP_AUXFilter*>(instance.filter);
    filter->blob().header.enable = 1;
    filter->blob().addressCount = 1;
    dpAuxSetAddressChecked(filter->blob(), rows, true);
    EXPECT_EQ(2, filter->blob().addresses[rows - kDPAUXFilterAddresses]);
    EXPECT_TRUE(instance.matchRecord(0, 0));
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
}

// A register past the 1024 check bytes (F02CDh, a PHY repeater's) is
// filtered through bit 1 of byte row - 1024, and a blob stored with check
// bytes of 1 keeps its rows: bit 0 of the same byte is row - 1024 itself.
TEST(DPAUXFilter, ARegisterPastTheCheckBytesIsFilteredAndStoredBlobsKeepTheirRows) {
    const int upper = addressRow(0xF02CD);
    ASSERT_GE(upper, kDPAUXFilterAddresses);
    const int lower = upper - kDPAUXFilterAddresses;
    const uint32_t lowerAddress = dpAuxFilterAddress(lower);
    const QByteArray lowerText = QByteArray::number(lowerAddress, 16).toUpper().rightJustified(5, '0') + 'h';
    const struct {
        const char* what;
        quint8 byte;          // check byte `lower` as stored
        const char* expected; // F02CDh, the row of byte `lower`, 00000h
    } cases[] = {
        {"F02CDh alone", 2, "hkk"},
        {"a stored byte of 1", 1, "khk"},
        {"both", 3, "hhk"},
    };
    for (const auto& c : cases) {
        PAProtocolInstance instance;
        createDPAUX(instance);
        PARecordList list;
        instance.attachOutputs(&list, nullptr, nullptr, nullptr);
        addRow(list, "Native Read (9)", "F02CDh");
        addRow(list, "Native Read (9)", lowerText.constData());
        addRow(list, "Native Read (9)", "00000h");
        QByteArray blob(1096, '\0');
        blob[0] = char(1096 & 0xFF), blob[1] = char(1096 >> 8);
        blob[4] = 1;
        blob[48] = char(c.byte == 3 ? 2 : 1);
        blob[66 + lower] = char(c.byte);
        ASSERT_TRUE(instance.setFilterBlob(blob.constData(), 0)) << c.what;
        auto* filter = static_cast<cDP_AUXFilter*>(instance.filter);
        EXPECT_EQ(c.byte & 2, dpAuxAddressChecked(filter->blob(), upper) ? 2 : 0) << c.what;
        EXPECT_EQ(c.byte & 1, dpAuxAddressChecked(filter->blob(), lower) ? 1 : 0) << c.what;
        std::string got;
        for (int i = 0; i < 3; ++i)
            got += instance.matchRecord(i, 0) ? 'k' : 'h';
        EXPECT_EQ(c.expected, got) << c.what;
        instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
    }
}

TEST(DPAUXFilter, BlobRoundTripAndRefusal) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    auto* filter = static_cast<cDP_AUXFilter*>(instance.filter);
    filter->blob().header.enable = 1;
    filter->blob().requestCount = 1;
    filter->blob().requests[7] = 1;
    filter->blob().addresses[1023] = 1;
    filter->blob().wakeAck = 1;
    QByteArray blob(1096, '\0');
    ASSERT_EQ(1096, instance.getFilterBlob(blob.data(), blob.size(), 0));
    EXPECT_EQ(1096, blob[0] | blob[1] << 8);
    EXPECT_EQ(1, blob[4]);
    EXPECT_EQ(1, blob[40]);
    EXPECT_EQ(1, blob[52 + 7]);
    EXPECT_EQ(1, blob[66 + 1023]);
    EXPECT_EQ(1, blob[1093]);

    PAProtocolInstance other;
    createDPAUX(other);
    ASSERT_TRUE(other.setFilterBlob(blob.constData(), 0));
    QByteArray back(1096, '\0');
    ASSERT_EQ(1096, other.getFilterBlob(back.data(), back.size(), 0));
    EXPECT_EQ(blob, back);

    // Another size is refused and the blob kept.
    QByteArray wrong = blob;
    wrong[0] = char(0x40);
    wrong[40] = 0;
    EXPECT_FALSE(other.setFilterBlob(wrong.constData(), 0));
    ASSERT_EQ(1096, other.getFilterBlob(back.data(), back.size(), 0));
    EXPECT_EQ(blob, back);
}

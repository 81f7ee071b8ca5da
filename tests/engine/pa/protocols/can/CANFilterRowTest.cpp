// The CAN record filter over a small set of records as the decoder makes
// them, and the CAN row of the operations table: what CreateInstance builds
// and what each slot reaches.
#include "CANWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/protocols/can/CANOpsRow.h"
#include "engine/pa/protocols/can/cCANFilter.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/pa/protocols/can/cCANStat.h"
#include "engine/pa/protocols/can/cPACAN_FWData.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace cantest;

namespace {

const bool kCANFilterRowRegistered = (registerCANOps(), true);

// A record with the cells the decoder fills; -1 leaves a number cell empty,
// a null error leaves the error cell empty.
PAReportRecord rec(int kind, qint64 id, int dlc, const char* error) {
    PAReportRecord r;
    r.kind = 15;
    if (kind >= 0)
        r.cells.setUInt(kCANCellKind, uint(kind));
    if (id >= 0)
        r.cells.setUInt(kCANCellId, uint(id));
    if (dlc >= 0)
        r.cells.setInt(kCANCellDlc, dlc);
    if (error)
        r.cells.setLatin1(kCANCellError, error, int(std::strlen(error)));
    if (error && *error)
        r.kind = 0;
    return r;
}

std::vector<PAReportRecord> records() {
    return {
        rec(0, 0xFF, 2, ""),           // 0
        rec(0, 0x100, 8, ""),          // 1
        rec(0, 0x1FF, 15, ""),         // 2
        rec(0, 0x200, 0, ""),          // 3
        rec(2, 0x100, -1, ""),         // 4 remote: no DLC
        rec(1, 0x18DAF110, 8, ""),     // 5
        rec(3, 0x1ABCDE, -1, ""),      // 6
        rec(4, -1, -1, nullptr),       // 7 overload
        rec(5, -1, -1, nullptr),       // 8 error frame
        rec(0, 0x321, 1, "CRC"),       // 9
        rec(0, 0x200, -1, "Stuffing"), // 10 cut short by an error
    };
}

TEST(CANFilter, RecordsKeptByEachCriterion) {
    struct Case {
        const char* name;
        std::function<void(CANFilterBlob&)> set;
        const char* kept; // one digit a record
    } cases[] = {
        {"nothing set", [](CANFilterBlob&) {}, "11111111111"},
        {"criteria without enable",
         [](CANFilterBlob& f) {
             f.header.enable = 0;
             f.error = 1;
             f.formats = 3;
         },
         "11111111111"},
        {"id range", [](CANFilterBlob& f) { f.idActive[0] = 1, f.idFrom[0] = 0x100, f.idTo[0] = 0x1FF; },
         "10010111111"},
        {"id range Not",
         [](CANFilterBlob& f) { f.idActive[0] = 1, f.idNot[0] = 1, f.idFrom[0] = 0x100, f.idTo[0] = 0x1FF; },
         "01101000000"},
        {"reversed id range from a file",
         [](CANFilterBlob& f) { f.idActive[0] = 1, f.idFrom[0] = 0x1FF, f.idTo[0] = 0x100; }, "10010111111"},
        {"second range only, first left inactive",
         [](CANFilterBlob& f) {
             f.idFrom[0] = 0, f.idTo[0] = 0x7FF;
             f.idActive[1] = 1, f.idFrom[1] = 0x18DAF110, f.idTo[1] = 0x1FFFFFFF;
         },
         "11111011111"},
        {"both ranges",
         [](CANFilterBlob& f) {
             f.idActive[0] = 1, f.idFrom[0] = 0, f.idTo[0] = 0xFF;
             f.idActive[1] = 1, f.idNot[1] = 1, f.idFrom[1] = 0, f.idTo[1] = 0x7FF;
         },
         "01111000011"},
        {"base format", [](CANFilterBlob& f) { f.formats = kCANHideBase; }, "00000111100"},
        {"extended format", [](CANFilterBlob& f) { f.formats = kCANHideExtended; }, "11111001111"},
        {"both formats", [](CANFilterBlob& f) { f.formats = 3; }, "00000001100"},
        {"length 8..15", [](CANFilterBlob& f) { f.lengthActive = 1, f.lengthFrom = 8, f.lengthTo = 15; },
         "10011011111"},
        {"length 8..15 Not",
         [](CANFilterBlob& f) { f.lengthActive = 1, f.lengthNot = 1, f.lengthFrom = 8, f.lengthTo = 15; },
         "01100100000"},
        {"length reversed and past any frame",
         [](CANFilterBlob& f) { f.lengthActive = 1, f.lengthFrom = 3000, f.lengthTo = 8; }, "10011011111"},
        {"length range wholly past any frame, Not",
         [](CANFilterBlob& f) { f.lengthActive = 1, f.lengthNot = 1, f.lengthFrom = 100, f.lengthTo = 300; },
         "00000000000"},
        {"length below zero: records without DLC count 0",
         [](CANFilterBlob& f) { f.lengthActive = 1, f.lengthFrom = -5, f.lengthTo = 0; }, "11100100010"},
        {"error", [](CANFilterBlob& f) { f.error = 1; }, "11111111100"},
        {"enable word set beyond its low byte",
         [](CANFilterBlob& f) { f.header.enable = 0x100, f.error = 1; }, "11111111100"},
    };
    const std::vector<PAReportRecord> rs = records();
    for (const Case& c : cases) {
        cCANFilter filter(nullptr, nullptr);
        CANFilterBlob& f = filter.blob();
        f.header.enable = 1;
        c.set(f);
        std::string kept;
        for (const PAReportRecord& r : rs)
            kept += filter.matchRecord(r) ? '1' : '0';
        EXPECT_EQ(c.kept, kept) << c.name;
    }
}

TEST(CANFilter, BlobsOfOtherSizesAreRefusedAndNullResets) {
    cCANFilter filter(nullptr, nullptr);
    EXPECT_EQ(84, filter.blobSize());
    CANFilterBlob other{};
    other.header.size = 84;
    other.header.enable = 1;
    other.error = 1;
    ASSERT_TRUE(filter.setFilter(&other, 0));
    EXPECT_EQ(0, std::memcmp(&other, &filter.blob(), sizeof other));

    QByteArray longer(88, '\0');
    qint32 size = 88;
    std::memcpy(longer.data(), &size, 4);
    EXPECT_FALSE(filter.setFilter(longer.constData(), 0));
    EXPECT_EQ(1, filter.blob().error);

    EXPECT_TRUE(filter.setFilter(nullptr, 0));
    CANFilterBlob empty{};
    empty.header.size = 84;
    EXPECT_EQ(0, std::memcmp(&empty, &filter.blob(), sizeof empty));
}

TEST(CANRow, CreateInstanceAndSlots) {
    (void)kCANFilterRowRegistered;
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(104));
    const PAProtocolOps* row = instance.row();
    ASSERT_TRUE(row);
    EXPECT_EQ(104, row->ProtocolCode);
    EXPECT_EQ(0, row->DeviceMask);
    EXPECT_FALSE(row->AttachGraph || row->DescribeRawData || row->GetRecordDetail || row->GetCapabilities ||
                 row->GetWindowMenuText || row->HandleDetailLink);

    // Layout and column order.
    ASSERT_TRUE(instance.mainColumns);
    EXPECT_EQ(9, instance.mainColumns->count());
    ASSERT_TRUE(instance.mainColumnOrder);
    EXPECT_EQ(0, std::memcmp(instance.mainColumnOrder, kCANColumnOrder, sizeof kCANColumnOrder));

    // Every default, the code at 4; the parameter data is the blob from its
    // size field on.
    cCANParam defaults;
    defaults.blob().header.protocolCode = 104;
    QByteArray blob(200, '\0');
    ASSERT_EQ(152, instance.getParamBlob(blob.data(), blob.size()));
    EXPECT_EQ(0, std::memcmp(blob.constData(), &defaults.blob(), 152));
    const auto* data = static_cast<const qint32*>(instance.paramData());
    ASSERT_TRUE(data);
    EXPECT_EQ(152, data[0]);
    EXPECT_EQ(104, data[1]);
    char port[2] = {9, 9};
    EXPECT_TRUE(instance.getPortSelection(port, 2));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ(0, port[1]);
    EXPECT_TRUE(instance.setParamBlob(nullptr));

    void* config = nullptr;
    ASSERT_EQ(650, instance.buildDeviceConfig(&config));
    delete[] static_cast<quint8*>(config);
    QByteArray descriptor(390, '\0');
    EXPECT_EQ(1, instance.getLADecodeSettings(descriptor.data(), 390, nullptr, nullptr));

    // Type names.
    const char* names[] = {"Data", "Data(Ext)", "Remote", "Remote(Ext)", "Overload", "Error"};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(QString(names[t]), instance.recordTypeName(t));
    for (int t : {6, -1, 255})
        EXPECT_TRUE(instance.recordTypeName(t).isEmpty()) << t;

    // The filter blob.
    QByteArray filterBlob(100, '\0');
    EXPECT_EQ(84, instance.getFilterBlob(filterBlob.data(), filterBlob.size(), 0));
    EXPECT_EQ(0, instance.getFilterBlob(filterBlob.data(), 83, 0));
    EXPECT_TRUE(instance.prepareFilter(0));
    EXPECT_EQ(instance.decoder, instance.fwData());
}

TEST(CANRow, DecodedRecordsMatchedThroughTheRowAndResetLeavesTheRoot) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(104));
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    Words w = frame({0x04, 0x8C, 0x00, 0x02, 0xAB, 0xCD, 0x24, 0x69, 0x00});      // 0x123, 2 bytes
    const Words second = frame({0x08, 0x00, 0x00, 0x01, 0x11, 0x22, 0x33, 0x00}); // 0x200, 1 byte
    w.insert(w.end(), second.begin(), second.end());
    instance.processData(w.data(), int(w.size() * 4), 3);
    instance.processData(nullptr, 0, 0);
    ASSERT_EQ(2u, list.size());

    CANFilterBlob f{};
    f.header.size = 84;
    f.header.enable = 1;
    f.idActive[0] = 1;
    f.idFrom[0] = 0x100;
    f.idTo[0] = 0x1FF;
    ASSERT_TRUE(instance.setFilterBlob(&f, 0));
    EXPECT_FALSE(instance.matchRecord(0, 0));
    EXPECT_TRUE(instance.matchRecord(1, 0));
    EXPECT_TRUE(instance.matchRecord(2, 0)) << "past the list";
    EXPECT_TRUE(instance.matchRecord(-1, 0));

    auto* stat = static_cast<cCANStat*>(instance.stat);
    EXPECT_GT(stat->currentTree()->size(), 1);
    instance.resetInstance();
    ASSERT_EQ(1, stat->currentTree()->size());
    EXPECT_STREQ("CAN Bus", stat->currentTree()->at(0).caption);
}

} // namespace

// An SMBus capture in a real PA window on the simulated instrument: the
// report shows exactly the simulated packets between the window's start and
// stop rows, and the statistics count them by address.
#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/smbus/SMBusRecords.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/pmbus/PMBusRecords.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "windows/pa/PADataModel.h"

namespace {

class SMBusWindowCapture : public pawindowkit::Fixture {};

std::string cell(const PAReportRecord& r, int i) {
    return r.cells.isNull(i) ? std::string() : r.cells.value(i).toString().toStdString();
}

TEST_F(SMBusWindowCapture, ReportRowsAreTheSimulatedPackets) {
    window = new PASubWindow(main.get());
    PAProtocolInstance* instance = window->protocolInstance();
    ASSERT_TRUE(window->setWindowProtocol(instance, kSMBusProtocolCode));
    window->protocolCode = kSMBusProtocolCode;
    static_cast<cSMBusParam*>(instance->param)->blob().pecCheck = 1;
    auto* store = new PAProtocolSettings(instance, 1);
    store->setCode(0, kSMBusProtocolCode);
    store->ensureEntry(kSMBusProtocolCode);
    window->setProtocolSettings(store);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(window));

    // Information | Error | kind of each packet record of the scene.
    const std::vector<std::string> expected = {
        " ||3",
        "12000 mV||2",
        "INTERNAL_CHARGE_CONTROLLER||3",
        "PRIMARY_BATTERY_SUPPORT||3",
        "(Unit:bitflags)||3",
        " ||3",
        "SXA-1||2",
        " ||3",
        "DDR3 SDRAM||2",
        "||3",
        " ||3",
        "80 %||2",
        " ||3",
        "80 %|PEC|0",
        " ||3",
        "Alarms{OVER_CHARGED_ALARM }Status{INITIALIZED }Error{None}(Unit:bitflags)||2",
        "Clock Stretching|Clock Stretching|0",
        " |Clock Stretching Timeout|0",
    };
    PADataModel* model = window->reportModel(0);
    ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(window, 1 + expected.size(), false));

    ASSERT_EQ(quint64(model->rowCount()), expected.size() + 2);
    EXPECT_EQ(window->session()->dataLostCount(), 0);
    const PARecordList* list = model->recordList();
    EXPECT_EQ(list->at(0)->kind, PAReportRecord::kKindInfo);
    EXPECT_EQ(list->at(expected.size() + 1)->kind, PAReportRecord::kKindInfo);
    std::vector<std::string> got;
    for (quint64 i = 1; i <= expected.size(); ++i) {
        const PAReportRecord& r = *list->at(i);
        got.push_back(cell(r, kSMBusCellInfo) + "|" + cell(r, kSMBusCellError) + "|" +
                      std::to_string(r.kind));
    }
    EXPECT_EQ(expected, got);

    // Root, then three items for each of the addresses 0B, 50, 10, 3A, 3B.
    QList<PTC_STAT>* tree = instance->statList(0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(16, tree->size());
    EXPECT_EQ(5, tree->at(0).subCount);
    EXPECT_STREQ("7 bit Address: 0B", tree->at(1).caption);
    EXPECT_EQ(11, tree->at(1).count); // packets of the Smart Battery
}

// The address column of SMBus and PMBus reports shows the address byte's
// not-acknowledged flag (bit 24 of the cell) as "*", in both address modes.
TEST(SMBusFamilyTable, AddressColumnShowsTheNackMark) {
    struct Case {
        const char* name;
        const PAColumnInfo* layout;
        int addressCell;
        quint32 cell;
        const char* shown;
    };
    const Case cases[] = {
        {"SMBus, acknowledged", smbusColumnTable(0), kSMBusCellAddress, 0x0B, "0B "},
        {"SMBus, not acknowledged", smbusColumnTable(0), kSMBusCellAddress, 0x0B | kSMBusAddressNack, "0B* "},
        {"SMBus 8-bit", smbusColumnTable(1), kSMBusCellAddress, 0x17 | kSMBusAddressNack, "17* "},
        {"PMBus, acknowledged", pmbusColumnTable(0), kPMBusCellAddress, 0x40, "40 "},
        {"PMBus, not acknowledged", pmbusColumnTable(0), kPMBusCellAddress, 0x48 | kPMBusAddressNack, "48* "},
        {"PMBus 8-bit", pmbusColumnTable(1), kPMBusCellAddress, 0x90 | kPMBusAddressNack, "90* "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PAReportColumns cols(c.layout);
        setReportColumns(&cols, 0);
        PADataModel model;
        QStringList names;
        QList<int> formats;
        for (int i = 0; i < cols.count(); ++i) {
            names << QString::number(i);
            formats << cols.entryFormat(i);
        }
        model.setColumnInfo(names, formats);
        PAReportRecord r;
        r.kind = 3;
        r.cells.setUInt(c.addressCell, c.cell);
        model.recordList()->append(&r);
        model.doUpdateUI();
        EXPECT_EQ(model.data(model.index(0, c.addressCell + 1)).toString(), QString(c.shown));
    }
}

} // namespace

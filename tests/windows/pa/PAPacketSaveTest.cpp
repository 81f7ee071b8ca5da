// Save as PCAP of a PA window on a protocol row of the test's own that
// announces packet export: the tool bar button, the name asked, the format
// by name and filter, the file written from the report, and the boxes of an
// unsupported protocol and of a report without packets.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowPacketSave.h"
#include "app/SXAMainWindow.h"
#include "subwindow/LaToolBar.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/reports/PacketRecords.h"

#include <QMessageBox>

#include <cstring>

namespace {

// Runs a real PASubWindow against a protocol table swapped for the fixture's own rows, fills its
// report with known records and compares the saved files byte for byte with stored fixtures. SetUp
// replaces the message boxes and the file name dialog with hooks: the tests put the answers into
// answerName and answerFilter, and read what was asked from askedPath, askedFilter and
// titledBoxes. These members keep their values between steps of one test, so a step that checks
// for silence has to clear them first.
constexpr int kEthernetCode = 0x7301, kPlainCode = 0x7302;

// PAReportColumns is handed this table without a count, so the row of zeros has to stay last.
const PAColumnInfo kColumns[] = {
    {1, 2, "Time", 120, false},   {1, 1, "Info", 60, false}, {1, 1, "Destination", 120, false},
    {1, 1, "Source", 120, false}, {1, 1, "Type", 60, false}, {1, 4, "Payload", 200, false},
    {1, 1, "Extra", 60, false},   {1, 1, "More", 60, false}, {1, 4, "Data", 200, true},
    {0, 0, "", 0, false},
};

// Both protocol rows use this function, so they have the same columns and differ only in their
// code and in GetCapabilities.
int createInstance(PAProtocolInstance* instance, int) {
    instance->mainColumns = new PAReportColumns(kColumns);
    return 1;
}
// Only the kEthernetCode row gets this callback. The kPlainCode row leaves it null, which makes it
// the protocol without packet export.
int packetCapable(PAProtocolInstance*) {
    return 2;
}

class PAPacketSaveTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // Clears the callbacks not set below, and leaves rows[2] all zero behind the two rows in
        // use.
        std::memset(rows, 0, sizeof rows);
        rows[0].ProtocolCode = kEthernetCode;
        rows[0].CreateInstance = createInstance;
        rows[0].GetCapabilities = packetCapable;
        rows[1].ProtocolCode = kPlainCode;
        rows[1].CreateInstance = createInstance;
        // Saved before the first assertion that can leave SetUp early, because TearDown runs even
        // then and puts this pointer back.
        saved = PAProtocolOpsTable;
        PAProtocolOpsTable = rows;
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        w = new PASubWindow(main.get());
        choose(kEthernetCode);
        boxAnswer = [this](QMessageBox& box) {
            titledBoxes << box.windowTitle() + ": " + box.text();
            return int(QMessageBox::Ok);
        };
        // filter goes both ways: the proposed value is recorded before the answer overwrites it,
        // and an empty answerFilter leaves the proposal standing.
        w->packetSaveNameRequest = [this](const QString& path, QString* filter) {
            askedPath = path;
            askedFilter = *filter;
            if (!answerFilter.isEmpty())
                *filter = answerFilter;
            return answerName;
        };
    }
    // Undoes SetUp backwards. The table is restored after both windows are gone, and it must be
    // restored, since rows ends with this fixture object.
    void TearDown() override {
        delete w;
        main.reset();
        unbindDeviceRuntime();
        PAProtocolOpsTable = saved;
        EnvFixture::TearDown();
    }
    // Selects the protocol directly on the instance, so protocolCode has to be set by hand to
    // match. The report is refilled each time, which means a test that emptied it has records
    // again after this call. A failed assertion here leaves only this helper, not the test that
    // called it.
    void choose(int code) {
        ASSERT_EQ(1, w->protocolInstance()->selectProtocol(code));
        w->protocolCode = code;
        w->modelsPart()->SetModel();
        PADataModel* m = w->reportModel(0);
        {
            QMutexLocker lock(m->mutex());
            m->recordList()->clear();
            packetrecords::fill(m->recordList());
        }
        m->setTimeDisplayMode(0);
        w->modelsPart()->refreshTables();
    }
    // Only the start row stays.
    void keepStartRowOnly() {
        PADataModel* m = w->reportModel(0);
        {
            QMutexLocker lock(m->mutex());
            // Copied by value before clear(), as at(0) points into the list that is about to be
            // emptied.
            PAReportRecord first = *m->recordList()->at(0);
            m->recordList()->clear();
            m->recordList()->append(&first);
        }
        w->modelsPart()->refreshTables();
    }

    PAProtocolOps rows[3];
    const PAProtocolOps* saved = nullptr;
    std::unique_ptr<SXAMainWindow> main;
    PASubWindow* w = nullptr;
    QStringList titledBoxes;
    // An empty answerName stands for a cancelled dialog.
    QString askedPath, askedFilter, answerName, answerFilter;
};

TEST_F(PAPacketSaveTest, ToolBarButtonWritesTheReportInTheChosenFormat) {
    // The format comes from the extension typed, else from the filter: "cap" with the PCAPNG
    // filter becomes cap.pcapng, "cap.PCAPNG" keeps its capitals, and "plain" with neither becomes
    // plain.pcap. The proposed name swaps only the last suffix, so run.v2.SXW gives run.v2.pcap.
    struct Case {
        const char* name;
        bool untitled;
        QString fileName; // of the session
        QString proposed; // the name the dialog is opened with, below the working folder when untitled
        QString answer, filter, fixture, written;
    } const cases[] = {
        {"untitled, PCAPNG filter", true, "untitled3.SXW", "untitled3.pcap", "cap", "PCAPNG files (*.pcapng)",
         "packets_mode0.pcapng", "cap.pcapng"},
        {"saved session, capital extension", false, "/data/run.v2.SXW", "/data/run.v2.pcap", "cap.PCAPNG", "",
         "packets_mode0.pcapng", "cap.PCAPNG"},
        {"PCAP by default", false, "/data/run", "/data/run.pcap", "plain", "", "packets_mode0.pcap",
         "plain.pcap"},
    };
    for (const Case& c : cases) {
        if (c.untitled)
            w->setUntitledName(3);
        else
            w->setFileName(c.fileName, 0);
        answerName = tmp.path() + "/" + c.answer;
        answerFilter = c.filter;
        emit w->toolBar->sig_bnSavePCAP_clicked();
        EXPECT_EQ(askedPath, c.untitled ? getWorkingDirectory() + c.proposed : c.proposed) << c.name;
        // Holds in the second round too, although the first one answered with the PCAPNG filter:
        // the last choice is not carried over.
        EXPECT_EQ(askedFilter, "PCAP files (*.pcap)") << c.name;
        QFile f(tmp.path() + "/" + c.written);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(f.readAll().toHex(), sxatest::readFixture("pa_packets/" + c.fixture).toHex()) << c.name;
    }
    EXPECT_TRUE(titledBoxes.isEmpty()) << titledBoxes.join('|').toStdString();
}

TEST_F(PAPacketSaveTest, HiddenRecordsAreLeftOut) {
    PAFilterModel* filter = w->filterModel(0);
    ASSERT_TRUE(filter);
    filter->setRecordMatcher([](int row) { return row == 3 || row == 5; });
    filter->applyFilter();
    // Hiding goes on while the loop refreshes the page. Waiting for all nine rows to be examined
    // keeps the save from meeting a half-filtered report.
    ASSERT_TRUE(sxatest::waitFor([&] {
        w->modelsPart()->refreshTables();
        w->statusBarPart()->UpdateStatusBar();
        return filter->isHidingRows() && filter->hideRowsExamined() == 9 && filter->acceptedCount() == 3;
    }));
    const QString name = tmp.path() + "/shown.pcap";
    ASSERT_TRUE(w->packetSavePart()->writePcapFile(name));
    // The fixture's header and its packets of records 3 and 5 (77, 33, 34 and
    // 32 bytes are the packet records of records 1, 3, 4 and 5).
    const QByteArray all = sxatest::readFixture("pa_packets/packets_mode0.pcap");
    // After the 24-byte file header, record 1 starts at 24, record 3 at 101, record 4 at 134 and
    // record 5 at 168. The two slices are therefore 33 bytes from 101 and 32 bytes from 168.
    const QByteArray expected = all.left(24) + all.mid(24 + 77, 33) + all.mid(24 + 77 + 33 + 34, 32);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toHex(), expected.toHex());
}

TEST_F(PAPacketSaveTest, FailuresAreReportedAndKeepTheEarlierFile) {
    const QString name = tmp.path() + "/old.pcap";
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier capture");
    }
    answerName = name;
    // A cancelled dialog does nothing.
    answerName.clear();
    w->packetSavePart()->save();
    EXPECT_TRUE(titledBoxes.isEmpty());

    // No record gives a frame.
    keepStartRowOnly();
    answerName = name;
    w->packetSavePart()->save();
    // Comparing the whole list also proves that the cancelled save before it added no box.
    EXPECT_EQ(titledBoxes, QStringList{"Save as PCAP/PCAPNG: Failed to save packet file!"});
    EXPECT_FALSE(w->packetSavePart()->writePcapngFile(tmp.path() + "/new.pcapng"));
    EXPECT_FALSE(QFile::exists(tmp.path() + "/new.pcapng"));
    // The target existed before the failed save, so a writer that emptied the file before it had a
    // frame to write would be caught here.
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "earlier capture");

    // An empty report asks nothing.
    titledBoxes.clear();
    // The failed save above left its path here, and the check for an unasked name means nothing
    // until it is cleared.
    askedPath.clear();
    {
        QMutexLocker lock(w->reportModel(0)->mutex());
        w->reportModel(0)->recordList()->clear();
    }
    w->modelsPart()->refreshTables();
    w->packetSavePart()->save();
    EXPECT_TRUE(askedPath.isEmpty());
    EXPECT_TRUE(titledBoxes.isEmpty());

    // A protocol without packet export says so, and asks nothing.
    choose(kPlainCode);
    // choose() has refilled the report, so this refusal comes from the protocol and not from a
    // lack of records.
    w->packetSavePart()->save();
    EXPECT_TRUE(askedPath.isEmpty());
    EXPECT_EQ(titledBoxes,
              QStringList{"Save as PCAP: Save as PCAP is only supported for protocols with PCAP support."});
    // The writer refuses by itself as well, without save() in front of it, and leaves no file
    // behind.
    EXPECT_FALSE(w->packetSavePart()->writePcapFile(tmp.path() + "/plain.pcap"));
    EXPECT_FALSE(QFile::exists(tmp.path() + "/plain.pcap"));
}

} // namespace

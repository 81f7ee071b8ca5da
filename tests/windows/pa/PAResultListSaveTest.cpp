// The save of a result list (search hits, trigger records, bookmarks),
// written from the records: byte for byte the file the writer made from the
// list's cell texts, which the window renders one by one, for every time
// display mode, the writer's options and records the table hides.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i2c/I2CRecords.h"
#include "engine/reports/PAFilterModel.h"
#include "engine/reports/PAReportWriter.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PARecordList.h"
#include "windows/pa/PAReportSearch.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowResults.h"
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/windows/pa/PAWindowKit.h"

#include <QBuffer>
#include <QFile>

namespace {

constexpr quint64 kUs = 1000000;

// The list's cells as the window rendered them for the save before.
class ListTexts : public PAExportSource {
public:
    explicit ListTexts(PASubWindow* w) : m_w(w) {}
    int rowCount() const override { return m_w->reportExportPart()->resultListCount(); }
    QString title(int column) const override {
        return m_w->reportExportPart()->resultListColumnTitle(column);
    }
    bool cellText(int row, int column, QString* out) const override {
        if (column >= m_w->reportExportPart()->resultListColumnCount())
            return false;
        *out = m_w->reportExportPart()->resultListCellText(row, column);
        return true;
    }

private:
    PASubWindow* m_w;
};

class PAResultListSaveTest : public pawindowkit::I2CPageFixture {
protected:
    void SetUp() override {
        I2CPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        quint64 t = 0;
        appendRecords(kRecords, [&t](int i, PAReportRecord& r) {
            quint8 data[40], nacks[40] = {};
            const int n = 1 + (i * 7) % 40;
            for (int k = 0; k < n; ++k)
                data[k] = quint8(i * 31 + k * 17);
            nacks[n - 1] = quint8(i & 1);
            const char ascii[] = "needle,\"q\"<b>\\n";
            I2CRecordFields f;
            // Steps from a nanosecond to an hour; now and then back in time.
            const quint64 steps[] = {1000, 999 * kUs, 3700000 * kUs, 12345, 0};
            t += steps[i % 5];
            f.time = i % 13 == 4 ? t / 2 : t;
            f.kind = (i & 1) ? 2 : 3;
            f.status = i % 3 - 1;
            f.address = 0x50 + (i & 7);
            f.rw = (i & 1) ? 2 : 3;
            f.data = data;
            f.nacks = nacks;
            f.dataCount = i % 11 == 5 ? 0 : n;
            f.ascii = ascii + (i % 9 == 0 ? 0 : 6);
            f.asciiLength = int(std::strlen(f.ascii));
            f.error = i % 17 == 3 ? "Error, \"late\"" : nullptr;
            buildI2CRecord(f, r);
        });
        w->modelsPart()->refreshTables();
        // Trigger records out of order, twice, and past the records.
        cPAFWData* fw = w->protocolInstance()->fwData();
        ASSERT_NE(fw, nullptr);
        for (int i = 0; i < kRecords; i += 3)
            fw->addMarkedRecord((i * 37) % kRecords);
        fw->addMarkedRecord(5);
        fw->addMarkedRecord(kRecords + 4);
        for (int n : {0, 1, 2, 40, 41, 900, kRecords - 1})
            w->resultsPart()->onBMKOper(0, 5, n, 0);
    }
    void TearDown() override {
        if (PAFilterModel* f = w ? w->filterModel(0) : nullptr)
            f->stopHideWorker();
        I2CPageFixture::TearDown();
    }

    // Searched once the rows are as the test wants them (a search under way
    // goes over the rows again when the filter changes). Records 0, 9, 18,
    // ... with data hold the text; the filter below hides none of them.
    void search() {
        w->searchPart()->on_SearchChange(QStringLiteral("needle"), nullptr, 0);
        ASSERT_NO_FATAL_FAILURE(settleSearch());
    }
    // A filter's end can still reach the window after the search ended and
    // start the search over: the list is read once a pass has found them all.
    void settleSearch() {
        PASearch* s = w->searchPart()->worker(0);
        ASSERT_TRUE(s);
        int hits = 0;
        for (int i = 0; i < kRecords; i += 9)
            hits += i % 11 != 5;
        ASSERT_TRUE(sxatest::waitFor([&] { return s->isIdle() && s->foundCount() == hits; }, 60000));
        w->resultsPart()->OnUpdateResultWinData();
    }

    // The list of `kind` saved both ways, compared line by line first.
    void expectSameSave(int kind, const cPASaveCSVDat& dat, const std::string& what) {
        if (kind == kResultSearch)
            ASSERT_NO_FATAL_FAILURE(settleSearch());
        w->resultsPart()->exportSource = kind;
        ASSERT_TRUE(w->reportExportPart()->hasResultList());
        const int rows = w->reportExportPart()->resultListCount(),
                  columns = w->reportExportPart()->resultListColumnCount();
        ASSERT_GT(rows, 5) << what;
        PADataModel* m = w->reportModel(0);
        // The model's texts as the save asks them.
        const int limit = m->rawByteLimit();
        m->setRawByteLimit(0);
        m->setRawLineBreaks(false);
        PAReportWriter writer;
        writer.csv = dat.fCsv;
        writer.splitTimestamp = dat.fSplitTimestamp;
        writer.limitBytes = dat.fLimitSize ? dat.iLimitBytes : -1;
        QBuffer before;
        before.open(QIODevice::WriteOnly);
        ASSERT_EQ(writer.write(&before, ListTexts(w), 0, rows, 0, columns), PAReportWriter::Written);
        m->setRawByteLimit(limit);
        m->setRawLineBreaks(true);

        const QString path = tmp.path() + "/list.csv";
        ASSERT_EQ(w->reportExportPart()->writeReportFile(dat, path, 0, rows, 0, columns),
                  PAReportWriter::Written)
            << what;
        w->resultsPart()->exportSource = -1;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray got = f.readAll(), want = before.data();
        const QList<QByteArray> a = got.split('\n'), b = want.split('\n');
        for (int i = 0; i < qMin(a.size(), b.size()); ++i) {
            if (a[i] != b[i]) {
                ADD_FAILURE() << what << ", line " << i << ":\n  records: " << a[i].toStdString()
                              << "\n  cells:   " << b[i].toStdString();
                return;
            }
        }
        EXPECT_EQ(got, want) << what;
    }

    void expectEveryListSaved(const std::string& what) {
        PADataModel* m = w->reportModel(0);
        const struct {
            bool csv, split;
            int limit;
        } writers[] = {{true, false, -1}, {false, false, -1}, {true, true, -1}, {true, false, 9}};
        for (int mode = 0; mode < 4; ++mode) {
            m->setStartDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 0, 0), Qt::UTC));
            m->setTimeDisplayMode(mode);
            for (const auto& c : writers) {
                cPASaveCSVDat dat;
                dat.fCsv = c.csv;
                dat.fSplitTimestamp = c.split;
                dat.fLimitSize = c.limit >= 0;
                dat.iLimitBytes = c.limit;
                for (int kind : {kResultSearch, kResultTrigger, kResultBookmark}) {
                    SCOPED_TRACE(what + " mode " + std::to_string(mode) + " kind " + std::to_string(kind) +
                                 " csv " + std::to_string(c.csv) + " split " + std::to_string(c.split) +
                                 " limit " + std::to_string(c.limit));
                    expectSameSave(kind, dat, what);
                }
            }
        }
    }

    static constexpr int kRecords = 3000;
};

TEST_F(PAResultListSaveTest, EveryListAsItsCellsRead) {
    ASSERT_NO_FATAL_FAILURE(search());
    expectEveryListSaved("all rows shown");
}

TEST_F(PAResultListSaveTest, RecordsTheTableHidesLeaveTheirCellsEmpty) {
    PAFilterModel* f = w->filterModel(0);
    ASSERT_TRUE(f);
    f->setRecordMatcher([](int row) { return row % 3 != 1; });
    f->resetFilterModel(w->reportModel(0)->recordList());
    f->applyFilter();
    ASSERT_TRUE(
        sxatest::waitFor([&] { return f->isHidingRows() && f->hideRowsExamined() == kRecords; }, 60000));
    ASSERT_NO_FATAL_FAILURE(search());
    expectEveryListSaved("rows hidden");
}

} // namespace

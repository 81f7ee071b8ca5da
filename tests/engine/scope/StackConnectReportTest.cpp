// The connection report: the status names, the rows each kind of failed
// attempt gives, and the dialog that shows them.
#include "platform/visa/VisaApi.h"
#include "engine/scope/StackConnectRecord.h"
#include "widgets/scope/cStackConnectReportDlg.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <cstring>
#include <set>

namespace {

// Checks how connection attempts turn into a readable report: status codes into names, records
// into table rows, rows into the dialog, and the report into a call of the registered runner. The
// tests build their records with this helper and need no scope or VISA session. It clears the
// whole record first and copies one byte less than each field holds, so both strings end in a NUL
// even when the text is cut.
StackConnectRecord record(quint32 session, qint32 status, quint8 searched, const char* resource,
                          const char* reply) {
    StackConnectRecord r;
    std::memset(&r, 0, sizeof r);
    r.session = session;
    r.status = status;
    r.searched = searched;
    std::strncpy(r.resource, resource, sizeof r.resource - 1);
    std::strncpy(r.reply, reply, sizeof r.reply - 1);
    return r;
}

TEST(StackConnectReport, StatusTableNamesEveryVisaCodeOnce) {
    int n = 0;
    const StackConnectStatusName* names = stackConnectStatusNames(&n);
    ASSERT_EQ(n, 101);
    EXPECT_STREQ(names[0].name, "VI_SUCCESS");
    // The last entry is no VISA code but the drivers' own status for an instrument that answered
    // and is not supported.
    EXPECT_EQ(names[100].code, -1);
    EXPECT_STREQ(names[100].name, "NOT_SUPPORTED_DEVICE");
    std::set<qint32> codes;
    for (int i = 0; i < n; ++i)
        codes.insert(names[i].code);
    // A set drops duplicates, so a size equal to the number of entries proves that no code is
    // listed twice.
    EXPECT_EQ(codes.size(), 101u);
    struct Case {
        qint32 code;
        const char* text;
    } cases[] = {
        {VI_ERROR_RSRC_NFOUND, "VI_ERROR_RSRC_NFOUND"},
        {qint32(0xBFFF0015u), "VI_ERROR_TMO"},
        {qint32(0x3FFF0006), "VI_SUCCESS_MAX_CNT"},
        {qint32(0xBFFF00A8u), "VI_ERROR_NPERMISSION"},
        {qint32(0xBFFF1234u), "BFFF1234"}, // not in the table: its hex digits
        {-2, "FFFFFFFE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stackConnectStatusText(c.code), c.text) << c.text;
}

TEST(StackConnectReport, RowsPerKindOfFailure) {
    using R = QVector<QStringList>;
    // The rows follow from two fields. A searched record starts with a viFindRsrc row, and one
    // opened by address with a viOpen row. Status 0 on a searched record adds the open, write and
    // read steps, four rows in all, while a failure stays at one row. The reply of an unsupported
    // model is shown in brackets only for a searched record.
    struct Case {
        const char* name;
        StackConnectRecord rec;
        R rows;
    } cases[] = {
        {"USB search found nothing", record(0, VI_ERROR_RSRC_NFOUND, 1, "", ""),
         R{{"viFindRsrc", "USB?*INSTR\n", "VI_ERROR_RSRC_NFOUND"}}},
        {"USB instrument of an unsupported model",
         record(7, -1, 1, "USB0::0x1234::0x5678::SN1::INSTR", "ACME,XYZ-0,0,0\n"),
         R{{"viFindRsrc", "USB?*INSTR\n", "NOT_SUPPORTED_DEVICE (ACME,XYZ-0,0,0\n)"}}},
        {"USB instrument that answered",
         record(7, 0, 1, "USB0::0x0957::0x1796::SN2::INSTR", "AGILENT,DSO-X 2024A,1,2\n"),
         R{{"viFindRsrc", "USB?*INSTR\n", "USB0::0x0957::0x1796::SN2::INSTR"},
           {"viOpen", "USB0::0x0957::0x1796::SN2::INSTR", "VI_SUCCESS"},
           {"viWrite", "*idn?\n", "VI_SUCCESS"},
           {"viRead", "", "AGILENT,DSO-X 2024A,1,2\n"}}},
        {"TCP/IP address that does not open",
         record(0, VI_ERROR_RSRC_NFOUND, 0, "TCPIP::10.0.0.9::inst0::INSTR", ""),
         R{{"viOpen", "TCPIP::10.0.0.9::inst0::INSTR", "VI_ERROR_RSRC_NFOUND"}}},
        {"TCP/IP instrument of an unsupported model",
         record(9, -1, 0, "TCPIP::10.0.0.9::inst0::INSTR", "ACME\n"),
         R{{"viOpen", "TCPIP::10.0.0.9::inst0::INSTR", "NOT_SUPPORTED_DEVICE"}}},
        {"TCP/IP instrument that timed out", record(9, VI_ERROR_TMO, 0, "TCPIP::10.0.0.9::inst0::INSTR", ""),
         R{{"viOpen", "TCPIP::10.0.0.9::inst0::INSTR", "VI_ERROR_TMO"}}},
    };
    for (const Case& c : cases) {
        const QVector<StackConnectRow> rows = stackConnectRows(&c.rec, 1);
        // Rows are turned into plain string lists so that the whole table of a case is compared at
        // once, number and order of rows included.
        R got;
        for (const StackConnectRow& r : rows)
            got.append({r.function, r.command, r.result});
        EXPECT_EQ(got, c.rows) << c.name;
    }

    // Fields without their NUL are read no further than their size.
    StackConnectRecord full = record(1, -1, 1, "", "");
    // Both fields are filled to the last byte, so there is no NUL to stop at. The result must then
    // hold exactly the 4096 characters of the reply field, with nothing from beyond it.
    std::memset(full.resource, 'R', sizeof full.resource);
    std::memset(full.reply, 'x', sizeof full.reply);
    const QVector<StackConnectRow> rows = stackConnectRows(&full, 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].result, "NOT_SUPPORTED_DEVICE (" + QString(4096, 'x') + ")");
}

TEST(StackConnectReport, DialogShowsTheRowsOfEveryRecord) {
    const StackConnectRecord recs[] = {
        record(0, -1, 1, "USB0::1::2::A::INSTR", "ACME\n"),
        record(5, 0, 1, "USB0::1::2::B::INSTR", "LINE ONE\nLINE TWO\nLINE THREE\n"),
    };
    cStackConnectReportDlg dlg(recs, 2);
    EXPECT_EQ(dlg.objectName(), "cStackConnectReportDlg");
    EXPECT_EQ(dlg.windowTitle(), "Dialog");
    EXPECT_EQ(dlg.size(), QSize(701, 322));
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowContextHelpButtonHint);
    QStandardItemModel* m = dlg.model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "VISA Function Call");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Command");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Return");
    // The unsupported instrument gives one row and the one that answered gives four, so the second
    // record's reply stands in row 4.
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->index(0, 2).data().toString(), "NOT_SUPPORTED_DEVICE (ACME\n)");
    EXPECT_EQ(m->index(4, 0).data().toString(), "viRead");
    auto* view = dlg.findChild<QTableView*>("tableView");
    ASSERT_NE(view, nullptr);
    // Columns share the dialog's width less 30 pixels: of 671, the first gets 30 percent, cut to
    // 201, and the last 40 percent, cut to 268.
    EXPECT_EQ(view->columnWidth(0), int(0.3 * (701 - 30)));
    EXPECT_EQ(view->columnWidth(2), int(0.4 * (701 - 30)));
    // The reply's row is as tall as its three lines.
    EXPECT_GT(view->rowHeight(4), view->rowHeight(3));
}

TEST(StackConnectReport, RunsThroughTheRegisteredRunner) {
    // These are static because the runner is a lambda without captures, which can use statics but
    // not the test's locals. The counter is reset below, since it would keep its value if the test
    // ran again in the same process.
    static int calls = 0;
    static QString title;
    calls = 0;
    setStackConnectReportRunner([](const StackConnectRecord*, int count, const QString& t) {
        calls += count;
        title = t;
    });
    const StackConnectRecord r = record(0, VI_ERROR_RSRC_NFOUND, 1, "", "");
    showStackConnectReport(&r, 1);
    showStackConnectReport(&r, 0); // nothing to show
    setStackConnectReportRunner(nullptr);
    showStackConnectReport(&r, 1);
    // The counter adds up record counts. Only the first report brings one, and the call made after
    // the runner was removed leaves it at 1.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(title, "ZAD Ivoza Connection Information");
}

} // namespace

// The report-save dialog: its defaults, the checks OK makes before it takes
// the record, and the name it tests for a split save.
#include "widgets/reports/PAReportSaveDlg.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Opens the dialog on a prepared record, sets its controls as a user would and calls the OK
// handler directly, then looks at the result, the settings and the message boxes. The boxes' texts
// are gathered in a list shared by the cases of a test, so each case clears it first, and a
// handler can be set to choose the answer. Each case builds a new dialog, so no earlier result or
// setting carries over.
class PAReportSaveDlgTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        // The switch belongs to the class and outlasts a dialog, so TearDown has to turn it on
        // again.
        cPASaveCSV::setNameHistoryEnabled(false);
        dat.iTotalLines = 100;
        dat.iColumnCount = 6;
        dat.strFileName = tmp.path() + "/rep.csv";
    }
    void TearDown() override {
        cPASaveCSV::setNameHistoryEnabled(true);
        EnvFixture::TearDown();
    }
    cPASaveCSVDat dat;
};

TEST_F(PAReportSaveDlgTest, OpensWithTheRecordsDefaults) {
    cPASaveCSV dlg(dat);
    EXPECT_EQ(dlg.m_txtTotalLines->text(), "100");
    EXPECT_TRUE(dlg.m_rbSaveAll->isChecked());
    EXPECT_EQ(dlg.m_edSaveSplit_Lines->text(), "32000");
    EXPECT_FALSE(dlg.m_cbAdvReport->isChecked());
    EXPECT_FALSE(dlg.m_cbSeparateTS->isChecked());
    EXPECT_TRUE(dlg.ckIncTimestamp->isHidden());
    EXPECT_TRUE(dlg.ckIncTimestamp->isChecked());
    EXPECT_FALSE(dlg.ckSaveDuration_s->isHidden());
    EXPECT_FALSE(dlg.ckSaveDuration_s->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), "Save to TXT/CSV");

    // A record without lines per file opens with every default.
    cPASaveCSVDat bad = dat;
    // The zero discards the whole record and not just this field: the total shows 0 although 100
    // was passed, and the name is empty.
    bad.iSplitLines = 0;
    cPASaveCSV reset(bad);
    EXPECT_EQ(reset.m_txtTotalLines->text(), "0");
    EXPECT_TRUE(reset.cbSaveFileName->currentText().isEmpty());

    cPASaveCSVDat html = dat;
    // The mixed case shows that the ending is recognised whatever its letters' case, and replaced
    // by .csv.
    html.strFileName = "C:/data/cap.Html";
    EXPECT_EQ(cPASaveCSV(html).cbSaveFileName->currentText(), "C:/data/cap.csv");
}

TEST_F(PAReportSaveDlgTest, RowAndColumnRangesAreChecked) {
    // from and to are typed into the row fields or the column fields, whichever the case selects.
    // The numbers after accepted are read for accepted cases only.
    struct Case {
        const char* name;
        bool rows, cols;
        const char *from, *to;
        bool accepted;
        int rangeFrom, rangeTo, colFrom, colTo;
    } const cases[] = {
        {"rows 2..5", true, false, "2", "5", true, 1, 4, -1, -1},
        {"all rows", true, false, "1", "100", true, 0, 99, -1, -1},
        {"row 0", true, false, "0", "5", false, 0, 0, 0, 0},
        {"row past total", true, false, "1", "101", false, 0, 0, 0, 0},
        {"to before from", true, false, "5", "4", false, 0, 0, 0, 0},
        {"not a number", true, false, "x", "4", false, 0, 0, 0, 0},
        {"cols 2..6", false, true, "2", "6", true, -1, -1, 1, 5},
        {"col past count", false, true, "1", "7", false, 0, 0, 0, 0},
        {"col 0", false, true, "0", "3", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        boxes.clear();
        cPASaveCSV dlg(dat);
        dlg.m_rbSaveRange->setChecked(true);
        // Called by hand after the choice of a range, before the group boxes are set.
        dlg.updateControls();
        dlg.m_gbRangeSel->setChecked(c.rows);
        dlg.m_gbColSelect->setChecked(c.cols);
        if (c.rows) {
            dlg.m_edRowFrom->setText(c.from);
            dlg.m_edRowTo->setText(c.to);
        } else {
            dlg.m_edColFrom->setText(c.from);
            dlg.m_edColTo->setText(c.to);
        }
        dlg.on_bnOK_clicked();
        // A new dialog starts with the result Rejected, so a refused OK simply leaves it there.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(boxes.isEmpty()) << c.name;
            // The fields count from 1 and the settings from 0, so 2 and 5 become 1 and 4. The
            // range that was not selected comes back as -1 at both ends.
            EXPECT_EQ(dlg.settings().iRangeFrom, c.rangeFrom) << c.name;
            EXPECT_EQ(dlg.settings().iRangeTo, c.rangeTo) << c.name;
            EXPECT_EQ(dlg.settings().iColFrom, c.colFrom) << c.name;
            EXPECT_EQ(dlg.settings().iColTo, c.colTo) << c.name;
            EXPECT_TRUE(dlg.settings().fCsv) << c.name;
        } else {
            ASSERT_EQ(boxes.size(), 1) << c.name;
            EXPECT_TRUE(boxes[0].contains(c.rows ? "The validate row range is 1-100"
                                                 : "The validate column range is 1-6"))
                << c.name << " " << boxes[0].toStdString();
        }
    }
}

TEST_F(PAReportSaveDlgTest, ManyPartsAskAndMissingFolderRefuses) {
    struct Case {
        int total, lines;
        bool asks;
    } const cases[] = {{64001, 32000, false}, {2000, 100, false}, {2001, 100, true}};
    for (const Case& c : cases) {
        boxes.clear();
        cPASaveCSVDat d = dat;
        d.iTotalLines = c.total;
        cPASaveCSV dlg(d);
        dlg.m_rbSaveSplit->setChecked(true);
        dlg.m_edSaveSplit_Lines->setText(QString::number(c.lines));
        boxAnswer = [](QMessageBox&) { return int(QMessageBox::No); }; // anything but Yes
        dlg.on_bnOK_clicked();
        // With No as the answer, a case that asks stays open and one that does not is accepted.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, !c.asks) << c.total;
        EXPECT_EQ(!boxes.isEmpty() && boxes[0].contains("21 files"), c.asks) << c.total;
    }
    boxes.clear();
    // Drops the No of the loop, so the box below gets the default answer.
    boxAnswer = nullptr;
    cPASaveCSVDat d = dat;
    // Nothing creates this folder, and OK must refuse it with a single message.
    d.strFileName = tmp.path() + "/missing/rep.csv";
    cPASaveCSV dlg(d);
    dlg.on_bnOK_clicked();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "The save path does not exist!");
}

// The name asked about for a split save is the first part's, built as the
// writers build it: a dot in a folder never moves the part number.
TEST_F(PAReportSaveDlgTest, SplitSaveTestsTheFirstPartsName) {
    const QString dotted = tmp.path() + "/run.1";
    ASSERT_TRUE(QDir().mkpath(dotted));
    struct Case {
        QString name, tested;
    } const cases[] = {
        {tmp.path() + "/rep.csv", tmp.path() + "/rep_0.csv"},
        {dotted + "/rep.csv", dotted + "/rep_0.csv"},
        {dotted + "/rep.old.csv", dotted + "/rep_0.old.csv"},
        {dotted + "/rep", dotted + "/rep_0"},
    };
    for (const Case& c : cases) {
        QFile existing(c.tested);
        // An empty file is enough, since the dialog asks about the name being taken.
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        boxes.clear();
        cPASaveCSVDat d = dat;
        d.strFileName = c.name;
        cPASaveCSV dlg(d);
        dlg.m_rbSaveSplit->setChecked(true);
        EXPECT_EQ(dlg.nameToTest(), c.tested);
        boxAnswer = [](QMessageBox&) { return int(QMessageBox::No); };
        dlg.on_bnOK_clicked();
        EXPECT_NE(dlg.result(), QDialog::Accepted) << c.name.toStdString();
        ASSERT_EQ(boxes.size(), 1) << c.name.toStdString();
        EXPECT_TRUE(boxes[0].startsWith(c.tested + " already exists.")) << boxes[0].toStdString();
        // The writers' part 0 is that very file.
        EXPECT_EQ(splitFileName(d, 0), c.tested);
        // Removed so that the next case meets no file but its own.
        QFile::remove(c.tested);
    }
}

} // namespace

// The OEM Field Configuration dialog offscreen: the default file created and
// shown empty, definitions shown clamped, rows added, removed and saved, a
// failed save reported with the dialog left open.
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/pa/protocols/mctp/MCTPOemDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the dialog against a real file in a temporary folder of each test's own, so no test sees
// another's rows. A test that needs definitions writes them before it builds the dialog, because
// the rows are expected in the table right after construction. Edits then go through the dialog's
// own buttons and accept(), and the outcome is judged from the dialog's result and the bytes on
// disk. A failed ASSERT in this helper leaves only the helper, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MCTPOemDlg, DefaultFileCreatedAndTableEmpty) {
    QTemporaryDir dir;
    MCTPOemDlg dlg(dir.path());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("OEM Field Configuration"));
    EXPECT_EQ(dlg.table()->rowCount(), 0);
    EXPECT_EQ(readAll(mctpOemFilePath(dir.path())), mctpOemDefaultText());
}

TEST(MCTPOemDlg, RowsShownClampedEditedAndSaved) {
    QTemporaryDir dir;
    const QString path = mctpOemFilePath(dir.path());
    // Only two of the four lines become rows, yet the comment and the line without a colon must
    // survive the save. The second definition is out of range: start -3, bit 9 and width 40 come
    // back from row(1) as 0, 7 and 32, and its empty selector as "*".
    writeFile(path, "# keep me\nvpci:0x8086 , Flags , 2 , 4 , 4\nviana:,Wide,-3,9,40,big\nbad line\n");
    MCTPOemDlg dlg(dir.path());
    QTableWidget* t = dlg.table();
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(static_cast<QComboBox*>(t->cellWidget(0, 0))->currentText(), QStringLiteral("VPCI"));
    EXPECT_EQ(static_cast<QLineEdit*>(t->cellWidget(0, 1))->text(), QStringLiteral("0x8086"));
    EXPECT_EQ(static_cast<QComboBox*>(t->cellWidget(0, 6))->currentText(), QStringLiteral("LE"));
    const MCTPOemRow wide = dlg.row(1);
    EXPECT_EQ(wide.type, QStringLiteral("VIANA"));
    EXPECT_EQ(wide.sel, QStringLiteral("*"));
    EXPECT_EQ(wide.startByte, 0);
    EXPECT_EQ(wide.bit, 7);
    EXPECT_EQ(wide.width, 32);
    EXPECT_TRUE(wide.bigEndian);

    dlg.addButton()->click();
    ASSERT_EQ(t->rowCount(), 3);
    const MCTPOemRow added = dlg.row(2);
    EXPECT_EQ(added.sel, QStringLiteral("0x8086"));
    EXPECT_EQ(added.name, QStringLiteral("Field0"));
    EXPECT_EQ(added.startByte, 2);
    EXPECT_EQ(added.width, 8);
    // The remove button acts on the current row, so row 0 goes and the added row moves up to index
    // 1.
    t->setCurrentCell(0, 2);
    dlg.removeButton()->click();
    ASSERT_EQ(t->rowCount(), 2);

    dlg.accept();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    const QList<QByteArray> lines = readAll(path).split('\n');
    // Seven lines plus the empty piece after the last break make 8. Indices 0 to 2 are the header
    // the save puts in front; the two rows then fill the places of the two old definitions in
    // order.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[3], QByteArray("# keep me\r"));
    EXPECT_EQ(lines[4], QByteArray("VIANA:*,Wide,0,7,32,BE\r"));
    EXPECT_EQ(lines[5], QByteArray("VPCI:0x8086,Field0,2,0,8,LE\r"));
    EXPECT_EQ(lines[6], QByteArray("bad line\r"));
}

TEST(MCTPOemDlg, FailedSaveReportedAndDialogStaysOpen) {
    QTemporaryDir dir;
    MCTPOemDlg dlg(dir.path());
    dlg.addButton()->click();
    // A folder in the file's place cannot be replaced by a file.
    ASSERT_TRUE(QFile::remove(dlg.filePath()));
    // The constructor has already created the default file, so mkdir can succeed only after the
    // removal above.
    ASSERT_TRUE(QDir().mkdir(dlg.filePath()));
    int shown = 0;
    vQMessageBox::setTestHook([&shown](QMessageBox& box) {
        ++shown;
        return vQMessageBox::answerDefault(box);
    });
    dlg.accept();
    // The hook holds a reference to the local counter, so it must be cleared before the test
    // returns.
    vQMessageBox::setTestHook({});
    EXPECT_EQ(shown, 1);
    EXPECT_NE(dlg.result(), int(QDialog::Accepted));
}

} // namespace

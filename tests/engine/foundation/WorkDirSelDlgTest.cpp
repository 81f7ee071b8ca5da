/*
 * Operates the working directory dialog through its child widgets, found by object name, and
 * checks the folder it hands back and what reaches the settings. The fixture supplies a temporary
 * folder, the default working directory, the list of message box texts seen so far and the answer
 * given to them. Most tests never show the dialog and click its buttons directly. The last one
 * runs it modally, so its clicks are queued on a timer before the blocking call.
 */
#include "EnvFixture.h"

#include "widgets/foundation/WorkDirSelDlg.h"
#include "platform/sys/SysVolumes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using WorkDirSelDlgTest = EnvFixture;

// The edit is found by object name, so the dialog has to keep the name enWorkDir for these tests
// to work.
QLineEdit* workDirEdit(WorkDirSelDlg& d) {
    return d.findChild<QLineEdit*>("enWorkDir");
}

// Answers a box by the text of one of its buttons.
std::function<int(QMessageBox&)> clickText(const QString& text) {
    // The text is captured by value because the returned function is called after clickText has
    // ended.
    return [text](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons()) {
            if (b->text() == text) {
                // The click carries the choice: Yes and No both return 0 here, which is
                // QMessageBox::NoButton, yet they lead to different outcomes.
                b->click();
                return 0;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return -1;
    };
}

TEST_F(WorkDirSelDlgTest, StartsAtTheDefaultAndKeepsTheTempLabel) {
    // Braces are needed: with round brackets this line would declare a function. An empty start
    // folder makes the dialog show the default directory.
    WorkDirSelDlg dlg{QString()};
    EXPECT_EQ(dlg.windowTitle(), "Working Directory Setting");
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(workDirEdit(dlg)->text(), workDir);
    EXPECT_EQ(dlg.findChild<QLabel*>("lbTempDir")->text(), workDir + "Temp/");

    WorkDirSelDlg other("/somewhere/else/");
    EXPECT_EQ(workDirEdit(other)->text(), "/somewhere/else/");
    other.findChild<QPushButton*>("bnDefault")->click();
    EXPECT_EQ(workDirEdit(other)->text(), workDir);
    EXPECT_EQ(other.findChild<QLabel*>("lbTempDir")->text(), workDir + "Temp/");

    // One row per fixed disk.
    int fixed = 0;
    // Volumes that report a size of zero are left out of the count. Each row has two labels, so
    // three fixed disks give six.
    for (const vqsys::Volume& v : vqsys::mountedVolumes())
        fixed += v.kind == vqsys::DriveKind::Fixed && v.bytesTotal > 0;
    EXPECT_EQ(dlg.findChild<QGroupBox*>("gbDiskInfo")->findChildren<QLabel*>().size(), 2 * fixed);
}

TEST_F(WorkDirSelDlgTest, OkCreatesTheFolderOrRefusesIt) {
    WorkDirSelDlg dlg{QString()};
    const QString made = tmp.path() + "/work/new";
    // replace() changes its string in place, so it works on a copy of made. The path typed with
    // backslashes must come back with forward slashes.
    workDirEdit(dlg)->setText(QString(made).replace('/', '\\'));
    // click() runs the connected slot before it returns, so the result can be read on the next
    // line without an event loop.
    dlg.findChild<QPushButton*>("bnOK")->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.selectedDirectory(), made);
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_TRUE(QFile::exists(made + "/Test.vqr"));
    EXPECT_TRUE(boxes.isEmpty());

    // A folder that cannot be made (a file is in the way), and a relative one.
    QFile blocker(tmp.path() + "/plain");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& bad : {tmp.path() + "/plain/sub", QString("relative/dir")}) {
        WorkDirSelDlg refused{QString()};
        workDirEdit(refused)->setText(bad);
        refused.findChild<QPushButton*>("bnOK")->click();
        EXPECT_NE(refused.result(), int(QDialog::Accepted));
        EXPECT_EQ(refused.selectedDirectory(), QString());
    }
    const QString refusal =
        "The selected working directory is not accessible, please select other directory!";
    // The list was empty before the loop, so this also proves that each refused folder raised
    // exactly one box.
    EXPECT_EQ(boxes, (QStringList{refusal, refusal}));

    WorkDirSelDlg cancelled{QString()};
    cancelled.findChild<QPushButton*>("bnCancel")->click();
    EXPECT_EQ(cancelled.result(), int(QDialog::Rejected));
    EXPECT_EQ(cancelled.selectedDirectory(), QString());
}

TEST_F(WorkDirSelDlgTest, BrowsedFolderOffTheLocalDiskIsAskedFor) {
    WorkDirSelDlg dlg("/before/");
    dlg.applyBrowsedFolder(QString()); // the folder dialog was cancelled
    EXPECT_EQ(workDirEdit(dlg)->text(), "/before/");

    dlg.applyBrowsedFolder(tmp.path() + "/local");
    // The temporary folder may itself lie on something other than a fixed disk, where the question
    // would be asked, so these checks hold only for a fixed one. An accepted folder gets a
    // trailing slash.
    if (vqsys::driveKindOfPath(tmp.path()) == vqsys::DriveKind::Fixed) {
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(workDirEdit(dlg)->text(), tmp.path() + "/local/");
    }

    if (vqsys::driveKindOfPath("/dev/shm") == vqsys::DriveKind::Fixed)
        GTEST_SKIP() << "no RAM disk to stand for a removable drive";
    // The call above may have left a question in the list, and the check below expects just the
    // one raised for /dev/shm.
    boxes.clear();
    boxAnswer = clickText("No");
    dlg.applyBrowsedFolder("/dev/shm");
    EXPECT_EQ(boxes, QStringList{"The selected directory is not in local HDD, do you wish to continue?"});
    EXPECT_NE(workDirEdit(dlg)->text(), "/dev/shm/");
    boxAnswer = clickText("Yes");
    dlg.applyBrowsedFolder("/dev/shm");
    EXPECT_EQ(workDirEdit(dlg)->text(), "/dev/shm/");
}

TEST(WorkDirSelDlg, DiskSizeText) {
    const double GiB = 1024.0 * 1024.0 * 1024.0;
    // GB here means 1024 to the third power, and two decimals are rounded, not cut: 123.456
    // becomes 123.46, while 5.371 becomes 5.37.
    EXPECT_EQ(WorkDirSelDlg::diskSizeText(qint64(0.53 * GiB)), "0.53 GB");
    EXPECT_EQ(WorkDirSelDlg::diskSizeText(qint64(5.371 * GiB)), "5.37 GB");
    EXPECT_EQ(WorkDirSelDlg::diskSizeText(qint64(123.456 * GiB)), "123.46 GB");
}

TEST_F(WorkDirSelDlgTest, InitialChoiceIsStoredAsTheWorkingDirectory) {
    const QString chosen = tmp.path() + "/chosen";
    QString title;
    // Queued before the call because selectWorkingDirectory blocks in the dialog's own event loop.
    // The timer fires inside that loop, when the dialog is the active modal widget, and the
    // captured locals are still alive.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<WorkDirSelDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        workDirEdit(*dlg)->setText(chosen);
        dlg->findChild<QPushButton*>("bnOK")->click();
    });
    EXPECT_EQ(selectWorkingDirectory(QString(), nullptr, true), chosen);
    EXPECT_EQ(title, "Initial Working Directory Setting");
    // The call returns the folder without a final slash and the settings store it that way, while
    // getWorkingDirectory adds one.
    EXPECT_EQ(getWorkingDirectory(), chosen + "/");
    EXPECT_TRUE(settingsBytes().contains("[Working Directory]\r\n" + chosen.toUtf8() + ";\r\n"));

    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->findChild<QPushButton*>("bnCancel")->click();
    });
    // Cancelling returns an empty string and must leave the directory stored above untouched.
    EXPECT_EQ(selectWorkingDirectory(chosen, nullptr, false), QString());
    EXPECT_EQ(getWorkingDirectory(), chosen + "/");
}

} // namespace

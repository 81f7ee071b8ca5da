/*
 * Lets the user type or browse to a working directory and hands it back once it exists and has
 * passed a write test. The caller's folder, the default and a browsed folder enter through
 * setFolderText(), but on_bnOK_clicked() reads the edit field again, since the user may have typed
 * over it. selectWorkingDirectory() runs the dialog and, on the initial run, stores the choice and
 * reloads the settings.
 */
#include "widgets/foundation/WorkDirSelDlg.h"

#include "ui_WorkDirSelDlg.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SettingsStore.h"
#include "widgets/foundation/vQMessageBox.h"
#include "platform/sys/SysVolumes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace {
QFont arial(int points) {
    return QFont(QStringLiteral("Arial"), points);
}
} // namespace

WorkDirSelDlg::WorkDirSelDlg(const QString& current, QWidget* parent)
    : QDialog(parent), ui(new Ui::WorkDirSelDlg) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFolderText(current.isEmpty() ? defaultWorkingDirectory() : current);
    fillDiskList();
}

WorkDirSelDlg::~WorkDirSelDlg() {
    delete ui;
}

// "Temp/" is appended as it is, so the folder must come with its closing slash: "/data/work/"
// gives "/data/work/Temp/".
void WorkDirSelDlg::setFolderText(const QString& folder) {
    ui->enWorkDir->setText(folder);
    ui->lbTempDir->setText(folder + QLatin1String("Temp/"));
}

// Picks the count of significant digits so that about two decimals remain: 45.678 passes p = 1 and
// 10, which raises d from 2 to 4 and gives "45.68 GB". Format 'g' drops trailing zeros, and the
// English locale fixes the decimal point whatever the user's language.
QString WorkDirSelDlg::diskSizeText(qint64 bytesAvailable) {
    const double x = static_cast<double>(bytesAvailable) / (1024.0 * 1024.0 * 1024.0);
    double p = 1;
    int d = 2;
    while (x > p) {
        p *= 10;
        ++d;
    }
    return QStringLiteral("%1 GB").arg(QLocale(QLocale::English).toString(x, 'g', d));
}

void WorkDirSelDlg::fillDiskList() {
    // Mount points stand for drive letters.
    for (const vqsys::Volume& v : vqsys::mountedVolumes()) {
        if (v.kind != vqsys::DriveKind::Fixed || v.bytesTotal <= 0)
            continue;
        // Row and labels start without a parent; addLayout() below hands them to the form, which
        // then deletes them with the dialog.
        auto* row = new QHBoxLayout;
        auto* name = new QLabel(tr("Disk %1").arg(v.rootPath));
        auto* size = new QLabel(diskSizeText(v.bytesFree));
        name->setFont(arial(9));
        size->setFont(arial(9));
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(name);
        row->addWidget(size);
        ui->layoutDiskInfo->addLayout(row);
    }
}

void WorkDirSelDlg::on_bnDefault_clicked() {
    setFolderText(defaultWorkingDirectory());
}

void WorkDirSelDlg::on_bnBrowse_clicked() {
    applyBrowsedFolder(QFileDialog::getExistingDirectory(this, tr("Select Working Directory"),
                                                         ui->enWorkDir->text(), QFileDialog::ShowDirsOnly));
}

void WorkDirSelDlg::applyBrowsedFolder(const QString& answer) {
    const QString folder = toBackslashPath(answer);
    if (folder.isEmpty())
        return;
    const QString dir = withTrailingSlash(folder);
    // The disk is that of the nearest folder that exists.
    QString probe = QDir::cleanPath(dir);
    // path() returns its own input at a root, and the second test ends the climb there; without it
    // a path with no existing ancestor would loop forever. With just "/data" present,
    // "/data/new/sub" ends at "/data".
    while (!QFileInfo::exists(probe) && probe != QFileInfo(probe).path())
        probe = QFileInfo(probe).path();
    if (vqsys::driveKindOfPath(probe) != vqsys::DriveKind::Fixed) {
        QMessageBox box(QMessageBox::Warning, tr("Working Directory Select"),
                        tr("The selected directory is not in local HDD, do you wish to continue?"),
                        QMessageBox::NoButton, this);
        QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(tr("No"), QMessageBox::NoRole);
        yes->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")));
        no->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")));
        yes->setFont(arial(9));
        no->setFont(arial(9));
        vQMessageBox::run(box);
        // Closing the box without a choice counts as No, and the field keeps its former folder.
        if (box.clickedButton() != yes)
            return;
    }
    setFolderText(dir);
}

void WorkDirSelDlg::on_bnOK_clicked() {
    const QString folder = normalizeStoredFolder(ui->enWorkDir->text().trimmed());
    // A relative folder would depend on where the program was started.
    bool usable = !folder.isEmpty() && QDir::isAbsolutePath(folder);
    // A missing folder is made before the write test, which needs it to exist. A plain file of
    // that name is no directory either, and mkpath() then fails.
    if (usable && !QFileInfo(folder).isDir())
        usable = QDir().mkpath(folder);
    if (usable)
        usable = isFolderWritable(withTrailingSlash(folder));
    if (usable) {
        m_selected = folder;
        accept();
        return;
    }
    // The dialog stays open after this warning, so the user can correct the folder.
    vQMessageBox::warningWithOkButton(
        this, tr("Working directory not accessible"),
        tr("The selected working directory is not accessible, please select other directory!"));
}

void WorkDirSelDlg::on_bnCancel_clicked() {
    m_selected.clear();
    reject();
}

QString selectWorkingDirectory(const QString& current, QWidget* parent, bool initial) {
    QString result;
    {
        // The inner block destroys the dialog before the settings are touched; a cancel returns
        // from inside it and stores nothing.
        WorkDirSelDlg dlg(current, parent);
        if (initial)
            dlg.setWindowTitle(WorkDirSelDlg::tr("Initial Working Directory Setting"));
        if (dlg.exec() != QDialog::Accepted)
            return QString();
        result = dlg.selectedDirectory();
    }
    if (initial) {
        const QString file = envSettingsFilePath();
        QString path;
        // The value is written to the path that prepareSettingsFile() fills in, not to file. When
        // no settings file can be prepared, the choice is still returned, just not stored.
        if (!file.isEmpty() && prepareSettingsFile(&path, file, false) == 0) {
            writeSettingString(path, QString::fromLatin1(envSettingRow(ENV_WORKING_DIRECTORY).name), result);
            reloadEnvSettings();
        }
    }
    return result;
}

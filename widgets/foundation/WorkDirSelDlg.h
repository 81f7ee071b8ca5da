#pragma once
// The dialog in which the user picks the working directory: a folder that
// exists (it is made when missing) and can be written to.
#include <QDialog>

namespace Ui {
class WorkDirSelDlg;
}

class WorkDirSelDlg : public QDialog {
    Q_OBJECT
public:
    explicit WorkDirSelDlg(const QString& current, QWidget* parent = nullptr);
    ~WorkDirSelDlg() override;

    // The chosen folder, valid after the dialog was accepted.
    QString selectedDirectory() const { return m_selected; }

    // Takes an answer of the folder dialog (empty: cancelled), asking before a
    // folder that is not on a local fixed disk.
    void applyBrowsedFolder(const QString& answer);
    // Free gigabytes as the disk list shows them ("0.53 GB", "123.46 GB").
    static QString diskSizeText(qint64 bytesAvailable);

private slots:
    void on_bnBrowse_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();

private:
    void fillDiskList();
    void setFolderText(const QString& folder);

    Ui::WorkDirSelDlg* ui;
    QString m_selected;
};

// Runs the dialog for the current folder; the chosen folder, or empty when the
// user cancels. With initial set the choice is also stored as setting 1.
QString selectWorkingDirectory(const QString& current, QWidget* parent, bool initial);

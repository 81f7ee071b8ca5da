#pragma once
// The "OEM Field Configuration" dialog of the MCTP settings page: the
// definitions of "mctp_oem.txt" as a table of editors, written back when
// accepted. Comments and lines the table cannot show stay in the file.
#include "engine/protocols/mctp/MCTPOemFile.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

class MCTPOemDlg : public QDialog {
    Q_OBJECT
public:
    // folder: where the file lives (the PA work folder when empty).
    explicit MCTPOemDlg(const QString& folder, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QString filePath() const { return m_path; }
    // A row as its editors hold it.
    MCTPOemRow row(int index) const;

public slots:
    // Rewrites the file from the table; a failed write is reported and the
    // dialog stays open, so that no edit is lost.
    void accept() override;

private slots:
    void on_add_clicked();
    void on_remove_clicked();

private:
    void addRow(const MCTPOemRow& row);

    QString m_path;
    QStringList m_lines; // the file as it was read
    QTableWidget* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
};

#pragma once
// The "Address Configuration" dialog of the MCTP settings page: a table of
// addresses, each a static I2C device or an MCTP endpoint with its binding,
// edited into the live settings record and written to "mctp_address.txt"
// when accepted.
#include <QDialog>

struct MCTPSettings;
class QLabel;
class QPushButton;
class QTableWidget;

class MCTPAddressDlg : public QDialog {
    Q_OBJECT
public:
    // folder: where the address file lives (the PA work folder when empty).
    MCTPAddressDlg(MCTPSettings& settings, const QString& folder, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QLabel* statusLabel() const { return m_status; }
    // The address of a row, as its box holds it.
    int rowAddress(int row) const;
    // 0 "Static I2C", 1 "MCTP (I3C)", 2 "MCTP (I2C)".
    int rowType(int row) const;
    void setRowType(int row, int type);

public slots:
    // The rows become the settings' maps and bindings; the file is rewritten
    // and a failure to write it reported.
    void accept() override;

private slots:
    void on_add_clicked();
    void on_remove_clicked();

private:
    void fill();
    void addRow(int address, int type);
    void updateStatus();

    MCTPSettings& m_settings;
    QString m_folder;
    QTableWidget* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
    QLabel* m_status;
};

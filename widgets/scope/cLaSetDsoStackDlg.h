#pragma once
// "Stack External DSO Settings": the brand of the bench oscilloscope to
// stack, its connection type and IPv4 address, a connection test that
// creates the process-wide scope driver, and the settings record it edits.
#include "engine/scope/DsoStackSettings.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>

class cLaSetDsoStackDlg : public QDialog {
    Q_OBJECT
public:
    cLaSetDsoStackDlg(const DsoStackSettings& settings, QWidget* parent = nullptr);

    // The record as the dialog left it.
    const DsoStackSettings& settings() const { return m_record; }
    int modelNumber() const { return m_modelNumber; }

    // The brand texts of the list and the prefixes of the scope text a
    // loaded session announces, in brand order.
    static QStringList brandNames();
    static QStringList brandPrefixes();

    // Runs the dialog on a copy of `settings`; copies it back when accepted.
    static int runFor(DsoStackSettings* settings, QWidget* parent);

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_cbDSOBrand_currentIndexChanged(int index);
    void on_rdUSB_clicked();
    void on_rdEthernet_clicked();
    void on_bnDsoConnect_clicked();
    void on_ed1stIP_textEdited(const QString& arg1);
    void on_ed2ndIP_textEdited(const QString& arg1);
    void on_ed3rdIP_textEdited(const QString& arg1);
    void on_ed4thIP_textEdited(const QString& arg1);

private:
    void buildForm();
    void refresh(int index, bool applyStored);
    void octetEdited(int which, const QString& text);
    void testSucceeded();
    quint32 packedAddress() const;

    DsoStackSettings m_record;
    int m_modelNumber = 0;
    QComboBox* m_brand = nullptr;
    QGroupBox* m_typeGroup = nullptr;
    QRadioButton* m_usb = nullptr;
    QRadioButton* m_ethernet = nullptr;
    QLineEdit* m_octets[4] = {};
    QLabel* m_model = nullptr;
    QPushButton* m_test = nullptr;
};

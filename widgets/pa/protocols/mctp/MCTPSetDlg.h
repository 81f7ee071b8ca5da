#pragma once
// The settings page of both MCTP rows: the bus signals on LA inputs or the
// I2C port, the threshold, the decode addresses (summary and dialog) and
// the SPDM start-up values. The I3C-style trigger and startup controls stay
// hidden; their bytes still pass through the page.
#include "widgets/pa/framework/PAFormPage.h"

#include <functional>

class I3C_SingleTrigDlg;
class QLabel;
class QLineEdit;
class QPushButton;
class cMCTPParam;
namespace Ui {
class MCTPSetDlg;
}

constexpr const char* kMCTPStatAddrFileName = "MCTP_StatAddr.bin";

class MCTPSetDlg : public cPASetPage<Ui::MCTPSetDlg, cMCTPParam> {
    Q_OBJECT
public:
    // folder: where the address files live (the PA work folder when empty).
    explicit MCTPSetDlg(cMCTPParam* parameters, const QString& folder = QString());

    void doSettingOK() override;
    void doSettingDefault() override;

    void updateAddressSummary();
    void updateTriggerButtonText();
    // The four SPDM values from their edits into the settings, a warning for
    // each invalid one (its fallback stored); true when all were valid.
    bool validateSpdmSettings();
    // The 32 static-address bytes as they stand; false with the reason.
    bool writeStaticAddrFile(QString* error);

    QLabel* addressSummary() const { return lblAddrSummary; }
    QPushButton* btnMctpAddrDlg = nullptr;
    QPushButton* btnMctpOemDlg = nullptr;
    QLabel* lblAddrSummary = nullptr;
    QLineEdit* edSpdmSignature = nullptr;
    QLineEdit* edSpdmHashCnt = nullptr;
    QLineEdit* edSpdmExtAsymCnt = nullptr;
    QLineEdit* edSpdmExtHashCnt = nullptr;
    // Runs the packet-condition dialog; exec() unless a test answers it.
    std::function<int(I3C_SingleTrigDlg*)> runPacketDialog;

public slots:
    void on_bnI3Cpacket_clicked();
    void on_ckI3Cpacket_clicked(bool checked);

public:
    // Not slots: the form's automatic connection would look for these
    // buttons, which are made after it, and warn.
    void on_btnMctpAddrDlg_clicked();
    void on_btnMctpOemDlg_clicked();

private:
    QString folder() const;
    void showSpdmValues();

    QString m_folder;
};

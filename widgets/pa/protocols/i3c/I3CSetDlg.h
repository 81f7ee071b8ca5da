#pragma once
// The I3C settings page of the protocol dialog: channels, threshold,
// startup mode and the static addresses of legacy I2C devices on the bus.
// The trigger group is kept hidden; its boxes still carry the blob's
// trigger bytes through the page.
#include "widgets/pa/framework/PAFormPage.h"

#include <QList>
#include <functional>

class I3C_SingleTrigDlg;
class QCheckBox;
class QPushButton;
class cI3CParam;
namespace Ui {
class I3CSetDlg;
}

class I3CSetDlg : public cPASetPage<Ui::I3CSetDlg, cI3CParam> {
    Q_OBJECT
public:
    // The second argument is not used.
    I3CSetDlg(cI3CParam* parameters, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

    void showPacketCondition();
    void loadCustomStaticAddr();
    QList<int> checkedStaticAddr() const;
    // Both report a file that could not be written in error and return false.
    bool writeCustomStaticAddrFile(QString* error);
    bool writeStatAddrFile(QString* error);

    const QList<QCheckBox*>& addressBoxes() const { return m_addressBoxes; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* clearAllButton() const { return m_clearAll; }
    // Runs the packet-condition dialog; exec() unless a test answers it.
    std::function<int(I3C_SingleTrigDlg*)> runPacketDialog;

public slots:
    void on_bnI3Cpacket_clicked();
    void on_ckI3Cpacket_clicked(bool checked);
    void on_btnSelectAllI2C_clicked();
    void on_btnClearAllI2C_clicked();

private:
    void buildStaticAddrList();
    QList<QCheckBox*> triggerBoxes() const;

    QList<QCheckBox*> m_addressBoxes;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_clearAll = nullptr;
};

#pragma once
// The editor of one SMBus trigger condition: the address with its R/W bit
// and acknowledge, the command as a pattern (plain SMBus) or picked from the
// Smart Battery or an SPD list, and up to four data bytes with their
// acknowledges at any or a fixed offset.
#include "triggers/cTrigObj.h"
#include "triggers/widgets/cEditValueChecker.h"

#include <QWidget>

class SMBus_TrigObj;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class SMBus_TrigObjWidget : public QWidget, public cTrigObjEditor {
    Q_OBJECT
public:
    static constexpr int kDataBytes = 4;

    explicit SMBus_TrigObjWidget(SMBus_TrigObj* condition, QWidget* parent = nullptr);
    ~SMBus_TrigObjWidget() override;

    void updateEnabled();
    void clearFields();
    // The entries into the condition (marked set), and back.
    void saveToCondition();
    void loadFromCondition();
    // The command entry after the dialog's protocol or memory type changed.
    void rebuildForMainProtocol();
    void rebuildForSubProtocol();

    void showIn(QObject* host) override;
    void hideEditor() override { hide(); }
    void commitToOwner() override { saveToCondition(); }
    void clearValue() override { clearFields(); }
    void loadFromOwner() override { loadFromCondition(); }

    // Every SMBus condition built from now on gets this editor.
    static void install();

    QGroupBox* gbAddr;
    QComboBox* cbAddrStatus;
    QComboBox* cbAddrAck;
    QLineEdit* leAddr;
    QGroupBox* gbCmd;
    QComboBox* cbCmdAck;
    QComboBox* cbCmd;
    QLineEdit* leCmd;
    QGroupBox* gbData;
    QRadioButton* raAnyPos;
    QRadioButton* raFixOfs;
    QSpinBox* spOffset;
    QLabel* lbOffset;
    QLineEdit* edData_Value[kDataBytes]; // edData_Value1 .. edData_Value4
    QComboBox* cbData_ACK[kDataBytes];   // cbData_ACK1 .. cbData_ACK4

public slots:
    void on_raAnyPos_clicked();
    void on_raFixOfs_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void clearForm();
    void showCommandList(bool list);
    void fillCommandList(int mainProtocol, int subProtocol);
    int keptCommand() const;
    void selectCommand(int code);

    SMBus_TrigObj* m_pCondition;
    cEditValueChecker m_checker;
};

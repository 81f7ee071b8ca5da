#pragma once
// The editor of one HID over I2C trigger condition: address mode, address
// pattern, R/W and acknowledge, and the HID pattern the data must hold.
#include "triggers/cTrigObj.h"
#include "triggers/widgets/cEditValueChecker.h"

#include <QWidget>

class HIDoverI2C_TrigObj;
class QComboBox;
class QGroupBox;
class QLineEdit;

class HIDoverI2C_TrigObjWidget : public QWidget, public cTrigObjEditor {
    Q_OBJECT
public:
    explicit HIDoverI2C_TrigObjWidget(HIDoverI2C_TrigObj* owner, QWidget* parent = nullptr);
    ~HIDoverI2C_TrigObjWidget() override;

    void storeCondition();
    void loadCondition();
    void clearCondition();

    void showIn(QObject* host) override;
    void hideEditor() override { hide(); }
    void commitToOwner() override { storeCondition(); }
    void clearValue() override { clearCondition(); }
    void loadFromOwner() override { loadCondition(); }

    // Every condition built from now on gets this editor.
    static void install();

    QGroupBox* gbAddress;
    QComboBox* cbAddressMode;
    QLineEdit* edAddr_Value;
    QComboBox* cbAddr_RW;
    QComboBox* cbAddr_ACK;
    QGroupBox* gbData;
    QComboBox* cbDescriptor;

public slots:
    void on_cbAddressMode_currentIndexChanged(int index);
    void on_cbDescriptor_currentIndexChanged(int index);

private:
    void updateControls();

    HIDoverI2C_TrigObj* m_pOwner;
    cEditValueChecker m_checker;
};

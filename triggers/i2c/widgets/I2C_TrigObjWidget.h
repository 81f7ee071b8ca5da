#pragma once
// The editor of one I2C trigger condition: address mode, address pattern,
// R/W and acknowledge, data bytes at any or a fixed offset with their
// acknowledges, and the equal / not-equal toggles of both comparisons.
#include "triggers/cTrigObj.h"
#include "triggers/widgets/cEditValueChecker.h"

#include <QWidget>

class I2C_TrigObj;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

class I2C_TrigObjWidget : public QWidget, public cTrigObjEditor {
    Q_OBJECT
public:
    explicit I2C_TrigObjWidget(I2C_TrigObj* owner, QWidget* parent = nullptr);
    ~I2C_TrigObjWidget() override;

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
    QToolButton* bnAddrEqu;
    QLineEdit* edAddr_Value;
    QComboBox* cbAddr_RW;
    QComboBox* cbAddr_ACK;
    QGroupBox* gbData;
    QRadioButton* raAnyPos;
    QRadioButton* raFixOfs;
    QSpinBox* spOffset;
    QLabel* lbOffset;
    QToolButton* bnDataEqu;
    QLineEdit* edData_Value[4];
    QComboBox* cbData_ACK[4];
    bool fAddrEqual = true;
    bool fDataEqual = true;

public slots:
    void on_cbAddressMode_currentIndexChanged(int index);
    void on_raAnyPos_clicked();
    void on_raFixOfs_clicked();
    void on_bnAddrEqu_clicked();
    void on_bnDataEqu_clicked();

private:
    void updateControls();
    void updateEqualIcons();

    I2C_TrigObj* m_pOwner;
    cEditValueChecker m_checker;
};

#pragma once
// The editor of one CAN frame condition: what is compared (an 11- or 29-bit
// identifier, the data, or both), the identifier pattern, the data offset
// and the patterns of up to eight data bytes.
#include "engine/triggers/cTrigObj.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <QWidget>

class CAN_TrigObj;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class CAN_TrigObjWidget : public QWidget, public cTrigObjEditor {
    Q_OBJECT
public:
    static constexpr int kDataEdits = 8;

    explicit CAN_TrigObjWidget(CAN_TrigObj* owner, QWidget* parent = nullptr);
    ~CAN_TrigObjWidget() override;

    void clearFields();
    void updateEnabled();
    // The entries into the owning condition (marked set), and back.
    void saveToCondition();
    void loadFromCondition();
    int currentMode() const { return m_iMode; }

    void showIn(QObject* host) override;
    void hideEditor() override { hide(); }
    void commitToOwner() override { saveToCondition(); }
    void clearValue() override { clearFields(); }
    void loadFromOwner() override { loadFromCondition(); }

    // Every CAN condition built from now on gets this editor.
    static void install();

    QLabel* label_2;
    QComboBox* cbTrigMode;
    QLabel* label_5;
    QLineEdit* edID_Value;
    QGroupBox* gbData;
    QGroupBox* groupBox;
    QLabel* lbDataOfs;
    QSpinBox* spDataOfs;
    QLabel* lbDataOfsByte;
    // edData_Value1 .. edData_Value8
    QLineEdit* dataEdits[kDataEdits];

public slots:
    void on_cbTrigMode_currentIndexChanged(int index);

private:
    CAN_TrigObj* m_pOwner;
    // -2 while the mode list is filled, -1 until the fields were first set.
    int m_iMode = -2;
    cEditValueChecker m_checker;
};

#pragma once
// The editor of one LIN frame condition: the frame identifier and its two
// parity bits (the protected identifier), the data length and eight data
// bytes, each a pattern of '0', '1' and don't-care bits.
#include "engine/triggers/cTrigObj.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <QWidget>

class LIN_TrigObj;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class LIN_TrigObjWidget : public QWidget, public cTrigObjEditor {
    Q_OBJECT
public:
    static constexpr int kDataEdits = 8;

    explicit LIN_TrigObjWidget(LIN_TrigObj* owner, QWidget* parent = nullptr);
    ~LIN_TrigObjWidget() override;

    void clearFields();
    // Enables the length and data bytes the owner's LIN version uses.
    void updateEnabled();
    // The entries into the owning condition (marked set), and back.
    void saveToCondition();
    void loadFromCondition();

    void showIn(QObject* host) override;
    void hideEditor() override { hide(); }
    void commitToOwner() override { saveToCondition(); }
    void clearValue() override { clearFields(); }
    void loadFromOwner() override { loadFromCondition(); }

    // Every LIN condition built from now on gets this editor.
    static void install();

    QLabel* label_5;
    QLineEdit* edID_Value;
    QLabel* label;
    QLineEdit* edParity;
    QLabel* lbDataSize;
    QSpinBox* spDataSize;
    QGroupBox* gbData;
    // edData_Value1 .. edData_Value8
    QLineEdit* dataEdits[kDataEdits];

public slots:
    void on_spDataSize_valueChanged(int arg1);

private:
    LIN_TrigObj* m_pOwner;
    cEditValueChecker m_checker;
};

#pragma once
// The editor of one UART trigger condition: the line it watches, up to 16
// data items as bit patterns of the frame's data width or as ASCII text, and
// how many data items to pass over after a break.
#include "engine/triggers/cTrigObj.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <QWidget>

class UART_TrigObj;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class UART_TrigObjWidget : public QWidget, public cTrigObjEditor {
    Q_OBJECT
public:
    static constexpr int kItems = 16;

    explicit UART_TrigObjWidget(UART_TrigObj* owner, QWidget* parent = nullptr);
    ~UART_TrigObjWidget() override;

    void clearFields();
    virtual void updateEnabled();
    // The entries into the owning condition (marked set), and back.
    void saveToCondition();
    void loadFromCondition();
    int dataWidth() const { return m_iDataWidth; }

    void showIn(QObject* host) override;
    void hideEditor() override { hide(); }
    void commitToOwner() override { saveToCondition(); }
    void clearValue() override { clearFields(); }
    void loadFromOwner() override { loadFromCondition(); }

    // Every UART condition built from now on gets this editor.
    static void install();

    QGroupBox* groupBox;
    QRadioButton* raRx;
    QRadioButton* raTx;
    QGroupBox* groupBox_2;
    QRadioButton* raHex;
    QRadioButton* raASCII;
    QCheckBox* cbByPass;
    QSpinBox* spBypass;
    QLabel* lbBypass;
    QGroupBox* gbDataAscii;
    QLineEdit* edDataASCII;
    QGroupBox* gbDataHex;
    QComboBox* cbDataSize;
    QLineEdit* dataEdits[kItems];
    // One frame per row of four data items: frData0, frData4, frData8, frData12.
    QFrame* dataRows[4];

public slots:
    void setDataWidth(int iDataWidth);
    void on_cbDataSize_currentIndexChanged(int index);
    void on_raHex_clicked();
    void on_raASCII_clicked();
    void on_cbByPass_clicked();

protected:
    // Bits of an ASCII character that are compared.
    quint16 m_asciiMask = 0x00FF;

private:
    void watchDataEdits();

    UART_TrigObj* m_pOwner;
    int m_iDataWidth = 8;
    cEditValueChecker m_checker;
};

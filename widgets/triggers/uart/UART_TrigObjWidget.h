#pragma once
// The editor of one UART trigger condition: the line it watches, up to 16
// data items as bit patterns of the frame's data width or as ASCII text, and
// how many data items to pass over after a break.
#include "widgets/triggers/TrigObjEditorWidget.h"

class UART_TrigObj;

class UART_TrigObjWidget : public TrigObjEditorOf<UART_TrigObj, UART_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kItems = 16;

    SXA_TRIG_EDITOR_OPERATIONS(UART_TrigObjWidget, UART_TrigObj);

    virtual void updateEnabled();
    int dataWidth() const { return m_iDataWidth; }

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
    void on_cbDataSize_currentIndexChanged(int) { updateEnabled(); }
    void on_raHex_clicked() { updateEnabled(); }
    void on_raASCII_clicked() { updateEnabled(); }
    void on_cbByPass_clicked() { updateEnabled(); }

protected:
    // Bits of an ASCII character that are compared.
    quint16 m_asciiMask = 0x00FF;

private:
    void watchDataEdits();

    int m_iDataWidth = 8;
};

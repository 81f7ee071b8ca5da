#pragma once
// The UART page of the protocol settings dialog: the Tx and Rx lines (LA
// channels or the RS485 port), the baud rate, the character format, the LA
// threshold and the decoder's line-wrap options.
#include "widgets/pa/framework/PAFormPage.h"

class cUARTParam;
class QLineEdit;
namespace Ui {
class cUARTSetDlg;
}

class cUARTSetDlg : public cPASetPage<Ui::cUARTSetDlg, cUARTParam> {
    Q_OBJECT
public:
    static constexpr int kMaxBaudRate = 921600;
    static constexpr int kMinBaudRate = 9600; // what a rate below 1 becomes
    static constexpr int kDefaultThreshold = 1600;

    cUARTSetDlg(cUARTParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

    // Connected in the constructor. Not slots, so that no connection by name
    // is looked for under these names.
    void on_lineEdit_Changed(QString qsTmp);
    void on_lineEdit_2_Changed(QString);
    void on_checkBox_Checked(bool fChecked);
    void on_groupBox_2_Checked(bool);
    void on_m_cb_DBits_Index_Checked(int iIdx);

public slots:
    void on_horizontalSlider_valueChanged(int value);

private:
    // Hex digits a pattern of the chosen data bits takes.
    int patternDigits() const;
    void filterPattern(QLineEdit* edit, const QString& text);
};

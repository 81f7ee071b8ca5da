#pragma once
// The USB PD filter panel of the PA window's filter dock: the SOP* kinds and
// the message types whose rows the report hides.
#include "widgets/pa/framework/PAFormPage.h"

class cUSB_PDFilter;
class QListWidget;
class QListWidgetItem;
namespace Ui {
class cUSB_PDFilterWidget;
}

class cUSB_PDFilterWidget : public cPAFilterPanel<Ui::cUSB_PDFilterWidget, cUSB_PDFilter> {
    Q_OBJECT
public:
    static constexpr int kSopRows = 7;
    static constexpr int kMessageRows = 36;
    // The message code a row of the message-type list stands for; row 0
    // ("Reserved") is -1, which no report row has.
    static int messageCodeOfRow(int row);

    cUSB_PDFilterWidget(cUSB_PDFilter* filter, QWidget* parent = nullptr);

    // Also unchecks the rows, which the shared clear does not reach.
    void doFilterClear() override;

public slots:
    void Press_SOP(QListWidgetItem* item);
    void Press_MsgType(QListWidgetItem* item);
    void on_m_bnSOPClearAll_clicked();
    void on_m_bnMsgTypeClearAll_clicked();
    void ClearSOPSelect();
    void ClearMsgTypeSelect();
    void ActiveChkSOP();
    void ActiveChkMsgType();

protected:
    bool applyFilter() override;
    void showFilter() override;
};

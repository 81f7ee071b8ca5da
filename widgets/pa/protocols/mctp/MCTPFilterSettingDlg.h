#pragma once
// The condition editor of the MCTP filter panels: a frame kind and an I3C
// command (packets) or a message type (messages), each "---" for none.
#include "widgets/pa/framework/PAConditionDlg.h"

namespace Ui {
class MCTPFilterSettingDlg;
}

class MCTPFilterSettingDlg : public cPAConditionDlg {
    Q_OBJECT
public:
    MCTPFilterSettingDlg(int listIndex, int commandIndex, int which, QWidget* parent = nullptr);
    ~MCTPFilterSettingDlg() override;

    Ui::MCTPFilterSettingDlg* form() const { return m_ui; }

protected:
    void listChanged(int index) override;

private:
    Ui::MCTPFilterSettingDlg* m_ui;
    int m_which;
};

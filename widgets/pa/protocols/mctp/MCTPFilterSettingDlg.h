#pragma once
// The condition editor of the MCTP filter panels: a frame kind and an I3C
// command (packets) or a message type (messages), each "---" for none.
#include <QDialog>

namespace Ui {
class MCTPFilterSettingDlg;
}

class MCTPFilterSettingDlg : public QDialog {
    Q_OBJECT
public:
    MCTPFilterSettingDlg(int listIndex, int commandIndex, int which, QWidget* parent = nullptr);
    ~MCTPFilterSettingDlg() override;

    // Read after exec() returned Accepted.
    int listIndex() const { return m_list; }
    int commandIndex() const { return m_command; }
    Ui::MCTPFilterSettingDlg* form() const { return m_ui; }

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_cbFrameFilter_currentIndexChanged(int index);
    void on_cbCmdFilter_currentIndexChanged(int index);

private:
    Ui::MCTPFilterSettingDlg* m_ui;
    int m_which;
    int m_list;
    int m_command;
};

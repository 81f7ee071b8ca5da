#pragma once
// "Encoder": the encoder's line count, into the owner's working copy on OK.
#include "widgets/plugins/PluginDialogControls.h"

#include <QDialog>

class CPWMDlg;

class cEncoderSetDlg : public QDialog {
public:
    explicit cEncoderSetDlg(CPWMDlg* owner);

    void accept() override;

    QLineEdit* lines() const { return m_lines; }
    QPushButton* okButton() const { return m_ok; }

private:
    CPWMDlg* m_owner;
    QLineEdit* m_lines;
    QPushButton* m_ok;
};

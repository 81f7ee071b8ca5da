#pragma once
// "About Protocol Analyzer", the main window's about box: a fixed picture
// and three lines; a click anywhere on it closes it.
#include <QDialog>

namespace Ui {
class PAAboutDlg;
}

class PAAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit PAAboutDlg(QWidget* parent = nullptr);
    ~PAAboutDlg() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Ui::PAAboutDlg* ui;
};

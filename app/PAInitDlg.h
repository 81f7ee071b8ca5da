#pragma once
// The frameless start-up picture with one line of text, shown while the main
// window prepares its first state.
#include <QDialog>

class QGraphicsScene;
class QLabel;
namespace Ui {
class PAInitDlg;
}

class PAInitDlg : public QDialog {
    Q_OBJECT
public:
    explicit PAInitDlg(QWidget* parent = nullptr);
    ~PAInitDlg() override;

    QLabel* messageLabel() const;
    QGraphicsScene* scene() const { return m_scene; }

    // How long each line stays at least; tests shorten it.
    static void setTextHoldMs(int ms);

public slots:
    int exec() override;
    // Shows the line at once and holds the GUI thread so it stays readable.
    void ShowStartupText(QString szTxt);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::PAInitDlg* ui;
    QGraphicsScene* m_scene;
};

#pragma once
// A line edit for decimal numbers in plug-in settings dialogs: digits, ".",
// "-" and backspace reach the edit; any other typed character is dropped with
// the "Numbers only!" box.
#include <QLineEdit>

class cDoubleInputEdit : public QLineEdit {
public:
    explicit cDoubleInputEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

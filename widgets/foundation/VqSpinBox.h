#pragma once
// The spin box of the channel entries: Arial 9, the value in decimal; a
// typed text (blanks aside) is taken only as a decimal number below 32.
#include <QSpinBox>

class VqSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit VqSpinBox(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

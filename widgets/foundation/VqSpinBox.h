#pragma once
// The spin box of the channel entries, Arial 9. Plain mode (iNameMode 1):
// decimal channel numbers below 32. Letter mode (2 or more): names of a pod
// letter A..D and a channel below 32, A0..A31 being 0..31; with fSkipPodA
// the letters start at B, B0 being 0. Blanks in a typed text are ignored.
#include <QSpinBox>

class VqSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit VqSpinBox(QWidget* parent = nullptr);

    int iNameMode = 1;
    quint8 fSkipPodA = 0;

    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private:
    // The value a text names; false when the text is refused.
    bool parse(const QString& text, int* value) const;
};

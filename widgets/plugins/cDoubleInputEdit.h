#pragma once
// A line edit for decimal numbers in plug-in settings dialogs: digits, ".",
// "-" and backspace reach the edit; any other typed character is dropped with
// the "Numbers only!" box.
#include <QLineEdit>
#include <cstdint>

class cDoubleInputEdit : public QLineEdit {
public:
    explicit cDoubleInputEdit(QWidget* parent = nullptr);

    // A decimal text (at most 31 characters read) as the three settings words
    // that hold such a number: the whole part, the digits after the point as
    // an integer and the scale, counted from the point (included) to the end
    // of the text, or the text length without a point; value = whole +
    // fraction x 10^-scale. "35.5" gives 35, 50, 2. A text that is not a
    // number reads as 0; the scale is held to 9 so the fraction fits its word.
    static void splitDecimal(const QString& text, int32_t* whole, int32_t* fraction, int32_t* scale);
    // True when the text is a finite decimal number.
    static bool isNumber(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

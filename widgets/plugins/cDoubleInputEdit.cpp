/*
 * Lets only number characters be typed and turns the finished text into the integer words settings
 * store. The key filter judges one character at a time, so a text can still be malformed;
 * isNumber() judges it as a whole, and splitDecimal() reads a malformed one as 0.
 */
#include "widgets/plugins/cDoubleInputEdit.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QKeyEvent>
#include <QLocale>
#include <climits>
#include <cmath>

cDoubleInputEdit::cDoubleInputEdit(QWidget* parent) : QLineEdit(parent) {}

void cDoubleInputEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Keys without a character (arrows, Delete, shortcuts) keep their editing role.
    if (text.isEmpty() || event->key() == Qt::Key_Backspace || (event->modifiers() & Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = text.at(0);
    if (text.size() == 1 && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                             c == QLatin1Char('-'))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    vqplugin::messageBox(this, QStringLiteral("Tips"), QStringLiteral("Numbers only!"), QMessageBox::Ok);
}

bool cDoubleInputEdit::isNumber(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The conversion can also yield infinity or NaN, which are refused here.
    return ok && std::isfinite(v);
}

void cDoubleInputEdit::splitDecimal(const QString& text, int32_t* whole, int32_t* fraction, int32_t* scale) {
    const QString t = text.left(31);
    const int point = t.indexOf(QLatin1Char('.'));
    // The point itself is counted: "1.15" gives 3, hence fraction 150 and scale 3.
    int d = point >= 0 ? t.size() - point : t.size();
    bool ok = false;
    double value = QLocale::c().toDouble(t.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        value = 0;
    // Clamped before the split, so the whole part fits its 32-bit word.
    value = value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : value);
    const double w = std::trunc(value);
    if (d > 9)
        d = 9;
    // The text is exact in decimal; the nudge keeps 1.15 from truncating to 1.149.
    const double scaled = (value - w) * std::pow(10.0, d);
    *whole = int32_t(w);
    *fraction = int32_t(std::trunc(scaled + (scaled >= 0 ? 1e-6 : -1e-6)));
    *scale = d;
}

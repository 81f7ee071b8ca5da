#include "widgets/plugins/VqChCEdit.h"

#include <QKeyEvent>

VqChCEdit::VqChCEdit(QWidget* parent) : QLineEdit(parent) {}

bool VqChCEdit::acceptsKey(int key, const QString& text, int caret) const {
    const bool backspace = key == Qt::Key_Backspace;
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool letter =
        c == QLatin1Char('A') || c == QLatin1Char('B') || c == QLatin1Char('a') || c == QLatin1Char('b');
    if (!m_letterMode)
        return digit || backspace;
    if (backspace)
        return caret > 1;
    if (caret == 0)
        return letter;
    return digit || letter;
}

QString VqChCEdit::normalised(const QString& input) const {
    // Dialogs fill the edit with the host's channel label, which starts with a
    // blank: leaving the edit untouched keeps its channel.
    int blanks = 0;
    while (blanks < input.size() && input.at(blanks) == QLatin1Char(' '))
        ++blanks;
    QString text = input.mid(blanks).toUpper();
    if (text.isEmpty())
        return m_letterMode ? QStringLiteral("A0") : QStringLiteral("0");
    QString prefix;
    if (m_letterMode) {
        const QChar first = text.at(0);
        prefix =
            (first == QLatin1Char('A') || first == QLatin1Char('B')) ? QString(first) : QStringLiteral("A");
        // A first character that is no letter is taken as the first digit.
        text = first.isLetter() ? text.mid(1) : text;
    }
    qint64 n = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            break;
        n = qMin<qint64>(n * 10 + c.digitValue(), 1000000000);
    }
    if (m_limit >= 0)
        n = qBound<qint64>(0, n, qMax(0, m_limit - 1));
    return prefix + QString::number(n);
}

void VqChCEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Caret movement, selection and shortcuts are no typing.
    const bool typing =
        key == Qt::Key_Backspace || (!event->text().isEmpty() && event->text().at(0).isPrint());
    if (typing && !acceptsKey(key, event->text(), cursorPosition())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void VqChCEdit::focusOutEvent(QFocusEvent* event) {
    setText(normalised(text()));
    QLineEdit::focusOutEvent(event);
}

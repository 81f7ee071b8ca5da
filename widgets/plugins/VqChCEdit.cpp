#include "widgets/plugins/VqChCEdit.h"

#include <QKeyEvent>

VqChCEdit::VqChCEdit(QWidget* parent) : QLineEdit(parent) {}

void VqChCEdit::setLetterRange(char first, int groups) {
    m_firstLetter = first;
    m_letterGroups = qBound(1, groups, 26 - (first - 'A'));
}

bool VqChCEdit::isGroupLetter(QChar c) const {
    const int k = c.toUpper().unicode() - m_firstLetter;
    return k >= 0 && k < m_letterGroups;
}

bool VqChCEdit::acceptsKey(int key, const QString& text, int caret) const {
    const bool backspace = key == Qt::Key_Backspace;
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool letter = isGroupLetter(c);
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
    int group = 0;
    if (m_letterMode) {
        const QChar first = text.at(0);
        // A letter of no group starts the first one (beyond "B" too, when
        // there are more groups: "C5" names a channel of the third).
        group = isGroupLetter(first) ? first.unicode() - m_firstLetter : 0;
        // A first character that is no letter is taken as the first digit.
        text = first.isLetter() ? text.mid(1) : text;
    }
    qint64 n = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            break;
        n = qMin<qint64>(n * 10 + c.digitValue(), 1000000000);
    }
    if (!m_letterMode) {
        if (m_limit >= 0)
            n = qBound<qint64>(0, n, qMax(0, m_limit - 1));
        return QString::number(n);
    }
    if (m_limit >= 0) {
        // The limit counts channels over all groups.
        const qint64 channel = qBound<qint64>(0, qint64(group) * 32 + n, qMax(0, m_limit - 1));
        group = int(channel / 32);
        n = channel % 32;
    }
    return QString(QLatin1Char(char(m_firstLetter + group))) + QString::number(n);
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

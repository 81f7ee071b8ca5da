/*
 * Turns channel values into names and typed names back into values. validate() and valueFromText()
 * both go through parse(), so a text is accepted exactly when it has a value, and textFromValue()
 * works the other way with the same pod shift for fSkipPodA.
 */
#include "widgets/foundation/VqSpinBox.h"

namespace {
constexpr int kChannelsPerPod = 32;

QString normalized(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s.toUpper();
}

// An unsigned decimal number below 32; an empty text is 0 when allowed.
bool channelNumber(const QString& digits, bool emptyIsZero, int* n) {
    if (digits.isEmpty()) {
        *n = 0;
        return emptyIsZero;
    }
    // toInt() alone would also take a sign, as in "+5".
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    *n = digits.toInt(&ok, 10);
    return ok && *n < kChannelsPerPod;
}
} // namespace

VqSpinBox::VqSpinBox(QWidget* parent) : QSpinBox(parent) {
    setFont(QFont(QStringLiteral("Arial"), 9));
}

bool VqSpinBox::parse(const QString& text, int* value) const {
    const QString s = normalized(text);
    if (iNameMode < 2)
        return channelNumber(s, false, value);
    if (s.isEmpty())
        return false;
    const QChar letter = s.at(0);
    const QChar first = fSkipPodA ? QLatin1Char('B') : QLatin1Char('A');
    if (letter < first || letter > QLatin1Char('D'))
        return false;
    // A letter alone means channel 0 of its pod: "C" is 2 * 32 + 0 = 64. "B5" is 37, or 5 when
    // fSkipPodA takes one pod off.
    int n = 0;
    if (!channelNumber(s.mid(1), true, &n))
        return false;
    *value = (letter.unicode() - 'A') * kChannelsPerPod + n - (fSkipPodA ? kChannelsPerPod : 0);
    return true;
}

QValidator::State VqSpinBox::validate(QString& input, int&) const {
    int v = 0;
    return parse(input, &v) ? QValidator::Acceptable : QValidator::Invalid;
}

int VqSpinBox::valueFromText(const QString& text) const {
    int v = 0;
    return parse(text, &v) ? v : 0;
}

QString VqSpinBox::textFromValue(int value) const {
    if (iNameMode < 2)
        return QString::number(value);
    // The name that parse() reads back; values no pod holds stay numbers.
    const int v = value + (fSkipPodA ? kChannelsPerPod : 0);
    // With fSkipPodA value 96 becomes v = 128, one past D31, and is shown as "96"; value 5 becomes
    // v = 37 and is shown as "B5".
    if (value < 0 || v >= 4 * kChannelsPerPod)
        return QString::number(value);
    return QChar(QLatin1Char(char('A' + v / kChannelsPerPod))) + QString::number(v % kChannelsPerPod);
}

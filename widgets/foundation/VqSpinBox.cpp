#include "widgets/foundation/VqSpinBox.h"

namespace {
constexpr int kLimit = 32;

QString withoutBlanks(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s;
}
} // namespace

VqSpinBox::VqSpinBox(QWidget* parent) : QSpinBox(parent) {
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QValidator::State VqSpinBox::validate(QString& input, int&) const {
    const QString s = withoutBlanks(input);
    if (s.isEmpty())
        return QValidator::Intermediate;
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    if (!ok || v < 0 || v >= kLimit || v < minimum())
        return QValidator::Invalid;
    return v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
}

int VqSpinBox::valueFromText(const QString& text) const {
    return withoutBlanks(text).toInt();
}

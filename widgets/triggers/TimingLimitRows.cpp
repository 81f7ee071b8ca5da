#include "widgets/triggers/TimingLimitRows.h"

#include <QCheckBox>
#include <QValidator>
#include <QLineEdit>
#include <cstring>

namespace TimingLimitRows {

const Row kRows[kCount] = {
    {"ckSTAtSU", "letSTAtSU", 800, 800}, {"ckSTAtHD", "letSTAtHD", 800, 800},
    {"ckDATtSU", "leDATtSU", 50, 50},    {"ckDATtHD", "leDATtHD", 50, 25},
    {"ckSTOtSU", "leSTOtSU", 800, 800},  {"cktBuf", "letBuf", 2500, 2500},
    {"cktLow", "letLow", 800, 800},      {"cktHigh", "letHigh", 300, 300},
};

namespace {
// QIntValidator lets a value above its top stand as intermediate while it
// has no more digits than the top; a typed value past the maximum is
// refused here.
class LimitValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        if (input.isEmpty())
            return Intermediate;
        for (const QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
        bool ok = false;
        const qlonglong v = input.toLongLong(&ok);
        if (!ok || v > kMaxNs)
            return Invalid;
        return v < kMinNs ? Intermediate : Acceptable;
    }
};
} // namespace

QValidator* makeValidator(QObject* parent) {
    return new LimitValidator(parent);
}

void show(QCheckBox* const* checks, QLineEdit* const* edits, const quint16* limits) {
    for (int k = 0; k < kCount; ++k) {
        const quint16 v = limits[k];
        checks[k]->setChecked(v != 0);
        edits[k]->setText(QString::number(v ? int(v) * 5 : kRows[k].reopenNs));
    }
}

void applyDefaults(QCheckBox* const* checks, QLineEdit* const* edits, quint8* blockBytes) {
    for (int k = 0; k < kCount; ++k) {
        checks[k]->setChecked(false);
        edits[k]->setEnabled(false);
        edits[k]->setText(QString::number(kRows[k].defaultNs));
    }
    if (blockBytes) {
        // The model's own limits stay until OK; its next encode writes these
        // bytes again from them.
        blockBytes[345] &= quint8(~0x20);
        std::memset(blockBytes + 347, 0, 2 * kCount);
    }
}

bool store(QCheckBox* const* checks, QLineEdit* const* edits, quint16* limits) {
    bool any = false;
    for (int k = 0; k < kCount; ++k) {
        if (!checks[k]->isChecked()) {
            limits[k] = 0;
            continue;
        }
        any = true;
        bool ok = false;
        const int ns = edits[k]->text().toInt(&ok);
        limits[k] = quint16(ok ? qBound(0, ns, kMaxNs) / 5 : 0);
    }
    return any;
}

} // namespace TimingLimitRows

/*
 * Turns typed hexadecimal text into the address and function values of the Modbus record filter,
 * and shows a stored filter again. Each edit is trimmed to two upper-case digits while the user
 * types. Applying pairs the digits into blob values and keeps the raw texts on the filter object,
 * because showing the filter reads those texts and not the numbers.
 */
#include "widgets/pa/protocols/modbus/MODBUSFilterWidget.h"

#include "engine/pa/protocols/modbus/cMODBUSFilter.h"
#include "ui_MODBUSFilterWidget.h"

#include <QRegularExpression>

namespace {
// At most two upper-case hexadecimal characters of what was typed.
void keepTwoHexDigits(QLineEdit* edit, const QString& text) {
    static const QRegularExpression notHex(QStringLiteral("[^abcdefABCDEF0123456789]"));
    QString kept = text;
    // Setting the text fires textChanged again, but by then the text equals its kept form, so the
    // second pass stops at the comparison below.
    kept.remove(notHex);
    kept = kept.left(2).toUpper();
    if (kept != text)
        edit->setText(kept);
}
} // namespace

MODBUSFilterWidget::MODBUSFilterWidget(cMODBUSFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

void MODBUSFilterWidget::on_m_edAddrValue_textChanged(const QString& arg1) {
    keepTwoHexDigits(m_ui->m_edAddrValue, arg1);
}

void MODBUSFilterWidget::on_m_edFuncValue_textChanged(const QString& arg1) {
    keepTwoHexDigits(m_ui->m_edFuncValue, arg1);
}

// "0x1F" stores 0, drops it at the x, then pairs 1 and F into 31 and returns 1. A lone "5" has no
// partner and returns 0.
int MODBUSFilterWidget::pairHexDigits(const QString& text, qint32* values) {
    int digits[8];
    int n = 0;
    for (const QChar qc : text.left(8)) {
        const char c = qc.toLatin1();
        if (c >= '0' && c <= '9')
            digits[n++] = c - '0';
        else if (c >= 'A' && c <= 'F')
            digits[n++] = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digits[n++] = c - 'a' + 10;
        else if ((c == 'x' || c == 'X') && n > 0)
            --n; // the 0 of "0x"
    }
    int count = 0;
    for (int i = 0; i + 1 < n; i += 2)
        values[count++] = digits[i] << 4 | digits[i + 1];
    return count;
}

bool MODBUSFilterWidget::applyFilter() {
    MODBUSFilterBlob& f = m_filter->blob();
    m_filter->panelAddressText = m_ui->m_edAddrValue->text();
    f.addressCount = pairHexDigits(m_filter->panelAddressText, f.addresses);
    m_filter->panelFunctionText = m_ui->m_edFuncValue->text();
    f.functionCount = pairHexDigits(m_filter->panelFunctionText, f.functions);
    // The enable word's low byte, as the panels store it.
    f.header.enable = (f.header.enable & ~0xFF) | (f.addressCount + f.functionCount >= 1 ? 1 : 0);
    return true;
}

void MODBUSFilterWidget::showFilter() {
    const MODBUSFilterBlob& f = m_filter->blob();
    // Only the texts this filter holds: a blob from a file brings none.
    if (f.addressCount != 0)
        m_ui->m_edAddrValue->setText(m_filter->panelAddressText);
    // A count of 0 leaves the edit as it is.
    if (f.functionCount != 0)
        m_ui->m_edFuncValue->setText(m_filter->panelFunctionText);
}

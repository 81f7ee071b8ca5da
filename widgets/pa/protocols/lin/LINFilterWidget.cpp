#include "widgets/pa/protocols/lin/LINFilterWidget.h"

#include "engine/pa/protocols/lin/cLINFilter.h"
#include "ui_LINFilterWidget.h"

namespace {
int hexDigit(QChar qc) {
    const char c = qc.toLatin1();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An entry's text kept in the filter; its first two characters, upper-case
// hexadecimal digits only, set the value and its flag.
void applyEntry(const QString& text, QString* kept, quint8* flag, qint32* value) {
    if (text.isEmpty())
        return;
    *kept = text;
    if (text.size() < 2)
        return;
    const int high = hexDigit(text.at(0)), low = hexDigit(text.at(1));
    if (high < 0 || low < 0)
        return;
    *value = high << 4 | low;
    *flag = 1;
}
} // namespace

LINFilterWidget::LINFilterWidget(cLINFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

bool LINFilterWidget::applyFilter() {
    LINFilterBlob& f = m_filter->blob();
    f.idOn = f.pidOn = f.dataOn = 0;
    applyEntry(m_ui->m_edIDValue->text(), &m_filter->idText, &f.idOn, &f.id);
    applyEntry(m_ui->m_edPIDValue->text(), &m_filter->pidText, &f.pidOn, &f.pid);
    applyEntry(m_ui->m_edDataValue->text(), &m_filter->dataText, &f.dataOn, &f.data);
    // The enable word's low byte, as the panels store it.
    f.header.enable = (f.header.enable & ~0xFF) | (f.idOn || f.pidOn || f.dataOn ? 1 : 0);
    return true;
}

void LINFilterWidget::showFilter() {
    const LINFilterBlob& f = m_filter->blob();
    // Only the texts this filter holds: a blob from a file brings none.
    if (f.idOn)
        m_ui->m_edIDValue->setText(m_filter->idText);
    if (f.pidOn)
        m_ui->m_edPIDValue->setText(m_filter->pidText);
    if (f.dataOn)
        m_ui->m_edDataValue->setText(m_filter->dataText);
}

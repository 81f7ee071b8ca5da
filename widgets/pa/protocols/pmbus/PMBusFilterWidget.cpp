#include "widgets/pa/protocols/pmbus/PMBusFilterWidget.h"

#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "ui_PMBusFilterWidget.h"

#include <cstring>

namespace {
// A hex text's value; 0 when it does not read.
qint32 hexValue(const QString& text) {
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok, 16);
    return ok ? qint32(v) : 0;
}
} // namespace

PMBusFilterWidget::PMBusFilterWidget(cPMBusFilter* filter, QWidget* parent)
    : cCommonFilterDlg(filter), m_ui(new Ui::PMBusFilterWidget), m_filter(filter) {
    setParent(parent);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->setupUi(this);
    watchWidgets(this);
}

PMBusFilterWidget::~PMBusFilterWidget() {
    delete m_ui;
}

void PMBusFilterWidget::doFilterApply() {
    if (!m_filter)
        return;
    PMBusFilterBlob& f = m_filter->blob();
    f.addressOn = 0;
    f.commandOn = 0;
    // The enable is only ever raised here; Clear lowers it.
    if (!m_ui->m_edAddrValue->text().isEmpty()) {
        f.address = hexValue(m_ui->m_edAddrValue->text());
        f.addressOn = 1;
        f.addressNot = m_ui->m_CK_Not7BitAddr->isChecked() ? 1 : 0;
        f.enable = 1;
    }
    if (!m_ui->m_edCmdValue->text().isEmpty()) {
        f.command = hexValue(m_ui->m_edCmdValue->text());
        f.commandOn = 1;
        f.commandNot = m_ui->m_CK_NotCmdValue->isChecked() ? 1 : 0;
        f.enable = 1;
    }
    f.hideValidPec = m_ui->m_CK_VAILDPEC->isChecked() ? 1 : 0;
    f.hideInvalidPec = m_ui->m_CK_INVAILDPEC->isChecked() ? 1 : 0;
    f.hideAcked = m_ui->m_CK_ACKADDR->isChecked() ? 1 : 0;
    f.hideNacked = m_ui->m_CK_NACKADDR->isChecked() ? 1 : 0;
    f.hideWrite = m_ui->m_CK_Write->isChecked() ? 3 : 0;
    f.hideRead = m_ui->m_CK_Read->isChecked() ? 2 : 0;
    for (QCheckBox* c : {m_ui->m_CK_VAILDPEC, m_ui->m_CK_INVAILDPEC, m_ui->m_CK_ACKADDR, m_ui->m_CK_NACKADDR,
                         m_ui->m_CK_Read, m_ui->m_CK_Write})
        if (c->isChecked())
            f.enable = 1;
    m_changed = false;
}

void PMBusFilterWidget::doFilterUpdate2UI() {
    m_changed = false;
    if (!m_filter || !m_filter->blob().enable)
        return;
    const PMBusFilterBlob& f = m_filter->blob();
    clearWidgets(this);
    if (f.addressOn) {
        m_ui->m_CK_Not7BitAddr->setChecked(f.addressNot != 0);
        m_ui->m_edAddrValue->setText(QString::number(quint32(f.address), 16).toUpper());
    }
    if (f.commandOn) {
        m_ui->m_CK_NotCmdValue->setChecked(f.commandNot != 0);
        m_ui->m_edCmdValue->setText(QString::number(quint32(f.command), 16).toUpper());
    }
    m_ui->m_CK_Write->setChecked(f.hideWrite == 3);
    m_ui->m_CK_Read->setChecked(f.hideRead == 2);
    m_ui->m_CK_VAILDPEC->setChecked(f.hideValidPec != 0);
    m_ui->m_CK_INVAILDPEC->setChecked(f.hideInvalidPec != 0);
    m_ui->m_CK_ACKADDR->setChecked(f.hideAcked != 0);
    m_ui->m_CK_NACKADDR->setChecked(f.hideNacked != 0);
    m_changed = false;
}

#include "widgets/pa/protocols/smbus/SMBusFilterWidget.h"

#include "engine/pa/protocols/can/HexByteText.h"
#include "engine/pa/protocols/smbus/cSMBusFilter.h"
#include "ui_SMBusFilterWidget.h"

#include <cstring>

SMBusFilterWidget::SMBusFilterWidget(cSMBusFilter* filter, QWidget* parent)
    : m_ui(new Ui::SMBusFilterWidget), m_filter(filter) {
    setParent(parent);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->setupUi(this);
    watchWidgets(this);
}

SMBusFilterWidget::~SMBusFilterWidget() {
    delete m_ui;
}

void SMBusFilterWidget::doFilterApply() {
    if (!m_filter)
        return;
    SMBusFilterBlob& f = m_filter->blob();
    f.addressOn = 0;
    f.commandOn = 0;
    // The enable is only ever raised here; Clear lowers it.
    const QString addr = m_ui->m_edAddrValue->text();
    if (!addr.isEmpty()) {
        bool ok = false;
        const uint a = addr.trimmed().toUInt(&ok, 16);
        f.address = ok ? qint32(a) : 0;
        f.addressOn = 1;
        f.addressNot = m_ui->m_CK_Not7BitAddr->isChecked() ? 1 : 0;
        f.enable = 1;
    }
    const QString cmd = m_ui->m_edCmdValue->text();
    if (!cmd.isEmpty()) {
        std::memset(f.commands, 0, sizeof f.commands);
        hexTextToBytes(cmd, f.commands, &f.commandCount);
        f.commandOn = 1;
        f.commandNot = m_ui->m_CK_NotCmdValue->isChecked() ? 1 : 0;
        f.enable = 1;
    }
    f.hideNonSpd = m_ui->m_CK_NotSPD->isChecked() ? 1 : 0;
    f.hideValidPec = m_ui->m_CK_VAILDPEC->isChecked() ? 1 : 0;
    f.hideInvalidPec = m_ui->m_CK_INVAILDPEC->isChecked() ? 1 : 0;
    f.hideAcked = m_ui->m_CK_ACKADDR->isChecked() ? 1 : 0;
    f.hideNacked = m_ui->m_CK_NACKADDR->isChecked() ? 1 : 0;
    f.hideRead = m_ui->m_CK_Read->isChecked() ? 2 : 0;
    f.hideWrite = m_ui->m_CK_Write->isChecked() ? 3 : 0;
    for (QCheckBox* c : {m_ui->m_CK_NotSPD, m_ui->m_CK_VAILDPEC, m_ui->m_CK_INVAILDPEC, m_ui->m_CK_ACKADDR,
                         m_ui->m_CK_NACKADDR, m_ui->m_CK_Read, m_ui->m_CK_Write})
        if (c->isChecked())
            f.enable = 1;
    m_changed = false;
}

void SMBusFilterWidget::doFilterClear() {
    clearFilterForm(nullptr);
    if (m_filter) {
        SMBusFilterBlob& f = m_filter->blob();
        const qint32 size = f.size;
        std::memset(&f, 0, sizeof f);
        f.size = size;
    }
}

void SMBusFilterWidget::doFilterUpdate2UI() {
    m_changed = false;
    if (!m_filter || !m_filter->blob().enable)
        return;
    const SMBusFilterBlob& f = m_filter->blob();
    clearWidgets(this);
    if (f.addressOn) {
        m_ui->m_CK_Not7BitAddr->setChecked(f.addressNot != 0);
        m_ui->m_edAddrValue->setText(QString::number(quint32(f.address), 16).toUpper());
    }
    if (f.commandOn) {
        m_ui->m_CK_NotCmdValue->setChecked(f.commandNot != 0);
        // A count beyond the list (a hand-made blob) shows only what it holds.
        QString text;
        m_ui->m_edCmdValue->setText(*bytesToHexText(&text, f.commands, qBound(0, f.commandCount, 8)));
    }
    m_ui->m_CK_Write->setChecked(f.hideWrite == 3);
    m_ui->m_CK_Read->setChecked(f.hideRead == 2);
    m_ui->m_CK_NotSPD->setChecked(f.hideNonSpd != 0);
    m_ui->m_CK_VAILDPEC->setChecked(f.hideValidPec != 0);
    m_ui->m_CK_INVAILDPEC->setChecked(f.hideInvalidPec != 0);
    m_ui->m_CK_ACKADDR->setChecked(f.hideAcked != 0);
    m_ui->m_CK_NACKADDR->setChecked(f.hideNacked != 0);
    m_changed = false;
}

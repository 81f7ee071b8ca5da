/*
 * Moves the SMBus filter between the panel's controls and the filter's blob. Entries common to the
 * family go through applySMBusFamilyFilter and showSMBusFamilyFilter; this panel adds the list of
 * command bytes and the non-SPD flag. Applying can raise the enable word but not lower it, so
 * switching off goes through doFilterClear.
 */
#include "widgets/pa/protocols/smbus/SMBusFilterWidget.h"

#include "engine/pa/protocols/can/HexByteText.h"
#include "engine/pa/protocols/smbus/cSMBusFilter.h"
#include "widgets/pa/protocols/smbus/SMBusFamilyFilterForm.h"
#include "ui_SMBusFilterWidget.h"

#include <cstring>

SMBusFilterWidget::SMBusFilterWidget(cSMBusFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, nullptr, parent) {
    buildForm();
}

// Outer blanks are dropped and a 0x prefix is accepted, so " 0x1A " gives 26.
qint32 smbusHexValue(const QString& text) {
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok, 16);
    return ok ? qint32(v) : 0;
}

bool SMBusFilterWidget::applyFilter() {
    SMBusFilterBlob& f = m_filter->blob();
    applySMBusFamilyFilter(*m_ui, f, [&f](const QString& cmd) {
        // Zeroed first, so that a shorter list leaves no bytes of a longer earlier one behind.
        std::memset(f.commands, 0, sizeof f.commands);
        hexTextToBytes(cmd, f.commands, &f.commandCount);
    });
    f.hideNonSpd = m_ui->m_CK_NotSPD->isChecked() ? 1 : 0;
    if (f.hideNonSpd)
        f.enable = 1;
    return true;
}

void SMBusFilterWidget::doFilterClear() {
    clearFilterForm(nullptr);
    if (m_filter) {
        SMBusFilterBlob& f = m_filter->blob();
        // The size field must survive the wipe; everything else in the blob, the enable word
        // included, becomes 0.
        const qint32 size = f.size;
        std::memset(&f, 0, sizeof f);
        f.size = size;
    }
}

void SMBusFilterWidget::showFilter() {
    const SMBusFilterBlob& f = m_filter->blob();
    // A count beyond the list (a hand-made blob) shows only what it holds.
    QString commands;
    if (f.commandOn)
        bytesToHexText(&commands, f.commands, qBound(0, f.commandCount, 8));
    showSMBusFamilyFilter(*m_ui, f, commands);
    m_ui->m_CK_NotSPD->setChecked(f.hideNonSpd != 0);
}

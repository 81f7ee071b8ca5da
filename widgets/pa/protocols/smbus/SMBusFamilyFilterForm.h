#pragma once
// What the SMBus and PMBus filter panels share: their forms hold the same
// address, command, PEC, acknowledge and direction entries, and their filter
// blobs the same fields for them; only the command's value differs (a list
// of bytes or one code).
#include <QCheckBox>
#include <QLineEdit>

// A hex text's value; 0 when it does not read.
qint32 smbusHexValue(const QString& text);

// The entries into the blob. The enable is only ever raised here (Clear
// lowers it); setCommand stores a typed command text.
template <class Form, class Blob, class SetCommand>
void applySMBusFamilyFilter(const Form& ui, Blob& f, SetCommand setCommand) {
    f.addressOn = 0;
    f.commandOn = 0;
    if (!ui.m_edAddrValue->text().isEmpty()) {
        f.address = smbusHexValue(ui.m_edAddrValue->text());
        f.addressOn = 1;
        f.addressNot = ui.m_CK_Not7BitAddr->isChecked() ? 1 : 0;
        f.enable = 1;
    }
    if (!ui.m_edCmdValue->text().isEmpty()) {
        setCommand(ui.m_edCmdValue->text());
        f.commandOn = 1;
        f.commandNot = ui.m_CK_NotCmdValue->isChecked() ? 1 : 0;
        f.enable = 1;
    }
    f.hideValidPec = ui.m_CK_VAILDPEC->isChecked() ? 1 : 0;
    f.hideInvalidPec = ui.m_CK_INVAILDPEC->isChecked() ? 1 : 0;
    f.hideAcked = ui.m_CK_ACKADDR->isChecked() ? 1 : 0;
    f.hideNacked = ui.m_CK_NACKADDR->isChecked() ? 1 : 0;
    f.hideWrite = ui.m_CK_Write->isChecked() ? 3 : 0;
    f.hideRead = ui.m_CK_Read->isChecked() ? 2 : 0;
    for (QCheckBox* c : {ui.m_CK_VAILDPEC, ui.m_CK_INVAILDPEC, ui.m_CK_ACKADDR, ui.m_CK_NACKADDR,
                         ui.m_CK_Read, ui.m_CK_Write})
        if (c->isChecked())
            f.enable = 1;
}

// The blob on the cleared form; commandText is the stored command as typed.
template <class Form, class Blob>
void showSMBusFamilyFilter(const Form& ui, const Blob& f, const QString& commandText) {
    if (f.addressOn) {
        ui.m_CK_Not7BitAddr->setChecked(f.addressNot != 0);
        ui.m_edAddrValue->setText(QString::number(quint32(f.address), 16).toUpper());
    }
    if (f.commandOn) {
        ui.m_CK_NotCmdValue->setChecked(f.commandNot != 0);
        ui.m_edCmdValue->setText(commandText);
    }
    ui.m_CK_Write->setChecked(f.hideWrite == 3);
    ui.m_CK_Read->setChecked(f.hideRead == 2);
    ui.m_CK_VAILDPEC->setChecked(f.hideValidPec != 0);
    ui.m_CK_INVAILDPEC->setChecked(f.hideInvalidPec != 0);
    ui.m_CK_ACKADDR->setChecked(f.hideAcked != 0);
    ui.m_CK_NACKADDR->setChecked(f.hideNacked != 0);
}

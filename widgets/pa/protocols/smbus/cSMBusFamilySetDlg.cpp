/*
 * Puts the PEC check and the fixed bus mode on top of the I2C family's page. setUpPage stores the
 * controls and field pointers that doSettingOK later writes through, so it must run before OK or
 * the defaults are used.
 */
#include "widgets/pa/protocols/smbus/cSMBusFamilySetDlg.h"

#include "engine/pa/framework/cProtocolParam.h"

#include <QCheckBox>

namespace {
constexpr quint64 kFamilySampleRate = 50000000;
constexpr int kFamilyBusMode = 5;
constexpr int kFamilyPortKind = 1;
} // namespace

cSMBusFamilySetDlg::cSMBusFamilySetDlg(cProtocolParam* param, QWidget* parent, int clkDialogMode)
    : cI2CFamilySetDlg(param, parent), m_pParam(param), m_iClkDialogMode(clkDialogMode) {}

void cSMBusFamilySetDlg::setUpPage(const SMBusFamilyPageControls& controls,
                                   const SMBusFamilyPageFields& fields, const QString& versionText) {
    m_pPec = controls.pec;
    // These are pointers into the settings blob, not copies of its values, so the blob has to
    // outlive the page.
    m_fields = fields;
    m_pPec->setChecked(*m_fields.pec != 0);
    cI2CFamilySetDlg::setUpPage(controls.family, fields.family,
                                {m_pParam->header()->protocolCode, kFamilyPortKind, versionText,
                                 m_iClkDialogMode, true});
}

void cSMBusFamilySetDlg::doSettingOK() {
    storePage(kFamilySampleRate);
    *m_fields.pec = m_pPec->isChecked() ? 1 : 0;
    *m_fields.busMode = kFamilyBusMode;
}

void cSMBusFamilySetDlg::doSettingDefault() {
    defaultPage();
    m_pPec->setChecked(false);
}

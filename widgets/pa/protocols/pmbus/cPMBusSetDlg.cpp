/*
 * Sets up the shared SMBus family page for PMBus by passing it the blob's fields, the
 * clock-stretching mode and the version text.
 */
#include "widgets/pa/protocols/pmbus/cPMBusSetDlg.h"

#include "engine/pa/protocols/pmbus/cPMBusParam.h"
#include "ui_cPMBusSetDlg.h"

namespace {
// The clock-stretching dialog's PMBus clause.
constexpr int kPMBusClkDialogMode = 2;
} // namespace

cPMBusSetDlg::cPMBusSetDlg(cPMBusParam* param, QWidget* parent)
    : cSMBusFamilyPageOn(param, parent, kPMBusClkDialogMode, smbusFamilyPageFields(param->blob()),
                         tr("PMBus Rev. 1.3.1")) {}

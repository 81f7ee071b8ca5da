/*
 * Builds the SMBus page by handing the family page pointers to the blob's fields, clock dialog
 * mode 1 and the version text.
 */
#include "widgets/pa/protocols/smbus/cSMBusSetDlg.h"

#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "ui_cSMBusSetDlg.h"

namespace {
constexpr int kSMBusClkDialogMode = 1;
} // namespace

cSMBusSetDlg::cSMBusSetDlg(cSMBusParam* settings, QWidget* parent)
    : cSMBusFamilyPageOn(settings, parent, kSMBusClkDialogMode, smbusFamilyPageFields(settings->blob()),
                         tr("SMBus Ver. 3.1")) {}

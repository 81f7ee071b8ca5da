/*
 * Adapts the declared UFCS settings dialog to a record whose slot 0 holds the shown direction,
 * swapping the channels as they are stored.
 */
#include "plugins/ufcs/CUFCSDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/ufcs/VkUFCS.h"

#include <QGroupBox>

#include <utility>

namespace {
// The declaration's order.
enum { kTx = 0, kRx = 1, kDecode = 2 };
} // namespace

CUFCSDlg::CUFCSDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, ufcs::kSettings, parent) {
    // The channel rows' box has no title under its heading.
    if (QWidget* tx = findChild<QWidget*>(QStringLiteral("txChannel")))
        if (auto* box = qobject_cast<QGroupBox*>(tx->parentWidget()))
            box->setTitle(QString());
}

void CUFCSDlg::onDefault() {
    if (m_context) {
        m_context->roleChannels[0] = 0;
        m_context->roleChannels[1] = 1;
        m_context->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    DeclaredSettingsDlg::onDefault();
}

void CUFCSDlg::adjustStored(std::vector<int32_t>& values) const {
    // With Tx on 4, Rx on 7 and Rx shown, slot 0 gets 7 and slot 1 gets 4; storedTx() and
    // storedRx() undo this on reading.
    if (values[kDecode] == 1)
        std::swap(values[kTx], values[kRx]);
}

/*
 * Hands the settings declaration, a three-section layout and a translator to the shared dialog
 * base class, and finds the controls again by object name. The accessors keep no pointers: each
 * call searches the dialog's children, so a name here has to match the one its control was created
 * with, or the result is null.
 */
#include "plugins/swim/VqSWIMDlg.h"

#include "plugins/swim/VkSWIM.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTranslator>

namespace {

// The settings' captions "label<id>", by the declaration's rows.
const int kSwimLabelIds[] = {7002, 7003};
const SectionLayout kSwimLayout = {{"Channel", "Color", "Range"},
                                   {4017, 4018, 4019},
                                   {6, 2, 4, 14},
                                   nullptr,
                                   kSwimLabelIds,
                                   2,
                                   false,
                                   {nullptr, nullptr},
                                   nullptr,
                                   false,
                                   false};

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(VqSWIMDlg, ":/swim/lang/swim_")

VqSWIMDlg::VqSWIMDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSectionDlg(context, swimdec::kSettings, kSwimLayout, translator(), "VqSWIMDlg", parent) {}

QComboBox* VqSWIMDlg::swimChannel() const {
    return findChild<QComboBox*>(QStringLiteral("swimChannel"));
}
QComboBox* VqSWIMDlg::resetChannel() const {
    return findChild<QComboBox*>(QStringLiteral("resetChannel"));
}
QCheckBox* VqSWIMDlg::detailReport() const {
    return findChild<QCheckBox*>(QStringLiteral("detailReport"));
}
QComboBox* VqSWIMDlg::displayFormat() const {
    return findChild<QComboBox*>(QStringLiteral("displayFormat"));
}
// i counts from 0, so the names run from colour2092 for 0 to colour2099 for 7, the last of the
// eight colours. An i with no such control gives null.
CColorPicker* VqSWIMDlg::colour(int i) const {
    return findChild<CColorPicker*>(QStringLiteral("colour%1").arg(2092 + i));
}
QComboBox* VqSWIMDlg::from() const {
    return findChild<QComboBox*>(QStringLiteral("from"));
}
QComboBox* VqSWIMDlg::to() const {
    return findChild<QComboBox*>(QStringLiteral("to"));
}

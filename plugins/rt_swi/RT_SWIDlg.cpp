/*
 * Builds the settings dialog from two tables, the plug-in's settings declaration and the section
 * layout below, which the constructor hands to the base class. The accessors keep no pointers:
 * each call searches the child widgets by object name, so their strings must stay equal to the
 * names in the settings rows.
 */
#include "plugins/rt_swi/RT_SWIDlg.h"

#include "plugins/rt_swi/VkRT_SWI.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QTranslator>

namespace {

// The settings' captions "label<id>", by the declaration's rows.
const int kRtSwiLabelIds[] = {7002, 0, 18011, 18012, 18015, 18016};
// The Chinese texts explain the channel and the range in two more lines.
const SectionLayout kRtSwiLayout = {
    {"Parameters", "Color", "Rage"},
    {4017, 4018, 4019},
    {3, 5, 10, 9},
    "Channel",
    kRtSwiLabelIds,
    1,
    true,
    {"The channel that carries the RT_SWI line.", "Decoding runs from Start to End."},
    "Confirm",
    true,
    true};

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(RT_SWIDlg, ":/rt_swi/lang/rt_swi_")

RT_SWIDlg::RT_SWIDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSectionDlg(context, rt_swi::kSettings, kRtSwiLayout, translator(), "RT_SWIDlg", parent) {}

QComboBox* RT_SWIDlg::data() const {
    return findChild<QComboBox*>(QStringLiteral("data"));
}
QComboBox* RT_SWIDlg::start() const {
    return findChild<QComboBox*>(QStringLiteral("start"));
}
QComboBox* RT_SWIDlg::end() const {
    return findChild<QComboBox*>(QStringLiteral("end"));
}
// The index becomes part of the name: 2 looks for "colour2", the command colour. Outside 0 to 3 no
// settings row matches and findChild gives null.
CColorPicker* RT_SWIDlg::colour(int i) const {
    return findChild<CColorPicker*>(QStringLiteral("colour%1").arg(i));
}

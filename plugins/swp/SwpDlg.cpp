/*
 * Builds the SWP settings dialog from its declaration and layout, and adds the two things the
 * declaration can't express: the S2 channel list follows the S2 box, and the values are adjusted
 * before they are stored. Controls are looked up by object name on each call.
 */
#include "plugins/swp/SwpDlg.h"

#include "plugins/swp/VkSWP.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTranslator>

using namespace swpdec;

namespace {

const SectionLayout kSwpLayout = {{"Channel", "Color", "Range"},
                                  {4014, 4015, 4016},
                                  {0, 1, 2, 14},
                                  nullptr,
                                  nullptr,
                                  1,
                                  false,
                                  {nullptr, nullptr},
                                  nullptr,
                                  false,
                                  false,
                                  nullptr,
                                  kSettingS2Used + 1};

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(SwpDlg, ":/swp/lang/swp_")

SwpDlg::SwpDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSectionDlg(context, swpdec::kSettings, kSwpLayout, translator(), "SwpDlg", parent) {
    connect(s2Used(), &QCheckBox::toggled, this, [this] { onS2(); });
    // toggled is emitted only when the box changes, so the list's first state has to be set by
    // hand.
    onS2();
}

void SwpDlg::onS2() {
    s2Channel()->setEnabled(s2Used()->isChecked());
}

// values is indexed by the declaration's rows; static assertions beside those rows check the kinds
// behind the indexes used here.
void SwpDlg::adjustStored(std::vector<int32_t>& values) const {
    const bool used = values[kSettingS2Used] != 0;
    if (!used)
        values[kSettingS2] = 0;
    // The decoder reads the S2 channel only when the role count is 2, so this value switches S2 on
    // or off.
    values[kSettingRoleCount] = used ? 2 : 1;
    // The layer bit is set for MAC, the first choice.
    values[kSettingLayer] = values[kSettingLayer] == kLayerMac ? 1 : 0;
}

QComboBox* SwpDlg::s1Channel() const {
    return findChild<QComboBox*>(QStringLiteral("s1Channel"));
}
QComboBox* SwpDlg::s2Channel() const {
    return findChild<QComboBox*>(QStringLiteral("s2Channel"));
}
QCheckBox* SwpDlg::s2Used() const {
    return findChild<QCheckBox*>(QStringLiteral("s2Used"));
}
QRadioButton* SwpDlg::mac() const {
    return findChild<QRadioButton*>(QStringLiteral("mac"));
}
QRadioButton* SwpDlg::llc() const {
    return findChild<QRadioButton*>(QStringLiteral("llc"));
}
// i runs from 0 to 2, for colour5003 to colour5005; another i finds no control and gives null.
CColorPicker* SwpDlg::colour(int i) const {
    return findChild<CColorPicker*>(QStringLiteral("colour%1").arg(5003 + i));
}
QComboBox* SwpDlg::from() const {
    return findChild<QComboBox*>(QStringLiteral("from"));
}
QComboBox* SwpDlg::to() const {
    return findChild<QComboBox*>(QStringLiteral("to"));
}

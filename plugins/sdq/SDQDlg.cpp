#include "plugins/sdq/SDQDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/sdq/VkSDQ.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QTranslator>

using namespace sdq;

namespace {

// The settings' captions "label<id>", by the declaration's rows.
const int kSdqLabelIds[] = {7003, 7014, 7013, 2120, 2121, 2122, 2123, 2125, 2126};
const SectionLayout kSdqLayout = {
    {"Parameter", "Color", "Range"},
    {4017, 4018, 4019},
    {2, 5, 0, 1},
    nullptr,
    kSdqLabelIds,
    1,
    true,
    // The Chinese texts explain the model and the range in two more lines.
    {"BQ2025 uses two command colours; BQ2024 and BQ2026 use all six.", "Decoding runs from Start to End."},
    nullptr,
    true,
    true,
    "Channel"};

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(SDQDlg, ":/sdq/lang/sdq_")

SDQDlg::SDQDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSectionDlg(context, sdq::kSettings, kSdqLayout, translator(), "SDQDlg", parent) {
    if (!context)
        return;
    context->roleCount = 1;
    if (context->settingsFlags & 1u)
        onModelChange();
    // Only the user's choice of a model changes the colour rows.
    connect(model(), QOverload<int>::of(&QComboBox::activated), this, [this](int) { onModelChange(); });
}

void SDQDlg::onModelChange() {
    if (!m_context)
        return;
    const int chosen = model()->currentIndex();
    const uint32_t mode = uint32_t(m_context->settingWords[kWordMode]);
    const uint32_t stored = uint32_t(m_context->settingWords[kWordColour]);
    const bool same = chosen == sdq::model(mode);
    for (int i = 0; i < 6; ++i)
        vqplugin::selectIndex(colour(i), int(((same ? stored : kDefaultColours) >> (4 * i)) & 0xFu));
    if (chosen == kBQ2024 || chosen == kBQ2026 || chosen == kBQ2025) {
        const bool transactions = chosen != kBQ2025;
        colourLabel(0)->setText(sectionText(transactions ? "CMD" : "CMD_0"));
        colourLabel(1)->setText(sectionText(transactions ? "DATA" : "CMD_1"));
        for (int i = 2; i < 6; ++i) {
            colourLabel(i)->setVisible(transactions);
            colour(i)->setVisible(transactions);
        }
    }
}

QComboBox* SDQDlg::channel() const {
    return findChild<QComboBox*>(QStringLiteral("channel"));
}
QComboBox* SDQDlg::model() const {
    return findChild<QComboBox*>(QStringLiteral("model"));
}
QComboBox* SDQDlg::display() const {
    return findChild<QComboBox*>(QStringLiteral("display"));
}
QComboBox* SDQDlg::start() const {
    return findChild<QComboBox*>(QStringLiteral("start"));
}
QComboBox* SDQDlg::end() const {
    return findChild<QComboBox*>(QStringLiteral("end"));
}
CColorPicker* SDQDlg::colour(int i) const {
    return findChild<CColorPicker*>(QStringLiteral("colour%1").arg(i));
}
QLabel* SDQDlg::colourLabel(int i) const {
    return findChild<QLabel*>(QStringLiteral("label%1").arg(kSdqLabelIds[3 + i]));
}

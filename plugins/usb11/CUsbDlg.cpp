/*
 * Repairs the settings record before the base dialog receives it, then adapts how the dialog runs,
 * resets and stores. The constructor also keeps whether the record fits, and exec depends on that
 * result.
 */
#include "plugins/usb11/CUsbDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/usb11/CVkUsb.h"

#include <QCheckBox>

using namespace usb11;

namespace {

// The words Default writes at once, with the roles.
constexpr uint32_t kDefaultWords = 1u << kWordColour | 1u << kWordOption;

// What an opening stores before the controls show the record.
DecodeDataSetting* openedRecord(DecodeDataSetting* c) {
    if (!PluginRecordDlg::recordFits(c))
        return nullptr;
    // With no channels this is 0, so only channel 0 passes; with 16, channels 0 to 15 do.
    const int last = c->channelCount > 0 ? c->channelCount - 1 : 0;
    const bool channelsBad = c->roleChannels[0] < 0 || c->roleChannels[0] > last || c->roleChannels[1] < 0 ||
                             c->roleChannels[1] > last;
    const bool wordsEmpty = c->settingWords[kWordRange] == 0 && c->settingWords[kWordColour] == 0 &&
                            c->settingWords[kWordOption] == 0;
    // Bad channels count only while kModeStored is clear; three zero words bring the defaults back
    // whatever the flags say.
    if ((!(c->settingsFlags & kModeStored) && channelsBad) || wordsEmpty) {
        vqplugin::writeDefaultFieldsIn(kSettings, kDefaultWords, true, c);
        c->settingsFlags = kSpeedAuto;
    }
    correctColourWord(c);
    return c;
}

} // namespace

// The base gets null for a record that does not fit, so m_recordOk tests the caller's pointer
// instead.
CUsbDlg::CUsbDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(openedRecord(context), kSettings, parent), m_recordOk(recordFits(context)) {}

int CUsbDlg::exec() {
    return execIfFits(m_recordOk);
}

void CUsbDlg::onDefault() {
    vqplugin::writeDefaultFieldsIn(kSettings, kDefaultWords, true, m_context);
    auto* scale = findChild<QCheckBox*>(QStringLiteral("scale"));
    // Read before the base resets the controls, so the user's choice can be put back afterwards.
    const bool shown = scale->isChecked();
    DeclaredSettingsDlg::onDefault();
    scale->setChecked(shown);
}

void CUsbDlg::adjustStored(std::vector<int32_t>& values) const {
    // The ten PID boxes stand before the switch.
    for (int i = kSettingFilterOn - 10; i < kSettingFilterOn; ++i)
        if (values[size_t(i)])
            values[size_t(kSettingFilterOn)] = 1;
}

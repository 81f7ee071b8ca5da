#include "plugins/apml/VqAPMLDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/apml/VqAPMLAnalysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
// The flags-word value after OK: the block holds this plug-in's settings.
constexpr uint16_t kApmlSettingsFlag = 0x1000;
} // namespace

VqAPMLDlg::VqAPMLDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("APML Rev. 1.06 Settings"), {1, 2, 3, 4}, parent) {
    m_recordOk = context && context->size == VQ_DECODE_DATA_SETTING_SIZE;
    QGridLayout* cg = channelGroup("Parameter");
    addChannelRow(cg, 0, "SCL", "sclChannel", "sclLabel", &m_scl, &m_sclLabel);
    addChannelRow(cg, 1, "SDA", "sdaChannel", "sdaLabel", &m_sda, &m_sdaLabel);
    auto* address = new QGroupBox(QStringLiteral("Address"), this);
    auto* box = new QVBoxLayout(address);
    const auto check = [&](const char* text, const char* name) {
        auto* c = named(new QCheckBox(QString::fromUtf8(text), address), QString::fromUtf8(name));
        box->addWidget(c);
        return c;
    };
    m_eightBit = check("8-bit addressing (Include R/W in Address)", "eightBit");
    m_pec = check("PEC", "pec");
    m_ignoreGlitch = check("Ignore glitch", "ignoreGlitch");
    m_left->addWidget(address);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Command", "colourCommand", &m_colours[0]},
                   {"Address", "colourAddress", &m_colours[1]},
                   {"Write / Read", "colourReadWrite", &m_colours[2]},
                   {"Start / Stop / Sr", "colourStartStop", &m_colours[3]},
                   {"ACK / NACK", "colourAck", &m_colours[4]},
                   {"PEC / Byte Count /Word", "colourPec", &m_colours[5]},
                   {"Data ", "colourData", &m_colours[6]}});
    endRightColumn();
    if (m_recordOk)
        load();
}

void VqAPMLDlg::storeDefaults(DecodeDataSetting* c) {
    c->roleChannels[0] = 0;
    c->roleChannels[1] = 1;
    c->settingWords[apml::kWordRange] = 0;
    c->settingWords[apml::kWordColours] = int32_t(apml::kDefaultColours);
    c->settingWords[apml::kWordOptions] = 0;
}

int VqAPMLDlg::exec() {
    if (!m_recordOk) {
        vqplugin::messageBox(this, QString(), QStringLiteral("Plugin Version Incompatible!"));
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void VqAPMLDlg::load() {
    DecodeDataSetting* c = m_context;
    if (!(c->settingsFlags & kApmlSettingsFlag))
        storeDefaults(c);
    setChannelRange(m_scl, m_sda);
    m_scl->setValue(c->roleChannels[0]);
    m_sda->setValue(c->roleChannels[1]);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
    const uint32_t range = uint32_t(c->settingWords[apml::kWordRange]);
    // A selector past the list (the position table has seven entries)
    // shows its first entry.
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    const uint32_t colours = uint32_t(c->settingWords[apml::kWordColours]);
    for (int i = 0; i < 7; ++i)
        selectIndex(m_colours[i], int((colours >> (4 * i)) & 0xF));
    const uint32_t options = uint32_t(c->settingWords[apml::kWordOptions]);
    m_eightBit->setChecked((options & apml::kEightBit) != 0);
    m_pec->setChecked((options & apml::kPecOption) != 0);
    m_ignoreGlitch->setChecked((options & apml::kIgnoreGlitch) != 0);
}

void VqAPMLDlg::onDefault() {
    if (!m_recordOk)
        return;
    const uint16_t flags = m_context->settingsFlags;
    storeDefaults(m_context);
    // The defaults stand in the record now, whatever its flags said.
    m_context->settingsFlags = uint16_t(flags | kApmlSettingsFlag);
    load();
    m_context->settingsFlags = flags;
}

void VqAPMLDlg::accept() {
    if (m_recordOk) {
        DecodeDataSetting* c = m_context;
        c->roleChannels[0] = m_scl->value();
        c->roleChannels[1] = m_sda->value();
        c->settingsFlags = kApmlSettingsFlag;
        c->settingWords[apml::kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        uint32_t colours = 0;
        for (int i = 0; i < 7; ++i)
            colours |= uint32_t(selectedIndex(m_colours[i]) & 0xF) << (4 * i);
        c->settingWords[apml::kWordColours] = int32_t(colours);
        c->settingWords[apml::kWordOptions] = int32_t(
            (m_eightBit->isChecked() ? apml::kEightBit : 0u) | (m_pec->isChecked() ? apml::kPecOption : 0u) |
            (m_ignoreGlitch->isChecked() ? apml::kIgnoreGlitch : 0u));
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void VqAPMLDlg::reject() {
    if (m_recordOk)
        PluginRecordDlg::reject();
    else
        QDialog::reject();
}

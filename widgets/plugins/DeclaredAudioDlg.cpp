/*
 * Adds the sound group to a dialog laid out from a settings declaration and applies the rules
 * between its controls. The constructor places the group, binds its widgets to their declaration
 * rows, shows the stored or default values and only then connects and runs the enabling rules. On
 * OK the base class stores the rows, with adjustStored() zeroing those the channel count rules
 * out, and the drawing flag is then taken from the stored waveform value.
 */
#include "widgets/plugins/DeclaredAudioDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr uint32_t kHostSavesNoAudio = 0x2000u; // display flag
} // namespace

// `rows` is kept by reference, so the caller's table must live as long as the dialog.
DeclaredAudioDlg::DeclaredAudioDlg(DecodeDataSetting* context,
                                   const vqplugin::SettingsDeclaration& declaration, const AudioRows& rows,
                                   QWidget* parent)
    : DeclaredSettingsDlg(context, declaration, parent), m_rows(rows) {
    const vqplugin::Setting& first = declaration.settings[rows.first];
    m_sound = vqplugin::soundReductionGroup(this, first.label, first.name);
    // Above the range's heading, its group and the stretch; or above the stretch.
    if (rows.rightColumn)
        m_right->insertWidget(m_right->count() - 3, m_sound.group);
    else
        m_left->insertWidget(m_left->count() - 1, m_sound.group);
    // Binding the widgets to their rows lets showValue() below reach them like the controls made
    // from the declaration.
    DeclaredControls& controls = declaredControls();
    controls.setControl(rows.first, m_sound.first);
    controls.setControl(rows.saveWav, m_sound.saveWav);
    controls.setControl(rows.align, m_sound.align);
    controls.setControl(rows.playback, m_sound.playback);
    controls.setRadios(rows.length, {m_sound.all, m_sound.five, m_sound.three});
    m_channelCount = qobject_cast<QComboBox*>(controls.control(rows.channelCount));

    // Each radio clears the other two, so that an unknown stored length may leave all three clear.
    const std::vector<QRadioButton*> radios = {m_sound.all, m_sound.five, m_sound.three};
    for (QRadioButton* r : radios) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so clearing
        // all three needs this off.
        r->setAutoExclusive(false);
        // A click on a checked button would now uncheck it; the handler checks it again.
        // setChecked() does not emit clicked, so the handler does not call itself.
        connect(r, &QRadioButton::clicked, this, [radios, r] {
            for (QRadioButton* o : radios)
                o->setChecked(o == r);
        });
    }
    const bool stored = vqplugin::hasStoredSettings(declaration, context);
    for (int row : {rows.first, rows.saveWav, rows.align, rows.playback, rows.length})
        controls.showValue(row, stored ? vqplugin::readSetting(declaration.settings[row], context)
                                       : declaration.settings[row].defaultValue);
    // Without stored settings 0 is used, which leaves the default shown above alone. A stored 3
    // lies outside 0 to 2 and clears all three buttons.
    const int32_t length = stored ? vqplugin::readSetting(declaration.settings[rows.length], context) : 0;
    if (length < 0 || length >= int32_t(radios.size()))
        for (QRadioButton* r : radios)
            r->setChecked(false);

    connect(m_sound.playback, &QCheckBox::toggled, this, [this] { onPlayback(); });
    if (m_channelCount)
        connect(m_channelCount, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this] { onChannelCount(); });
    // The signals come only with a change, so the first enabled states are set by hand.
    onPlayback();
    onChannelCount();
    // This must follow the showing of values, which could check the boxes again.
    if (context && (context->displayFlags & kHostSavesNoAudio))
        for (QWidget* w : {static_cast<QWidget*>(m_sound.saveWav), controls.control(rows.waveform)})
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
                box->setChecked(false);
                box->hide();
            }
}

bool DeclaredAudioDlg::limitedCount() const {
    // With a limit of 4, choices 0 to 3 keep the limited rows and choice 4 drops them.
    return vqplugin::selectedIndex(m_channelCount) < m_rows.limit;
}

void DeclaredAudioDlg::onPlayback() {
    for (QRadioButton* r : {m_sound.all, m_sound.five, m_sound.three})
        r->setEnabled(m_sound.playback->isChecked());
}

void DeclaredAudioDlg::onChannelCount() {
    const bool limited = limitedCount();
    for (int i = 0; i < m_rows.limitedCount; ++i)
        if (QWidget* w = declaredControls().control(m_rows.limited[i]))
            w->setEnabled(limited);
}

void DeclaredAudioDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    // A default equal to the present value emits no signal, so both rules are run again here.
    onPlayback();
    onChannelCount();
}

void DeclaredAudioDlg::adjustStored(std::vector<int32_t>& values) const {
    if (!limitedCount())
        for (int i = 0; i < m_rows.limitedCount; ++i)
            values[size_t(m_rows.limited[i])] = 0;
}

void DeclaredAudioDlg::accept() {
    DeclaredSettingsDlg::accept();
    if (DecodeDataSetting* c = m_context) {
        const vqplugin::Setting& wave = declaredControls().declaration().settings[m_rows.waveform];
        // The value is read from the context, not from the box, so the base class has to store
        // first.
        if (vqplugin::readSetting(wave, c))
            c->displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
        else
            c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
    }
}

/*
 * Arranges and runs the PDM settings dialog, whose controls come from the pdm::kSettings
 * declaration through the base class and are fetched here by name. The constructor pairs radio
 * buttons with their fields, connects the signals, translates the texts and then sets the
 * dependent states once. From then on refreshChannelTexts, chooseRateMode and enableRules keep
 * labels and enabled states in step with the controls, and onDefault runs them again after a
 * reset.
 */
#include "plugins/pdm/PDMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/pdm/VkPDM.h"
#include "widgets/plugins/AudioFileChoices.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>

using namespace pdm;

namespace {
const char* const kPdmChannels[2] = {"clockChannel", "dataChannel"};
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(PDMDlg, ":/pdm/lang/pdm_")

QString PDMDlg::channelLabel(uint32_t displayFlags, int channel) {
    char text[32];
    vqplugin::channelLabelSimple(displayFlags, channel, text, sizeof text);
    return QString::fromUtf8(text);
}

PDMDlg::PDMDlg(DecodeDataSetting* context, QWidget* parent) : DeclaredAudioFileDlg(context, pdm::kSettings, parent) {
    setObjectName(QStringLiteral("PDMDlg"));
    // Each radio button beside what it chooses; the boxes named for tests.
    auto* mono = control<QRadioButton>("mono");
    rowsInBox(mono->parentWidget(), {{mono, control<QWidget>("monoEdge")},
                                     {control<QRadioButton>("stereo"), control<QWidget>("stereoEdge")}});
    mono->parentWidget()->parentWidget()->setObjectName(QStringLiteral("detailGroup"));
    auto* byRatio = control<QRadioButton>("byRatio");
    QWidget* audio = byRatio->parentWidget();
    QGridLayout* ag = rowsInBox(audio, {{byRatio, control<QWidget>("ratio")},
                                        {control<QRadioButton>("byFrequency"), control<QWidget>("audioRate")}});
    ag->addWidget(new QLabel(QStringLiteral("kHz"), audio), 1, 2);
    audio->parentWidget()->setObjectName(QStringLiteral("audioGroup"));
    control<QWidget>("playback")->parentWidget()->setObjectName(QStringLiteral("soundGroup"));
    // These two are hidden, not removed, so enableRules can still look them up by name.
    for (const char* name : {"wavFullScale", "wavOriginal"})
        control<QWidget>(name)->hide();

    for (const char* name : kPdmChannels)
        connect(control<QSpinBox>(name), QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this] { refreshChannelTexts(); });
    // Qt emits clicked for user action but not for setChecked, so chooseRateMode can set both
    // buttons without calling itself again.
    connect(byRatio, &QRadioButton::clicked, this, [this] { chooseRateMode(false); });
    connect(control<QRadioButton>("byFrequency"), &QRadioButton::clicked, this, [this] { chooseRateMode(true); });
    for (const char* name : {"mono", "stereo"})
        connect(control<QRadioButton>(name), &QRadioButton::clicked, this, [this] { enableRules(); });
    for (const char* name : {"playback", "autoDetect", "waveform", "saveWav"})
        connect(control<QCheckBox>(name), &QCheckBox::toggled, this, [this] { enableRules(); });

    vqplugin::translateDialogTexts(this, translator(), "PDMDlg",
                                   {control<QComboBox>("monoEdge"), control<QComboBox>("stereoEdge"), m_from, m_to});
    // A play length past the three checks none (OK stores the whole stream).
    if (vqplugin::hasStoredSettings(pdm::kSettings, context) &&
        playLength(uint32_t(context->settingWords[kModeWord])) > kWholeStream)
        for (const char* name : {"playAll", "playFive", "playThree"}) {
            // Qt does not let the checked button of an auto-exclusive group be unchecked directly,
            // so exclusivity is lifted while the mark is cleared. It is put back afterwards so
            // that a later click again selects just one length.
            auto* r = control<QRadioButton>(name);
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    // The signals connected above report changes only, so the loaded values need this one explicit
    // run to set the labels and enabled states.
    refreshChannelTexts();
    chooseRateMode(control<QRadioButton>("byFrequency")->isChecked());
    enableRules();
    hideAudioFileChoices();
}

// Each label must be named after its spin box plus "Label", as in clockChannelLabel. Without a
// context the display flags count as 0.
void PDMDlg::refreshChannelTexts() {
    const uint32_t flags = m_context ? m_context->displayFlags : 0;
    for (const char* name : kPdmChannels)
        findChild<QLabel*>(QLatin1String(name) + QStringLiteral("Label"))
            ->setText(channelLabel(flags, control<QSpinBox>(name)->value()));
}

void PDMDlg::chooseRateMode(bool byFrequency) {
    control<QRadioButton>("byFrequency")->setChecked(byFrequency);
    control<QRadioButton>("byRatio")->setChecked(!byFrequency);
    control<QWidget>("audioRate")->setEnabled(byFrequency);
    control<QWidget>("ratio")->setEnabled(!byFrequency);
}

// Works from the current check marks alone, so it can be called after any change and in any order
// with chooseRateMode.
void PDMDlg::enableRules() {
    const auto checked = [this](const char* name) { return control<QAbstractButton>(name)->isChecked(); };
    control<QWidget>("pdmRate")->setEnabled(!checked("autoDetect"));
    for (const char* name : {"playAll", "playFive", "playThree"})
        control<QWidget>(name)->setEnabled(checked("playback"));
    control<QWidget>("monoEdge")->setEnabled(checked("mono"));
    control<QWidget>("stereoEdge")->setEnabled(!checked("mono"));
    for (const char* name : {"drawFullScale", "drawOriginal"})
        control<QWidget>(name)->setEnabled(checked("waveform"));
    for (const char* name : {"wavFullScale", "wavOriginal"})
        control<QWidget>(name)->setEnabled(checked("saveWav"));
}

// The base class must restore the values first, as the calls below read them. They are needed
// because setChecked emits no clicked signal, so the mono, stereo and rate handlers do not run by
// themselves.
void PDMDlg::onDefault() {
    DeclaredAudioFileDlg::onDefault();
    refreshChannelTexts();
    chooseRateMode(false);
    enableRules();
}

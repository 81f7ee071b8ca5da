#include "plugins/pcm/CPCMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/pcm/VkPCM.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
constexpr uint32_t kPcmHidesWav = 0x2000u; // display flag: the host saves no audio
constexpr int kPcmButtonColours[8] = {1, 3, 2, 4, 5, 0, 9, 13};
} // namespace

CPCMDlg::CPCMDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("PCM Settings"), {1, 3, 2, 4}, parent) {
    setObjectName(QStringLiteral("CPCMDlg"));
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "Clock Channel (SCK)", "sckChannel", "sckLabel", &m_role[0], &m_roleLabel[0]);
    addChannelRow(cg, 1, "Chip Select (CS)", "csChannel", "csLabel", &m_role[1], &m_roleLabel[1]);
    addChannelRow(cg, 2, "Data Channel (SD)", "dataChannel", "dataLabel", &m_role[2], &m_roleLabel[2]);
    setChannelRange(m_role[0], m_role[1]);
    setChannelRange(m_role[2], m_role[2]);

    auto* frame = new QGridLayout;
    frame->addWidget(new QLabel(QStringLiteral("Data bits"), this), 0, 0);
    m_bits = named(new QSpinBox(this), QStringLiteral("dataBits"));
    m_bits->setRange(8, 32);
    m_bits->setSingleStep(8);
    m_bits->setPrefix(QStringLiteral(" "));
    m_bits->setSuffix(QStringLiteral(" Bits"));
    frame->addWidget(m_bits, 0, 1);
    frame->addWidget(new QLabel(QStringLiteral("Mode"), this), 1, 0);
    m_mode = vqplugin::namedList(this, "mode", {});
    for (const char* name : pcm::kModeNames)
        m_mode->addItem(QString::fromLatin1(name));
    frame->addWidget(m_mode, 1, 1);
    frame->addWidget(new QLabel(QStringLiteral("Channel Count"), this), 2, 0);
    m_channels =
        vqplugin::namedList(this, "channelCount", {"1", "2", "3", "4", "5", "6", "7", "8", "Unlimit"});
    frame->addWidget(m_channels, 2, 1);
    frame->addWidget(new QLabel(QStringLiteral("Latch Edge"), this), 3, 0);
    frame->addWidget(m_latch = vqplugin::namedList(this, "latchEdge", {"Falling", "Rising"}), 3, 1);
    frame->addWidget(new QLabel(QStringLiteral("Start Pulse"), this), 4, 0);
    frame->addWidget(m_startPulse = vqplugin::namedList(this, "startPulse", {"High", "Low"}), 4, 1);
    m_left->addLayout(frame);
    m_lsbFirst = named(new QCheckBox(QStringLiteral("LSB First"), this), QStringLiteral("lsbFirst"));
    m_fullScale =
        named(new QCheckBox(QStringLiteral("Enable meet full scale"), this), QStringLiteral("fullScale"));
    m_left->addWidget(m_fullScale);
    m_left->addWidget(m_lsbFirst);
    const vqplugin::SoundReduction sound =
        vqplugin::soundReductionGroup(this, "Display the audio waveform", "waveform");
    m_waveform = sound.first;
    m_saveWav = sound.saveWav;
    m_align = sound.align;
    m_playback = sound.playback;
    m_all = sound.all;
    m_five = sound.five;
    m_three = sound.three;
    m_left->addWidget(sound.group);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"CH1", "colour1", &m_colour[0]},
                   {"CH2", "colour2", &m_colour[1]},
                   {"CH3", "colour3", &m_colour[2]},
                   {"CH4", "colour4", &m_colour[3]},
                   {"CH5", "colour5", &m_colour[4]},
                   {"CH6", "colour6", &m_colour[5]},
                   {"CH7", "colour7", &m_colour[6]},
                   {"CH8", "colour8", &m_colour[7]}});
    for (CColorPicker* p : m_colour)
        p->setToolTip(QStringLiteral("User can assign color for specific pattern."));
    endRightColumn();

    // Each radio clears the other two; an unknown stored length leaves all three clear.
    for (QRadioButton* r : {m_all, m_five, m_three}) {
        r->setAutoExclusive(false);
        connect(r, &QRadioButton::clicked, this, [this, r] {
            for (QRadioButton* o : {m_all, m_five, m_three})
                o->setChecked(o == r);
        });
    }
    connect(m_playback, &QCheckBox::toggled, this, [this] { onPlayback(); });
    connect(m_channels, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onChannelCount(); });

    const DecodeDataSetting* c = m_context;
    if (c && (c->settingsFlags & pcm::kSettingsValid))
        load(c);
    else
        onDefault();
    if (c && (c->displayFlags & kPcmHidesWav))
        for (QCheckBox* b : {m_saveWav, m_waveform}) {
            b->setChecked(false);
            b->hide();
        }
}

void CPCMDlg::load(const DecodeDataSetting* c) {
    for (int r = 0; r < 3; ++r) {
        m_role[r]->setValue(c->roleChannels[r]);
        updateChannelLabel(m_role[r], m_roleLabel[r]);
    }
    const uint32_t format = uint32_t(c->settingWords[pcm::kFormatWord]);
    const uint32_t colours = uint32_t(c->settingWords[pcm::kColourWord]);
    const uint32_t option = uint32_t(c->settingWords[pcm::kOptionWord]);
    const int bits = int(format & 0xFF);
    m_bits->setValue(bits == 0 || bits > 32 ? 16 : bits);
    selectIndex(m_from, int(format >> 16 & 0xF));
    selectIndex(m_to, int(format >> 20 & 0xF));
    for (int i = 0; i < 8; ++i)
        selectIndex(m_colour[i], pcm::slotColour(colours, i));
    selectIndex(m_mode, int(format >> 8 & 0xF));
    selectIndex(m_channels, int(format >> 12 & 0xF));
    m_latch->setCurrentIndex(option & pcm::kLatchRising ? 1 : 0);
    m_startPulse->setCurrentIndex(option & pcm::kStartPulseLow ? 1 : 0);
    m_lsbFirst->setChecked(option & pcm::kLsbFirst);
    m_fullScale->setChecked(option & pcm::kMeetFullScale);
    m_align->setChecked(option & pcm::kAlignRates);
    m_playback->setChecked(c->settingsFlags & pcm::kPlayback);
    m_waveform->setChecked(c->settingsFlags & pcm::kDisplayWave);
    m_saveWav->setChecked(c->settingsFlags & pcm::kSaveWav);
    const int length = int(option >> 24 & 0xF);
    m_all->setChecked(length == vqplugin::kAudioPlayAll);
    m_five->setChecked(length == vqplugin::kAudioPlayFive);
    m_three->setChecked(length == vqplugin::kAudioPlayThree);
    onPlayback();
    onChannelCount();
}

void CPCMDlg::onDefault() {
    for (int r = 0; r < 3; ++r) {
        m_role[r]->setValue(r);
        updateChannelLabel(m_role[r], m_roleLabel[r]);
    }
    m_bits->setValue(16);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_colour[i], kPcmButtonColours[i]);
    m_mode->setCurrentIndex(pcm::kModeA);
    m_channels->setCurrentIndex(1);
    for (QCheckBox* b : {m_waveform, m_saveWav, m_fullScale, m_align, m_lsbFirst})
        b->setChecked(false);
    m_playback->setChecked(true);
    m_latch->setCurrentIndex(0);
    m_startPulse->setCurrentIndex(0);
    onPlayback();
    onChannelCount();
    m_all->setChecked(true);
    m_five->setChecked(false);
    m_three->setChecked(false);
}

void CPCMDlg::onPlayback() {
    for (QRadioButton* r : {m_all, m_five, m_three})
        r->setEnabled(m_playback->isChecked());
}

void CPCMDlg::onChannelCount() {
    const bool limited = selectedIndex(m_channels) < pcm::kUnlimitField;
    for (QCheckBox* b : {m_waveform, m_playback, m_fullScale, m_saveWav, m_align})
        b->setEnabled(limited);
}

void CPCMDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        for (int r = 0; r < 3; ++r)
            c->roleChannels[r] = m_role[r]->value();
        const uint32_t count = uint32_t(selectedIndex(m_channels));
        c->settingWords[pcm::kFormatWord] =
            int32_t(uint32_t(m_bits->value()) | uint32_t(selectedIndex(m_mode)) << 8 | count << 12 |
                    uint32_t(selectedIndex(m_from)) << 16 | uint32_t(selectedIndex(m_to)) << 20);
        uint32_t colours = 0;
        for (int i = 0; i < 8; ++i)
            colours |= uint32_t(selectedIndex(m_colour[i]) & 0xF) << (28 - 4 * i);
        c->settingWords[pcm::kColourWord] = int32_t(colours);
        uint32_t option = (m_latch->currentIndex() == 1 ? pcm::kLatchRising : 0u) |
                          (m_startPulse->currentIndex() == 1 ? pcm::kStartPulseLow : 0u) |
                          (m_lsbFirst->isChecked() ? pcm::kLsbFirst : 0u) |
                          (m_five->isChecked()    ? 1u << 24
                           : m_three->isChecked() ? 1u << 25
                                                  : 0u);
        uint32_t flags = pcm::kSettingsValid;
        bool wave = false;
        if (count < uint32_t(pcm::kUnlimitField)) {
            option |= (m_fullScale->isChecked() ? pcm::kMeetFullScale : 0u) |
                      (m_align->isChecked() ? pcm::kAlignRates : 0u);
            wave = m_waveform->isChecked();
            flags |= (m_playback->isChecked() ? uint32_t(pcm::kPlayback) : 0u) |
                     (wave ? uint32_t(pcm::kDisplayWave) : 0u) |
                     (m_saveWav->isChecked() ? uint32_t(pcm::kSaveWav) : 0u);
        }
        c->settingWords[pcm::kOptionWord] = int32_t(option);
        c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | flags);
        if (wave)
            c->displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
        else
            c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

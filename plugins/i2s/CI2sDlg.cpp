#include "plugins/i2s/CI2sDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/i2s/VkI2S.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace i2s;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
constexpr uint32_t kI2sHidesWav = 0x2000u; // display flag: the host saves no audio
constexpr uint32_t kI2sHiddenStored = 0x10000000u;
constexpr int kI2sTdmMode = 3; // the framing that would offer the hidden group
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(CI2sDlg, ":/i2s/lang/i2s_")

CI2sDlg::CI2sDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("I2S Settings"), {1, 3, 1, 3}, parent) {
    setObjectName(QStringLiteral("CI2sDlg"));
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "Clock Channel (SCK)", "sckChannel", "sckLabel", &m_role[0], &m_roleLabel[0]);
    addChannelRow(cg, 1, "Word Select Channel (WS)", "wsChannel", "wsLabel", &m_role[1], &m_roleLabel[1]);
    addChannelRow(cg, 2, "Data Channel (SD)", "dataChannel", "dataLabel", &m_role[2], &m_roleLabel[2]);
    setChannelRange(m_role[0], m_role[1]);
    setChannelRange(m_role[2], m_role[2]);

    auto* frame = new QGridLayout;
    frame->addWidget(new QLabel(QStringLiteral("Data bits"), this), 0, 0);
    m_bits = named(new QSpinBox(this), QStringLiteral("dataBits"));
    m_bits->setRange(1, 32);
    m_bits->setPrefix(QStringLiteral(" "));
    m_bits->setSuffix(QStringLiteral(" Bits"));
    frame->addWidget(m_bits, 0, 1);
    frame->addWidget(new QLabel(QStringLiteral("Mode"), this), 1, 0);
    m_mode = vqplugin::namedList(this, "mode", {"I2S Mode", "Left Justified Mode", "Right Justified Mode"});
    frame->addWidget(m_mode, 1, 1);
    frame->addWidget(new QLabel(QStringLiteral("Report"), this), 2, 0);
    m_report = vqplugin::namedList(this, "report", {"8 Column", "16 Column"});
    frame->addWidget(m_report, 2, 1);
    m_left->addLayout(frame);
    m_fullScale =
        named(new QCheckBox(QStringLiteral("Enable meet full scale"), this), QStringLiteral("fullScale"));
    m_left->addWidget(m_fullScale);

    auto* sound = named(new QGroupBox(QStringLiteral("Sound reduction"), this), QStringLiteral("soundGroup"));
    auto* sg = new QVBoxLayout(sound);
    m_waveform =
        named(new QCheckBox(QStringLiteral("Display the audio waveform"), sound), QStringLiteral("waveform"));
    m_saveWav = named(new QCheckBox(QStringLiteral("Save as WAV file"), sound), QStringLiteral("saveWav"));
    m_playback = named(new QCheckBox(QStringLiteral("Playback"), sound), QStringLiteral("playback"));
    m_align =
        named(new QCheckBox(QStringLiteral("Align common sampling rate"), sound), QStringLiteral("align"));
    for (QCheckBox* b : {m_waveform, m_saveWav, m_playback, m_align})
        sg->addWidget(b);
    m_left->addWidget(sound);

    // Frame settings of a TDM framing: kept in the record, never shown.
    m_tdm = named(new QGroupBox(QStringLiteral("TDM Settings"), this), QStringLiteral("tdmGroup"));
    auto* tg = new QGridLayout(m_tdm);
    m_channelSize = hiddenSpin(tg, 0, "Channel Size", "channelSize", 1, 32);
    m_channelLength = hiddenSpin(tg, 1, "Channel Length", "channelLength", 8, 32);
    m_wordLength = hiddenSpin(tg, 2, "Word Length", "wordLength", 8, 32);
    m_offset = hiddenSpin(tg, 3, "Channel Offset", "channelOffset", 0, 24);
    m_offset->setEnabled(false);
    tg->addWidget(new QLabel(QStringLiteral("Latch"), m_tdm), 4, 0);
    m_latch = vqplugin::namedList(m_tdm, "latch", {"Rising", "Falling"});
    tg->addWidget(m_latch, 4, 1);
    m_left->addWidget(m_tdm);
    m_tdm->hide();
    m_left->addStretch();

    QGridLayout* colours = addColourGrid(m_right);
    colours->addWidget(new QLabel(QStringLiteral("User can assign color for specific pattern."), this), 0, 0,
                       1, 2);
    addColourRows(
        colours, 1,
        {{"R. Channel", "colourRight", &m_rightColour}, {"L. Channel", "colourLeft", &m_leftColour}});
    endRightColumn();

    // The word never outgrows its channel, and the offset is what is left.
    connect(m_channelLength, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int length) {
        m_wordLength->setMaximum(length);
        updateOffset();
    });
    connect(m_wordLength, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { updateOffset(); });
    connect(m_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onMode(); });

    vqplugin::translateDialogTexts(this, translator(), "CI2sDlg", {m_mode, m_report, m_latch, m_from, m_to});

    const DecodeDataSetting* c = m_context;
    if (c && (c->settingsFlags & kSettingsValid))
        load(c);
    else
        onDefault();
    onMode();
    if (c && (c->displayFlags & kI2sHidesWav))
        for (QCheckBox* b : {m_saveWav, m_waveform}) {
            b->setChecked(false);
            b->hide();
        }
}

QSpinBox* CI2sDlg::hiddenSpin(QGridLayout* grid, int row, const char* caption, const char* name, int lo,
                              int hi) {
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(QLatin1String(caption), parent), row, 0);
    auto* s = named(new QSpinBox(parent), QLatin1String(name));
    s->setRange(lo, hi);
    grid->addWidget(s, row, 1);
    return s;
}

void CI2sDlg::updateOffset() {
    m_offset->setValue(m_channelLength->value() - m_wordLength->value());
}

void CI2sDlg::load(const DecodeDataSetting* c) {
    uint32_t lengths = uint32_t(c->settingWords[kHiddenLengths]);
    uint32_t size = uint32_t(c->settingWords[kHiddenSize]);
    // Never stored by a dialog: the shown frame is 16-bit channels of 8-bit words.
    if ((size >> 28) == 0) {
        lengths = kDefaultLengths;
        size = kDefaultSize;
    }
    m_channelSize->setValue(int(size & 0x3FF) + 1);
    m_channelLength->setValue(int(lengths & 0xFFFF) + 1);
    m_wordLength->setValue(int(lengths >> 16) + 1);
    updateOffset();
    for (int r = 0; r < 3; ++r) {
        m_role[r]->setValue(c->roleChannels[r]);
        updateChannelLabel(m_role[r], m_roleLabel[r]);
    }
    const uint32_t mode = uint32_t(c->settingWords[kModeWord]);
    const int bits = int(mode & 0xFF);
    m_bits->setValue(bits == 0 || bits > 32 ? 16 : bits);
    selectIndex(m_from, int(mode >> 8 & 0xF));
    selectIndex(m_to, int(mode >> 12 & 0xF));
    selectIndex(m_rightColour, int(mode >> 16 & 0xF));
    selectIndex(m_leftColour, int(mode >> 20 & 0xF));
    selectIndex(m_mode, int(mode >> 24 & 0xF));
    m_report->setCurrentIndex((c->settingsFlags & kSixteenColumns) ? 1 : 0);
    m_waveform->setChecked(c->settingsFlags & kDrawWave);
    m_playback->setChecked(c->settingsFlags & kPlayback);
    m_saveWav->setChecked(c->settingsFlags & kSaveWav);
    m_fullScale->setChecked(mode & kFullScale);
    m_align->setChecked(mode & kAlignRate);
    m_latch->setCurrentIndex((size >> 10 & 1) ? 1 : 0);
}

void CI2sDlg::onDefault() {
    for (int r = 0; r < 3; ++r) {
        m_role[r]->setValue(r);
        updateChannelLabel(m_role[r], m_roleLabel[r]);
    }
    m_bits->setValue(16);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    selectIndex(m_rightColour, 1);
    selectIndex(m_leftColour, 3);
    m_mode->setCurrentIndex(kI2S);
    m_report->setCurrentIndex(0);
    for (QCheckBox* b : {m_waveform, m_playback, m_saveWav, m_fullScale, m_align})
        b->setChecked(false);
    m_channelSize->setValue(16);
    m_channelLength->setValue(16);
    m_wordLength->setValue(16);
    updateOffset();
    m_latch->setCurrentIndex(0);
}

void CI2sDlg::onMode() {
    m_tdm->setEnabled(selectedIndex(m_mode) == kI2sTdmMode);
}

void CI2sDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        const bool hidesWav = c->displayFlags & kI2sHidesWav;
        const bool wave = !hidesWav && m_waveform->isChecked();
        const bool wav = !hidesWav && m_saveWav->isChecked();
        for (int r = 0; r < 3; ++r)
            c->roleChannels[r] = m_role[r]->value();
        uint32_t mode =
            uint32_t(m_bits->value()) | uint32_t(selectedIndex(m_from)) << 8 |
            uint32_t(selectedIndex(m_to)) << 12 | uint32_t(selectedIndex(m_rightColour) & 0xF) << 16 |
            uint32_t(selectedIndex(m_leftColour) & 0xF) << 20 | uint32_t(selectedIndex(m_mode)) << 24;
        if (m_fullScale->isChecked())
            mode |= kFullScale;
        if (m_align->isChecked())
            mode |= kAlignRate;
        c->settingWords[kModeWord] = int32_t(mode);
        c->settingsFlags = uint16_t(kSettingsValid | (selectedIndex(m_report) ? kSixteenColumns : 0) |
                                    (wave ? kDrawWave : 0) | (m_playback->isChecked() ? kPlayback : 0) |
                                    (wav ? kSaveWav : 0));
        c->settingWords[kHiddenLengths] =
            int32_t(uint32_t(m_channelLength->value() - 1) | uint32_t(m_wordLength->value() - 1) << 16);
        c->settingWords[kHiddenSize] = int32_t(kI2sHiddenStored | uint32_t(m_channelSize->value() - 1) |
                                               uint32_t(selectedIndex(m_latch)) << 10);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
        if (wave)
            c->displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
        else
            c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
    }
    QDialog::accept();
}

void CI2sDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paintSectionFrame();
}

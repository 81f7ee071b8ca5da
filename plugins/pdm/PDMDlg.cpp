#include "plugins/pdm/PDMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/pdm/VkPDM.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <vector>

using namespace pdm;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
constexpr uint32_t kPdmHidesWav = 0x2000u; // display flag: the host saves no audio
constexpr uint32_t kPdmStereo = 1u << 20;
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(PDMDlg, ":/pdm/lang/pdm_")

QString PDMDlg::channelLabel(uint32_t displayFlags, int channel) {
    char text[32];
    vqplugin::channelLabelSimple(displayFlags, channel, text, sizeof text);
    return QString::fromUtf8(text);
}

void PDMDlg::channelRow(QGridLayout* grid, int row, const char* caption, int role, const char* name) {
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(QLatin1String(caption), parent), row, 0);
    m_roleText[role] = named(new QLabel(parent), QLatin1String(name) + QStringLiteral("Label"));
    m_role[role] = named(new QSpinBox(parent), QLatin1String(name));
    grid->addWidget(m_roleText[role], row, 1);
    grid->addWidget(m_role[role], row, 2);
    QSpinBox* s = m_role[role];
    QLabel* l = m_roleText[role];
    connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this, l](int n) { l->setText(channelLabel(m_context ? m_context->displayFlags : 0, n)); });
}

PDMDlg::PDMDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("PDM Settings"), {1, 3, 1, 3}, parent) {
    setObjectName(QStringLiteral("PDMDlg"));
    QGridLayout* cg = channelGroup("Parameter Settings");
    channelRow(cg, 0, "Clk Channel", 0, "clockChannel");
    channelRow(cg, 1, "Data Channel", 1, "dataChannel");
    setChannelRange(m_role[0], m_role[1]);

    auto* detail = named(new QGroupBox(QStringLiteral("Detail"), this), QStringLiteral("detailGroup"));
    auto* dg = new QGridLayout(detail);
    m_mono = named(new QRadioButton(QStringLiteral("Mono"), detail), QStringLiteral("mono"));
    m_stereo = named(new QRadioButton(QStringLiteral("Stereo"), detail), QStringLiteral("stereo"));
    m_monoEdge = vqplugin::namedList(detail, "monoEdge", {"Latch on Rising", "Latch on Falling"});
    m_stereoEdge =
        vqplugin::namedList(detail, "stereoEdge", {"LCH: Rising RCH: Falling", "LCH: Falling RCH: Rising"});
    m_bitStream =
        named(new QCheckBox(QStringLiteral("Show bit stream only"), detail), QStringLiteral("bitStream"));
    m_detect =
        named(new QCheckBox(QStringLiteral("Auto Detect Sample Rate"), detail), QStringLiteral("autoDetect"));
    m_pdmRate = named(new QSpinBox(detail), QStringLiteral("pdmRate"));
    m_pdmRate->setRange(512, 4800);
    dg->addWidget(m_mono, 0, 0);
    dg->addWidget(m_monoEdge, 0, 1, 1, 2);
    dg->addWidget(m_stereo, 1, 0);
    dg->addWidget(m_stereoEdge, 1, 1, 1, 2);
    dg->addWidget(m_bitStream, 2, 0, 1, 3);
    dg->addWidget(m_detect, 3, 0, 1, 3);
    dg->addWidget(new QLabel(QStringLiteral("PDM Sample Rate:"), detail), 4, 0);
    dg->addWidget(m_pdmRate, 4, 1);
    dg->addWidget(new QLabel(QStringLiteral("kHz"), detail), 4, 2);
    m_left->addWidget(detail);

    auto* audio =
        named(new QGroupBox(QStringLiteral("Audio Information"), this), QStringLiteral("audioGroup"));
    auto* ag = new QGridLayout(audio);
    m_byRatio =
        named(new QRadioButton(QStringLiteral("Decimation Parameter:"), audio), QStringLiteral("byRatio"));
    m_ratio = vqplugin::namedList(audio, "ratio", {});
    for (int i = 0; i < kRatioCount; ++i)
        m_ratio->addItem(QStringLiteral("x%1").arg(kRatios[i]));
    m_byFrequency =
        named(new QRadioButton(QStringLiteral("Audio Frequence:"), audio), QStringLiteral("byFrequency"));
    m_audioRate = named(new QSpinBox(audio), QStringLiteral("audioRate"));
    m_audioRate->setRange(4, 255);
    ag->addWidget(m_byRatio, 0, 0);
    ag->addWidget(m_ratio, 0, 1);
    ag->addWidget(m_byFrequency, 1, 0);
    ag->addWidget(m_audioRate, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("kHz"), audio), 1, 2);
    m_left->addWidget(audio);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"L.Channel", "colourLeft", &m_leftColour}, {"R.Channel", "colourRight", &m_rightColour}});
    m_right->addLayout(headingRow(2, "Range"));
    m_right->addWidget(rangeGroup());

    auto* sound = named(new QGroupBox(QStringLiteral("Sound reduction"), this), QStringLiteral("soundGroup"));
    auto* sg = new QGridLayout(sound);
    m_playback = named(new QCheckBox(QStringLiteral("Playback"), sound), QStringLiteral("playback"));
    m_all = named(new QRadioButton(QStringLiteral("All"), sound), QStringLiteral("playAll"));
    m_five = named(new QRadioButton(QStringLiteral("5 sec"), sound), QStringLiteral("playFive"));
    m_three = named(new QRadioButton(QStringLiteral("3 sec"), sound), QStringLiteral("playThree"));
    m_waveform =
        named(new QCheckBox(QStringLiteral("Display audio waveform"), sound), QStringLiteral("waveform"));
    m_drawFull =
        named(new QRadioButton(QStringLiteral("Full Scale"), sound), QStringLiteral("drawFullScale"));
    m_drawOriginal =
        named(new QRadioButton(QStringLiteral("Original"), sound), QStringLiteral("drawOriginal"));
    m_saveWav = named(new QCheckBox(QStringLiteral("Save as WAV file"), sound), QStringLiteral("saveWav"));
    m_wavFull = named(new QRadioButton(QStringLiteral("Full Scale"), sound), QStringLiteral("wavFullScale"));
    m_wavOriginal = named(new QRadioButton(QStringLiteral("Original"), sound), QStringLiteral("wavOriginal"));
    sg->addWidget(m_playback, 0, 0);
    sg->addWidget(m_all, 0, 1);
    sg->addWidget(m_five, 0, 2);
    sg->addWidget(m_three, 0, 3);
    sg->addWidget(m_waveform, 1, 0);
    sg->addWidget(m_drawFull, 1, 1);
    sg->addWidget(m_drawOriginal, 1, 2);
    sg->addWidget(m_saveWav, 2, 0);
    sg->addWidget(m_wavFull, 2, 1);
    sg->addWidget(m_wavOriginal, 2, 2);
    m_right->addWidget(sound);
    m_right->addStretch();
    addButtons();
    // The WAV data's scale is kept in the record but not offered.
    m_wavFull->hide();
    m_wavOriginal->hide();

    // Plain radio buttons: each handler sets its whole set.
    const std::vector<std::vector<QRadioButton*>> sets = {
        {m_all, m_five, m_three}, {m_drawFull, m_drawOriginal}, {m_wavFull, m_wavOriginal}};
    for (const std::vector<QRadioButton*>& all : sets)
        for (QRadioButton* r : all) {
            r->setAutoExclusive(false);
            connect(r, &QRadioButton::clicked, this, [this, r, all] {
                for (QRadioButton* o : all)
                    o->setChecked(o == r);
            });
        }
    for (QRadioButton* r : {m_mono, m_stereo, m_byRatio, m_byFrequency})
        r->setAutoExclusive(false);
    connect(m_mono, &QRadioButton::clicked, this, [this] {
        choose({m_mono, m_stereo}, m_mono);
        enableRules();
    });
    connect(m_stereo, &QRadioButton::clicked, this, [this] {
        choose({m_mono, m_stereo}, m_stereo);
        enableRules();
    });
    connect(m_byRatio, &QRadioButton::clicked, this, [this] { chooseRateMode(false); });
    connect(m_byFrequency, &QRadioButton::clicked, this, [this] { chooseRateMode(true); });
    for (QCheckBox* b : {m_playback, m_detect, m_waveform, m_saveWav})
        connect(b, &QCheckBox::toggled, this, [this] { enableRules(); });

    QList<QComboBox*> lists = {m_monoEdge, m_stereoEdge, m_from, m_to};
    vqplugin::translateDialogTexts(this, translator(), "PDMDlg", lists);

    const DecodeDataSetting* c = m_context;
    if (c && (c->settingsFlags & kSettingsValid))
        load(c);
    else
        onDefault();
    if (c && (c->displayFlags & kPdmHidesWav))
        for (QCheckBox* b : {m_saveWav, m_waveform}) {
            b->setChecked(false);
            b->hide();
        }
}

void PDMDlg::choose(std::initializer_list<QRadioButton*> set, QRadioButton* on) {
    for (QRadioButton* r : set)
        r->setChecked(r == on);
}

void PDMDlg::chooseRateMode(bool byFrequency) {
    m_byFrequency->setChecked(byFrequency);
    m_byRatio->setChecked(!byFrequency);
    m_audioRate->setEnabled(byFrequency);
    m_ratio->setEnabled(!byFrequency);
}

void PDMDlg::load(const DecodeDataSetting* c) {
    const uint32_t flags = c->displayFlags;
    for (int r = 0; r < 2; ++r) {
        m_role[r]->setValue(c->roleChannels[r]);
        m_roleText[r]->setText(channelLabel(flags, m_role[r]->value()));
    }
    const uint32_t mode = uint32_t(c->settingWords[kModeWord]);
    const uint32_t rate = uint32_t(c->settingWords[kRateWord]);
    selectIndex(m_from, int(mode >> 12 & 0xF));
    selectIndex(m_to, int(mode >> 16 & 0xF));
    m_pdmRate->setValue(int(rateClock(rate)));
    m_audioRate->setValue(int(rateAudio(rate)));
    selectIndex(m_leftColour, leftColour(mode));
    selectIndex(m_rightColour, rightColour(mode));
    choose({m_mono, m_stereo}, channelMode(mode) ? m_stereo : m_mono);
    m_detect->setChecked(mode & kDetectClock);
    selectIndex(m_monoEdge, (mode & kLatchFalling) ? 1 : 0);
    selectIndex(m_stereoEdge, (mode & kLeftOnFalling) ? 1 : 0);
    m_waveform->setChecked(c->settingsFlags & kDrawWave);
    m_playback->setChecked(c->settingsFlags & kPlayback);
    m_saveWav->setChecked(c->settingsFlags & kSaveWav);
    const int length = playLength(mode);
    m_three->setChecked(length == kThreeSeconds);
    m_five->setChecked(length == kFiveSeconds);
    m_all->setChecked(length == kWholeStream);
    m_drawFull->setChecked(mode & kDisplayFullScale);
    m_drawOriginal->setChecked(!(mode & kDisplayFullScale));
    m_wavFull->setChecked(mode & kWavFullScale);
    m_wavOriginal->setChecked(!(mode & kWavFullScale));
    chooseRateMode(mode & kRateMode);
    selectIndex(m_ratio, int(rateRatioIndex(rate)));
    m_bitStream->setChecked(mode & kBitStreamReport);
    enableRules();
}

void PDMDlg::enableRules() {
    m_pdmRate->setEnabled(!m_detect->isChecked());
    for (QRadioButton* r : {m_all, m_five, m_three})
        r->setEnabled(m_playback->isChecked());
    m_monoEdge->setEnabled(m_mono->isChecked());
    m_stereoEdge->setEnabled(!m_mono->isChecked());
    m_drawFull->setEnabled(m_waveform->isChecked());
    m_drawOriginal->setEnabled(m_waveform->isChecked());
    m_wavFull->setEnabled(m_saveWav->isChecked());
    m_wavOriginal->setEnabled(m_saveWav->isChecked());
}

void PDMDlg::onDefault() {
    const uint32_t flags = m_context ? m_context->displayFlags : 0;
    for (int r = 0; r < 2; ++r) {
        m_role[r]->setValue(r);
        m_roleText[r]->setText(channelLabel(flags, m_role[r]->value()));
    }
    m_pdmRate->setValue(4800);
    m_audioRate->setValue(192);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    selectIndex(m_leftColour, 1);
    selectIndex(m_rightColour, 3);
    m_monoEdge->setCurrentIndex(0);
    m_stereoEdge->setCurrentIndex(0);
    choose({m_mono, m_stereo}, m_mono);
    for (QCheckBox* b : {m_detect, m_playback})
        b->setChecked(true);
    for (QCheckBox* b : {m_waveform, m_saveWav, m_bitStream})
        b->setChecked(false);
    choose({m_all, m_five, m_three}, m_three);
    choose({m_wavFull, m_wavOriginal}, m_wavOriginal);
    choose({m_drawFull, m_drawOriginal}, m_drawOriginal);
    m_ratio->setCurrentIndex(4); // x64
    chooseRateMode(false);
    enableRules();
}

void PDMDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        const bool hidesWav = c->displayFlags & kPdmHidesWav;
        const bool wave = !hidesWav && m_waveform->isChecked();
        const bool wav = !hidesWav && m_saveWav->isChecked();
        c->roleChannels[0] = m_role[0]->value();
        c->roleChannels[1] = m_role[1]->value();
        uint32_t mode = uint32_t(selectedIndex(m_leftColour) & 0xF) |
                        uint32_t(selectedIndex(m_rightColour) & 0xF) << 4 |
                        uint32_t(selectedIndex(m_from)) << 12 | uint32_t(selectedIndex(m_to)) << 16 |
                        uint32_t(selectedIndex(m_monoEdge)) << 8 | uint32_t(selectedIndex(m_stereoEdge)) << 9;
        if (m_detect->isChecked())
            mode |= kDetectClock;
        if (m_drawFull->isChecked())
            mode |= kDisplayFullScale;
        if (m_wavFull->isChecked())
            mode |= kWavFullScale;
        if (!m_five->isChecked())
            mode |= uint32_t(m_three->isChecked() ? kThreeSeconds : kWholeStream) << 24;
        if (!m_mono->isChecked())
            mode |= kPdmStereo;
        if (m_byFrequency->isChecked())
            mode |= kRateMode;
        if (m_bitStream->isChecked())
            mode |= kBitStreamReport;
        c->settingWords[kModeWord] = int32_t(mode);
        c->settingWords[kRateWord] =
            int32_t(uint32_t(m_pdmRate->value()) | uint32_t(m_audioRate->value()) << 16 |
                    uint32_t(selectedIndex(m_ratio)) << 24);
        c->settingWords[kSpareWord] = 0;
        c->settingsFlags = uint16_t(kSettingsValid | (wave ? kDrawWave : 0) |
                                    (m_playback->isChecked() ? kPlayback : 0) | (wav ? kSaveWav : 0));
        c->dialogResult = VQ_DIALOG_ACCEPTED;
        if (wave)
            c->displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
        else
            c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
    }
    QDialog::accept();
}

void PDMDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paintSectionFrame();
}

#include "plugins/tdm/CTDMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/tdm/VkTDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
constexpr uint32_t kTdmHidesWav = 0x2000u; // display flag: the host saves no audio
constexpr int kTdmWaveChannels = 8;        // the waveform draws at most this many lanes
} // namespace

// The WS, clock and data lines of a frame mode over two frames, with their
// slot labels.
class TdmTimingPicture : public QWidget {
public:
    explicit TdmTimingPicture(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("timingPicture"));
        setFixedSize(300, 117);
    }
    void setMode(int mode) {
        m_mode = mode;
        update();
    }
    int mode() const { return m_mode; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        const int x0 = 40, bit = 8, bits = 32;
        p.drawText(2, 22, QStringLiteral("WS"));
        p.drawText(2, 57, QStringLiteral("SCK"));
        p.drawText(2, 92, QStringLiteral("SD"));
        // Where the sync sits in the frame: a one-bit pulse for the bit-width
        // modes, half a frame for the slot-width and I2S modes.
        const bool pulse = m_mode >= tdm::kBitWidthLeft && m_mode <= tdm::kBitWidthMiddle;
        const int lead = m_mode == tdm::kI2sStandard || m_mode == tdm::kBitWidthRight ? 1 : 0;
        QPolygon ws;
        for (int f = 0; f < 2; ++f) {
            const int fx = x0 + f * bits * bit / 2;
            const int high = pulse ? bit : bits * bit / 4;
            ws << QPoint(fx, 30) << QPoint(fx, 10) << QPoint(fx + high, 10) << QPoint(fx + high, 30);
        }
        p.drawPolyline(ws);
        for (int i = 0; i < bits; ++i) {
            const int x = x0 + i * bit / 2;
            p.drawLine(x, 65, x, 45);
            p.drawLine(x, 45, x + bit / 4, 45);
            p.drawLine(x + bit / 4, 45, x + bit / 4, 65);
            p.drawLine(x + bit / 4, 65, x + bit / 2, 65);
        }
        for (int f = 0; f < 2; ++f)
            for (int s = 0; s < 2; ++s) {
                const int x = x0 + (f * bits / 2 + s * bits / 4 + lead) * bit / 2;
                p.drawRect(x, 80, bits / 4 * bit / 2 - 2, 20);
                p.drawText(x + 4, 95, QStringLiteral("Slot %1").arg(s));
            }
    }

private:
    int m_mode = 0;
};

CTDMDlg::CTDMDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("TDM Settings"), {1, 3, 7, 14}, parent) {
    setObjectName(QStringLiteral("CTDMDlg"));
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "Clock Channel (SCK)", "sckChannel", "sckLabel", &m_role[0], &m_roleLabel[0]);
    addChannelRow(cg, 1, "Chip Select (CS)", "wsChannel", "wsLabel", &m_role[1], &m_roleLabel[1]);
    addChannelRow(cg, 2, "Data Channel (SD)", "dataChannel", "dataLabel", &m_role[2], &m_roleLabel[2]);
    setChannelRange(m_role[0], m_role[1]);
    setChannelRange(m_role[2], m_role[2]);

    m_mode = vqplugin::namedList(this, "mode", {});
    for (const char* name : tdm::kModeNames)
        m_mode->addItem(QString::fromLatin1(name));
    m_left->addWidget(m_mode);
    m_picture = new TdmTimingPicture(this);
    m_left->addWidget(m_picture);

    auto* frame = new QGridLayout;
    spinRow(frame, 0, "Slot bits", "slotBits", &m_slotBits, 8, 32, 8, " Bits");
    spinRow(frame, 1, "Audio bits", "audioBits", &m_audioBits, 8, 32, 8, " Bits");
    frame->addWidget(new QLabel(QStringLiteral("Channel Count"), this), 2, 0);
    m_channels = vqplugin::namedList(this, "channelCount", {});
    for (int i = 1; i <= 32; ++i)
        m_channels->addItem(QString::number(i));
    frame->addWidget(m_channels, 2, 1);
    frame->addWidget(new QLabel(QStringLiteral("Latch Edge"), this), 3, 0);
    frame->addWidget(m_latch = vqplugin::namedList(this, "latchEdge", {"Falling", "Rising"}), 3, 1);
    frame->addWidget(new QLabel(QStringLiteral("Start Pulse"), this), 4, 0);
    frame->addWidget(m_startPulse = vqplugin::namedList(this, "startPulse", {"Low", "High"}), 4, 1);
    spinRow(frame, 5, "Data Offset", "dataOffset", &m_offset, 0, 15, 1, "");
    m_left->addLayout(frame);
    m_lsbFirst = named(new QCheckBox(QStringLiteral("LSB First"), this), QStringLiteral("lsbFirst"));
    m_left->addWidget(m_lsbFirst);
    m_left->addStretch();

    m_waveform =
        named(new QCheckBox(QStringLiteral("Display the audio waveform(Only support <= 8 Audio Ch)"), this),
              QStringLiteral("waveform"));
    m_fullScale =
        named(new QCheckBox(QStringLiteral("Enable meet full scale"), this), QStringLiteral("fullScale"));
    m_right->addWidget(m_waveform);
    m_right->addWidget(m_fullScale);
    const vqplugin::SoundReduction sound = vqplugin::soundReductionGroup(this, "Save as CSV file", "saveCsv");
    m_csv = sound.first;
    m_saveWav = sound.saveWav;
    m_align = sound.align;
    m_playback = sound.playback;
    m_all = sound.all;
    m_five = sound.five;
    m_three = sound.three;
    m_right->addWidget(sound.group);
    endRightColumn();

    // Each radio clears the other two, and an unknown stored length may leave all three clear.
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
    connect(m_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onMode(); });

    const DecodeDataSetting* c = m_context;
    if (c && (c->settingsFlags & tdm::kSettingsValid))
        load(c);
    else
        onDefault();
    if (c && (c->displayFlags & kTdmHidesWav)) {
        for (QCheckBox* b : {m_saveWav, m_waveform}) {
            b->setChecked(false);
            b->hide();
        }
    }
}

void CTDMDlg::spinRow(QGridLayout* grid, int row, const char* caption, const char* name, QSpinBox** spin,
                      int lo, int hi, int step, const char* suffix) {
    grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
    auto* s = named(new QSpinBox(this), QString::fromLatin1(name));
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setPrefix(QStringLiteral(" "));
    s->setSuffix(QString::fromLatin1(suffix));
    grid->addWidget(s, row, 1);
    *spin = s;
}

int CTDMDlg::loadDefaults(DecodeDataSetting* c) {
    if (!c)
        return 0;
    for (int r = 0; r < 3; ++r)
        c->roleChannels[r] = r;
    c->settingWords[tdm::kFrameWord] = int32_t(tdm::kDefaultFrameWord);
    c->settingWords[tdm::kAudioWord] = int32_t(tdm::kDefaultAudioWord);
    c->settingWords[tdm::kOptionWord] = int32_t(tdm::kDefaultOptionWord);
    c->settingsFlags = 0; // not yet chosen by the user
    c->roleCount = 3;
    if (c->size == VQ_DECODE_DATA_SETTING_SIZE)
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    return 1;
}

void CTDMDlg::load(const DecodeDataSetting* c) {
    for (int r = 0; r < 3; ++r) {
        m_role[r]->setValue(c->roleChannels[r]);
        updateChannelLabel(m_role[r], m_roleLabel[r]);
    }
    const uint32_t frame = uint32_t(c->settingWords[tdm::kFrameWord]);
    const uint32_t audio = uint32_t(c->settingWords[tdm::kAudioWord]);
    const uint32_t option = uint32_t(c->settingWords[tdm::kOptionWord]);
    const int s = int(frame & 0xFF), a = int(audio >> 24);
    m_slotBits->setValue(s == 0 || s > 32 ? 16 : s);
    m_audioBits->setValue(a == 0 || a > 32 ? 16 : a);
    m_offset->setValue(int(frame >> 28));
    selectIndex(m_from, int(frame >> 16 & 0xFF));
    selectIndex(m_to, int(frame >> 24 & 0xF));
    selectIndex(m_mode, int(frame >> 8 & 0xF));
    selectIndex(m_channels, int(frame >> 12 & 0xF));
    m_latch->setCurrentIndex(option & tdm::kLatchRising ? 1 : 0);
    m_startPulse->setCurrentIndex(option & tdm::kStartPulseHigh ? 1 : 0);
    m_lsbFirst->setChecked(option & tdm::kLsbFirst);
    m_csv->setChecked(option & tdm::kValueFiles);
    m_fullScale->setChecked(option & tdm::kMeetFullScale);
    m_align->setChecked(option & tdm::kAlignRates);
    m_playback->setChecked(c->settingsFlags & tdm::kPlayback);
    m_saveWav->setChecked(c->settingsFlags & tdm::kSaveWav);
    m_waveform->setChecked(c->settingsFlags & tdm::kDisplayWave);
    const int length = tdm::playbackLength(option);
    m_all->setChecked(length == tdm::kPlayAll);
    m_five->setChecked(length == tdm::kPlayFive);
    m_three->setChecked(length == tdm::kPlayThree);
    onPlayback();
    onChannelCount();
    onMode();
}

void CTDMDlg::onDefault() {
    for (int r = 0; r < 3; ++r) {
        m_role[r]->setValue(r);
        updateChannelLabel(m_role[r], m_roleLabel[r]);
    }
    m_audioBits->setValue(8);
    m_slotBits->setValue(8);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_mode->setCurrentIndex(0);
    m_channels->setCurrentIndex(1);
    for (QCheckBox* b : {m_waveform, m_playback, m_saveWav, m_fullScale, m_align, m_lsbFirst, m_csv})
        b->setChecked(false);
    m_latch->setCurrentIndex(0);
    m_startPulse->setCurrentIndex(1);
    m_all->setChecked(true);
    m_five->setChecked(false);
    m_three->setChecked(false);
    m_waveform->setEnabled(true);
    m_fullScale->setEnabled(true);
    m_offset->setValue(0);
    onPlayback();
    onChannelCount();
    onMode();
}

void CTDMDlg::onPlayback() {
    const bool on = m_playback->isChecked();
    for (QRadioButton* r : {m_all, m_five, m_three})
        r->setEnabled(on);
}

void CTDMDlg::onChannelCount() {
    const bool few = selectedIndex(m_channels) < kTdmWaveChannels;
    m_waveform->setEnabled(few);
    m_fullScale->setEnabled(few);
    if (m_ok)
        m_ok->setEnabled(entriesValid());
}

void CTDMDlg::onMode() {
    const bool standard = selectedIndex(m_mode) == tdm::kI2sStandard;
    m_offset->setEnabled(!standard);
    m_picture->setMode(selectedIndex(m_mode));
}

bool CTDMDlg::entriesValid() const {
    return selectedIndex(m_channels) < 16;
}

void CTDMDlg::accept() {
    if (!entriesValid())
        return;
    if (m_context) {
        DecodeDataSetting* c = m_context;
        for (int r = 0; r < 3; ++r)
            c->roleChannels[r] = m_role[r]->value();
        const uint32_t s = uint32_t(m_slotBits->value()), a = uint32_t(m_audioBits->value());
        const uint32_t count = uint32_t(selectedIndex(m_channels));
        const bool few = count < uint32_t(kTdmWaveChannels);
        c->settingWords[tdm::kFrameWord] =
            int32_t(uint32_t(m_offset->value()) << 28 | uint32_t(selectedIndex(m_to)) << 24 |
                    uint32_t(selectedIndex(m_from)) << 16 | count << 12 |
                    uint32_t(selectedIndex(m_mode)) << 8 | (a > s ? a : s));
        c->settingWords[tdm::kAudioWord] = int32_t(a << 24);
        uint32_t option = (m_align->isChecked() ? tdm::kAlignRates : 0u) |
                          (m_latch->currentIndex() == 1 ? tdm::kLatchRising : 0u) |
                          (m_startPulse->currentIndex() == 1 ? tdm::kStartPulseHigh : 0u) |
                          (m_lsbFirst->isChecked() ? tdm::kLsbFirst : 0u) |
                          (m_csv->isChecked() ? tdm::kValueFiles : 0u);
        option |= uint32_t(m_five->isChecked()    ? tdm::kPlayFive
                           : m_three->isChecked() ? tdm::kPlayThree
                                                  : 0)
                  << 24;
        if (few && m_fullScale->isChecked())
            option |= tdm::kMeetFullScale;
        c->settingWords[tdm::kOptionWord] = int32_t(option);
        const bool wave = few && m_waveform->isChecked();
        c->settingsFlags =
            uint16_t(tdm::kSettingsValid | (m_playback->isChecked() ? tdm::kPlayback : 0) |
                     (m_saveWav->isChecked() ? tdm::kSaveWav : 0) | (wave ? tdm::kDisplayWave : 0));
        c->dialogResult = VQ_DIALOG_ACCEPTED;
        if (wave)
            c->displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
        else
            c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
    }
    QDialog::accept();
}

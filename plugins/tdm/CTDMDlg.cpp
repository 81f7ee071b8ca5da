/*
 * Builds the TDM settings dialog from the declared rows and adds what the declaration does not
 * express. The constructor looks up three row widgets by index, puts a timing picture under the
 * frame mode and connects the combo signals. From then on a mode change updates the picture and
 * the offset box, and a channel count change updates the OK button. On the storing side, accept
 * refuses an invalid count and adjustStored raises the slot width.
 */
#include "plugins/tdm/CTDMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/tdm/VkTDM.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kTdmWaveChannels = 8; // the waveform draws at most this many lanes

const AudioRows kTdmAudioRows = {tdm::kRowSaveCsv,
                                 tdm::kRowSaveWav,
                                 tdm::kRowAlign,
                                 tdm::kRowPlayback,
                                 tdm::kRowPlayLength,
                                 tdm::kRowWaveform,
                                 tdm::kRowChannelCount,
                                 kTdmWaveChannels,
                                 {tdm::kRowWaveform, tdm::kRowFullScale},
                                 2,
                                 true};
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
        // Lead counts clock periods of bit / 2 = 4 pixels, so slot 0 starts at x 44 instead of 40.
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
    : DeclaredAudioDlg(context, tdm::kSettings, kTdmAudioRows, parent) {
    setObjectName(QStringLiteral("CTDMDlg"));
    // A cast gives null when the row holds another kind of widget; the code below relies on all
    // three, so the row indexes must match the settings table.
    m_mode = qobject_cast<QComboBox*>(declaredControls().control(tdm::kRowMode));
    m_channels = qobject_cast<QComboBox*>(declaredControls().control(tdm::kRowChannelCount));
    m_offset = qobject_cast<QSpinBox*>(declaredControls().control(tdm::kRowDataOffset));
    m_picture = new TdmTimingPicture(this);
    m_left->insertWidget(m_left->indexOf(m_mode) + 1, m_picture);
    connect(m_channels, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onChannelCount(); });
    connect(m_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onMode(); });
    // The signals report only later changes, so both handlers run once here to set the starting
    // state.
    onChannelCount();
    onMode();
}

void CTDMDlg::onDefault() {
    DeclaredAudioDlg::onDefault();
    // currentIndexChanged stays silent when the default equals the current index, so both handlers
    // are called directly; running them twice changes nothing.
    onChannelCount();
    onMode();
}

void CTDMDlg::onChannelCount() {
    if (m_ok)
        m_ok->setEnabled(entriesValid());
}

void CTDMDlg::onMode() {
    const int mode = vqplugin::selectedIndex(m_mode);
    m_offset->setEnabled(mode != tdm::kI2sStandard);
    m_picture->setMode(mode);
}

bool CTDMDlg::entriesValid() const {
    // The index counts from 0: 15 means 16 channels and fits the four-bit field, 16 means 17
    // channels and does not.
    return vqplugin::selectedIndex(m_channels) < 16;
}

void CTDMDlg::adjustStored(std::vector<int32_t>& values) const {
    DeclaredAudioDlg::adjustStored(values);
    // Runs after the base class, on values already adjusted. Slot 16 with audio 24 is stored as
    // slot 24.
    values[tdm::kRowSlotBits] = std::max(values[tdm::kRowSlotBits], values[tdm::kRowAudioBits]);
}

void CTDMDlg::accept() {
    // Checked again because a call to accept does not depend on the OK button being enabled.
    if (!entriesValid())
        return;
    DeclaredAudioDlg::accept();
}

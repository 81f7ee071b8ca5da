#include "plugins/irda/IrDADlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/irda/VkIrDA.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace irda;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

// The rate of an entry in `unit` bit/s, held to its range; false when the
// text is no number.
bool irdaRateEntry(const QLineEdit* edit, double low, double high, double unit, double* rate) {
    bool ok = false;
    const double v = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    if (!ok)
        return false;
    *rate = std::min(std::max(v, low), high) * unit;
    return true;
}

} // namespace

IrDADlg::IrDADlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("IrDA Settings"), {0, 1, 2, 3}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    cg->addWidget(new QLabel(QStringLiteral("LA channel"), this), 0, 0);
    m_channel = named(new QComboBox(this), QStringLiteral("channel"));
    addChannelItems(m_channel, m_context ? m_context->displayFlags : 0,
                    m_context ? m_context->channelCount : 0);
    cg->addWidget(m_channel, 0, 1);
    m_invert = named(new QCheckBox(QStringLiteral("Invert Waveform"), this), QStringLiteral("invert"));
    cg->addWidget(m_invert, 1, 0, 1, 2);

    auto* modeBox = new QGroupBox(QStringLiteral("Mode"), this);
    auto* mg = new QGridLayout(modeBox);
    m_sir = named(new QRadioButton(QStringLiteral("SIR"), modeBox), QStringLiteral("sir"));
    m_hdlc = named(new QRadioButton(QStringLiteral("HDLC"), modeBox), QStringLiteral("hdlc"));
    m_fir = named(new QRadioButton(QStringLiteral("4PPM(FIR)"), modeBox), QStringLiteral("fir"));
    m_sirRate = named(new QLineEdit(modeBox), QStringLiteral("sirRate"));
    m_hdlcRate = named(new QLineEdit(modeBox), QStringLiteral("hdlcRate"));
    m_sirLabels[0] = new QLabel(QStringLiteral("Transfer Rate"), modeBox);
    m_sirLabels[1] = new QLabel(QStringLiteral("Kbps (2.4Kbps ~ 115.2Kbps)"), modeBox);
    m_hdlcLabels[0] = new QLabel(QStringLiteral("Transfer Rate"), modeBox);
    m_hdlcLabels[1] = new QLabel(QStringLiteral("Mbps (0.576Mbps ~ 1.152Mbps)"), modeBox);
    mg->addWidget(m_sir, 0, 0);
    mg->addWidget(m_sirLabels[0], 0, 1);
    mg->addWidget(m_sirRate, 0, 2);
    mg->addWidget(m_sirLabels[1], 0, 3);
    mg->addWidget(m_hdlc, 1, 0);
    mg->addWidget(m_hdlcLabels[0], 1, 1);
    mg->addWidget(m_hdlcRate, 1, 2);
    mg->addWidget(m_hdlcLabels[1], 1, 3);
    mg->addWidget(m_fir, 2, 0);
    m_left->addWidget(modeBox);
    m_left->addStretch();
    for (QRadioButton* r : {m_sir, m_hdlc, m_fir})
        connect(r, &QRadioButton::toggled, this, [this] { showRateRows(); });
    for (QLineEdit* e : {m_sirRate, m_hdlcRate})
        connect(e, &QLineEdit::textChanged, this, [this] { showRateRows(); });

    addColourRows(addColourGrid(m_right), 0,
                  {{"Start / STA", "colourStart", &m_colours[0]},
                   {"Data", "colourData", &m_colours[1]},
                   {"STOP / STO", "colourStop", &m_colours[2]},
                   {"Addr", "colourAddress", &m_colours[3]},
                   {"CRC", "colourCrc", &m_colours[4]}});
    endRightColumn("From", "to");
    load();
}

void IrDADlg::showRateRows() {
    const bool sir = m_sir->isChecked(), hdlc = m_hdlc->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_sirRate), static_cast<QWidget*>(m_sirLabels[0]),
                       static_cast<QWidget*>(m_sirLabels[1])})
        w->setEnabled(sir);
    for (QWidget* w : {static_cast<QWidget*>(m_hdlcRate), static_cast<QWidget*>(m_hdlcLabels[0]),
                       static_cast<QWidget*>(m_hdlcLabels[1])})
        w->setEnabled(hdlc);
    // OK waits for a number in the chosen rate entry.
    double rate = 0;
    const bool valid = sir    ? irdaRateEntry(m_sirRate, 2.4, 115.2, 1000.0, &rate)
                       : hdlc ? irdaRateEntry(m_hdlcRate, 0.576, 1.152, 1000000.0, &rate)
                              : true;
    if (m_ok)
        m_ok->setEnabled(valid);
}

void IrDADlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c) {
        onDefault();
        return;
    }
    selectIndex(m_channel, c->roleChannels[0]);
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    const uint32_t colour = uint32_t(c->settingWords[kWordColour]);
    for (int i = 0; i < 5; ++i)
        selectIndex(m_colours[i], int((colour >> (4 * i)) & 0xF));
    m_invert->setChecked((colour & kInvertBit) != 0);
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    const int32_t rate = c->settingWords[kWordRate];
    m_sir->setChecked((mode & kModeSir) != 0);
    m_hdlc->setChecked(!(mode & kModeSir) && (mode & kModeHdlc));
    m_fir->setChecked(!(mode & (kModeSir | kModeHdlc)));
    if (mode & kModeSir)
        m_sirRate->setText(QString::asprintf("%f", double(float(rate) / 1000.0f)));
    if (mode & kModeHdlc)
        m_hdlcRate->setText(QString::asprintf("%f", double(float(rate) / 1000000.0f)));
    showRateRows();
}

void IrDADlg::onDefault() {
    selectIndex(m_channel, 0);
    m_invert->setChecked(false);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    for (int i = 0; i < 5; ++i)
        selectIndex(m_colours[i], i);
    m_fir->setChecked(true);
    showRateRows();
}

void IrDADlg::accept() {
    if (!m_context) {
        QDialog::accept();
        return;
    }
    // The rate is checked before any word is written: a refused OK leaves
    // the record as it was, for a later Cancel.
    double rate = kFirRate;
    bool valid = true;
    if (m_sir->isChecked())
        valid = irdaRateEntry(m_sirRate, 2.4, 115.2, 1000.0, &rate);
    else if (m_hdlc->isChecked())
        valid = irdaRateEntry(m_hdlcRate, 0.576, 1.152, 1000000.0, &rate);
    const int32_t bits = int32_t(rate);
    if (!valid || m_context->sampleRate < bits) {
        vqplugin::messageBox(this, windowTitle(), QString::fromLatin1(kRateTooLowText));
        return;
    }
    DecodeDataSetting* c = m_context;
    c->settingsFlags = uint16_t(c->settingsFlags | 1u);
    c->roleChannels[0] = selectedIndex(m_channel);
    c->settingWords[kWordRange] =
        int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
    uint32_t colour = 0;
    for (int i = 0; i < 5; ++i)
        colour |= uint32_t(selectedIndex(m_colours[i])) << (4 * i);
    if (m_invert->isChecked())
        colour |= kInvertBit;
    c->settingWords[kWordColour] = int32_t(colour);
    c->settingWords[kWordMode] = int32_t(uint32_t(m_sir->isChecked()) | uint32_t(m_hdlc->isChecked()) << 1 |
                                         uint32_t(m_fir->isChecked()) << 2);
    c->settingWords[kWordRate] = bits;
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    QDialog::accept();
}

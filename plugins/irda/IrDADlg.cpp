#include "plugins/irda/IrDADlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/irda/VkIrDA.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace irda;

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
    : DeclaredSettingsDlg(context, kSettings, parent), m_sir(findChild<QRadioButton*>(QStringLiteral("sir"))),
      m_hdlc(findChild<QRadioButton*>(QStringLiteral("hdlc"))),
      m_fir(findChild<QRadioButton*>(QStringLiteral("fir"))) {
    // The mode box again as a grid, each rate row beside its mode.
    QWidget* modeBox = m_sir->parentWidget();
    delete modeBox->layout();
    auto* mg = new QGridLayout(modeBox);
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
    // The tab order stays the table's, the rate entries after their modes.
    setTabOrder(m_sir, m_sirRate);
    setTabOrder(m_sirRate, m_hdlc);
    setTabOrder(m_hdlc, m_hdlcRate);
    setTabOrder(m_hdlcRate, m_fir);

    if (const DecodeDataSetting* c = context; c && (c->settingsFlags & 1)) {
        const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
        const int32_t rate = c->settingWords[kWordRate];
        if (mode & kModeSir)
            m_sirRate->setText(QString::asprintf("%f", double(float(rate) / 1000.0f)));
        if (mode & kModeHdlc)
            m_hdlcRate->setText(QString::asprintf("%f", double(float(rate) / 1000000.0f)));
    }
    for (QRadioButton* r : {m_sir, m_hdlc, m_fir})
        connect(r, &QRadioButton::toggled, this, [this] { showRateRows(); });
    for (QLineEdit* e : {m_sirRate, m_hdlcRate})
        connect(e, &QLineEdit::textChanged, this, [this] { showRateRows(); });
    showRateRows();
}

bool IrDADlg::chosenRate(int32_t* bits) const {
    double rate = kFirRate;
    bool valid = true;
    if (m_sir->isChecked())
        valid = irdaRateEntry(m_sirRate, 2.4, 115.2, 1000.0, &rate);
    else if (m_hdlc->isChecked())
        valid = irdaRateEntry(m_hdlcRate, 0.576, 1.152, 1000000.0, &rate);
    *bits = int32_t(rate);
    return valid;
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
    int32_t bits = 0;
    if (m_ok)
        m_ok->setEnabled(chosenRate(&bits));
}

void IrDADlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    showRateRows();
}

void IrDADlg::accept() {
    if (!m_context) {
        QDialog::accept();
        return;
    }
    // The rate is checked before any word is written: a refused OK leaves
    // the record as it was, for a later Cancel.
    int32_t bits = 0;
    if (!chosenRate(&bits) || m_context->sampleRate < bits) {
        vqplugin::messageBox(this, windowTitle(), QString::fromLatin1(kRateTooLowText));
        return;
    }
    DeclaredSettingsDlg::accept();
}

void IrDADlg::adjustStored(std::vector<int32_t>& values) const {
    int32_t bits = kFirRate;
    chosenRate(&bits);
    values[size_t(kSettingRate)] = bits;
}

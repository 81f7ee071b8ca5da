/*
 * Builds the DisplayPort AUX trigger dialog and moves its settings between the controls and a
 * DP_AUX_ClauseStruct. The constructor creates the form, then the model, then the clause view, and
 * only then loads the controls from the model. syncControls carries port, channel, rate and simple
 * triggers in both directions. The rate is typed in kbit/s but kept as a half-bit rate, where 0
 * stands for no usable rate and marks the field as wrong.
 */
#include "widgets/triggers/dpaux/DP_AUX_Trigger.h"

#include "widgets/triggers/cEditValueChecker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {
// In kbit/s; shown by a new form, by the Default button and for a stored rate of 0.
const char kDefaultRate[] = "1000";
} // namespace

void DP_AUX_Trigger::install() {
    installAs<DP_AUX_Trigger>(kDPAuxTriggerType);
}

DP_AUX_Trigger::DP_AUX_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    // Set before loading, because a spin box clamps setValue to the range in force: with 16
    // channels a stored channel 20 shows as 15.
    spAuxCh->setRange(0, m_iChannelCount - 1);
    openClauseView(kDPAuxCondCount);
    openFrom(*m_pModel);
    if (!m_pModel->isApplied()) {
        // The model starts from what the defaults show, not the block's.
        m_pModel->halfBitRate = halfBitRateOf(leDatRate->text());
        syncControls(true, *m_pModel);
    }
    // Connected only after loading, so the texts set so far did not run checkRate; the call below
    // checks the opening text once, after the OK button has been handed over.
    connect(leDatRate, &QLineEdit::textChanged, this, &DP_AUX_Trigger::checkRate);
    setOkButton(bnOK);
    checkRate();
}

void DP_AUX_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("DP_AUX_Trigger", 797, 621);

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QGridLayout(groupBox_3);
    raAuxPort = new QRadioButton(QStringLiteral("DP_AUX Port"), groupBox_3);
    raLaPort = new QRadioButton(QStringLiteral("LA Port"), groupBox_3);
    lbCH = new QLabel(QStringLiteral("DP_Aux"), groupBox_3);
    spAuxCh = new QSpinBox(groupBox_3);
    gc->addWidget(raAuxPort, 0, 0, 1, 2);
    gc->addWidget(raLaPort, 1, 0, 1, 2);
    gc->addWidget(lbCH, 2, 0);
    gc->addWidget(spAuxCh, 2, 1);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Data Rate"), this);
    auto* gr = new QGridLayout(groupBox);
    gr->setVerticalSpacing(5);
    gr->setContentsMargins(gr->contentsMargins().left(), 3, gr->contentsMargins().right(), 3);
    leDatRate = new QLineEdit(QString::fromLatin1(kDefaultRate), groupBox);
    leDatRate->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    label = new QLabel(QStringLiteral("KHz"), groupBox);
    label->setAlignment(Qt::AlignCenter);
    gr->addWidget(leDatRate, 0, 0);
    gr->addWidget(label, 0, 1);
    left->addWidget(groupBox);

    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&cbTrigMaStart, "cbTrigMaStart", "SOF(Source)"},
                                  {&cbTrigMaEnd, "cbTrigMaEnd", "EOF(Source)"},
                                  {&cbTrigSlStart, "cbTrigSlStart", "SOF(Sink)"},
                                  {&cbTrigSlEnd, "cbTrigSlEnd", "EOF(Sink)"},
                                  {&cbChkTimeout, "cbChkTimeout", "No Reply"}});

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"}, {raAuxPort, "raAuxPort"}, {raLaPort, "raLaPort"},   {lbCH, "lbCH"},
        {spAuxCh, "spAuxCh"},       {groupBox, "groupBox"},   {leDatRate, "leDatRate"}, {label, "label"},
    };
    endForm(left, QSize(650, 561), true, names);
}

// Trims the text, scales it and drops the fraction; "abc", "-5" and an empty text all give 0.
quint32 DP_AUX_Trigger::halfBitRateOf(const QString& text) {
    bool ok = false;
    const double kbps = QLocale::c().toDouble(text.trimmed(), &ok);
    // The C locale also reads "nan", which would pass the <= 0 test, so isfinite has to catch it.
    if (!ok || !std::isfinite(kbps) || kbps <= 0)
        return 0;
    const double rate = std::trunc(kbps * DP_AUX_ClauseStruct::kHalfBitRatePerKbps);
    // Tested while still a double, since converting a value beyond 32 bits to quint32 is
    // undefined; a product of 0.4 has become 0 and fails the lower bound.
    return rate >= 1.0 && rate <= 4294967295.0 ? quint32(rate) : 0;
}

// Gives six significant digits, so a rate worth 1234.567 kbit/s shows as 1234.57 and one worth
// 1000000 as 1e+06, a form halfBitRateOf can read back.
QString DP_AUX_Trigger::rateText(quint32 halfBitRate) {
    if (halfBitRate == 0)
        return QString::fromLatin1(kDefaultRate);
    return QString::number(double(halfBitRate) / DP_AUX_ClauseStruct::kHalfBitRatePerKbps, 'g', 6);
}

void DP_AUX_Trigger::checkRate() {
    // A rate of 0 would send zero sample timing; OK waits for a real one.
    const bool err = halfBitRateOf(leDatRate->text()) == 0;
    cEditValueChecker::markError(leDatRate, err);
    onEditValueErr(leDatRate, err);
}

void DP_AUX_Trigger::followPort() {
    const bool la = raLaPort->isChecked();
    spAuxCh->setEnabled(la);
    lbCH->setEnabled(la);
}

void DP_AUX_Trigger::syncControls(bool toModel, DP_AUX_ClauseStruct& m) {
    using D = DP_AUX_ClauseStruct;
    const std::pair<QCheckBox*, quint8> simple[] = {
        {cbTrigMaStart, D::SofSource}, {cbTrigMaEnd, D::EofSource}, {cbTrigSlStart, D::SofSink},
        {cbTrigSlEnd, D::EofSink},     {cbChkTimeout, D::NoReply},
    };
    if (toModel) {
        m.port = raAuxPort->isChecked() ? 1 : 0;
        m.setChannel(0, spAuxCh->value());
        m.halfBitRate = halfBitRateOf(leDatRate->text());
        // Bits of simpleTriggers that have no check box here are carried over; the five known ones
        // are cleared first, so that an unticked box drops its flag.
        quint32 kept = m.simpleTriggers;
        for (const auto& s : simple)
            kept &= ~quint32(s.second);
        m.simpleTriggers = checkedFlags(simple, kept);
        return;
    }
    const bool port = m.isPortMapping();
    raAuxPort->setChecked(port);
    raLaPort->setChecked(!port);
    // setChecked emits no clicked signal, so followPort does not run during a load and the spin
    // box is enabled here.
    spAuxCh->setEnabled(!port);
    spAuxCh->setValue(m.channel(0));
    leDatRate->setText(rateText(m.halfBitRate));
    showFlags(simple, m.simpleTriggers);
}

// Replacing a bad rate text emits textChanged, so checkRate takes the error mark away.
void DP_AUX_Trigger::on_bnDefault_clicked() {
    raLaPort->setChecked(true);
    spAuxCh->setValue(0);
    for (QCheckBox* c : {cbTrigMaStart, cbTrigMaEnd, cbTrigSlStart, cbTrigSlEnd, cbChkTimeout})
        c->setChecked(false);
    leDatRate->setText(QString::fromLatin1(kDefaultRate));
    resetClause();
}

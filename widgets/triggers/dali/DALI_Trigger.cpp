/*
 * Builds the DALI trigger dialog around a shared clause editor and moves its own fields to and
 * from the model. The constructor creates the controls, then the model, and then shows the model
 * in them; syncControls is the single place where channel, rate and event flags are copied in
 * either direction. The rate text is checked on every change, and an invalid one is reported
 * through onEditValueErr.
 */
#include "widgets/triggers/dali/DALI_Trigger.h"

#include "engine/triggers/dali/DALI_ClauseStruct.h"
#include "engine/triggers/dali/DALI_TrigObj.h"
#include "widgets/triggers/dali/DALI_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const char kDefaultRate[] = "1200";
} // namespace

void DALI_Trigger::install() {
    installAs<DALI_Trigger>(kDALITriggerType);
}

DALI_Trigger::DALI_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    // Set before the model is shown, because a spin box clamps what it is given to its current
    // range. With 16 channels the range is 0 to 15.
    spCCCH->setRange(0, m_iChannelCount - 1);
    openClauseView(8);
    openFrom(*m_pModel);
    // Hidden boxes still hold their state, so syncControls can write the flags back as they were
    // read.
    for (QCheckBox* c : {cbChkFrame, cbChkIdleB, cbChkIdleF, cbDaliLow, cbTrigData})
        c->hide();
    // The rate the user entered comes back; a block without one opens at
    // the default rate.
    if (m_pModel->dataRate == 0)
        leDatRate->setText(QString::fromLatin1(kDefaultRate));
    // Connected after the rate has been filled in, so the text set so far was not checked; the
    // direct call at the end makes up for that.
    connect(leDatRate, &QLineEdit::textChanged, this, [this] { checkDataRate(); });
    setOkButton(bnOK);
    checkDataRate();
}

void DALI_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("DALI_Trigger", 872, 621);
    setWindowTitle(QStringLiteral("Form"));
    QFont fontB;
    fontB.setPointSize(9);

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QHBoxLayout(groupBox_3);
    lbCH = new QLabel(QStringLiteral("DALI"), groupBox_3);
    spCCCH = new QSpinBox(groupBox_3);
    gc->addWidget(lbCH);
    gc->addWidget(spCCCH);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Data Rate"), this);
    auto* gr = new QHBoxLayout(groupBox);
    leDatRate = new QLineEdit(QString::fromLatin1(kDefaultRate), groupBox);
    leDatRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bps = new QLabel(QStringLiteral("bps"), groupBox);
    bps->setObjectName(QStringLiteral("label"));
    bps->setAlignment(Qt::AlignCenter);
    gr->addWidget(leDatRate);
    gr->addWidget(bps);
    left->addWidget(groupBox);

    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&cbTrigStart, "cbTrigStart", "Start of frame"},
                                  {&cbTrigEnd, "cbTrigEnd", "End of frame"},
                                  {&cbTrigData, "cbTrigData", "Trig Data"},
                                  {&cbDaliLow, "cbDaliLow", "DaliLow"},
                                  {&cbChkFrame, "cbChkFrame", "Chk Frame"},
                                  {&cbChkIdleF, "cbChkIdleF", "cbChkIdleF"},
                                  {&cbChkIdleB, "cbChkIdleB", "cbChkIdleB"}});
    for (QCheckBox* c : {cbTrigData, cbDaliLow, cbChkFrame, cbChkIdleF, cbChkIdleB})
        c->setFont(fontB);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"}, {lbCH, "lbCH"},           {spCCCH, "spCCCH"},
        {groupBox, "groupBox"},     {leDatRate, "leDatRate"},
    };
    endForm(left, QSize(650, 561), true, names);
}

quint32 DALI_Trigger::parseDataRate(const QString& text) {
    return parseWholeRate(text);
}

// Rate 0 and text that is no rate look the same here, and both count as an error.
void DALI_Trigger::checkDataRate() {
    const bool err = parseDataRate(leDatRate->text()) == 0;
    cEditValueChecker::markError(leDatRate, err);
    onEditValueErr(leDatRate, err);
}

// With toModel set the controls are written to the model, otherwise the model is shown in the
// controls. Both directions use the one flag table, so a flag added there is covered both ways.
void DALI_Trigger::syncControls(bool toModel, DALI_ClauseStruct& m) {
    using D = DALI_ClauseStruct;
    const std::pair<QCheckBox*, quint16> flags[] = {
        {cbTrigStart, D::StartOfFrame}, {cbTrigEnd, D::EndOfFrame}, {cbTrigData, D::TrigData},
        {cbDaliLow, D::DaliLow},        {cbChkFrame, D::ChkFrame},  {cbChkIdleF, D::ChkIdleF},
        {cbChkIdleB, D::ChkIdleB},
    };
    if (toModel) {
        m.setChannel(0, spCCCH->value());
        // Text that is no rate is stored as 0, the value for which the constructor shows the
        // default rate.
        m.dataRate = parseDataRate(leDatRate->text());
        m.simpleFlags = checkedFlags(flags);
        return;
    }
    spCCCH->setValue(m.channel(0));
    leDatRate->setText(QString::number(m.dataRate));
    showFlags(flags, m.simpleFlags);
}

// The five hidden flags are not touched here. Setting the rate text runs checkDataRate when the
// text changes, which also removes an earlier error mark.
void DALI_Trigger::on_bnDefault_clicked() {
    spCCCH->setValue(0);
    cbTrigStart->setChecked(false);
    cbTrigEnd->setChecked(false);
    leDatRate->setText(QString::fromLatin1(kDefaultRate));
    resetClause();
}

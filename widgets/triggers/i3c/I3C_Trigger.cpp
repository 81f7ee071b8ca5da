/*
 * Extends the I2C family's trigger form with the I3C controls and carries the error-trigger flags
 * between check boxes and clause model. The constructor adds the widgets first, then creates the
 * model, binds the port field to it and finishes the construction. protocolToModel() and
 * protocolFromModel() mirror each other over the same ten flags, so a new error box needs a line
 * in both as well as an entry in errorBoxes().
 */
#include "widgets/triggers/i3c/I3C_Trigger.h"

#include "engine/triggers/i3c/I3C_ClauseStruct.h"
#include "widgets/triggers/i3c/I3C_TrigObjWidget.h"
#include "widgets/triggers/i3c/cSetI3CTimingViolationDlg.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// I3C, MCTP over I3C, MCTP over SMBus/I2C: one dialog, one command.
constexpr int kTriggerTypes[] = {32, 49, 50};

I2CFamilyTrigger::Form i3cForm() {
    I2CFamilyTrigger::Form f;
    f.clauseSize = QSize(651, 561);
    return f;
}
} // namespace

void I3C_Trigger::install() {
    for (int type : kTriggerTypes)
        installAs<I3C_Trigger>(type);
}

// The second argument goes unused. The body builds on widgets the base class has already made,
// such as groupBox_3, gbSimpleTrig and gbClauseTrig.
I3C_Trigger::I3C_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : I2CFamilyTriggerOf(block, channelCount, parent, i3cForm()) {
    setObjectName(QStringLiteral("I3C_Trigger"));
    resize(799, 611);
    bnTimingViolation = new QPushButton(QStringLiteral("Timing Violation"), groupBox_3);
    channelGrid()->addWidget(bnTimingViolation, 4, 0, 1, 3);

    // ACK and NACK are no simple triggers of I3C: their boxes stay hidden in
    // the clause group, so the flags keep the block's values until Default.
    for (QCheckBox* c : {ckNACK, ckACK}) {
        c->setParent(gbClauseTrig);
        c->hide();
    }

    gbErrTrig = new QGroupBox(QStringLiteral("Error Trigger"), this);
    auto* ge = new QGridLayout(gbErrTrig);
    ge->addWidget(new QLabel(QStringLiteral("SDR"), gbErrTrig), 0, 0, 1, 2);
    for (int k = 0; k < 6; ++k) {
        ckTE[k] = new QCheckBox(QStringLiteral("TE%1").arg(k), gbErrTrig);
        ckTE[k]->setObjectName(QStringLiteral("ckTE%1").arg(k));
        // Two boxes share a row below the SDR caption in row 0: TE0 and TE1 land in row 1, TE5 in
        // row 1 + 5 / 2 = 3, column 1. That leaves row 4 for the separating line.
        ge->addWidget(ckTE[k], 1 + k / 2, k % 2);
    }
    auto* line = new QFrame(gbErrTrig);
    line->setFrameShape(QFrame::HLine);
    ge->addWidget(line, 4, 0, 1, 2);
    ge->addWidget(new QLabel(QStringLiteral("DDR"), gbErrTrig), 5, 0, 1, 2);
    ckCRCErr = new QCheckBox(QStringLiteral("CRC"), gbErrTrig);
    ckParityErr = new QCheckBox(QStringLiteral("Parity"), gbErrTrig);
    ckPreambleErr = new QCheckBox(QStringLiteral("Preamble"), gbErrTrig);
    ckReadDdrNackErr = new QCheckBox(QStringLiteral("Read DDR NACK"), gbErrTrig);
    ge->addWidget(ckCRCErr, 6, 0);
    ge->addWidget(ckParityErr, 6, 1);
    ge->addWidget(ckPreambleErr, 7, 0);
    ge->addWidget(ckReadDdrNackErr, 7, 1);
    // Looking the index up keeps the error group directly below the simple triggers, whatever else
    // the column holds.
    leftColumn()->insertWidget(leftColumn()->indexOf(gbSimpleTrig) + 1, gbErrTrig);

    const std::pair<QObject*, const char*> names[] = {
        {bnTimingViolation, "bnTimingViolation"},
        {gbErrTrig, "gbErrTrig"},
        {ckCRCErr, "ckCRCErr"},
        {ckParityErr, "ckParityErr"},
        {ckPreambleErr, "ckPreambleErr"},
        {ckReadDdrNackErr, "ckReadDdrNackErr"},
    };
    setObjectNames(names);
    connect(bnTimingViolation, &QPushButton::clicked, this, &I3C_Trigger::on_bnTimingViolation_clicked);

    // The binding is built from m_pModel, so the model has to be created before it.
    createModel();
    bindFields(portField(m_pModel, &I3C_ClauseStruct::fI2CPort));
    finishConstruction();
}

QList<QCheckBox*> I3C_Trigger::errorBoxes() const {
    QList<QCheckBox*> boxes;
    for (QCheckBox* c : ckTE)
        boxes.append(c);
    boxes << ckCRCErr << ckParityErr << ckPreambleErr << ckReadDdrNackErr;
    return boxes;
}

void I3C_Trigger::protocolToModel() {
    I3C_ClauseStruct& m = *m_pModel;
    for (int k = 0; k < 6; ++k)
        m.fTE[k] = ckTE[k]->isChecked();
    m.fCrcErr = ckCRCErr->isChecked();
    m.fParityErr = ckParityErr->isChecked();
    m.fPreambleErr = ckPreambleErr->isChecked();
    m.fReadDdrNackErr = ckReadDdrNackErr->isChecked();
    // HDR mode has no control of its own: it follows the Read DDR NACK box on each write, and
    // protocolFromModel() has nothing to show for it.
    m.fHdrMode = m.fReadDdrNackErr;
}

void I3C_Trigger::protocolFromModel() {
    const I3C_ClauseStruct& m = *m_pModel;
    for (int k = 0; k < 6; ++k)
        ckTE[k]->setChecked(m.fTE[k]);
    ckCRCErr->setChecked(m.fCrcErr);
    ckParityErr->setChecked(m.fParityErr);
    ckPreambleErr->setChecked(m.fPreambleErr);
    ckReadDdrNackErr->setChecked(m.fReadDdrNackErr);
}

// Only the boxes change here; the flags follow when protocolToModel() next runs.
void I3C_Trigger::protocolDefaults() {
    for (QCheckBox* c : errorBoxes())
        c->setChecked(false);
}

void I3C_Trigger::on_bnTimingViolation_clicked() {
    // OK writes into the model, Default into its block copy: the result
    // tells nothing more.
    runModelDialog<cSetI3CTimingViolationDlg>(QStringLiteral("Timing Violation Settings"));
}

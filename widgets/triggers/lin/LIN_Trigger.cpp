/*
 * Builds the LIN trigger dialog and moves its settings between the controls and the clause model.
 * syncControls() handles both directions in one place, so a setting's reading and writing stay
 * side by side. The LIN version is chosen once for the whole dialog but kept in each condition as
 * well; on_cbLinVersion_currentIndexChanged() spreads it and lets the open editors adjust their
 * fields.
 */
#include "widgets/triggers/lin/LIN_Trigger.h"

#include "engine/triggers/lin/LIN_ClauseStruct.h"
#include "engine/triggers/lin/LIN_TrigObj.h"
#include "widgets/triggers/lin/LIN_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

void LIN_Trigger::install() {
    installAs<LIN_Trigger>(kLINTriggerType);
}

// The order matters: the form has to exist before its boxes are filled, and the model before
// openFrom() reads it. The second argument goes unused.
LIN_Trigger::LIN_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    // Channels count from zero, so 16 channels give a range of 0 to 15.
    spCH->setRange(0, m_iChannelCount - 1);
    for (int rate : {300, 600, 1200, 2400, 4800, 9600, 10400, 19200, 20000})
        cbDataRate->addItem(QString::number(rate));
    // The first item runs the version slot: every condition starts as LIN 1.3.
    cbLinVersion->addItems({QStringLiteral("LIN 1.3"), QStringLiteral("LIN 2.2/2.1")});
    openClauseView(8);
    openFrom(*m_pModel);
    watchRate(cbDataRate);
}

void LIN_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("LIN_Trigger", 810, 620);
    const QFont controls(QStringLiteral("Arial"), 10);

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QHBoxLayout(groupBox_3);
    lbCH = new QLabel(QStringLiteral("CH"), groupBox_3);
    spCH = new QSpinBox(groupBox_3);
    gc->addWidget(lbCH);
    gc->addWidget(spCH, 1);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Data Rate"), this);
    QWidget* bps = nullptr;
    // Besides the combo box, the call hands back the row's unit widget through bps, which is
    // needed below to give it the common font.
    cbDataRate = addRateRow(groupBox, 10, "label", false, &bps);
    groupBox->layout()->setSpacing(5);
    left->addWidget(groupBox);

    cbLinVersion = new QComboBox(this);
    left->addWidget(cbLinVersion);

    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&ckStartFrame, "ckStartFrame", "Start of frame"},
                                  {&ckEndFrame, "ckEndFrame", "End of frame"},
                                  {&ckDataFrame, "ckDataFrame", "Data frame"},
                                  {&ckWakeUpFrame, "ckWakeUpFrame", "Wake up frame"},
                                  {&ckSyncFrame, "ckSyncFrame", "Sync frame"}});

    groupBox_4 = addCheckGroup(left, "groupBox_4", "Error Trigger",
                               {{&ckSyncError, "ckSyncError", "Sync error"},
                                {&ckParityError, "ckParityError", "Parity error"},
                                {&ckStopError, "ckStopError", "Stop bit error"},
                                {&ckChkSumError, "ckChkSumError", "Checksum error"}});
    // The cast is unchecked and relies on addCheckGroup() giving its groups a vertical layout;
    // with another layout type the addWidget() call below would be undefined behaviour.
    auto* ge = static_cast<QVBoxLayout*>(groupBox_4->layout());
    groupBox_2 = new QGroupBox(QStringLiteral("Checksum mode"), groupBox_4);
    auto* gk = new QHBoxLayout(groupBox_2);
    raClassic = new QRadioButton(QStringLiteral("Classic"), groupBox_2);
    raEnhanced = new QRadioButton(QStringLiteral("Enhanced"), groupBox_2);
    gk->addWidget(raClassic);
    gk->addWidget(raEnhanced);
    ge->addWidget(groupBox_2);
    // The channel, rate and version boxes are not in this list and so are not given this font
    // here.
    for (QWidget* w : std::initializer_list<QWidget*>{
             groupBox_3, lbCH, groupBox, bps, gbSimpleTrig, ckStartFrame, ckEndFrame, ckDataFrame,
             ckWakeUpFrame, ckSyncFrame, groupBox_4, ckSyncError, ckParityError, ckStopError, ckChkSumError,
             groupBox_2, raClassic, raEnhanced})
        w->setFont(controls);

    // The check boxes and their two groups are missing here because addCheckGroup() already
    // receives their names. The name cbLinVersion must match the slot
    // on_cbLinVersion_currentIndexChanged() for a connection by name.
    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {lbCH, "lbCH"},
        {spCH, "spCH"},
        {groupBox, "groupBox"},
        {cbDataRate, "cbDataRate"},
        {cbLinVersion, "cbLinVersion"},
        {groupBox_2, "groupBox_2"},
        {raClassic, "raClassic"},
        {raEnhanced, "raEnhanced"},
    };
    endForm(left, QSize(650, 560), true, names);
}

// With toModel set, the controls are written into m and the function returns early; otherwise m is
// shown in the controls.
void LIN_Trigger::syncControls(bool toModel, LIN_ClauseStruct& m) {
    using L = LIN_ClauseStruct;
    // Both directions use this table, so a box and its bit are paired just once. The stop bit
    // error is left out because its bit lives in optionFlags, next to the checksum mode.
    const std::pair<QCheckBox*, quint8> events[] = {
        {ckStartFrame, L::StartOfFrame}, {ckEndFrame, L::EndOfFrame},       {ckSyncFrame, L::SyncFrame},
        {ckDataFrame, L::DataFrame},     {ckWakeUpFrame, L::WakeUpFrame},   {ckSyncError, L::SyncError},
        {ckParityError, L::ParityError}, {ckChkSumError, L::ChecksumError},
    };
    if (toModel) {
        m.setChannel(0, spCH->value());
        // The rate is taken from the text rather than the index, so a value outside the list can
        // be stored too.
        m.bitRate = parseBaudRate(cbDataRate->currentText());
        m.eventFlags = checkedFlags(events);
        m.optionFlags = quint8((ckStopError->isChecked() ? L::StopBitError : 0) |
                               (raEnhanced->isChecked() ? L::EnhancedChecksum : 0));
        m.fLin2x = cbLinVersion->currentIndex() == 1;
        return;
    }
    spCH->setValue(m.channel(0));
    showFlags(events, m.eventFlags);
    ckStopError->setChecked(m.optionFlags & L::StopBitError);
    const bool enhanced = m.optionFlags & L::EnhancedChecksum;
    // Radio buttons in one group exclude each other, and the checked one cannot be cleared by
    // setChecked(false). When enhanced is false, it is therefore the second call that moves the
    // mark to Classic.
    raEnhanced->setChecked(enhanced);
    raClassic->setChecked(!enhanced);
    // The editors follow the block's version even where the index does not
    // change.
    const int version = m.fLin2x ? 1 : 0;
    {
        // With signals on, a changed index would run the version slot here and once more below.
        const QSignalBlocker block(cbLinVersion);
        cbLinVersion->setCurrentIndex(version);
    }
    on_cbLinVersion_currentIndexChanged(version);
    cbDataRate->setEditText(QString::number(m.bitRate));
}

// Checking Classic also clears Enhanced, as the two share a group. The clause is reset last, once
// the simple controls hold their defaults.
void LIN_Trigger::on_bnDefault_clicked() {
    cbDataRate->setEditText(QStringLiteral("9600"));
    raClassic->setChecked(true);
    spCH->setValue(0);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckDataFrame, ckWakeUpFrame, ckSyncFrame, ckSyncError,
                         ckParityError, ckStopError, ckChkSumError})
        c->setChecked(false);
    resetClause();
}

// Index 1 means LIN 2.x; any other index, including -1 for no selection, counts as LIN 1.3. The
// flag is set before the editor is called because updateEnabled() reads it from the owner. A
// condition may come without an editor, in which case only its flag changes.
void LIN_Trigger::on_cbLinVersion_currentIndexChanged(int index) {
    eachCondition([index](LIN_TrigObj* o, LIN_TrigObjWidget* e) {
        o->fLin2x = index == 1;
        if (e)
            e->updateEnabled();
    });
}

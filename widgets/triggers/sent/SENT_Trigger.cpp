/*
 * Ties the SENT dialog's controls to a SENT_ClauseStruct and to the conditions' editors. The
 * constructor builds the controls, creates the model and then loads the one from the other, and
 * syncControls copies the settings in both directions. The message format and the AUX flag are
 * also kept in each condition, so a change of either has to be passed on through eachCondition,
 * with or without an editor attached. List positions serve as stored values, so the order of the
 * items added in buildForm is part of the data.
 */
#include "widgets/triggers/sent/SENT_Trigger.h"

#include "widgets/foundation/VqSpinBox.h"
#include "engine/protocols/sent/SentVocabulary.h"
#include "engine/triggers/sent/SENT_ClauseStruct.h"
#include "engine/triggers/sent/SENT_TrigObj.h"
#include "widgets/triggers/sent/SENT_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The list starts at 1, so a nibble count sits one place lower: a count of 6 would be index 5.
constexpr int kDefaultNibblesIndex = SENT_ClauseStruct::kDefaultNibbles - 1;
constexpr int kDefaultVersion = 1; // "2010/2016"
constexpr int kDefaultCrc = 1;     // "Recom"

QString tickText(int index) {
    return QString::fromLatin1(sent::triggerClockTick(index).text);
}
} // namespace

void SENT_Trigger::install() {
    installAs<SENT_Trigger>(kSENTTriggerType);
}

// The order matters: buildForm creates the controls that the later steps use, and createModel must
// run before openFrom reads *m_pModel. The second argument is ignored.
SENT_Trigger::SENT_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    // Channels count from 0: with 16 channels the highest choice is 15.
    spChannel->setRange(0, m_iChannelCount - 1);
    // The box is hidden but still carries the AUX flag, which syncControls reads from it and
    // writes to it.
    ckAUX->hide();
    // Called by hand because a load that leaves the version index unchanged emits no signal, and
    // the CRC and pause lists would then keep an enabled state that does not match the version.
    on_cbVerSENT_currentIndexChanged(cbVerSENT->currentIndex());
    openClauseView(8);
    openFrom(*m_pModel);
    setOkButton(bnOK);
}

void SENT_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("SENT_Trigger", 831, 621);
    setWindowTitle(QStringLiteral("Dialog"));
    layout()->setObjectName(QStringLiteral("gridLayout"));

    gbChannel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* glChannel = new QGridLayout(gbChannel);
    glChannel->setObjectName(QStringLiteral("glChannel"));
    auto* label_2 = new QLabel(QStringLiteral("SENT"), gbChannel);
    label_2->setObjectName(QStringLiteral("label_2"));
    spChannel = new VqSpinBox(gbChannel);
    ckAUX = new QCheckBox(QStringLiteral("AUX"), gbChannel);
    glChannel->addWidget(label_2, 0, 0);
    glChannel->addWidget(spChannel, 0, 1);
    glChannel->addWidget(ckAUX, 1, 0);
    left->addWidget(gbChannel);

    gbStartup = new QGroupBox(QStringLiteral("Startup"), this);
    auto* form = new QFormLayout(gbStartup);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setSpacing(0);
    cbTick = new QComboBox(gbStartup);
    // The item position is the index given to triggerClockTick and is stored as tickIndex, so the
    // list must run through the ticks in that order without gaps.
    for (int i = 0; i < kSENTTickCount; ++i)
        cbTick->addItem(tickText(i));
    cbNumOfNubbles = new QComboBox(gbStartup);
    for (int n = 1; n <= kSENTMaxNibbles; ++n)
        cbNumOfNubbles->addItem(QString::number(n));
    cbVerCRC = new QComboBox(gbStartup);
    cbVerCRC->addItems({QStringLiteral("Legacy"), QStringLiteral("Recom")});
    cbVerSENT = new QComboBox(gbStartup);
    cbVerSENT->addItems({QStringLiteral("2008"), QStringLiteral("2010/2016")});
    cbPause = new QComboBox(gbStartup);
    cbPause->addItems({QStringLiteral("OFF"), QStringLiteral("ON")});
    cbMsgFormat = new QComboBox(gbStartup);
    // The position is stored directly as messageFormat, and on_bnDefault_clicked uses
    // SENT_ClauseStruct::FastChannel as an index, so these items must stay in the order of the
    // format values.
    cbMsgFormat->addItems({QStringLiteral("Fast"), QStringLiteral("Short"), QStringLiteral("Enhanc.")});
    const std::pair<const char*, QComboBox*> rows[] = {
        {"Clock Tick", cbTick}, {"# of Nibbles", cbNumOfNubbles},
        {"Version", cbVerSENT}, {"SENT Pause", cbPause},
        {"CRC", cbVerCRC},      {"Message", cbMsgFormat}};
    // Matched to rows by position, not by number: the CRC row is label_7 and the Message row
    // label_6. The loop's 6 must equal the length of both arrays.
    const char* const labelNames[] = {"label", "label_3", "label_4", "label_5", "label_7", "label_6"};
    for (int r = 0; r < 6; ++r) {
        auto* l = new QLabel(QString::fromLatin1(rows[r].first), gbStartup);
        l->setObjectName(QString::fromLatin1(labelNames[r]));
        form->addRow(l, rows[r].second);
    }
    left->addWidget(gbStartup);

    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&ckTrigFastStart, "ckTrigFastStart", "Start of Fast"},
                                  {&ckTrigShortStart, "ckTrigShortStart", "Start of Short"},
                                  {&ckTrigEnhancedStart, "ckTrigEnhancedStart", "Start of Enhanced"}});

    gbErrorTrig = addCheckGroup(left, "gbErrorTrig", "Error Trigger",
                                {{&ckTrigSyncErr, "ckTrigSyncErr", "Sync Pulse Error"},
                                 {&ckTrigPauseErr, "ckTrigPauseErr", "Pulse Period Error"},
                                 {&ckTrigEnhancedCrcErr, "ckTrigEnhancedCrcErr", "Enhanc. CRC Error"},
                                 {&ckTrigShortCrcErr, "ckTrigShortCrcErr", "Short CRC Error"},
                                 {&ckTrigFastCrcErr, "ckTrigFastCrcErr", "Fast CRC Error"}});

    // Slots such as on_cbVerSENT_currentIndexChanged have the form that Qt's connectSlotsByName
    // matches against object names, so a name changed here must be changed in its slot too.
    const std::pair<QObject*, const char*> names[] = {
        {gbChannel, "gbChannel"},
        {ckAUX, "ckAUX"},
        {gbStartup, "gbStartup"},
        {cbTick, "cbTick"},
        {cbNumOfNubbles, "cbNumOfNubbles"},
        {cbVerSENT, "cbVerSENT"},
        {cbPause, "cbPause"},
        {cbVerCRC, "cbVerCRC"},
        {cbMsgFormat, "cbMsgFormat"},
    };
    endForm(left, QSize(641, 561), true, names);
}

// The tick index comes from the control, not the model, so a choice that syncControls has not yet
// copied is the one passed on.
quint8* SENT_Trigger::buildCommand() {
    return SENT_ClauseStruct::buildCommand(callerBlock(), cbTick->currentIndex(), &m_channels);
}

// The condition's fields are set before its editor is touched, because applyMessageFormat lays the
// editor out from the format its owner holds.
void SENT_Trigger::applyToConditions(int format, bool aux, bool reload) {
    eachCondition([&](SENT_TrigObj* o, SENT_TrigObjWidget* e) {
        o->messageFormat = quint8(format);
        o->fAux = aux;
        // A condition without an editor has its format and flag by now; there is nothing to lay
        // out.
        if (!e)
            return;
        e->applyMessageFormat();
        // applyMessageFormat has reset the serial fields. A load brings the stored texts back; a
        // change of format leaves them reset and refreshes just the AUX group.
        if (reload)
            e->loadFromCondition();
        else
            e->updateAuxGroup();
    });
}

void SENT_Trigger::syncControls(bool toModel, SENT_ClauseStruct& m) {
    if (toModel) {
        m.setChannel(0, spChannel->value());
        // Every list holds a current item: out-of-list values read as the
        // Default choices.
        m.tickIndex = quint8(qMax(0, cbTick->currentIndex()));
        // Needs the tickIndex assigned just above, and the sample rate of the model's own block.
        m.tick = SENT_ClauseStruct::tickSamples(m.tickIndex, qint64(m.block().sampleRate));
        // Index 5 stores 6 nibbles. With no item selected, -1 is raised to 0 first and stores 1.
        m.dataNibbles = quint8(qMax(0, cbNumOfNubbles->currentIndex()) + 1);
        m.messageFormat = quint8(qMax(0, cbMsgFormat->currentIndex()));
        // With no selection (-1) this test gives true, the "Recom" choice, while the pause test
        // below uses > 0 and gives false, "OFF".
        m.fCrcRecommended = cbVerCRC->currentIndex() != 0;
        // A summary of the three CRC boxes, which are also stored singly below. Loading reads the
        // single flags and not this one, so a new CRC box must be added in both places.
        m.fCrcErrorTrigger = ckTrigShortCrcErr->isChecked() || ckTrigFastCrcErr->isChecked() ||
                             ckTrigEnhancedCrcErr->isChecked();
        m.fPausePulse = cbPause->currentIndex() > 0;
        m.fStartEnhanced = ckTrigEnhancedStart->isChecked();
        m.fStartShort = ckTrigShortStart->isChecked();
        m.fStartFast = ckTrigFastStart->isChecked();
        m.fSyncError = ckTrigSyncErr->isChecked();
        m.fPeriodError = ckTrigPauseErr->isChecked();
        m.fFastCrcError = ckTrigFastCrcErr->isChecked();
        m.fShortCrcError = ckTrigShortCrcErr->isChecked();
        m.fEnhancedCrcError = ckTrigEnhancedCrcErr->isChecked();
        m.versionIndex = quint8(qMax(0, cbVerSENT->currentIndex()));
        m.fAux = ckAUX->isChecked();
        // Each condition has its own copy of the flag, which must agree with the model's.
        eachCondition([&m](SENT_TrigObj* o, SENT_TrigObjWidget*) { o->fAux = m.fAux; });
        return;
    }
    spChannel->setValue(m.channel(0));
    cbTick->setCurrentIndex(m.tickIndex);
    cbNumOfNubbles->setCurrentIndex(m.dataNibbles - 1);
    // If the index changes, the format slot can run while ckAUX still shows its old state; the
    // applyToConditions call at the end then sets both from the model.
    cbMsgFormat->setCurrentIndex(m.messageFormat);
    cbVerCRC->setCurrentIndex(m.fCrcRecommended ? 1 : 0);
    cbPause->setCurrentIndex(m.fPausePulse ? 1 : 0);
    cbVerSENT->setCurrentIndex(m.versionIndex);
    ckTrigEnhancedStart->setChecked(m.fStartEnhanced);
    ckTrigShortStart->setChecked(m.fStartShort);
    ckTrigFastStart->setChecked(m.fStartFast);
    ckTrigSyncErr->setChecked(m.fSyncError);
    ckTrigPauseErr->setChecked(m.fPeriodError);
    ckTrigFastCrcErr->setChecked(m.fFastCrcError);
    ckTrigShortCrcErr->setChecked(m.fShortCrcError);
    ckTrigEnhancedCrcErr->setChecked(m.fEnhancedCrcError);
    // setChecked does not emit clicked, so on_ckAUX_clicked does not run here; the flag reaches
    // the conditions through the call below.
    ckAUX->setChecked(m.fAux);
    // The layout of the stored format first, then the stored values: a
    // format change resets the serial texts.
    applyToConditions(m.messageFormat, m.fAux, true);
}

void SENT_Trigger::on_bnDefault_clicked() {
    spChannel->setValue(0);
    for (QCheckBox* c : {ckAUX, ckTrigFastStart, ckTrigShortStart, ckTrigEnhancedStart, ckTrigSyncErr,
                         ckTrigPauseErr, ckTrigEnhancedCrcErr, ckTrigShortCrcErr, ckTrigFastCrcErr})
        c->setChecked(false);
    cbTick->setCurrentIndex(0);
    cbNumOfNubbles->setCurrentIndex(kDefaultNibblesIndex);
    cbVerSENT->setCurrentIndex(kDefaultVersion);
    cbVerCRC->setCurrentIndex(kDefaultCrc);
    cbPause->setCurrentIndex(0);
    cbMsgFormat->setCurrentIndex(SENT_ClauseStruct::FastChannel);
    // Called outright because setCurrentIndex emits nothing when "Fast" was already selected, and
    // unchecking ckAUX by code does not run its slot.
    applyToConditions(SENT_ClauseStruct::FastChannel, false, false);
    resetClause();
}

// Answers a click, not setChecked. The channel can be edited only while AUX is checked, and
// conditions without an editor still take the flag.
void SENT_Trigger::on_ckAUX_clicked(bool checked) {
    spChannel->setEnabled(checked);
    eachCondition([checked](SENT_TrigObj* o, SENT_TrigObjWidget* e) {
        o->fAux = checked;
        if (e)
            e->updateAuxGroup();
    });
}

void SENT_Trigger::on_cbVerSENT_currentIndexChanged(int index) {
    // Index 1 gives true and index 0 false; -1 % 2 is -1 in C++, so an empty selection also gives
    // false. The disabled lists keep their choices, and syncControls still stores them.
    const bool v2010 = index % 2 == 1;
    cbVerCRC->setEnabled(v2010);
    cbPause->setEnabled(v2010);
}

void SENT_Trigger::on_cbMsgFormat_currentIndexChanged(int index) {
    // An index of -1 becomes 0, the "Fast" item. Without reload the serial fields stay reset after
    // the change.
    applyToConditions(qMax(0, index), ckAUX->isChecked(), false);
}

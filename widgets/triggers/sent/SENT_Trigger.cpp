#include "widgets/triggers/sent/SENT_Trigger.h"

#include "widgets/foundation/VqSpinBox.h"
#include "widgets/resources/MainIcons.h"
#include "engine/triggers/sent/SENT_ClauseStruct.h"
#include "engine/triggers/sent/SENT_TrigObj.h"
#include "widgets/triggers/sent/SENT_TrigObjWidget.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/ObjectNames.h"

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
constexpr int kSENTTriggerType = 44;
constexpr int kDefaultNibblesIndex = SENT_ClauseStruct::kDefaultNibbles - 1;
constexpr int kDefaultVersion = 1; // "2010/2016"
constexpr int kDefaultCrc = 1;     // "Recom"

ClauseTriggerEditor* makeSENTTrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    return new SENT_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}

QString tickText(int index) {
    return QString::number(SENT_ClauseStruct::tickMicroseconds(index)) + QStringLiteral(" us");
}
} // namespace

void SENT_Trigger::install() {
    registerClauseTriggerEditor(kSENTTriggerType, &makeSENTTrigger);
}

SENT_Trigger::SENT_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    SENT_TrigObjWidget::install();
    m_pModel = new SENT_ClauseStruct(block);
    setClauseModel(m_pModel);
    spChannel->setRange(0, m_iChannelCount - 1);
    ckAUX->hide();
    on_cbVerSENT_currentIndexChanged(cbVerSENT->currentIndex());
    setAndOrChoice(false);
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    syncBlock(false);
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    setOkButton(bnOK);
}

SENT_Trigger::~SENT_Trigger() {
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pModel;
}

SENT_TrigObjWidget* SENT_Trigger::conditionEditor(int i) const {
    SENT_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
    return o ? dynamic_cast<SENT_TrigObjWidget*>(o->editor()) : nullptr;
}

void SENT_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("SENT_Trigger"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(831, 621);
    auto* top = new QGridLayout(this);
    top->setObjectName(QStringLiteral("gridLayout"));
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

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
    cbMsgFormat->addItems({QStringLiteral("Fast"), QStringLiteral("Short"), QStringLiteral("Enhanc.")});
    const std::pair<const char*, QComboBox*> rows[] = {
        {"Clock Tick", cbTick}, {"# of Nibbles", cbNumOfNubbles},
        {"Version", cbVerSENT}, {"SENT Pause", cbPause},
        {"CRC", cbVerCRC},      {"Message", cbMsgFormat}};
    const char* const labelNames[] = {"label", "label_3", "label_4", "label_5", "label_7", "label_6"};
    for (int r = 0; r < 6; ++r) {
        auto* l = new QLabel(QString::fromLatin1(rows[r].first), gbStartup);
        l->setObjectName(QString::fromLatin1(labelNames[r]));
        form->addRow(l, rows[r].second);
    }
    left->addWidget(gbStartup);

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    ckTrigFastStart = new QCheckBox(QStringLiteral("Start of Fast"), gbSimpleTrig);
    ckTrigShortStart = new QCheckBox(QStringLiteral("Start of Short"), gbSimpleTrig);
    ckTrigEnhancedStart = new QCheckBox(QStringLiteral("Start of Enhanced"), gbSimpleTrig);
    for (QCheckBox* c : {ckTrigFastStart, ckTrigShortStart, ckTrigEnhancedStart})
        gs->addWidget(c);
    left->addWidget(gbSimpleTrig);

    gbErrorTrig = new QGroupBox(QStringLiteral("Error Trigger"), this);
    auto* ge = new QVBoxLayout(gbErrorTrig);
    ckTrigSyncErr = new QCheckBox(QStringLiteral("Sync Pulse Error"), gbErrorTrig);
    ckTrigPauseErr = new QCheckBox(QStringLiteral("Pulse Period Error"), gbErrorTrig);
    ckTrigEnhancedCrcErr = new QCheckBox(QStringLiteral("Enhanc. CRC Error"), gbErrorTrig);
    ckTrigShortCrcErr = new QCheckBox(QStringLiteral("Short CRC Error"), gbErrorTrig);
    ckTrigFastCrcErr = new QCheckBox(QStringLiteral("Fast CRC Error"), gbErrorTrig);
    for (QCheckBox* c :
         {ckTrigSyncErr, ckTrigPauseErr, ckTrigEnhancedCrcErr, ckTrigShortCrcErr, ckTrigFastCrcErr})
        ge->addWidget(c);
    left->addWidget(gbErrorTrig);
    left->addStretch();
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(641, 561);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 0, 0);

    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, true);
    top->addLayout(buttons, 1, 0);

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
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckTrigFastStart, "ckTrigFastStart"},
        {ckTrigShortStart, "ckTrigShortStart"},
        {ckTrigEnhancedStart, "ckTrigEnhancedStart"},
        {gbErrorTrig, "gbErrorTrig"},
        {ckTrigSyncErr, "ckTrigSyncErr"},
        {ckTrigPauseErr, "ckTrigPauseErr"},
        {ckTrigEnhancedCrcErr, "ckTrigEnhancedCrcErr"},
        {ckTrigShortCrcErr, "ckTrigShortCrcErr"},
        {ckTrigFastCrcErr, "ckTrigFastCrcErr"},
        {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);
}

int SENT_Trigger::commandSize() {
    return SENT_ClauseStruct::commandSize();
}

quint8* SENT_Trigger::buildCommand() {
    return SENT_ClauseStruct::buildCommand(callerBlock(), cbTick->currentIndex(), &m_channels);
}

void SENT_Trigger::writeDefaults(TRIG* block, bool port) {
    SENT_ClauseStruct::writeDefaults(block, port);
}

QStringList SENT_Trigger::portNames() {
    return SENT_ClauseStruct::portNames();
}

void SENT_Trigger::applyToConditions(int format, bool aux, bool reload) {
    for (int i = 0; i < kSENTCondCount; ++i) {
        SENT_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
        if (!o)
            continue;
        o->messageFormat = quint8(format);
        o->fAux = aux;
        if (SENT_TrigObjWidget* e = conditionEditor(i)) {
            e->applyMessageFormat();
            if (reload)
                e->loadFromCondition();
            else
                e->updateAuxGroup();
        }
    }
}

bool SENT_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    SENT_ClauseStruct& m = *m_pModel;
    if (toBlock) {
        applyClauseView(true);
        m.setChannel(0, spChannel->value());
        // Every list holds a current item: out-of-list values read as the
        // Default choices.
        m.tickIndex = quint8(qMax(0, cbTick->currentIndex()));
        m.tick = SENT_ClauseStruct::tickSamples(m.tickIndex, qint64(m.block().sampleRate));
        m.dataNibbles = quint8(qMax(0, cbNumOfNubbles->currentIndex()) + 1);
        m.messageFormat = quint8(qMax(0, cbMsgFormat->currentIndex()));
        m.fCrcRecommended = cbVerCRC->currentIndex() != 0;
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
        for (int i = 0; i < kSENTCondCount; ++i)
            if (SENT_TrigObj* o = m.condition(i))
                o->fAux = m.fAux;
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    applyClauseView(false);
    spChannel->setValue(m.channel(0));
    cbTick->setCurrentIndex(m.tickIndex);
    cbNumOfNubbles->setCurrentIndex(m.dataNibbles - 1);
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
    ckAUX->setChecked(m.fAux);
    copySampleClock(true, callerBlock());
    // The layout of the stored format first, then the stored values: a
    // format change resets the serial texts.
    applyToConditions(m.messageFormat, m.fAux, true);
    return true;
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
    applyToConditions(SENT_ClauseStruct::FastChannel, false, false);
    resetClause();
}

void SENT_Trigger::on_bnOK_clicked() {
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void SENT_Trigger::on_bnCancel_clicked() {
    reject();
}

void SENT_Trigger::on_ckAUX_clicked(bool checked) {
    spChannel->setEnabled(checked);
    for (int i = 0; i < kSENTCondCount; ++i) {
        if (SENT_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr)
            o->fAux = checked;
        if (SENT_TrigObjWidget* e = conditionEditor(i))
            e->updateAuxGroup();
    }
}

void SENT_Trigger::on_cbVerSENT_currentIndexChanged(int index) {
    const bool v2010 = index % 2 == 1;
    cbVerCRC->setEnabled(v2010);
    cbPause->setEnabled(v2010);
}

void SENT_Trigger::on_cbMsgFormat_currentIndexChanged(int index) {
    applyToConditions(qMax(0, index), ckAUX->isChecked(), false);
}

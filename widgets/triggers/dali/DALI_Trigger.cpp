#include "widgets/triggers/dali/DALI_Trigger.h"

#include "widgets/resources/MainIcons.h"
#include "engine/triggers/dali/DALI_ClauseStruct.h"
#include "engine/triggers/dali/DALI_TrigObj.h"
#include "widgets/triggers/dali/DALI_TrigObjWidget.h"
#include "widgets/triggers/cEditValueChecker.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kDALITriggerType = 31;
const char kDefaultRate[] = "1200";

ClauseTriggerEditor* makeDALITrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    return new DALI_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}

void setTextColour(QLineEdit* edit, const QColor& colour) {
    QPalette pal = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text, colour);
    edit->setPalette(pal);
}
} // namespace

void DALI_Trigger::install() {
    registerClauseTriggerEditor(kDALITriggerType, &makeDALITrigger);
}

DALI_Trigger::DALI_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    DALI_TrigObjWidget::install();
    m_pModel = new DALI_ClauseStruct(block);
    setClauseModel(m_pModel);
    spCCCH->setRange(0, m_iChannelCount - 1);
    setAndOrChoice(false);
    buildClauseView(gbClauseTrig, 8, QPoint(0, 0), 0);
    syncBlock(false);
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    for (QCheckBox* c : {cbChkFrame, cbChkIdleB, cbChkIdleF, cbDaliLow, cbTrigData})
        c->hide();
    // The rate the user entered comes back; a block without one opens at
    // the default rate.
    if (m_pModel->dataRate == 0)
        leDatRate->setText(QString::fromLatin1(kDefaultRate));
    connect(leDatRate, &QLineEdit::textChanged, this, [this] { checkDataRate(); });
    setOkButton(bnOK);
    checkDataRate();
}

DALI_Trigger::~DALI_Trigger() {
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pModel;
}

DALI_TrigObjWidget* DALI_Trigger::conditionEditor(int i) const {
    DALI_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
    return o ? dynamic_cast<DALI_TrigObjWidget*>(o->editor()) : nullptr;
}

void DALI_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("DALI_Trigger"));
    setWindowTitle(QStringLiteral("Form"));
    const QFont fontA(QStringLiteral("Arial"), 9);
    QFont fontB;
    fontB.setPointSize(9);
    setFont(fontA);
    resize(872, 621);
    auto* top = new QGridLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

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

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    cbTrigStart = new QCheckBox(QStringLiteral("Start of frame"), gbSimpleTrig);
    cbTrigEnd = new QCheckBox(QStringLiteral("End of frame"), gbSimpleTrig);
    cbTrigData = new QCheckBox(QStringLiteral("Trig Data"), gbSimpleTrig);
    cbDaliLow = new QCheckBox(QStringLiteral("DaliLow"), gbSimpleTrig);
    cbChkFrame = new QCheckBox(QStringLiteral("Chk Frame"), gbSimpleTrig);
    cbChkIdleF = new QCheckBox(QStringLiteral("cbChkIdleF"), gbSimpleTrig);
    cbChkIdleB = new QCheckBox(QStringLiteral("cbChkIdleB"), gbSimpleTrig);
    for (QCheckBox* c : {cbTrigStart, cbTrigEnd, cbTrigData, cbDaliLow, cbChkFrame, cbChkIdleF, cbChkIdleB}) {
        gs->addWidget(c);
        if (c != cbTrigStart && c != cbTrigEnd)
            c->setFont(fontB);
    }
    left->addWidget(gbSimpleTrig);
    left->addStretch();
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(650, 561);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 0, 0);

    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, true);
    top->addLayout(buttons, 1, 0);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},   {lbCH, "lbCH"},
        {spCCCH, "spCCCH"},           {groupBox, "groupBox"},
        {leDatRate, "leDatRate"},     {gbSimpleTrig, "gbSimpleTrig"},
        {cbTrigStart, "cbTrigStart"}, {cbTrigEnd, "cbTrigEnd"},
        {cbTrigData, "cbTrigData"},   {cbDaliLow, "cbDaliLow"},
        {cbChkFrame, "cbChkFrame"},   {cbChkIdleF, "cbChkIdleF"},
        {cbChkIdleB, "cbChkIdleB"},   {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},     {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);
}

int DALI_Trigger::commandSize() {
    return DALI_ClauseStruct::commandSize();
}

quint8* DALI_Trigger::buildCommand() {
    return DALI_ClauseStruct::buildCommand(callerBlock(), &m_channels);
}

void DALI_Trigger::writeDefaults(TRIG* block, bool port) {
    DALI_ClauseStruct::writeDefaults(block, port);
}

QStringList DALI_Trigger::portNames() {
    return DALI_ClauseStruct::portNames();
}

int DALI_Trigger::mappingBegin() {
    return DALI_ClauseStruct::channelMapBegin();
}

void DALI_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32, bool, const quint8*,
                                     int) {
    quint16 channels[1] = {0};
    if (channelList && channelList[0] >= 0)
        channels[0] = quint16(channelList[0]);
    DALI_ClauseStruct::writeProtocolDefaults(block, channels);
}

quint32 DALI_Trigger::parseDataRate(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return 0;
    // The whole part; a rate the 32-bit field cannot hold is refused, not
    // wrapped.
    const double whole = std::trunc(v);
    return whole >= 1.0 && whole <= 4294967295.0 ? quint32(whole) : 0;
}

void DALI_Trigger::checkDataRate() {
    const bool err = parseDataRate(leDatRate->text()) == 0;
    setTextColour(leDatRate, err ? cEditValueChecker::errorColour() : cEditValueChecker::normalColour());
    onEditValueErr(leDatRate, err);
}

bool DALI_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    DALI_ClauseStruct& m = *m_pModel;
    QCheckBox* const flags[7] = {cbTrigStart, cbTrigEnd,  cbTrigData, cbDaliLow,
                                 cbChkFrame,  cbChkIdleF, cbChkIdleB};
    if (toBlock) {
        applyClauseView(true);
        m.setChannel(0, spCCCH->value());
        m.dataRate = parseDataRate(leDatRate->text());
        m.simpleFlags = 0;
        for (int k = 0; k < 7; ++k)
            if (flags[k]->isChecked())
                m.simpleFlags |= quint16(1u << k);
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    applyClauseView(false);
    spCCCH->setValue(m.channel(0));
    leDatRate->setText(QString::number(m.dataRate));
    for (int k = 0; k < 7; ++k)
        flags[k]->setChecked(m.simpleFlags & (1u << k));
    copySampleClock(true, callerBlock());
    return true;
}

void DALI_Trigger::on_bnDefault_clicked() {
    spCCCH->setValue(0);
    cbTrigStart->setChecked(false);
    cbTrigEnd->setChecked(false);
    leDatRate->setText(QString::fromLatin1(kDefaultRate));
    resetClause();
}

void DALI_Trigger::on_bnOK_clicked() {
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void DALI_Trigger::on_bnCancel_clicked() {
    reject();
}

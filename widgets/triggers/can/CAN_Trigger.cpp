#include "widgets/triggers/can/CAN_Trigger.h"

#include "engine/foundation/Formatting.h"
#include "widgets/resources/MainIcons.h"
#include "engine/triggers/can/CAN_ClauseStruct.h"
#include "engine/triggers/can/CAN_TrigObj.h"
#include "widgets/triggers/can/CAN_TrigObjWidget.h"
#include "widgets/triggers/uart/UART_Trigger.h"
#include "widgets/triggers/TriggerButtonRow.h"
#include "widgets/triggers/ObjectNames.h"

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
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

namespace {
constexpr int kCANTriggerType = 8;
constexpr int kShownConditions = 4;
constexpr int kSampleMin = 70;
constexpr int kSampleMax = 80;

ClauseTriggerEditor* makeCANTrigger(TRIG* block, int channelCount, bool, QObject* parent) {
    return new CAN_Trigger(block, 0, channelCount, qobject_cast<QWidget*>(parent));
}

QComboBox* rateList(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setMaxCount(50);
    box->setMinimumContentsLength(8);
    box->setStyleSheet(QStringLiteral("font: 9pt \"Arial\";"));
    return box;
}

QLabel* bpsLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("bps"), parent);
    l->setAlignment(Qt::AlignCenter);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

void CAN_Trigger::install() {
    registerClauseTriggerEditor(kCANTriggerType, &makeCANTrigger);
}

QString CAN_Trigger::rateText(quint32 bitRate) {
    // The unit's "Hz" is dropped, so that a rate reads as a number with a K
    // or M suffix.
    return formatFrequency(double(bitRate), 2).chopped(2);
}

CAN_Trigger::CAN_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : VirtualClauseTrig_UI(block, parent), m_iChannelCount(qMax(1, channelCount)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildForm();
    CAN_TrigObjWidget::install();
    m_pModel = new CAN_ClauseStruct(block);
    setClauseModel(m_pModel);
    spCH->setRange(0, m_iChannelCount - 1);
    setAndOrChoice(false);
    buildClauseView(gbClauseTrig, kShownConditions, QPoint(0, 0), 0);
    // Conditions 4..7 are not offered: their entries do not hold OK back.
    for (int i = kShownConditions; i < kCANCondCount; ++i)
        disconnect(m_pModel->condition(i), &cTrigObj::sig_EditValueErr, this,
                   &VirtualClauseTrig_UI::onEditValueErr);
    cbChInput->addItems({QStringLiteral("CAN L"), QStringLiteral("CAN H")});
    for (quint32 rate :
         {33300u, 50000u, 83300u, 100000u, 125000u, 250000u, 400000u, 500000u, 800000u, 1000000u})
        cbDataRate->addItem(rateText(rate));
    for (quint32 rate = 500000; rate <= 10000000; rate += 500000)
        cbFDDataRate->addItem(rateText(rate));
    m_sdSamplePoint->setRange(kSampleMin, kSampleMax);
    syncBlock(false);
    if (!m_pModel->isClauseSet())
        on_bnDefault_clicked();
    on_m_sdSamplePoint_sliderMoved(m_sdSamplePoint->value());
    // The label also follows keyboard and page steps, which move no slider.
    connect(m_sdSamplePoint, &QSlider::valueChanged, this, &CAN_Trigger::on_m_sdSamplePoint_sliderMoved);
    connect(cbDataRate->lineEdit(), &QLineEdit::textChanged, this, [this] { checkRates(); });
    connect(cbFDDataRate->lineEdit(), &QLineEdit::textChanged, this, [this] { checkRates(); });
    connect(m_cbCANFD, &QGroupBox::toggled, this, [this] { checkRates(); });
    setOkButton(bnOK);
    checkRates();
}

CAN_Trigger::~CAN_Trigger() {
    setClauseModel(nullptr);
    // The model frees its objects, and they their editors, unless the
    // clause view's widgets already took an editor with them.
    delete m_pModel;
}

CAN_TrigObjWidget* CAN_Trigger::conditionEditor(int i) const {
    CAN_TrigObj* o = m_pModel ? m_pModel->condition(i) : nullptr;
    return o ? dynamic_cast<CAN_TrigObjWidget*>(o->editor()) : nullptr;
}

void CAN_Trigger::buildForm() {
    initMainIconResources();
    setObjectName(QStringLiteral("CAN_Trigger"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(847, 762);
    auto* top = new QGridLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(2);

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QVBoxLayout(groupBox_3);
    gc->setSpacing(2);
    gc->setContentsMargins(5, 3, 5, 3);
    raCAN_Port = new QRadioButton(QStringLiteral("CAN Port"), groupBox_3);
    raLaPort_3 = new QRadioButton(QStringLiteral("LA Port"), groupBox_3);
    gc->addWidget(raCAN_Port);
    gc->addWidget(raLaPort_3);
    auto* indented = new QVBoxLayout;
    indented->setContentsMargins(20, 0, 0, 0);
    indented->setSpacing(5);
    cbChInput = new QComboBox(groupBox_3);
    spCH = new QSpinBox(groupBox_3);
    indented->addWidget(cbChInput);
    indented->addWidget(spCH);
    gc->addLayout(indented);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Data Rate"), this);
    auto* gr = new QHBoxLayout(groupBox);
    gr->setSpacing(5);
    gr->setContentsMargins(11, 5, 5, 5);
    cbDataRate = rateList(groupBox);
    gr->addWidget(cbDataRate);
    gr->addWidget(bpsLabel(groupBox, "label"));
    left->addWidget(groupBox);

    m_cbCANFD = new QGroupBox(QStringLiteral("CAN FD"), this);
    m_cbCANFD->setCheckable(true);
    m_cbCANFD->setChecked(false);
    auto* gf = new QVBoxLayout(m_cbCANFD);
    gf->setSpacing(2);
    gf->setContentsMargins(5, 5, 3, 3);
    raIsoCRC = new QRadioButton(QStringLiteral("ISO-CRC"), m_cbCANFD);
    raNonIsoCRC = new QRadioButton(QStringLiteral("Non ISO-CRC"), m_cbCANFD);
    groupBox_4 = new QGroupBox(QStringLiteral("Data Phase"), m_cbCANFD);
    auto* gp = new QHBoxLayout(groupBox_4);
    gp->setSpacing(2);
    cbFDDataRate = rateList(groupBox_4);
    gp->addWidget(cbFDDataRate);
    gp->addWidget(bpsLabel(groupBox_4, "label_2"));
    m_txtSamplePoint = new QLabel(QStringLiteral("Sample Point [00%]"), m_cbCANFD);
    m_sdSamplePoint = new QSlider(Qt::Horizontal, m_cbCANFD);
    for (QWidget* w : std::initializer_list<QWidget*>{raIsoCRC, raNonIsoCRC, groupBox_4, m_txtSamplePoint,
                                                      m_sdSamplePoint})
        gf->addWidget(w);
    left->addWidget(m_cbCANFD);

    gbSimpleTrig = new QGroupBox(QStringLiteral("Simple Trigger"), this);
    auto* gs = new QVBoxLayout(gbSimpleTrig);
    gs->setSpacing(2);
    gs->setContentsMargins(5, 3, 5, 3);
    ckStartFrame = new QCheckBox(QStringLiteral("Start of frame"), gbSimpleTrig);
    ckEndFrame = new QCheckBox(QStringLiteral("End of frame"), gbSimpleTrig);
    ckDataFrame = new QCheckBox(QStringLiteral("Data frame"), gbSimpleTrig);
    ckRemoteFrame = new QCheckBox(QStringLiteral("Remote frame"), gbSimpleTrig);
    ckErrorFrame = new QCheckBox(QStringLiteral("Error frame"), gbSimpleTrig);
    ckOverloadFrame = new QCheckBox(QStringLiteral("Overload frame"), gbSimpleTrig);
    ckAckErrorFrame = new QCheckBox(QStringLiteral("ACK Error"), gbSimpleTrig);
    ckCRCErrorFrame = new QCheckBox(QStringLiteral("CRC Error"), gbSimpleTrig);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckDataFrame, ckRemoteFrame, ckErrorFrame, ckOverloadFrame,
                         ckAckErrorFrame, ckCRCErrorFrame})
        gs->addWidget(c);
    left->addWidget(gbSimpleTrig);
    left->addStretch();
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    gbClauseTrig = new QGroupBox(QStringLiteral("Clause Trigger"), this);
    gbClauseTrig->setFixedSize(650, 560);
    right->addWidget(gbClauseTrig);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 0, 0);

    QHBoxLayout* buttons = makeTriggerButtonRow(this, &bnDefault, &bnOK, &bnCancel, true);
    top->addLayout(buttons, 1, 0);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},
        {raCAN_Port, "raCAN_Port"},
        {raLaPort_3, "raLaPort_3"},
        {cbChInput, "cbChInput"},
        {spCH, "spCH"},
        {groupBox, "groupBox"},
        {cbDataRate, "cbDataRate"},
        {m_cbCANFD, "m_cbCANFD"},
        {raIsoCRC, "raIsoCRC"},
        {raNonIsoCRC, "raNonIsoCRC"},
        {groupBox_4, "groupBox_4"},
        {cbFDDataRate, "cbFDDataRate"},
        {m_txtSamplePoint, "m_txtSamplePoint"},
        {m_sdSamplePoint, "m_sdSamplePoint"},
        {gbSimpleTrig, "gbSimpleTrig"},
        {ckStartFrame, "ckStartFrame"},
        {ckEndFrame, "ckEndFrame"},
        {ckDataFrame, "ckDataFrame"},
        {ckRemoteFrame, "ckRemoteFrame"},
        {ckErrorFrame, "ckErrorFrame"},
        {ckOverloadFrame, "ckOverloadFrame"},
        {ckAckErrorFrame, "ckAckErrorFrame"},
        {ckCRCErrorFrame, "ckCRCErrorFrame"},
        {gbClauseTrig, "gbClauseTrig"},
        {bnDefault, "bnDefault"},
        {bnOK, "bnOK"},
        {bnCancel, "bnCancel"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);
}

int CAN_Trigger::commandSize() {
    return CAN_ClauseStruct::commandSize();
}

quint8* CAN_Trigger::buildCommand() {
    return m_pModel ? m_pModel->buildCommand(callerBlock(), &m_channels) : nullptr;
}

void CAN_Trigger::checkRates() {
    UART_Trigger::checkBaudRate(this, cbDataRate);
    // The data-phase rate counts only while CAN FD is on; off, its field is
    // disabled with the group and holds nothing the instrument uses.
    if (m_cbCANFD->isChecked())
        UART_Trigger::checkBaudRate(this, cbFDDataRate);
    else
        onEditValueErr(cbFDDataRate->lineEdit(), false);
}

bool CAN_Trigger::syncBlock(bool toBlock) {
    if (!m_pModel)
        return false;
    CAN_ClauseStruct& m = *m_pModel;
    using C = CAN_ClauseStruct;
    const std::pair<QCheckBox*, quint32> events[] = {
        {ckDataFrame, C::DataFrame},         {ckEndFrame, C::EndOfFrame},     {ckErrorFrame, C::ErrorFrame},
        {ckOverloadFrame, C::OverloadFrame}, {ckRemoteFrame, C::RemoteFrame}, {ckStartFrame, C::StartOfFrame},
        {ckAckErrorFrame, C::AckError},      {ckCRCErrorFrame, C::CrcError},
    };
    if (toBlock) {
        applyClauseView(true);
        m.fPortMapping = raCAN_Port->isChecked();
        m.setChannel(0, spCH->value());
        quint32 flags = cbChInput->currentIndex() != 0 ? quint32(C::InputCanH) : 0;
        for (const auto& e : events)
            flags |= e.first->isChecked() ? e.second : 0;
        m.eventFlags = flags;
        m.nominalBitRate = UART_Trigger::parseBaudRate(cbDataRate->currentText());
        m.dataBitRate = UART_Trigger::parseBaudRate(cbFDDataRate->currentText());
        m.samplePoint = quint32(m_sdSamplePoint->value());
        m.fIsoCrc = raIsoCRC->isChecked();
        m.fCanFd = m_cbCANFD->isChecked();
        m.setHeaderWord(100);
        m.encodeProtocol(true);
        m.copyTrigOut(callerBlock());
        copySampleClock(false, callerBlock());
        return true;
    }
    m.encodeProtocol(false);
    applyClauseView(false);
    raCAN_Port->setChecked(m.fPortMapping);
    raLaPort_3->setChecked(!m.fPortMapping);
    spCH->setValue(m.channel(0));
    cbChInput->setCurrentIndex((m.eventFlags & C::InputCanH) ? 1 : 0);
    for (const auto& e : events)
        e.first->setChecked(m.eventFlags & e.second);
    cbDataRate->setEditText(rateText(m.nominalBitRate));
    cbFDDataRate->setEditText(rateText(m.dataBitRate));
    if (m.samplePoint < quint32(kSampleMin) || m.samplePoint > quint32(kSampleMax))
        m.samplePoint = kSampleMax;
    m_sdSamplePoint->setValue(int(m.samplePoint));
    raIsoCRC->setChecked(m.fIsoCrc);
    raNonIsoCRC->setChecked(!m.fIsoCrc);
    m_cbCANFD->setChecked(m.fCanFd);
    copySampleClock(true, callerBlock());
    updateControls();
    return true;
}

void CAN_Trigger::writeDefaults(TRIG* block, bool port) {
    CAN_ClauseStruct::writeDefaults(block, port);
}

void CAN_Trigger::recomputeTiming() {
    CAN_ClauseStruct::recomputeBitTiming(callerBlock());
}

bool CAN_Trigger::mappingEnabled() {
    return m_pModel && m_pModel->isPortMapping();
}

QStringList CAN_Trigger::portNames() {
    return CAN_ClauseStruct::portNames();
}

int CAN_Trigger::mappingBegin() {
    return CAN_ClauseStruct::channelMapBegin();
}

void CAN_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord,
                                    bool portFlag, const quint8* paSettings, int paSettingsLength) {
    quint16 channel = 0;
    if (channelList && channelList[0] >= 0)
        channel = quint16(channelList[0]);
    CAN_ClauseStruct::writeProtocolDefaults(block, &channel, int(qMin<quint32>(channelWord, INT_MAX)),
                                            portFlag, paSettings, paSettingsLength);
}

void CAN_Trigger::updateControls() {
    const bool la = raLaPort_3->isChecked();
    spCH->setEnabled(la);
    cbChInput->setEnabled(la);
}

void CAN_Trigger::on_bnDefault_clicked() {
    raLaPort_3->setChecked(true);
    spCH->setValue(0);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckDataFrame, ckRemoteFrame, ckErrorFrame, ckOverloadFrame,
                         ckAckErrorFrame, ckCRCErrorFrame})
        c->setChecked(false);
    cbChInput->setCurrentIndex(0);
    cbDataRate->setEditText(QStringLiteral("500K"));
    cbFDDataRate->setEditText(QStringLiteral("5M"));
    raIsoCRC->setChecked(true);
    m_sdSamplePoint->setValue(kSampleMax);
    m_cbCANFD->setChecked(false);
    updateControls();
    resetClause();
}

void CAN_Trigger::on_bnOK_clicked() {
    if (!bnOK->isEnabled())
        return;
    collectStates();
    accept();
}

void CAN_Trigger::on_bnCancel_clicked() {
    reject();
}

void CAN_Trigger::on_raLaPort_3_clicked() {
    updateControls();
}

void CAN_Trigger::on_raCAN_Port_clicked() {
    updateControls();
}

void CAN_Trigger::on_m_sdSamplePoint_sliderMoved(int position) {
    m_txtSamplePoint->setText(QStringLiteral("Sample Point [%1%]").arg(position));
}

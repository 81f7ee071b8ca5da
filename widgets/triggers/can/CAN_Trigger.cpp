/*
 * Shows the CAN trigger settings in a form and copies them to and from a CAN_ClauseStruct. The
 * constructor builds the widgets, creates the model, fills lists and ranges, and only then opens
 * the model into the form, because the values need those ranges in place. syncControls does the
 * copying in both directions, so a new setting needs a line in each half and a value in
 * on_bnDefault_clicked. Rate texts are checked as they change, and the result is reported per
 * edit.
 */
#include "widgets/triggers/can/CAN_Trigger.h"

#include "engine/foundation/Formatting.h"
#include "engine/triggers/can/CAN_ClauseStruct.h"
#include "engine/triggers/can/CAN_TrigObj.h"
#include "widgets/triggers/can/CAN_TrigObjWidget.h"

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

namespace {
// The view is opened with this many conditions, and those from this index up to kCANCondCount are
// handed to ignoreConditionsFrom.
constexpr int kShownConditions = 4;
// Sample point limits in percent, used for the slider and for stored values.
constexpr int kSampleMin = 70;
constexpr int kSampleMax = 80;
} // namespace

void CAN_Trigger::install() {
    installAs<CAN_Trigger>(kCANTriggerType);
}

// The text must stay readable by parseBaudRate, because syncControls puts it into the rate fields
// and later parses it from there.
QString CAN_Trigger::rateText(quint32 bitRate) {
    // The unit's "Hz" is dropped, so that a rate reads as a number with a K
    // or M suffix.
    return formatFrequency(double(bitRate), 2).chopped(2);
}

CAN_Trigger::CAN_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    // buildForm comes first, since the lines below use the widget pointers it sets.
    buildForm();
    createModel();
    // Set before openFrom, because a spin box clips a value to the range in force when the value
    // arrives.
    spCH->setRange(0, m_iChannelCount - 1);
    openClauseView(kShownConditions);
    ignoreConditionsFrom(kShownConditions, kCANCondCount);
    // The order matters: syncControls takes index 0 as CAN L and another index as CAN H.
    cbChInput->addItems({QStringLiteral("CAN L"), QStringLiteral("CAN H")});
    for (quint32 rate :
         {33300u, 50000u, 83300u, 100000u, 125000u, 250000u, 400000u, 500000u, 800000u, 1000000u})
        cbDataRate->addItem(rateText(rate));
    // Gives 20 entries, from 500 kbit/s to 10 Mbit/s.
    for (quint32 rate = 500000; rate <= 10000000; rate += 500000)
        cbFDDataRate->addItem(rateText(rate));
    m_sdSamplePoint->setRange(kSampleMin, kSampleMax);
    openFrom(*m_pModel);
    // Replaces the label's placeholder percentage. The connection to valueChanged is made only
    // below, so the value just loaded did not reach the label through it.
    on_m_sdSamplePoint_sliderMoved(m_sdSamplePoint->value());
    // The label also follows keyboard and page steps, which move no slider.
    connect(m_sdSamplePoint, &QSlider::valueChanged, this, &CAN_Trigger::on_m_sdSamplePoint_sliderMoved);
    // lineEdit() is null for a combo box that is not editable, so these connections rely on
    // addRateRow having made both boxes editable.
    connect(cbDataRate->lineEdit(), &QLineEdit::textChanged, this, [this] { checkRates(); });
    connect(cbFDDataRate->lineEdit(), &QLineEdit::textChanged, this, [this] { checkRates(); });
    connect(m_cbCANFD, &QGroupBox::toggled, this, [this] { checkRates(); });
    setOkButton(bnOK);
    // The loaded rates were written before the connections above existed, so they are checked
    // here, once the OK button is known.
    checkRates();
}

void CAN_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("CAN_Trigger", 847, 762);
    left->setSpacing(2);

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QVBoxLayout(groupBox_3);
    gc->setSpacing(2);
    gc->setContentsMargins(5, 3, 5, 3);
    // Radio buttons with the same parent exclude each other. The port pair belongs to groupBox_3
    // and the CRC pair below to m_cbCANFD, so the two choices stay independent.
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
    cbDataRate = addRateRow(groupBox, 50, "label", true);
    groupBox->layout()->setSpacing(5);
    groupBox->layout()->setContentsMargins(11, 5, 5, 5);
    left->addWidget(groupBox);

    m_cbCANFD = new QGroupBox(QStringLiteral("CAN FD"), this);
    // A checkable group box disables its children while unchecked, which takes the whole CAN FD
    // part out of use with one tick.
    m_cbCANFD->setCheckable(true);
    m_cbCANFD->setChecked(false);
    auto* gf = new QVBoxLayout(m_cbCANFD);
    gf->setSpacing(2);
    gf->setContentsMargins(5, 5, 3, 3);
    raIsoCRC = new QRadioButton(QStringLiteral("ISO-CRC"), m_cbCANFD);
    raNonIsoCRC = new QRadioButton(QStringLiteral("Non ISO-CRC"), m_cbCANFD);
    groupBox_4 = new QGroupBox(QStringLiteral("Data Phase"), m_cbCANFD);
    cbFDDataRate = addRateRow(groupBox_4, 50, "label_2", true);
    groupBox_4->layout()->setSpacing(2);
    m_txtSamplePoint = new QLabel(QStringLiteral("Sample Point [00%]"), m_cbCANFD);
    m_sdSamplePoint = new QSlider(Qt::Horizontal, m_cbCANFD);
    for (QWidget* w : std::initializer_list<QWidget*>{raIsoCRC, raNonIsoCRC, groupBox_4, m_txtSamplePoint,
                                                      m_sdSamplePoint})
        gf->addWidget(w);
    left->addWidget(m_cbCANFD);

    // The member addresses are passed so that the created boxes land in the members, which
    // syncControls and on_bnDefault_clicked use later.
    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&ckStartFrame, "ckStartFrame", "Start of frame"},
                                  {&ckEndFrame, "ckEndFrame", "End of frame"},
                                  {&ckDataFrame, "ckDataFrame", "Data frame"},
                                  {&ckRemoteFrame, "ckRemoteFrame", "Remote frame"},
                                  {&ckErrorFrame, "ckErrorFrame", "Error frame"},
                                  {&ckOverloadFrame, "ckOverloadFrame", "Overload frame"},
                                  {&ckAckErrorFrame, "ckAckErrorFrame", "ACK Error"},
                                  {&ckCRCErrorFrame, "ckCRCErrorFrame", "CRC Error"}});
    // The cast is not checked and relies on addCheckGroup giving the group a vertical layout.
    auto* gs = static_cast<QVBoxLayout*>(gbSimpleTrig->layout());
    gs->setSpacing(2);
    gs->setContentsMargins(5, 3, 5, 3);

    // These names must match the middle part of slots such as on_raCAN_Port_clicked, because Qt
    // pairs slots with objects by name.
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
    };
    endForm(left, QSize(650, 560), true, names);
}

// Both rates are judged on each call, whichever changed. A bad data-phase rate that was already
// reported is withdrawn when CAN FD is unticked, since its field can no longer be corrected then.
void CAN_Trigger::checkRates() {
    checkBaudRate(this, cbDataRate);
    // The data-phase rate counts only while CAN FD is on; off, its field is
    // disabled with the group and holds nothing the instrument uses.
    if (m_cbCANFD->isChecked())
        checkBaudRate(this, cbFDDataRate);
    else
        onEditValueErr(cbFDDataRate->lineEdit(), false);
}

void CAN_Trigger::syncControls(bool toModel, CAN_ClauseStruct& m) {
    using C = CAN_ClauseStruct;
    // One table serves both directions, so a check box cannot be saved to one flag and loaded from
    // another.
    const std::pair<QCheckBox*, quint32> events[] = {
        {ckDataFrame, C::DataFrame},         {ckEndFrame, C::EndOfFrame},     {ckErrorFrame, C::ErrorFrame},
        {ckOverloadFrame, C::OverloadFrame}, {ckRemoteFrame, C::RemoteFrame}, {ckStartFrame, C::StartOfFrame},
        {ckAckErrorFrame, C::AckError},      {ckCRCErrorFrame, C::CrcError},
    };
    if (toModel) {
        m.fPortMapping = raCAN_Port->isChecked();
        m.setChannel(0, spCH->value());
        // The input line shares the flag word with the events: CAN H contributes its bit as the
        // starting value, CAN L contributes none.
        m.eventFlags = checkedFlags(events, cbChInput->currentIndex() != 0 ? quint32(C::InputCanH) : 0);
        m.nominalBitRate = parseBaudRate(cbDataRate->currentText());
        // Stored even while CAN FD is off, so the rate is still there when it is switched on
        // again.
        m.dataBitRate = parseBaudRate(cbFDDataRate->currentText());
        m.samplePoint = quint32(m_sdSamplePoint->value());
        m.fIsoCrc = raIsoCRC->isChecked();
        m.fCanFd = m_cbCANFD->isChecked();
        return;
    }
    // Both buttons of a pair are set, as unticking one of an exclusive pair does not tick the
    // other.
    raCAN_Port->setChecked(m.fPortMapping);
    raLaPort_3->setChecked(!m.fPortMapping);
    spCH->setValue(m.channel(0));
    cbChInput->setCurrentIndex((m.eventFlags & C::InputCanH) ? 1 : 0);
    showFlags(events, m.eventFlags);
    cbDataRate->setEditText(rateText(m.nominalBitRate));
    cbFDDataRate->setEditText(rateText(m.dataBitRate));
    // A value outside 70 to 80 becomes 80 in the model too. The slider alone would clip 69 to 70
    // and leave the model as it was.
    if (m.samplePoint < quint32(kSampleMin) || m.samplePoint > quint32(kSampleMax))
        m.samplePoint = kSampleMax;
    m_sdSamplePoint->setValue(int(m.samplePoint));
    raIsoCRC->setChecked(m.fIsoCrc);
    raNonIsoCRC->setChecked(!m.fIsoCrc);
    m_cbCANFD->setChecked(m.fCanFd);
    // setChecked emits no clicked signal, so the slots of the port buttons do not run and the
    // enabled states are brought up to date here.
    updateControls();
}

// The channel and the CAN L or CAN H choice apply to the LA port alone. With the CAN port they are
// greyed but keep their values, and syncControls still stores them.
void CAN_Trigger::updateControls() {
    const bool la = raLaPort_3->isChecked();
    spCH->setEnabled(la);
    cbChInput->setEnabled(la);
}

// Changes the form and resets the clause; the settings copied by syncControls reach the model only
// when it next runs towards the model. Ticking raLaPort_3 and raIsoCRC unticks their partners
// through the exclusive groups.
void CAN_Trigger::on_bnDefault_clicked() {
    raLaPort_3->setChecked(true);
    spCH->setValue(0);
    for (QCheckBox* c : {ckStartFrame, ckEndFrame, ckDataFrame, ckRemoteFrame, ckErrorFrame, ckOverloadFrame,
                         ckAckErrorFrame, ckCRCErrorFrame})
        c->setChecked(false);
    cbChInput->setCurrentIndex(0);
    // Replacing a bad rate emits textChanged, and checkRates then clears its error.
    cbDataRate->setEditText(QStringLiteral("500K"));
    cbFDDataRate->setEditText(QStringLiteral("5M"));
    raIsoCRC->setChecked(true);
    m_sdSamplePoint->setValue(kSampleMax);
    m_cbCANFD->setChecked(false);
    updateControls();
    resetClause();
}

void CAN_Trigger::on_m_sdSamplePoint_sliderMoved(int position) {
    // Only %1 is replaced and the last percent sign stays, so 80 gives "Sample Point [80%]".
    m_txtSamplePoint->setText(QStringLiteral("Sample Point [%1%]").arg(position));
}

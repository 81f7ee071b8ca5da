/*
 * Builds the SPI trigger dialog and moves its settings between the controls and an
 * SPI_ClauseStruct. syncControls does this in both directions, while updateControls derives the
 * enabled states and the unit and delay texts from the current settings. The word size is shared
 * with the condition editors through the setWordSize signal, sent when the list changes and before
 * the conditions are refreshed. The frame guard time is held in whole nanoseconds in the model and
 * shown as a number with a unit kept in m_iGuardUnit.
 */
#include "widgets/triggers/spi/SPI_Trigger.h"

#include "widgets/resources/SPIFrameGuardPicture.h"
#include "engine/triggers/spi/SPI_ClauseStruct.h"
#include "engine/triggers/spi/SPI_TrigObj.h"
#include "widgets/triggers/spi/SPI_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace {
constexpr int kBlockWordSizeOffset = 349;
constexpr int kDelayStepNs = 5;
// The block keeps the frame guard time in 18 bits of nanoseconds.
constexpr quint64 kMaxGuardNs = 0x3FFFF;
// Both tables are indexed by GuardUnit and must keep its order, ns to s.
const char* const kUnitTexts[] = {"ns", "us", "ms", "s"};
constexpr quint64 kUnitNs[] = {1, 1000, 1000000, 1000000000};
// A word size past 32 (a block from a file) shows 8, as a stored 0 does.
int shownWordSize(const SPI_ClauseStruct& m) {
    // Six bits can hold 0 to 63, so the range test matters: a stored 12 shows as 12, a stored 40
    // as 8. The result is always a valid entry of the word size list.
    const int stored = m.block().bytes()[kBlockWordSizeOffset] & 0x3F;
    return stored >= 1 && stored <= kSPIMaxWordSize ? stored : 8;
}
} // namespace

void SPI_Trigger::install() {
    installAs<SPI_Trigger>(kSPITriggerType);
}

SPI_Trigger::SPI_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    // The form comes first, since the lines below and syncControls use its widgets without testing
    // them.
    buildForm();
    createModel();
    for (QSpinBox* s : {spCS, spClock, spData0, spData1})
        s->setRange(0, m_iChannelCount - 1);
    openClauseView(8);
    // Connected before openFrom, because a setWordSize sent earlier would reach no editor. The
    // editor pointer can be null and is tested.
    eachCondition([this](SPI_TrigObj*, SPI_TrigObjWidget* e) {
        if (e)
            connect(this, &SPI_Trigger::setWordSize, e, &SPI_TrigObjWidget::onSetDataWidth);
    });
    openFrom(*m_pModel);
    setOkButton(bnOK);
}

void SPI_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("SPI_Trigger", 832, 620);
    // The picture loaded from the resource path further down needs these resources registered
    // first.
    initSPIFrameGuardResources();
    setWindowTitle(tr("Dialog"));

    groupBox_3 = new QGroupBox(tr("Channel"), this);
    auto* gc = new QGridLayout(groupBox_3);
    ckUseCS = new QCheckBox(tr("CS"), groupBox_3);
    spCS = new QSpinBox(groupBox_3);
    lbCH_2 = new QLabel(tr("Clock"), groupBox_3);
    spClock = new QSpinBox(groupBox_3);
    lbCH_3 = new QLabel(tr("MOSI"), groupBox_3);
    spData0 = new QSpinBox(groupBox_3);
    lbCH_4 = new QLabel(tr("MISO"), groupBox_3);
    spData1 = new QSpinBox(groupBox_3);
    const std::pair<QWidget*, QSpinBox*> rows[] = {
        {ckUseCS, spCS}, {lbCH_2, spClock}, {lbCH_3, spData0}, {lbCH_4, spData1}};
    for (int r = 0; r < 4; ++r) {
        gc->addWidget(rows[r].first, r, 0);
        gc->addWidget(rows[r].second, r, 1);
    }
    left->addWidget(groupBox_3);

    gbFrameTime = new QGroupBox(tr("Frame guard time"), this);
    auto* gf = new QVBoxLayout(gbFrameTime);
    label_6 = new QLabel(gbFrameTime);
    label_6->setMaximumSize(255, 255);
    label_6->setScaledContents(true);
    label_6->setAlignment(Qt::AlignCenter);
    label_6->setPixmap(QPixmap(QStringLiteral(":/image/res/SPI_FrameGuard.png")));
    gf->addWidget(label_6, 0, Qt::AlignCenter);
    auto* time = new QHBoxLayout;
    spFrameTime = new QDoubleSpinBox(gbFrameTime);
    // Three digits before the point and three after: every guard time the
    // block holds (whole ns, up to 18 bits) shows, and comes back, exactly.
    spFrameTime->setDecimals(3);
    spFrameTime->setRange(0.0, 999.999);
    bnFrameTime = new QPushButton(QStringLiteral("ns"), gbFrameTime);
    time->addWidget(spFrameTime);
    time->addWidget(bnFrameTime);
    gf->addLayout(time);
    left->addWidget(gbFrameTime);

    groupBox = new QGroupBox(tr("Option"), this);
    auto* go = new QGridLayout(groupBox);
    cbClockMode = new QComboBox(groupBox);
    cbClockMode->addItems({tr("Rising Edge"), tr("Falling Edge")});
    cbCSMode = new QComboBox(groupBox);
    cbCSMode->addItems({tr("Active Low"), tr("Active High")});
    auto* delay = new QHBoxLayout;
    slODLY = new QSlider(Qt::Horizontal, groupBox);
    slODLY->setRange(0, 15);
    lbODLY = new QLabel(QStringLiteral("10ns"), groupBox);
    lbODLY->setMinimumWidth(30);
    lbODLY->setAlignment(Qt::AlignCenter);
    delay->addWidget(slODLY);
    delay->addWidget(lbODLY);
    auto* size = new QHBoxLayout;
    cbWordSize = new QComboBox(groupBox);
    // Entry n sits at index n - 1; syncControls and on_cbWordSize_currentIndexChanged both rely on
    // that shift by one.
    for (int n = 1; n <= kSPIMaxWordSize; ++n)
        cbWordSize->addItem(QString::number(n));
    auto* bits = new QLabel(tr("bit(s)"), groupBox);
    bits->setObjectName(QStringLiteral("label_3"));
    size->addWidget(cbWordSize);
    size->addWidget(bits);
    // Each row carries either a combo box or a layout. A null combo box makes the loop below take
    // the layout, so one of the two must be set.
    const std::tuple<const char*, const char*, QComboBox*, QLayout*> options[] = {
        {"label_4", QT_TR_NOOP("Clock latch data on"), cbClockMode, nullptr},
        {"label_5", QT_TR_NOOP("Chip select"), cbCSMode, nullptr},
        {"label_2", QT_TR_NOOP("Data output delay"), nullptr, delay},
        {"label", QT_TR_NOOP("Word size"), nullptr, size},
    };
    for (int r = 0; r < 4; ++r) {
        // QT_TR_NOOP only marks the texts for translation; the lookup happens here, at run time.
        auto* l = new QLabel(tr(std::get<1>(options[r])), groupBox);
        l->setObjectName(QString::fromLatin1(std::get<0>(options[r])));
        go->addWidget(l, r, 0);
        if (QComboBox* c = std::get<2>(options[r]))
            go->addWidget(c, r, 1);
        else
            go->addLayout(std::get<3>(options[r]), r, 1);
    }
    left->addWidget(groupBox);

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"},   {ckUseCS, "ckUseCS"},   {spCS, "spCS"},
        {lbCH_2, "lbCH_2"},           {spClock, "spClock"},   {lbCH_3, "lbCH_3"},
        {spData0, "spData0"},         {lbCH_4, "lbCH_4"},     {spData1, "spData1"},
        {gbFrameTime, "gbFrameTime"}, {label_6, "label_6"},   {spFrameTime, "spFrameTime"},
        {bnFrameTime, "bnFrameTime"}, {groupBox, "groupBox"}, {cbClockMode, "cbClockMode"},
        {cbCSMode, "cbCSMode"},       {slODLY, "slODLY"},     {lbODLY, "lbODLY"},
        {cbWordSize, "cbWordSize"},
    };
    endForm(left, QSize(650, 560), true, names);
    gbClauseTrig->setTitle(tr("Clause Trigger"));
}

// Built from the caller's block, not from the controls, so an edit counts only once it has been
// stored in that block.
quint8* SPI_Trigger::buildCommand() {
    return SPI_ClauseStruct::buildCommand(callerBlock());
}

void SPI_Trigger::syncControls(bool toModel, SPI_ClauseStruct& m) {
    // The order here is clock, chip select, MOSI, MISO. writeDefaultsFrom lists the chip select
    // first and the clock last, so the two lists are not interchangeable.
    syncChannels(toModel, m, {spClock, spCS, spData0, spData1});
    if (toModel) {
        // The chip-select bit is inverted: it is set when the box is unchecked. The slider's 0 to
        // 15 fills the four delay bits.
        m.options = quint8((ckUseCS->isChecked() ? 0 : SPI_ClauseStruct::NoChipSelect) |
                           (cbClockMode->currentIndex() != 0 ? SPI_ClauseStruct::FallingEdge : 0) |
                           (cbCSMode->currentIndex() != 0 ? SPI_ClauseStruct::ChipSelectActiveHigh : 0) |
                           (slODLY->value() & 0x0F) << SPI_ClauseStruct::OutputDelayShift);
        m.wordSize = quint8(cbWordSize->currentIndex() + 1);
        // In thousandths of the unit, so that 0.29 us is 290 ns and not 289;
        // a time past the block's 18 bits is kept at their largest value.
        const quint64 thousandths = quint64(std::llround(spFrameTime->value() * 1000.0));
        const int unit = qBound(int(UnitNs), m_iGuardUnit, int(UnitS));
        // Multiplying before dividing keeps the fraction: 2.5 us is 2500 * 1000 / 1000 = 2500 ns.
        // 1 ms would be 1000000 ns and is stored as 262143. Less than 1 ns becomes 0. The largest
        // product, 999999 * 1000000000, still fits 64 bits.
        m.frameGuardTime = quint32(qMin(thousandths * kUnitNs[unit] / 1000, kMaxGuardNs));
        return;
    }
    ckUseCS->setChecked(!(m.options & SPI_ClauseStruct::NoChipSelect));
    cbClockMode->setCurrentIndex((m.options & SPI_ClauseStruct::FallingEdge) ? 1 : 0);
    cbCSMode->setCurrentIndex((m.options & SPI_ClauseStruct::ChipSelectActiveHigh) ? 1 : 0);
    slODLY->setValue((m.options & SPI_ClauseStruct::OutputDelayMask) >> SPI_ClauseStruct::OutputDelayShift);
    cbWordSize->setCurrentIndex(shownWordSize(m) - 1);
    double guard = m.frameGuardTime;
    m_iGuardUnit = UnitNs;
    // Picks the largest unit that leaves at least 1 before the point: 999 stays in ns, 10000
    // becomes 10 us and 262143 becomes 262.143 us.
    while (guard >= 1000.0 && m_iGuardUnit != UnitS) {
        guard /= 1000.0;
        ++m_iGuardUnit;
    }
    spFrameTime->setValue(guard);
    // Setting the check box from code sends no clicked signal, and the unit text has no signal of
    // its own, so the dependent controls are brought up to date here.
    updateControls();
}

void SPI_Trigger::prepareConditions(SPI_ClauseStruct& m) {
    // The patterns are shown at the block's word size.
    emit setWordSize(shownWordSize(m));
    eachCondition([](SPI_TrigObj* o, SPI_TrigObjWidget*) { o->refreshEditor(); });
}

void SPI_Trigger::writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32, bool, const quint8*,
                                    int) {
    // In the order of channelList: chip select 0, MOSI 2, MISO 3, clock 1.
    quint16 channels[4] = {0, 2, 3, 1};
    // Stops at the first negative entry, so a list of 4, 5, -1 gives 4, 5, 3, 1. A null list
    // leaves all four defaults. The remaining parameters are ignored.
    for (int s = 0; channelList && s < 4 && channelList[s] >= 0; ++s)
        channels[s] = quint16(channelList[s]);
    SPI_ClauseStruct::writeProtocolDefaults(block, channels, 0, 0, nullptr, 0);
}

void SPI_Trigger::updateControls() {
    bnFrameTime->setText(QString::fromLatin1(kUnitTexts[qBound(int(UnitNs), m_iGuardUnit, int(UnitS))]));
    const bool cs = ckUseCS->isChecked();
    // The guard time frames the data only when no chip select is used, so exactly one of the two
    // inputs is enabled.
    gbFrameTime->setEnabled(!cs);
    spCS->setEnabled(cs);
    // Steps of 5 ns: slider position 3 reads 15 ns and the end position, 15, reads 75 ns.
    lbODLY->setText(QStringLiteral("%1 ns").arg(slODLY->value() * kDelayStepNs));
}

void SPI_Trigger::on_bnDefault_clicked() {
    cbClockMode->setCurrentIndex(0);
    cbCSMode->setCurrentIndex(0);
    cbWordSize->setCurrentText(QStringLiteral("8"));
    // The unit is set together with the number, making 10 us; the button shows the new unit only
    // after updateControls at the end.
    m_iGuardUnit = UnitUs;
    spFrameTime->setValue(10.0);
    // While the model's mark is set, the chip-select use, the delay and the channels keep their
    // values. The mark is cleared below, so the next press resets these as well.
    if (m_pModel && !m_pModel->fDefaultsMark) {
        ckUseCS->setChecked(true);
        slODLY->setValue(0);
        spCS->setValue(0);
        spClock->setValue(1);
        spData0->setValue(2);
        spData1->setValue(3);
    }
    if (m_pModel)
        m_pModel->fDefaultsMark = false;
    resetClause();
    updateControls();
}

/*
 * Builds a dialog that edits a USB PD trigger block and moves its values between the controls and
 * the model. The constructor creates the form first, then the model, and only then opens the
 * clause view and loads the values, because the later steps work on controls and a model that must
 * already exist. After that syncControls is the one place here where channel, rate and event flags
 * cross between the two sides, in the direction its first argument gives.
 */
#include "widgets/triggers/usb_pd/USBPD_Trigger.h"

#include "widgets/foundation/VqSpinBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const char kDefaultRate[] = "300";
} // namespace

void USBPD_Trigger::install() {
    installAs<USBPD_Trigger>(kUSBPDTriggerType);
}

USBPD_Trigger::USBPD_Trigger(TRIG* block, int, int channelCount, QWidget* parent)
    : ProtocolClauseTrig(block, channelCount, parent) {
    buildForm();
    createModel();
    // Channels run from 0, so 16 channels give the range 0 to 15. The spin box exists only once
    // buildForm has run.
    spChannel->setRange(0, m_iChannelCount - 1);
    openClauseView(kUSBPDCondCount);
    openFrom(*m_pModel);
    watchWholeRate(leDatRate);
}

void USBPD_Trigger::buildForm() {
    QVBoxLayout* left = beginForm("USBPD_Trigger", 811, 621);
    setWindowTitle(QStringLiteral("Dialog"));

    groupBox_3 = new QGroupBox(QStringLiteral("Channel"), this);
    auto* gc = new QGridLayout(groupBox_3);
    lbCC = new QLabel(QStringLiteral("CC"), groupBox_3);
    spCCCH = new QSpinBox(groupBox_3);
    // Closed and left out of the grid: spChannel takes the cell beside the label.
    spCCCH->close();
    spChannel = new VqSpinBox(groupBox_3);
    spChannel->setFont(font());
    gc->addWidget(lbCC, 0, 0);
    gc->addWidget(spChannel, 0, 1);
    left->addWidget(groupBox_3);

    groupBox = new QGroupBox(QStringLiteral("Data Rate"), this);
    auto* gr = new QGridLayout(groupBox);
    leDatRate = new QLineEdit(QStringLiteral("600"), groupBox);
    leDatRate->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    label = new QLabel(QStringLiteral("Kbps"), groupBox);
    label->setAlignment(Qt::AlignCenter);
    gr->addWidget(leDatRate, 0, 0);
    gr->addWidget(label, 0, 1);
    left->addWidget(groupBox);

    gbSimpleTrig = addCheckGroup(left, "gbSimpleTrig", "Simple Trigger",
                                 {{&ckSOP, "ckSOP", "Start of frame"}, {&ckEOP, "ckEOP", "End of frame"}});
    groupBox_4 = addCheckGroup(left, "groupBox_4", "Error Trigger",
                               {{&ckSOPError, "ckSOPError", "SOP Error"},
                                {&ckEOPError, "ckEOPError", "EOP Error"},
                                {&ckChunkError, "ckChunkError", "Chunked bit Error"},
                                {&ckCRC32Error, "ckCRC32Error", "CRC32 Error"}});

    const std::pair<QObject*, const char*> names[] = {
        {groupBox_3, "groupBox_3"}, {lbCC, "lbCC"},           {spCCCH, "spCCCH"},
        {groupBox, "groupBox"},     {leDatRate, "leDatRate"}, {label, "label"},
    };
    endForm(left, QSize(650, 561), true, names);
}

// With toModel set the controls are written into m, otherwise m is shown in the controls. Both
// directions use the one events table, so a new event needs a single entry there.
void USBPD_Trigger::syncControls(bool toModel, USBPD_ClauseStruct& m) {
    using C = USBPD_ClauseStruct;
    const std::pair<QCheckBox*, quint16> events[] = {
        {ckSOP, C::StartOfFrame},  {ckEOP, C::EndOfFrame},    {ckCRC32Error, C::Crc32Error},
        {ckSOPError, C::SopError}, {ckEOPError, C::EopError}, {ckChunkError, C::ChunkedBitError},
    };
    if (toModel) {
        m.setChannel(0, spChannel->value());
        m.dataRate = parseWholeRate(leDatRate->text());
        // The flags without a control stay as the block held them.
        quint32 kept = m.eventFlags;
        // Clears the bit of each event that has a check box, so an unchecked box really removes
        // its flag. Widening to 32 bits before the inversion leaves the mask's upper half set, so
        // flags above bit 15 survive.
        for (const auto& e : events)
            kept &= ~quint32(e.second);
        m.eventFlags = checkedFlags(events, kept);
        return;
    }
    spChannel->setValue(m.channel(0));
    leDatRate->setText(QString::number(m.dataRate));
    showFlags(events, m.eventFlags);
}

// Sets the controls to channel 0, no events and 300 kbit/s, then hands the conditions to
// resetClause.
void USBPD_Trigger::on_bnDefault_clicked() {
    spChannel->setValue(0);
    for (QCheckBox* c : {ckSOP, ckEOP, ckSOPError, ckEOPError, ckChunkError, ckCRC32Error})
        c->setChecked(false);
    leDatRate->setText(QString::fromLatin1(kDefaultRate));
    resetClause();
}

#include "widgets/pa/protocols/t1s/cXBaseT1SSetDlg.h"

#include "engine/pa/protocols/t1s/cXBaseT1SParam.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/resources/PASettingIcons.h"
#include "widgets/triggers/t1s/XBaseT1S_SingleTrigDlg.h"
#include "ui_cXBaseT1SSetDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <cstring>

namespace {
// deviceOptions: the instrument has the dedicated 10BASE-T1S port.
constexpr int kPortOption = 0x40;
constexpr int kPortPicture = 5;
constexpr int kPortChannelMask = 0xC000;
constexpr quint64 k100MHz = 100000000;
constexpr quint64 k200MHz = 200000000;
constexpr int kDefaultThreshold = 1600;
constexpr int kBuiltPreambleMax = 6;
constexpr int kBuiltPreambleMin = 1;

// The check boxes and their bits of t1sTriggerFlags.
struct FlagBox {
    QCheckBox* Ui::cXBaseT1SSetDlg::*box;
    int bit;
};
const FlagBox kFlagBoxes[] = {
    {&Ui::cXBaseT1SSetDlg::ckFrameErr, 10},   {&Ui::cXBaseT1SSetDlg::ckNIT, 12},
    {&Ui::cXBaseT1SSetDlg::ckPreambleErr, 8}, {&Ui::cXBaseT1SSetDlg::ckFCSErr, 11},
    {&Ui::cXBaseT1SSetDlg::ckBeacon, 2},      {&Ui::cXBaseT1SSetDlg::ckCommit, 3},
    {&Ui::cXBaseT1SSetDlg::ckSSD, 9},         {&Ui::cXBaseT1SSetDlg::ckESDHB, 6},
    {&Ui::cXBaseT1SSetDlg::ckESDBRS, 4},      {&Ui::cXBaseT1SSetDlg::ckESDOK, 5},
    {&Ui::cXBaseT1SSetDlg::ckESDJAB, 7},      {&Ui::cXBaseT1SSetDlg::ckSOF, 0},
    {&Ui::cXBaseT1SSetDlg::ckEOF, 1},
};
constexpr int kEventBit = 13;

// A stored bound outside the spin box's range (0 in a blob that never went
// through the page) shows the built value.
int preambleShown(qint32 stored, int built) {
    return stored >= 1 && stored <= 16 ? stored : built;
}
} // namespace

cXBaseT1SSetDlg::cXBaseT1SSetDlg(cXBaseT1SParam* param, QWidget* parent)
    : cPASetPage(param, parent, kPortOption) {
    m_ui->setupUi(this);
    // The form's 521 px do not hold the three columns' texts: the group grows
    // to the right by what they ask (the settings dialog leaves the room).
    QGroupBox* trigger = m_ui->gbTriggerSettings;
    trigger->resize(qMax(trigger->width(), trigger->minimumSizeHint().width()), trigger->height());
    initPASettingIconResources();
    m_ui->btnEventTrig->setIcon(QIcon(QStringLiteral(":/image/res/VAV_BN_ADV.png")));
    // No bit of the settings and no input of the set-up stands for it.
    m_ui->ckESDERR->setEnabled(false);
    const XBaseT1SSettingsBlob& s = m_param->blob();
    m_channelWidget->rateDetectKind = 16;
    m_ui->m_ChannelGridLayout->addWidget(m_channelWidget);
    // The port is offered, and shown chosen, only where the instrument has it.
    m_channelWidget->setupChannels(protocolChannelsOr(s.header.protocolCode, 16), 1,
                                   hasProtocolPort() ? kPortPicture : 0, m_thresWidget, portInUse(), false);
    m_channelWidget->setExtPortName(tr("10BASE-T1S port"), true, true);
    m_channelWidget->setChannelRows({{tr("Aux"), s.t1sChannel}});
    placeThreshold(m_ui->m_ThresGridLayout);
    m_ui->sp1stPos->setValue(int(double(s.t1sRefPos1) / 1000.0));
    m_ui->sp2ndPos->setValue(int(double(s.t1sRefPos2) / 1000.0));
    if (s.header.sampleRate == k100MHz)
        m_ui->cbSampleRate->setCurrentIndex(1);
    else if (s.header.sampleRate == k200MHz)
        m_ui->cbSampleRate->setCurrentIndex(0);
    // The stored range, so that OK does not overwrite it unseen; the
    // minimum then stays at or below the maximum from the start.
    const int max = preambleShown(s.t1sPreambleMax, kBuiltPreambleMax);
    m_ui->spPreambleMax->setValue(max);
    on_spPreambleMax_valueChanged(max);
    m_ui->spPreambleMin->setValue(preambleShown(s.t1sPreambleMin, kBuiltPreambleMin));
    for (const FlagBox& f : kFlagBoxes)
        (m_ui.get()->*f.box)->setChecked((s.t1sTriggerFlags >> f.bit) & 1u);
    m_ui->gbAddrData->setChecked((s.t1sTriggerFlags >> kEventBit) & 1u);
    watchWidgets(this);
}

void cXBaseT1SSetDlg::doSettingOK() {
    XBaseT1SSettingsBlob& s = m_param->blob();
    s.header.extPort = quint8(takeProtocolPortChoice());
    s.t1sChannel = m_channelWidget->channel(0);
    if (s.header.extPort) {
        s.header.channelMask = kPortChannelMask;
        s.t1sChannel = kXBaseT1SPortChannel;
    } else {
        s.header.channelMask = quint16(1u << (s.t1sChannel & 15));
    }
    s.t1sPreambleMax = m_ui->spPreambleMax->value();
    s.t1sPreambleMin = m_ui->spPreambleMin->value();
    quint32 flags = 0;
    for (const FlagBox& f : kFlagBoxes)
        if ((m_ui.get()->*f.box)->isChecked())
            flags |= 1u << f.bit;
    if (m_ui->gbAddrData->isChecked())
        flags |= 1u << kEventBit;
    s.t1sTriggerFlags = flags;
    const quint64 rate = m_ui->cbSampleRate->currentIndex() != 0 ? k100MHz : k200MHz;
    m_param->setSampleRate(rate);
    s.t1sRefPos1 = m_ui->sp1stPos->value() * 1000;
    s.t1sRefPos2 = m_ui->sp2ndPos->value() * 1000;
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

void cXBaseT1SSetDlg::doSettingDefault() {
    m_channelWidget->setChannel(0, 0);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->cbSampleRate->setCurrentIndex(0);
    m_ui->sp1stPos->setValue(20);
    m_ui->sp2ndPos->setValue(60);
}

void cXBaseT1SSetDlg::on_gbAddrData_clicked(bool checked) {
    if (checked)
        openEventTriggerDialog();
}

void cXBaseT1SSetDlg::on_btnEventTrig_clicked() {
    openEventTriggerDialog();
}

void cXBaseT1SSetDlg::on_spPreambleMax_valueChanged(int arg1) {
    if (m_ui->spPreambleMin->value() > arg1)
        m_ui->spPreambleMin->setValue(arg1);
    m_ui->spPreambleMin->setRange(1, arg1);
}

void cXBaseT1SSetDlg::openEventTriggerDialog() {
    XBaseT1SSettingsBlob& s = m_param->blob();
    quint8 state[XBaseT1S_SingleTrigDlg::kParamSize] = {};
    state[XBaseT1S_SingleTrigDlg::kShowFlagAt] = s.t1sEventTrigValid != 0 ? 1 : 0;
    auto* dlg = new XBaseT1S_SingleTrigDlg(s.t1sEventTrigger, state, this);
    const int result = runEventDialog ? runEventDialog(dlg) : dlg->exec();
    if (result == QDialog::Accepted) {
        std::memcpy(s.t1sEventTrigger, dlg->resultCondition(), sizeof s.t1sEventTrigger);
        s.t1sEventTrigValid = 1;
        m_ui->gbAddrData->setChecked(true);
    }
    delete dlg;
}

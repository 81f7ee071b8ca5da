/*
 * Moves the I3C settings between the parameter blob and the page's widgets, and the static address
 * list between check boxes and a file in the work folder. The constructor fills the form from the
 * blob, starts watching it and only then builds the address boxes. doSettingOK() takes the widgets
 * back into the blob before it writes the two address files, because one of them is made from the
 * blob. The packet condition goes its own way: its editor works on the blob's record directly.
 */
#include "widgets/pa/protocols/i3c/I3CSetDlg.h"

#include "widgets/foundation/vQMessageBox.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PARecordText.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/i3c/I3CPacketCondition.h"
#include "engine/pa/protocols/i3c/I3CStaticAddrFiles.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "ui_I3CSetDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {
constexpr qint32 kRates[3] = {4000000, 10000000, 200000000};
// The page always captures at the last rate.
constexpr int kRateIndex = 2;
constexpr int kSetupShift = 5;
constexpr int kBoxesPerRow = 8;
} // namespace

I3CSetDlg::I3CSetDlg(cI3CParam* parameters, QWidget*) : cPASetPage(parameters, nullptr) {
    m_ui->setupUi(this);
    I3CSettingsBlob& s = m_param->blob();
    const bool port = s.header.extPort != 0;

    m_channelWidget->rateDetectKind = 17;
    m_ui->m_ChannelGridLayout->addWidget(m_channelWidget);
    // The rate index is set as soon as the page opens, so a blob with another index holds this one
    // even before OK.
    s.rateIndex = kRateIndex;
    m_channelWidget->setupChannels(protocolChannelsOr(s.header.protocolCode, 12), 2, 1, m_thresWidget, port,
                                   false);
    m_channelWidget->setExtPortName(tr("I2C Port"), true, true);
    m_ui->gbTrigOn->hide();
    m_channelWidget->setVersionText(tr("MIPI I3C Ver. 1.2"));
    m_channelWidget->setChannelName(0, QStringLiteral("SCL"));
    m_channelWidget->setChannelName(1, QStringLiteral("SDA"));
    showWirePair(port, s.sclChannel, s.sdaChannel);

    const QList<QCheckBox*> boxes = triggerBoxes();
    // Box k stands for triggerOn[k], here and in doSettingOK(), so the order of triggerBoxes() is
    // part of the blob's layout: moving a box there changes the meaning of stored bytes.
    for (int k = 0; k < boxes.size(); ++k)
        boxes.at(k)->setChecked(s.triggerOn[k] != 0);
    // A stored mode outside the list shows the first entry instead of leaving the combo box
    // without a selection.
    m_ui->cbStartup->setCurrentIndex(
        s.startupMode >= 0 && s.startupMode < m_ui->cbStartup->count() ? s.startupMode : 0);

    placeThreshold(m_ui->m_ThresGridLayout);

    showPacketCondition();
    watchWidgets(this);
    // The button's slot follows clicked, which setChecked() does not emit, so the state loaded
    // above has to be carried to the button by hand.
    m_ui->bnI3Cpacket->setEnabled(m_ui->ckI3Cpacket->isChecked());

    // Built after the watch, so loading the address file marks no change.
    buildStaticAddrList();
    loadCustomStaticAddr();
}

QList<QCheckBox*> I3CSetDlg::triggerBoxes() const {
    // In blob order from byte 132.
    return {m_ui->ckI3Cpacket, m_ui->ckTE0,         m_ui->ckTE1,        m_ui->ckTE2,
            m_ui->ckTE3,       m_ui->ckTE4,         m_ui->ckTE5,        m_ui->ckCRCErr,
            m_ui->ckParityErr, m_ui->ckPreambleErr, m_ui->ckReadDdrNack};
}

void I3CSetDlg::buildStaticAddrList() {
    m_ui->glStaticAddr->addWidget(new QLabel(tr("Static Address List:"), m_ui->gridLayoutWidget), 0, 0);
    auto* scroll = new QScrollArea(m_ui->gridLayoutWidget);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inner = new QWidget(scroll);
    auto* grid = new QGridLayout(inner);
    grid->setSpacing(1);
    grid->setContentsMargins(5, 5, 5, 5);
    int n = 0;
    // n counts boxes from 0 while a runs over the addresses; with eight boxes to a row, n = 10
    // lands in row 1, column 2.
    for (int a = kI3CFirstStaticAddr; a <= kI3CLastStaticAddr; ++a, ++n) {
        auto* box = new QCheckBox(QStringLiteral("%1").arg(a, 2, 16, QLatin1Char('0')).toUpper(), inner);
        // The address travels with the box as a property, so loading and saving need not parse the
        // label or count positions.
        box->setProperty("address", a);
        grid->addWidget(box, n / kBoxesPerRow, n % kBoxesPerRow);
        m_addressBoxes.append(box);
    }
    scroll->setWidget(inner);
    m_ui->glStaticAddr->addWidget(scroll, 1, 0);

    m_selectAll = new QPushButton(tr("Select All"), m_ui->gridLayoutWidget);
    m_selectAll->setObjectName(QStringLiteral("btnSelectAllI2C"));
    // The two buttons are in no layout: they sit at fixed places over the grid, and raise() keeps
    // them above the widgets added before them.
    m_selectAll->setGeometry(350, -2, 80, 23);
    m_selectAll->raise();
    m_clearAll = new QPushButton(tr("Clear All"), m_ui->gridLayoutWidget);
    m_clearAll->setObjectName(QStringLiteral("btnClearAllI2C"));
    m_clearAll->setGeometry(435, -2, 80, 23);
    m_clearAll->raise();
    // setupUi() connects slots by name only for widgets that exist at that time; these buttons are
    // made later and need their own connections.
    connect(m_selectAll, &QPushButton::clicked, this, &I3CSetDlg::on_btnSelectAllI2C_clicked);
    connect(m_clearAll, &QPushButton::clicked, this, &I3CSetDlg::on_btnClearAllI2C_clicked);
}

// Only ticks boxes and never clears one, so a second call adds to what is checked. An address
// without a box is passed over.
void I3CSetDlg::loadCustomStaticAddr() {
    for (const quint8 a : i3cReadCustomStaticAddrFile(paWorkFolder())) {
        for (QCheckBox* box : qAsConst(m_addressBoxes)) {
            if (box->property("address").toInt() == a) {
                box->setChecked(true);
                break;
            }
        }
    }
}

QList<int> I3CSetDlg::checkedStaticAddr() const {
    QList<int> out;
    for (QCheckBox* box : m_addressBoxes)
        if (box->isChecked())
            out.append(box->property("address").toInt());
    return out;
}

bool I3CSetDlg::writeCustomStaticAddrFile(QString* error) {
    // Without boxes there is no choice to save, so the file is left alone and the call counts as a
    // success.
    if (m_addressBoxes.isEmpty())
        return true;
    return i3cWriteCustomStaticAddrFile(paWorkFolder(), checkedStaticAddr(), error);
}

bool I3CSetDlg::writeStatAddrFile(QString* error) {
    return i3cWriteStatAddrFile(paWorkFolder(), m_param->blob(), error);
}

void I3CSetDlg::showPacketCondition() {
    m_ui->bnI3Cpacket->setText(i3cPacketConditionText(m_param->blob().packetCondition));
}

// The blob must be complete before the files are written, since writeStatAddrFile() reads it.
void I3CSetDlg::doSettingOK() {
    I3CSettingsBlob& s = m_param->blob();
    takeWirePair(s.header, s.sclChannel, s.sdaChannel);
    const QList<QCheckBox*> boxes = triggerBoxes();
    for (int k = 0; k < boxes.size(); ++k)
        s.triggerOn[k] = boxes.at(k)->isChecked() ? 1 : 0;
    s.rateIndex = kRateIndex;
    m_param->setSampleRate(quint64(kRates[kRateIndex]));
    s.setupShift = kSetupShift;
    takeThreshold(s.header);
    // A combo box without a selection gives -1, which is stored as 0.
    s.startupMode = qMax(0, m_ui->cbStartup->currentIndex());

    // Both files are tried; what failed is told, not dropped.
    QStringList failures;
    QString error;
    if (!writeStatAddrFile(&error))
        failures << error;
    if (!writeCustomStaticAddrFile(&error))
        failures << error;
    if (!failures.isEmpty())
        vQMessageBox::warning(this, tr("Strandix"), failures.join(QLatin1Char('\n')));
}

// Changes widgets only; the blob takes these values at the next doSettingOK(). Trigger boxes and
// static addresses keep their state.
void I3CSetDlg::doSettingDefault() {
    showWirePair(true, 0, 1);
    m_thresWidget->setThreshold(900);
    m_thresWidget->setThresholdEnabled(true);
    m_ui->cbStartup->setCurrentIndex(0);
}

void I3CSetDlg::on_ckI3Cpacket_clicked(bool checked) {
    i3cPacketConditionToggled(m_ui->bnI3Cpacket, checked);
}

// The record and its set byte are passed by reference into the blob, so an accepted edit is stored
// at once and does not wait for doSettingOK().
void I3CSetDlg::on_bnI3Cpacket_clicked() {
    I3CSettingsBlob& s = m_param->blob();
    i3cEditPacketCondition(this, m_ui->ckI3Cpacket, m_ui->bnI3Cpacket, tr("MIPI I3C Trigger Settings"),
                           runPacketDialog, s.packetCondition, s.packetConditionSet);
}

void I3CSetDlg::on_btnSelectAllI2C_clicked() {
    for (QCheckBox* box : qAsConst(m_addressBoxes))
        box->setChecked(true);
}

void I3CSetDlg::on_btnClearAllI2C_clicked() {
    for (QCheckBox* box : qAsConst(m_addressBoxes))
        box->setChecked(false);
}

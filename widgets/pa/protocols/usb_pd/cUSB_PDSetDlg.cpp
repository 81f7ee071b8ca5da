#include "widgets/pa/protocols/usb_pd/cUSB_PDSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/protocols/usb_pd/VdmDefinitionFile.h"
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"
#include "ui_cUSB_PDSetDlg.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"

#include <QDesktopServices>
#include <QFile>
#include <QMutexLocker>
#include <QUrl>

namespace {
constexpr int kSetupExponent = 6;
constexpr quint64 kSampleRate = 10000000;
// Data rate shown in kbit/s as the blob's rate / 2000.
constexpr int kRateUnitMode = 4;
} // namespace

cUSB_PDSetDlg::cUSB_PDSetDlg(cUSB_PDParam* settings, QWidget* parent) : cPASetPage(settings, parent) {
    m_ui->setupUi(this);
    const USBPDSettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 11;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelCount(s.header.protocolCode), 2, 0, QString());
    m_channelWidget->setVersionText(QStringLiteral("USB PD Ver. 1.0, Rev. 3.1"));
    m_channelWidget->setChannelRows({{tr("CC1"), s.cc1Channel}, {tr("CC2"), s.cc2Channel}});
    m_channelWidget->showDataRate(tr("Data Rate:"), true, kRateUnitMode);
    m_channelWidget->setDataRate(s.header.dataRate);

    m_ui->m_CK_5b->hide();
    m_ui->m_CK_5b->setChecked(s.show5b != 0);

    if (s.decodeVdm) {
        showDefinitionFile();
    } else {
        const QByteArray text = defaultVdmDefinitionFile();
        QString error;
        if (writeDefaultVdmDefinitionFile(paWorkFolder(), &error) == VdmDefaultCopy::Failed)
            vQMessageBox::warning(this, tr("Strandix"), error);
        m_ui->m_edVDM->setPlainText(QString::fromUtf8(text));
    }
    m_ui->m_ckVDM->setChecked(s.decodeVdm != 0);
    enableDefinitionControls();

    placeThreshold(m_ui->m_ThresGridLayout);
    watchWidgets(this);
}

bool cUSB_PDSetDlg::showDefinitionFile() {
    QFile f(vdmDefinitionFilePath(paWorkFolder()));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    m_ui->m_edVDM->setPlainText(QString::fromUtf8(f.readAll()));
    return true;
}

void cUSB_PDSetDlg::enableDefinitionControls() {
    const bool on = m_ui->m_ckVDM->isChecked();
    m_ui->m_edVDM->setEnabled(on);
    m_ui->m_bnRefreshCustom->setEnabled(on);
    m_ui->m_bnEditCustom->setEnabled(on);
}

void cUSB_PDSetDlg::on_m_ckVDM_clicked() {
    enableDefinitionControls();
}

void cUSB_PDSetDlg::on_m_bnEditCustom_clicked() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(vdmDefinitionFilePath(paWorkFolder())));
}

void cUSB_PDSetDlg::on_m_bnRefreshCustom_clicked() {
    showDefinitionFile();
}

void cUSB_PDSetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    // The capture worker stores the SVIDs it saw into this blob at capture end.
    QMutexLocker lock(m_param->blobMutex());
    USBPDSettingsBlob& s = m_param->blob();
    s.cc1Channel = m_channelWidget->channel(0);
    s.cc2Channel = m_channelWidget->channel(1);
    s.header.channelMask = quint16(((1u << (s.cc2Channel & 15)) | (1u << (s.cc1Channel & 15))) & 0xFFFF);
    m_param->setDataRate(m_channelWidget->dataRate());
    s.show5b = m_ui->m_CK_5b->isChecked() ? 1 : 0;
    s.decodeVdm = m_ui->m_ckVDM->isChecked() ? 1 : 0;
    s.svidCount = 0;
    s.header.extPort = 0;
    s.setupExponent = kSetupExponent;
    s.header.laThreshold = quint16(m_thresWidget->threshold());
    s.header.sampleRate = kSampleRate;
    s.header.layoutSelector = kUSBPDLayoutVersion;
}

void cUSB_PDSetDlg::doSettingDefault() {
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->m_CK_5b->setChecked(false);
    m_channelWidget->setDataRate(kDefaultDataRate);
    m_ui->m_ckVDM->setChecked(false);
}

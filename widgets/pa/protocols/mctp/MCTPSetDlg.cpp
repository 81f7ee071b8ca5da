/*
 * Moves the MCTP settings between the parameter blob and the page's widgets, and writes two
 * address files on OK. The constructor loads the address maps from the folder, fills the form and
 * adds the address and SPDM boxes in code. The SPDM numbers stay in their edits until
 * validateSpdmSettings() stores them, whereas the address maps are changed by their own dialog.
 * Loading, clearing and saving the maps happens under mctpAddressLock(), which must be released
 * before a message box opens.
 */
#include "widgets/pa/protocols/mctp/MCTPSetDlg.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/mctp/MCTPAddressConfig.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/pa/protocols/i3c/I3CPacketCondition.h"
#include "widgets/pa/protocols/mctp/MCTPAddressDlg.h"
#include "widgets/pa/protocols/mctp/MCTPOemDlg.h"
#include "ui_MCTPSetDlg.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr qint32 kRates[3] = {4000000, 10000000, 200000000};
// The page offers no choice of rate. Index 2 picks 200000000 from kRates, and doSettingOK() stores
// both the index and the rate, so both must come from this constant.
constexpr int kRateIndex = 2;
constexpr int kCaptureEngine = 5;

// Ties one SPDM setting to its limits, to the value stored when the input is invalid, and to a
// message whose %1 and %2 receive the limits.
struct SpdmField {
    qint32 MCTPSettings::*field;
    int lo, hi, fallback;
    const char* message;
};
// The order must match the edits array in validateSpdmSettings(), which pairs the two by index. A
// row out of place would store a number in the wrong setting.
const SpdmField kSpdm[4] = {
    {&MCTPSettings::spdmSignatureSize, 0, 512, 256, "Signature (S) must be between %1 and %2 bytes."},
    {&MCTPSettings::spdmHashCount, 1, 15, 2, "HashCnt (H) must be between %1 and %2."},
    {&MCTPSettings::spdmExtAsymCount, 0, 15, 1, "Ext-AsymCnt (A) must be between %1 and %2."},
    {&MCTPSettings::spdmExtHashCount, 0, 15, 1, "Ext-HashCnt (E) must be between %1 and %2."},
};

// The validator limits typing but lets unfinished text, such as an empty edit, stand, so
// validateSpdmSettings() checks the range again. The edit owns its validator, and the parent owns
// the edit.
QLineEdit* spdmEdit(int maxLength, int lo, int hi, const QString& tip, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    e->setValidator(new QIntValidator(lo, hi, e));
    e->setToolTip(tip);
    return e;
}
} // namespace

MCTPSetDlg::MCTPSetDlg(cMCTPParam* parameters, const QString& folder)
    : cPASetPage(parameters, nullptr), m_folder(folder) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MCTPSetDlg"));
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    MCTPSettings& s = m_param->blob();
    const bool port = s.header.extPort != 0;

    m_channelWidget->rateDetectKind = 17;
    m_ui->m_ChannelGridLayout->addWidget(m_channelWidget);
    s.sampleRateIndex = kRateIndex;
    m_channelWidget->setupChannels(protocolChannelsOr(s.header.protocolCode, 12), 2, 1, m_thresWidget, port,
                                   false);
    m_channelWidget->setExtPortName(tr("I2C Port"), true, false);
    m_ui->gbTrigOn->hide();
    m_ui->groupBox->hide();
    m_ui->ckI3Cpacket->setText(tr("MCTP Packet"));
    m_channelWidget->setVersionText(QStringLiteral("MIPI MCTP Ver. 1.1.1"));
    m_channelWidget->setChannelName(0, QStringLiteral("SCL"));
    m_channelWidget->setChannelName(1, QStringLiteral("SDA"));
    showWirePair(port, s.sclChannel, s.sdaChannel);
    // Box k shows byte k of triggerOn, so the order of this list is the order of the stored bytes.
    QCheckBox* const boxes[11] = {m_ui->ckI3Cpacket, m_ui->ckTE0,         m_ui->ckTE1,        m_ui->ckTE2,
                                  m_ui->ckTE3,       m_ui->ckTE4,         m_ui->ckTE5,        m_ui->ckCRCErr,
                                  m_ui->ckParityErr, m_ui->ckPreambleErr, m_ui->ckReadDdrNack};
    for (int k = 0; k < 11; ++k)
        boxes[k]->setChecked(s.triggerOn[k] != 0);
    // A stored mode that is no item of the combo shows the first one; with two items, both -1 and
    // 2 would select item 0.
    m_ui->cbStartup->setCurrentIndex(
        s.startupMode >= 0 && s.startupMode < m_ui->cbStartup->count() ? s.startupMode : 0);
    placeThreshold(m_ui->m_ThresGridLayout);
    updateTriggerButtonText();

    auto* decode = new QGroupBox(tr("Decode Address"), this);
    auto* dl = new QVBoxLayout(decode);
    dl->setContentsMargins(8, 10, 8, 8);
    dl->setSpacing(6);
    btnMctpAddrDlg = new QPushButton(tr("Address Config..."), decode);
    btnMctpAddrDlg->setMinimumHeight(30);
    dl->addWidget(btnMctpAddrDlg);
    btnMctpOemDlg = new QPushButton(tr("OEM Field Config..."), decode);
    btnMctpOemDlg->setMinimumHeight(30);
    btnMctpOemDlg->setToolTip(QStringLiteral("自定義 OEM/vendor 訊息的位元欄位;寫入 working dir 的 "
                                             "mctp_oem.txt,PA 與 decoder 共用"));
    dl->addWidget(btnMctpOemDlg);
    btnMctpOemDlg->hide();
    lblAddrSummary = new QLabel(decode);
    lblAddrSummary->setWordWrap(true);
    lblAddrSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dl->addWidget(lblAddrSummary);
    lblAddrSummary->hide();
    dl->addStretch();
    connect(btnMctpAddrDlg, &QPushButton::clicked, this, &MCTPSetDlg::on_btnMctpAddrDlg_clicked);
    connect(btnMctpOemDlg, &QPushButton::clicked, this, &MCTPSetDlg::on_btnMctpOemDlg_clicked);
    {
        // The maps must be loaded before updateAddressSummary(), which reads them from the blob.
        // The block ends the lock as soon as the load is done.
        QMutexLocker lock(mctpAddressLock());
        mctpLoadAddressMaps(s, m_folder);
    }
    updateAddressSummary();

    watchWidgets(this);
    m_ui->bnI3Cpacket->setEnabled(m_ui->ckI3Cpacket->isChecked());
    m_ui->gridLayoutWidget->hide();
    decode->setGeometry(20, 300, 163, 205);
    decode->show();

    auto* spdm = new QGroupBox(tr("SPDM Startup Setting"), this);
    auto* fl = new QFormLayout(spdm);
    fl->setContentsMargins(10, 14, 10, 8);
    fl->setSpacing(6);
    edSpdmSignature = spdmEdit(3, 0, 512, tr("Signature size in bytes (0-512)"), spdm);
    edSpdmHashCnt = spdmEdit(2, 1, 15, tr("HashCnt (1-15)"), spdm);
    edSpdmExtAsymCnt = spdmEdit(2, 0, 15, tr("Ext-AsymCnt (0-15)"), spdm);
    edSpdmExtHashCnt = spdmEdit(2, 0, 15, tr("Ext-HashCnt (0-15)"), spdm);
    fl->addRow(tr("Signature (S):"), edSpdmSignature);
    fl->addRow(tr("HashCnt (H):"), edSpdmHashCnt);
    fl->addRow(tr("Ext-AsymCnt (A):"), edSpdmExtAsymCnt);
    fl->addRow(tr("Ext-HashCnt (E):"), edSpdmExtHashCnt);
    showSpdmValues();
    // Both added boxes are placed by hand, outside any layout. The address box ends at x = 20 +
    // 163 = 183 and this one starts at 190, so widening the first by more than 7 pixels makes them
    // overlap.
    spdm->setGeometry(190, 300, 320, 150);
    spdm->show();
}

// An empty folder is resolved at each call. The address-file functions are given m_folder as it
// is, empty or not.
QString MCTPSetDlg::folder() const {
    return m_folder.isEmpty() ? paWorkFolder() : m_folder;
}

// A stored value out of range is replaced in the edit only, and the blob keeps it until the page
// is validated. A hash count of 0, for example, shows as 2.
void MCTPSetDlg::showSpdmValues() {
    const MCTPSettings& s = m_param->blob();
    auto shown = [](qint32 v, int lo, int hi, int fallback) { return v >= lo && v <= hi ? v : fallback; };
    edSpdmSignature->setText(QString::number(shown(s.spdmSignatureSize, 1, 512, 256)));
    edSpdmHashCnt->setText(QString::number(shown(s.spdmHashCount, 1, 15, 2)));
    edSpdmExtAsymCnt->setText(QString::number(shown(s.spdmExtAsymCount, 0, 15, 1)));
    edSpdmExtHashCnt->setText(QString::number(shown(s.spdmExtHashCount, 0, 15, 1)));
}

void MCTPSetDlg::updateAddressSummary() {
    if (!lblAddrSummary)
        return;
    const MCTPSettings& s = m_param->blob();
    QStringList mctp, statics;
    // Walks the 7-bit address range in ascending order, which leaves both lists sorted.
    for (int a = 0; a < 128; ++a) {
        // Pads to two upper-case digits, so address 10 becomes 0x0A and 80 becomes 0x50.
        const QString text =
            QStringLiteral("0x") + QString::number(a, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        // The MCTP map goes first: an address marked in both maps is listed under MCTP only.
        if (mctpMapHas(s.mctpAddrMap, a))
            mctp << text;
        else if (mctpMapHas(s.staticI2CAddrMap, a))
            statics << text;
    }
    auto list = [this](const QStringList& l) {
        return l.isEmpty() ? tr("(none)") : l.join(QStringLiteral(", "));
    };
    lblAddrSummary->setText(tr("MCTP: %1   |   Static I2C: %2").arg(list(mctp), list(statics)));
}

void MCTPSetDlg::updateTriggerButtonText() {
    // The caption is built from the stored condition, so the blob has to be up to date before this
    // is called.
    m_ui->bnI3Cpacket->setText(i3cPacketConditionText(m_param->blob().packetCondition));
}

bool MCTPSetDlg::validateSpdmSettings() {
    QLineEdit* const edits[4] = {edSpdmSignature, edSpdmHashCnt, edSpdmExtAsymCnt, edSpdmExtHashCnt};
    // With an edit not yet made there is nothing to check: the settings stay as they are and the
    // result is true.
    for (QLineEdit* e : edits)
        if (!e)
            return true;
    MCTPSettings& s = m_param->blob();
    bool allValid = true;
    // The loop goes on after an invalid entry, so the valid ones are still stored. With 16 as
    // HashCnt, 16 > 15 brings the warning and stores 2, and the remaining two edits are then read
    // as usual.
    for (int i = 0; i < 4; ++i) {
        const SpdmField& f = kSpdm[i];
        bool ok = false;
        // Empty text leaves ok false and is handled like a number out of range.
        const int v = edits[i]->text().trimmed().toInt(&ok, 10);
        if (ok && v >= f.lo && v <= f.hi) {
            s.*f.field = v;
            continue;
        }
        // This box blocks until it is answered, so the caller must not hold the address lock here.
        vQMessageBox::warning(this, tr("Input Validation Error"), tr(f.message).arg(f.lo).arg(f.hi));
        s.*f.field = f.fallback;
        allValid = false;
    }
    return allValid;
}

// Takes no lock itself; doSettingOK() calls it with the address lock held. *error is set only on
// failure.
bool MCTPSetDlg::writeStaticAddrFile(QString* error) {
    QSaveFile f(QDir(folder()).filePath(QLatin1String(kMCTPStatAddrFileName)));
    const MCTPSettings& s = m_param->blob();
    const QByteArray bytes(reinterpret_cast<const char*>(s.staticAddrBlock), sizeof s.staticAddrBlock);
    // QSaveFile replaces the old file only in commit(), so a failed open or a short write leaves
    // the previous contents in place.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    *error = f.fileName() + QLatin1Char('\n') + f.errorString();
    return false;
}

// Works in two locked steps with the SPDM check between them, because that check may open boxes.
// File errors are collected on the way and shown together at the end, after the lock is released;
// the settings already stored are kept even then.
void MCTPSetDlg::doSettingOK() {
    QStringList failures;
    QString error;
    {
        QMutexLocker lock(mctpAddressLock());
        MCTPSettings& s = m_param->blob();
        takeWirePair(s.header, s.sclChannel, s.sdaChannel);
        std::memset(s.triggerOn, 0, sizeof s.triggerOn);
        s.sampleRateIndex = kRateIndex;
        m_param->setSampleRate(quint64(kRates[kRateIndex]));
        s.captureEngine = kCaptureEngine;
        takeThreshold(s.header);
        // Only the I3C variant takes its mode from the combo, where no selection (-1) becomes 0.
        // The other variant stores 1 whatever the combo shows.
        s.startupMode = s.transportVariant == kMCTPVariantI3C ? qMax(0, m_ui->cbStartup->currentIndex()) : 1;
        if (!writeStaticAddrFile(&error))
            failures << error;
    }
    // Boxes are answered outside the lock, which capture start takes.
    validateSpdmSettings();
    {
        QMutexLocker lock(mctpAddressLock());
        // Comes after the SPDM check, so the blob passed on already holds the checked values or
        // their fallbacks.
        if (!mctpWriteAddressFile(m_param->blob(), m_folder, &error))
            failures << mctpAddressFilePath(m_folder) + QLatin1Char('\n') + error;
    }
    if (!failures.isEmpty())
        vQMessageBox::warning(this, tr("MCTP Setting"),
                              tr("Could not be written:\n%1").arg(failures.join(QLatin1Char('\n'))));
}

// Signals, threshold and startup mode are reset in the widgets and reach the blob through
// doSettingOK(). The address maps and SPDM values are reset in the blob at once. No file is
// written here.
void MCTPSetDlg::doSettingDefault() {
    MCTPSettings& s = m_param->blob();
    showWirePair(true, 0, 1);
    m_thresWidget->setThreshold(900);
    m_thresWidget->setThresholdEnabled(true);
    m_ui->cbStartup->setCurrentIndex(s.transportVariant == kMCTPVariantI3C ? 0 : 1);
    {
        QMutexLocker lock(mctpAddressLock());
        std::memset(s.staticI2CAddrMap, 0, sizeof s.staticI2CAddrMap);
        std::memset(s.mctpAddrMap, 0, sizeof s.mctpAddrMap);
        std::memset(s.addrKindOverride, 0, sizeof s.addrKindOverride);
    }
    s.spdmSignatureSize = 256;
    s.spdmHashCount = 2;
    s.spdmExtAsymCount = 1;
    s.spdmExtHashCount = 1;
    // Reads the blob, so it must follow the four assignments.
    showSpdmValues();
}

void MCTPSetDlg::on_ckI3Cpacket_clicked(bool checked) {
    i3cPacketConditionToggled(m_ui->bnI3Cpacket, checked);
}

void MCTPSetDlg::on_bnI3Cpacket_clicked() {
    MCTPSettings& s = m_param->blob();
    i3cEditPacketCondition(this, m_ui->ckI3Cpacket, m_ui->bnI3Cpacket, tr("MIPI MCTP Trigger Settings"),
                           runPacketDialog, s.packetCondition, s.packetConditionSet);
}

void MCTPSetDlg::on_btnMctpAddrDlg_clicked() {
    // The dialog stores the maps and rewrites the file itself, under the lock.
    MCTPAddressDlg dlg(m_param->blob(), m_folder, this);
    // Cancel leaves the summary as it is; after OK the text is rebuilt from the maps in the blob.
    if (dlg.exec() == QDialog::Accepted)
        updateAddressSummary();
}

// The dialog works on its own file and is given no settings, so nothing on this page needs
// refreshing whatever its result.
void MCTPSetDlg::on_btnMctpOemDlg_clicked() {
    MCTPOemDlg dlg(m_folder, this);
    dlg.exec();
}

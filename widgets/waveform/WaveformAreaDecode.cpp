// Decoding of the view's protocol rows: one decoder host per row, decode
// runs of one or all rows, the running count with its progress timer, and
// the choice of the report the window shows.
#include "engine/foundation/SampleStore.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformHost.h"

#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <cstring>

namespace {
WaveformHost* owningWindow(QWidget* w) {
    for (QWidget* p = WaveformArea::findParentSubWindow(w); p; p = p->parentWidget())
        if (auto* sub = dynamic_cast<WaveformHost*>(p))
            return sub;
    return nullptr;
}
} // namespace

void WaveformArea::setDecodeParameters(quint64 i64Rate, int iModelCode) {
    m_i64DecodeRate = i64Rate;
    m_iModelCode = iModelCode;
}

void WaveformArea::setQuickSetRecords(const QuickSetting* pRecords, int iCount) {
    m_pQuickSet = pRecords;
    m_iQuickSetCount = pRecords ? qMax(0, iCount) : 0;
}

bool WaveformArea::decodeParameters(quint64* pRate, int* pModel) {
    quint64 rate = m_i64DecodeRate;
    if (rate == 0)
        if (WaveformHost* sub = owningWindow(this))
            rate = quint64(qMax<qint64>(0, sub->sampleRate()));
    *pRate = rate;
    *pModel = m_iModelCode;
    return rate != 0;
}

QString WaveformArea::reportName(int iRow) const {
    const CHINFO& r = m_labels.row(iRow);
    return QString::fromUtf8(r.szLabelName) + QLatin1Char('(') +
           QString::fromLatin1(r.szDecoderDisplayName, int(qstrnlen(r.szDecoderDisplayName, 48))) +
           QLatin1Char(')');
}

void WaveformArea::setEditButtonsEnabled(bool f) {
    if (pAddLabelBtn)
        pAddLabelBtn->setEnabled(f);
    if (pDelLabelBtn)
        pDelLabelBtn->setEnabled(f);
}

void WaveformArea::deleteDecodeHandlers() {
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i)) {
            m_labels.setDecoder(i, nullptr);
            delete h;
        }
}

LaDecodeHandler* WaveformArea::prepareDecodeHandler(int iRow, bool fQueued) {
    LaDecodeHandler* h = m_labels.decoder(iRow);
    if (h)
        return h;
    h = new LaDecodeHandler(this);
    connect(h, &LaDecodeHandler::sig_DecodeProgress, this, &WaveformArea::onDecodeProgressUpdate);
    // The worker's result signal must reach the GUI thread's slot as an event.
    connect(h, &LaDecodeHandler::sig_resultReady, this, &WaveformArea::onThreadFinished,
            fQueued ? Qt::QueuedConnection : Qt::AutoConnection);
    connect(h, &LaDecodeHandler::sig_Exception, this, &WaveformArea::onDecodeException);
    m_labels.setDecoder(iRow, h);
    return h;
}

void WaveformArea::configureDecodeHandler(int iRow, LaDecodeHandler* h, quint64 rate, int model) {
    CHINFO& r = m_labels.row(iRow);
    h->setDeviceCode(model);
    h->setChannelOffsetMode(m_labels.podBMapping(), false);
    h->setLabelTable(m_labels.records(), m_labels.count(), iRow);
    h->setChannelCount(iChCount);
    h->setTriggerTime(0);
    h->setCaptureData(pSampleStore, pActivity, fFileBacked, rate, qint64(triggerPosition()),
                      captureStartTime());
    h->setMarkerPositions(&cursorInfo);
    const DecoderPluginLists& lists = decoderPluginLists();
    if (r.iDecoderIdx < 0 || r.iDecoderIdx >= lists.count())
        return;
    const QByteArray name = lists.decoderNames[r.iDecoderIdx].toLatin1();
    const QByteArray display = lists.displayNames[r.iDecoderIdx].toLatin1();
    std::memset(r.szDecoderName, 0, sizeof r.szDecoderName);
    std::memset(r.szDecoderDisplayName, 0, sizeof r.szDecoderDisplayName);
    std::memcpy(r.szDecoderName, name.constData(),
                size_t(qMin<int>(name.size(), sizeof r.szDecoderName - 1)));
    std::memcpy(r.szDecoderDisplayName, display.constData(),
                size_t(qMin<int>(display.size(), sizeof r.szDecoderDisplayName - 1)));
    const QString file = lists.fileNames[r.iDecoderIdx];
    if (!h->isLoaded() || h->fileName() != file) {
        if (h->loadPlugin(file) && !h->isSettingsValid())
            h->loadDefaultSettings();
    }
    if (m_fEmbedded && m_pQuickSet) {
        const QuickSetting* q =
            m_iQuickSetCount > 0 ? (iRow < m_iQuickSetCount ? m_pQuickSet + iRow : nullptr) : m_pQuickSet;
        if (q)
            h->applyQuickSetting(*q, true);
    }
}

void WaveformArea::runDecode(int iRow) {
    if (decoderPluginLists().isEmpty())
        return;
    quint64 rate = 0;
    int model = 0;
    if (!decodeParameters(&rate, &model))
        return;
    if (m_fEmbedded && (!m_pQuickSet || (iRow == -1 && m_iDecodeRunning > 0)))
        return;
    bool handled = false;
    auto start = [this](LaDecodeHandler* h) {
        ++m_iDecodeRunning;
        if (!h->startDecode())
            m_iDecodeRunning = qMax(0, m_iDecodeRunning - 1);
    };
    if (iRow == -1) {
        for (int i = 0; i < m_labels.count(); ++i) {
            const CHINFO& r = m_labels.row(i);
            if (r.iLabelType != LABEL_PROTOCOL)
                continue;
            handled = true;
            LaDecodeHandler* h = prepareDecodeHandler(i, true);
            if (r.iDecoderIdx < 0)
                continue;
            configureDecodeHandler(i, h, rate, model);
            if (fHoldDecode)
                continue;
            if (r.dwFlags & CHF_SUSPEND_DECODE)
                h->clearResults();
            else
                start(h);
        }
    } else if (m_labels.isValidRow(iRow) && m_labels.row(iRow).iLabelType == LABEL_PROTOCOL &&
               m_labels.row(iRow).iDecoderIdx >= 0) {
        handled = true;
        LaDecodeHandler* h = prepareDecodeHandler(iRow, false);
        configureDecodeHandler(iRow, h, rate, model);
        const CHINFO& r = m_labels.row(iRow);
        if (r.dwFlags & CHF_SUSPEND_DECODE) {
            h->clearResults();
        } else if (!fHoldDecode) {
            if (m_fDecoderChanged && r.piChList) {
                h->setRoleChannels(r.piChList, qMin(r.iChCount, 256));
                m_fDecoderChanged = false;
            }
            start(h);
        }
    }
    emit sig_SetToolbarDisable(m_iDecodeRunning > 0);
    if (m_iDecodeRunning > 0)
        m_pDecodeProgressTimer->start(100);
    if (!handled)
        emit sig_UpdateDecodeProgress(1, 6);
}

void WaveformArea::onRefreshDecode() {
    if (fFrozen)
        return;
    runDecode(-1);
    update();
}

void WaveformArea::onForceStopDecode() {
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i))
            h->abortDecode();
    emit sig_UpdateDecodeProgress(1, 6);
    emit sig_SetToolbarDisable(false);
    m_iDecodeRunning = 0;
    m_pDecodeProgressTimer->stop();
    setEditButtonsEnabled(true);
}

void WaveformArea::onbnProtocolSettingClicked() {
    const int row = m_labels.currentRow();
    if (!m_labels.isValidRow(row) || m_labels.row(row).iDecoderIdx < 0)
        return;
    LaDecodeHandler* h = m_labels.decoder(row);
    if (!h)
        return;
    onForceStopDecode();
    emit sig_DecodeLabelUpdate(false);
    QWidget* top = window();
    top->setEnabled(false);
    m_iSelectedReport = row;
    h->setLabelTable(m_labels.records(), m_labels.count(), row);
    if (h->runConfigDialog())
        ++m_iDecodeRunning;
    if (m_iDecodeRunning > 0)
        m_pDecodeProgressTimer->start(100);
    top->setEnabled(true);
    emit sig_SetToolbarDisable(m_iDecodeRunning > 0);
    emitChannelMask();
}

void WaveformArea::onDecodeProgressUpdate(int iProgress, int iFlag) {
    if (iFlag != 6) {
        setEditButtonsEnabled(false);
        emit sig_UpdateDecodeProgress(iProgress / 1000.0, iFlag);
        return;
    }
    QObject* from = sender();
    int row = 0;
    for (int i = 0; i < m_labels.count(); ++i) {
        if (i == m_iSelectedReport && (m_labels.row(i).dwFlags & CHF_SUSPEND_DECODE))
            m_iSelectedReport = -1;
        if (from && m_labels.decoder(i) == from) {
            row = i;
            break;
        }
    }
    emit sig_UpdateDecodeProgress(iProgress / 1000.0, 6);
    LaDecodeHandler* h = m_labels.isValidRow(row) ? m_labels.decoder(row) : nullptr;
    if (h && (m_iSelectedReport == -1 || m_iSelectedReport == row))
        emit sig_UpdateDecodeReport(reportName(row), h->decodeReport(),
                                    reinterpret_cast<int*>(const_cast<quint32*>(h->columnWidthTable())));
    if (--m_iDecodeRunning <= 0) {
        m_pDecodeProgressTimer->stop();
        m_iDecodeRunning = 0;
        emit sig_SetToolbarDisable(false);
        emit sig_ShowLastSelectedReport();
        emit sig_LabelUpdate(nullptr, 0, nullptr);
    }
    update();
    setEditButtonsEnabled(true);
}

void WaveformArea::onDecodeException(QString strException) {
    vQMessageBox::warning(this, tr("Decoder"), strException);
}

void WaveformArea::onThreadFinished(QObject* pHandler, int iAnalysisCount) {
    auto* h = qobject_cast<LaDecodeHandler*>(pHandler);
    if (!h)
        return;
    h->onThreadFinished(pHandler, iAnalysisCount);
    quint64 rate = 0;
    int model = 0;
    if (!decodeParameters(&rate, &model))
        rate = 0;
    const quint64 start = captureStartTime();
    h->decodeReport()->updateTimeFormat(&start, rate);
}

void WaveformArea::onDecodeProgressTimer() {
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i))
            h->onDecodeProgressTimer();
}

void WaveformArea::selectDecodeReport(const QString& strName) {
    for (int i = 0; i < m_labels.count(); ++i)
        if (m_labels.decoder(i) && reportName(i) == strName) {
            m_iSelectedReport = i;
            runDecode(i);
            return;
        }
}

QStringList WaveformArea::decodeLabelNames() const {
    QStringList names;
    for (int i = 0; i < m_labels.count(); ++i)
        if (m_labels.row(i).iLabelType == LABEL_PROTOCOL && m_labels.decoder(i))
            names << reportName(i);
    return names;
}

QStringList WaveformArea::decoderRoleNames(int iRow) const {
    QStringList names;
    LaDecodeHandler* h = m_labels.isValidRow(iRow) ? m_labels.decoder(iRow) : nullptr;
    if (!h)
        return names;
    qint32 n = 0;
    h->channelRoles(&n);
    for (int k = 0; k < n; ++k)
        names << h->channelName(k);
    return names;
}

bool WaveformArea::hasDecoders() const {
    for (int i = 0; i < m_labels.count(); ++i)
        if (m_labels.decoder(i))
            return true;
    return false;
}

LaDecodeReport* WaveformArea::decodeReportModel(int iRow) const {
    LaDecodeHandler* h = m_labels.isValidRow(iRow) ? m_labels.decoder(iRow) : nullptr;
    return h ? h->decodeReport() : nullptr;
}

const int* WaveformArea::decoderChannels(int iRow, int* piCount) const {
    LaDecodeHandler* h = m_labels.isValidRow(iRow) ? m_labels.decoder(iRow) : nullptr;
    if (!h) {
        if (piCount)
            *piCount = 0;
        return nullptr;
    }
    qint32 n = 0;
    const qint32* roles = h->channelRoles(&n);
    if (piCount)
        *piCount = n;
    return roles;
}

void WaveformArea::decodeSetting(int iRow, DecodeDataSetting* out) const {
    LaDecodeHandler* h = m_labels.isValidRow(iRow) ? m_labels.decoder(iRow) : nullptr;
    if (h)
        std::memcpy(out, &h->decodeSetting(), sizeof *out);
    else
        std::memset(out, 0, sizeof *out);
}

bool WaveformArea::prepareDecoderCopy(int iRow, LaDecodeHandler* pHost) {
    const DecoderPluginLists& lists = decoderPluginLists();
    if (lists.isEmpty() || !pHost || !m_labels.isValidRow(iRow))
        return false;
    WaveformHost* sub = owningWindow(this);
    const quint64 rate = sub ? quint64(qMax<qint64>(0, sub->sampleRate())) : m_i64DecodeRate;
    CHINFO& r = m_labels.row(iRow);
    LaDecodeHandler* own = m_labels.decoder(iRow);
    if (rate == 0 || r.iLabelType != LABEL_PROTOCOL || r.iDecoderIdx < 0 || r.iDecoderIdx >= lists.count() ||
        !own)
        return false;
    pHost->setChannelOffsetMode(m_labels.podBMapping(), false);
    pHost->setLabelTable(m_labels.records(), m_labels.count(), iRow);
    pHost->setChannelCount(iChCount);
    pHost->setTriggerTime(0);
    pHost->setCaptureData(pSampleStore, pActivity, fFileBacked, rate, qint64(triggerPosition()),
                          captureStartTime());
    pHost->setMarkerPositions(&cursorInfo);
    const QByteArray name = lists.decoderNames[r.iDecoderIdx].toLatin1();
    std::memset(r.szDecoderName, 0, sizeof r.szDecoderName);
    std::memcpy(r.szDecoderName, name.constData(),
                size_t(qMin<int>(name.size(), sizeof r.szDecoderName - 1)));
    if (!pHost->loadPlugin(lists.fileNames[r.iDecoderIdx]))
        return false;
    pHost->copySettingsFrom(own->decodeSetting());
    return true;
}

void WaveformArea::refreshReportTimeFormats() {
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i))
            h->decodeReport()->updateTimeFormat(nullptr, 0);
}

int WaveformArea::pluginIndexByName(const QString& name) {
    return findDecoderIndex(name);
}

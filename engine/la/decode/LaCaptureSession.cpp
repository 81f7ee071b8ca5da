/*
 * Owns the sample and activity stores, the label table and the decode hosts hung on its rows, and
 * drives the decode runs over them. A run starts in runDecode, which finds or makes a row's host,
 * hands it the stores, cursors and rate, loads its plug-in and starts it. Progress and results
 * come back as signals: onThreadFinished completes the result, and onDecodeProgressUpdate shows
 * the report and counts the run off. That shared count of running hosts drives the toolbar state
 * and the progress timer. Hosts read the stores directly, so they are stopped before samples are
 * cleared and deleted before the stores.
 */
#include "engine/la/decode/LaCaptureSession.h"

#include "engine/foundation/SampleStore.h"
#include "engine/la/capture/DsoLink.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/waveform/PixelIndex.h"

#include <QTimer>

#include <cstring>

LaCaptureSession::LaCaptureSession(QObject* parent) : QObject(parent) {
    std::memset(&cursorInfo, 0, sizeof cursorInfo);
    for (int i = 0; i < kCursorCount; ++i) {
        // Spaces the cursors evenly: cursor 3 starts at 1500000000. The cast comes before the
        // product because from i = 5 on it would no longer fit a 32-bit int.
        cursorInfo.i64Pos[i] = qint64(i) * 500000000;
        cursorInfo.fShown[i] = i < 5 ? 1 : 0;
    }
    m_pStore = new cSampleStore;
    m_pStore->timestamps->clear();
    m_pStore->values->clear();
    m_pActivity = new cSampleOverview;
    m_pDecodeProgressTimer = new QTimer(this);
    connect(m_pDecodeProgressTimer, &QTimer::timeout, this, &LaCaptureSession::onDecodeProgressTimer);
}

LaCaptureSession::~LaCaptureSession() {
    // The session is also passed to the hosts as they are made, but QObject deletes children only
    // after this body has run, when both stores would already be gone.
    deleteDecodeHandlers(); // before the stores they read
    m_labels.clear();
    delete m_pStore;
    delete m_pActivity;
}

// ---- the capture ----

void LaCaptureSession::setFileBackedStorage(bool fFile) {
    if (fFile)
        m_pStore->allocateMapFileLists();
    else
        m_pStore->allocateRamLists();
    // Kept in step with the lists, since configureDecodeHandler tells the hosts from this flag how
    // the store is held.
    m_fFileBacked = fFile;
}

qint64 LaCaptureSession::sampleCount() const {
    return qint64(m_pStore->sampleCount());
}

quint64 LaCaptureSession::firstSampleTime() const {
    // An empty store gives 0, which a first sample at time 0 gives as well; ask sampleCount() to
    // tell them apart.
    const unsigned long long* t = sampleCount() ? m_pStore->timestamps->constAt(0) : nullptr;
    return t ? *t : 0;
}

quint64 LaCaptureSession::lastSampleTime() const {
    const qint64 n = sampleCount();
    // The empty case is sorted out first because n - 1 would wrap to a huge index once cast to
    // unsigned.
    const unsigned long long* t = n ? m_pStore->timestamps->constAt(quint64(n - 1)) : nullptr;
    return t ? *t : 0;
}

qint64 LaCaptureSession::findSampleIndex(qint64 iFrom, qint64 iTo, quint64 t) const {
    return SampleLocator(*m_pStore, nullptr).findSampleIndex(iFrom, iTo, t);
}

bool LaCaptureSession::sampleBit(qint64 i, int iBit) const {
    const quint64 w = m_pStore->recordWidth;
    if (iBit < 0 || quint64(iBit / 8) >= w)
        return false;
    // Samples lie back to back, recordWidth bytes each, lowest bits first. With a width of 2, bit
    // 10 of sample 3 is in byte 2 * 3 + 1 = 7, at bit 2.
    const unsigned char* b = m_pStore->values->constAt(w * quint64(i) + quint64(iBit / 8));
    return b && (*b >> (iBit % 8)) & 1;
}

// Each buffer given must hold recordWidth bytes, and either may be null. A record missing from one
// list fails the call even if only the other was wanted, and bytes copied before that stay
// written.
bool LaCaptureSession::activityRecords(qint64 i, quint8* pOr, quint8* pAnd) const {
    const quint64 w = m_pActivity->recordWidth;
    for (quint64 k = 0; k < w; ++k) {
        const unsigned char* o = m_pActivity->orValues->constAt(w * quint64(i) + k);
        const unsigned char* a = m_pActivity->andValues->constAt(w * quint64(i) + k);
        if (!o || !a)
            return false;
        if (pOr)
            pOr[k] = *o;
        if (pAnd)
            pAnd[k] = *a;
    }
    return true;
}

namespace {
// Bit iBit of activity record i in one of the store's two lists.
bool activityBit(const cSampleOverview& store, const vQListBase<unsigned char>* list, qint64 i, int iBit) {
    const quint64 bits = quint64(store.recordWidth) * 8;
    if (iBit < 0 || quint64(iBit) >= bits)
        return false;
    // Counts in bits, then divides down to the byte: with a width of 4, bit 17 of record 2 is (32
    // * 2 + 17) / 8 = byte 10, bit 1. As a record is whole bytes, iBit % 8 alone gives the place
    // in the byte.
    const unsigned char* b = list->constAt((bits * quint64(i) + quint64(iBit)) / 8);
    return b && (*b >> (iBit % 8)) & 1;
}
} // namespace

bool LaCaptureSession::activityAnyHigh(qint64 i, int iBit) const {
    return activityBit(*m_pActivity, m_pActivity->orValues, i, iBit);
}

bool LaCaptureSession::activityAllHigh(qint64 i, int iBit) const {
    return activityBit(*m_pActivity, m_pActivity->andValues, i, iBit);
}

void LaCaptureSession::clearSamples() {
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i)) {
            h->abortDecode();
            h->clearResults();
        }
    // An end signal still on its way may arrive after this reset; onDecodeProgressUpdate keeps the
    // count from staying below zero. Nothing is announced here, unlike in stopDecode.
    m_iDecodeRunning = 0;
    m_pDecodeProgressTimer->stop();
    m_pStore->timestamps->clear();
    m_pStore->values->clear();
    m_pStore->lastTimestamp = ~quint64(0);
}

void LaCaptureSession::clearActivity() {
    m_pActivity->timestamps->clear();
    m_pActivity->orValues->clear();
    m_pActivity->andValues->clear();
}

// ---- labels and hosts ----

QString LaCaptureSession::reportName(int iRow) const {
    // Gives "Bus1(I2C)" for label Bus1 with display name I2C. The length is bounded so that a name
    // field without a terminator is not read past 48 bytes. iRow must be valid. selectDecodeReport
    // finds a row by comparing this very text.
    const CHINFO& r = m_labels.row(iRow);
    return QString::fromUtf8(r.szLabelName) + QLatin1Char('(') +
           QString::fromLatin1(r.szDecoderDisplayName, int(qstrnlen(r.szDecoderDisplayName, 48))) +
           QLatin1Char(')');
}

void LaCaptureSession::connectHost(LaDecodeHandler* h, bool fQueued) {
    connect(h, &LaDecodeHandler::sig_DecodeProgress, this, &LaCaptureSession::onDecodeProgressUpdate);
    // The worker's result signal must reach the GUI thread's slot as an event.
    connect(h, &LaDecodeHandler::sig_resultReady, this, &LaCaptureSession::onThreadFinished,
            fQueued ? Qt::QueuedConnection : Qt::AutoConnection);
    // Passed straight on as the session's own signal.
    connect(h, &LaDecodeHandler::sig_Exception, this, &LaCaptureSession::sig_Exception);
}

LaDecodeHandler* LaCaptureSession::newDecodeHost() {
    auto* h = new LaDecodeHandler(this);
    connectHost(h, true);
    return h;
}

// fQueued matters only when the host is created here; an existing host keeps the connection it was
// made with, whichever kind of run asks for it.
LaDecodeHandler* LaCaptureSession::prepareDecodeHandler(int iRow, bool fQueued) {
    LaDecodeHandler* h = m_labels.decoder(iRow);
    if (h)
        return h;
    h = new LaDecodeHandler(this);
    connectHost(h, fQueued);
    m_labels.setDecoder(iRow, h);
    return h;
}

void LaCaptureSession::deleteDecodeHandler(int iRow) {
    LaDecodeHandler* h = m_labels.isValidRow(iRow) ? m_labels.decoder(iRow) : nullptr;
    if (!h)
        return;
    // The row lets go of the host and its signals are cut before the delete, so nothing it emits
    // while being destroyed reaches the session's slots.
    m_labels.setDecoder(iRow, nullptr);
    disconnect(h, nullptr, this, nullptr);
    delete h;
}

void LaCaptureSession::deleteDecodeHandlers() {
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i)) {
            m_labels.setDecoder(i, nullptr);
            delete h;
        }
}

bool LaCaptureSession::hasDecoders() const {
    for (int i = 0; i < m_labels.count(); ++i)
        if (m_labels.decoder(i))
            return true;
    return false;
}

QStringList LaCaptureSession::decodeLabelNames() const {
    QStringList names;
    for (int i = 0; i < m_labels.count(); ++i)
        if (m_labels.row(i).iLabelType == LABEL_PROTOCOL && m_labels.decoder(i))
            names << reportName(i);
    return names;
}

QStringList LaCaptureSession::decoderRoleNames(int iRow) const {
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

LaDecodeReport* LaCaptureSession::decodeReportModel(int iRow) const {
    LaDecodeHandler* h = m_labels.isValidRow(iRow) ? m_labels.decoder(iRow) : nullptr;
    return h ? h->decodeReport() : nullptr;
}

const int* LaCaptureSession::decoderChannels(int iRow, int* piCount) const {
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
    // The host's own list, not a copy, so it must not be kept beyond the host.
    return roles;
}

void LaCaptureSession::decodeSetting(int iRow, DecodeDataSetting* out) const {
    LaDecodeHandler* h = m_labels.isValidRow(iRow) ? m_labels.decoder(iRow) : nullptr;
    if (h)
        std::memcpy(out, &h->decodeSetting(), sizeof *out);
    else
        std::memset(out, 0, sizeof *out);
}

void LaCaptureSession::refreshReportTimeFormats() {
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i))
            h->decodeReport()->updateTimeFormat(nullptr, 0);
}

int LaCaptureSession::pluginIndexByName(const QString& name) {
    return findDecoderIndex(name);
}

// ---- decode runs ----

void LaCaptureSession::setDecodeParameters(quint64 i64Rate, int iModelCode) {
    m_i64DecodeRate = i64Rate;
    m_iModelCode = iModelCode;
}

// Only the pointer is kept, so the records must outlive the runs that use them. Without records
// the count is 0, and a negative count becomes 0 too, which means one record for all rows.
void LaCaptureSession::setQuickSetRecords(const QuickSetting* pRecords, int iCount) {
    m_pQuickSet = pRecords;
    m_iQuickSetCount = pRecords ? qMax(0, iCount) : 0;
}

bool LaCaptureSession::isChannelPresent(int iCh) const {
    if (iCh < 0)
        return false;
    if (iCh > 4095)
        return true;
    if (iCh >= 128)
        return false;
    // Two 64-bit words hold the 128 channels: channel 70 is bit 6 of word 1.
    return (i64FwDataWidth[iCh / 64] >> (iCh % 64)) & 1;
}

quint64 LaCaptureSession::captureSampleRate() const {
    // A negative rate is raised to 0 first; cast as it is, it would become an enormous sample
    // rate.
    return m_captureRate ? quint64(qMax<qint64>(0, m_captureRate())) : 0;
}

bool LaCaptureSession::decodeParameters(quint64* pRate, int* pModel) const {
    // A rate set by setDecodeParameters wins over the capture's. Both outputs are written even
    // when the result is false.
    const quint64 rate = m_i64DecodeRate ? m_i64DecodeRate : captureSampleRate();
    *pRate = rate;
    *pModel = m_iModelCode;
    return rate != 0;
}

void LaCaptureSession::setScopeRecords(const DsoChannelRecord* records, int count) {
    if (records && count > 0)
        m_scopeRecords.assign(records, records + count);
    else
        m_scopeRecords.clear();
}

// Brings a host up to date before each run. The capture data goes in first, then the plug-in, then
// the quick set-up, which needs the plug-in's settings in place. A decoder index outside the
// catalogue ends the work early, with the row's names and the host's plug-in left as they were.
void LaCaptureSession::configureDecodeHandler(int iRow, LaDecodeHandler* h, quint64 rate, int model) {
    CHINFO& r = m_labels.row(iRow);
    h->setDeviceCode(model);
    h->setChannelOffsetMode(m_labels.podBMapping(), false);
    h->setLabelTable(m_labels.records(), m_labels.count(), iRow);
    h->setChannelCount(m_iChCount);
    h->setTriggerTime(0);
    h->setCaptureData(m_pStore, m_pActivity, m_fFileBacked, rate, qint64(triggerPosition()),
                      captureStartTime());
    h->setMarkerPositions(&cursorInfo);
    h->setScopeRecords(m_scopeRecords.data(), int(m_scopeRecords.size()));
    const DecoderPluginLists& lists = decoderPluginLists();
    if (r.iDecoderIdx < 0 || r.iDecoderIdx >= lists.count())
        return;
    const QByteArray name = lists.decoderNames[r.iDecoderIdx].toLatin1();
    const QByteArray display = lists.displayNames[r.iDecoderIdx].toLatin1();
    // The fields are zeroed and at most size - 1 bytes copied, so a long name is cut but still
    // ends in a zero. reportName reads the display name from here.
    std::memset(r.szDecoderName, 0, sizeof r.szDecoderName);
    std::memset(r.szDecoderDisplayName, 0, sizeof r.szDecoderDisplayName);
    std::memcpy(r.szDecoderName, name.constData(),
                size_t(qMin<int>(name.size(), sizeof r.szDecoderName - 1)));
    std::memcpy(r.szDecoderDisplayName, display.constData(),
                size_t(qMin<int>(display.size(), sizeof r.szDecoderDisplayName - 1)));
    const QString file = lists.fileNames[r.iDecoderIdx];
    // An already loaded plug-in is kept when the file is the same, and its settings with it.
    // Defaults are loaded only after a successful load that leaves the host without valid
    // settings.
    if (!h->isLoaded() || h->fileName() != file) {
        if (h->loadPlugin(file) && !h->isSettingsValid())
            h->loadDefaultSettings();
    }
    if (m_fEmbedded && m_pQuickSet) {
        // With a count of 0 every row uses the single record. With a count of 2, rows 0 and 1 use
        // their own and row 2 gets none, keeping the settings it has.
        const QuickSetting* q =
            m_iQuickSetCount > 0 ? (iRow < m_iQuickSetCount ? m_pQuickSet + iRow : nullptr) : m_pQuickSet;
        if (q)
            h->applyQuickSetting(*q, true);
    }
}

void LaCaptureSession::emitToolbarState() {
    emit sig_SetToolbarDisable(m_iDecodeRunning > 0);
}

void LaCaptureSession::runDecode(int iRow) {
    if (decoderPluginLists().isEmpty())
        return;
    quint64 rate = 0;
    int model = 0;
    if (!decodeParameters(&rate, &model))
        return;
    // Embedded decoding needs its records, and a run of all rows is refused while any run is still
    // counted.
    if (m_fEmbedded && (!m_pQuickSet || (iRow == -1 && m_iDecodeRunning > 0)))
        return;
    bool handled = false;
    auto start = [this](LaDecodeHandler* h) {
        // Counted before the start, so that an end reported during startDecode finds its run in
        // the count. A host that does not start is taken off again.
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
            // The host is made even for a row with no decoder chosen; such a row is then neither
            // configured nor started.
            LaDecodeHandler* h = prepareDecodeHandler(i, true);
            if (r.iDecoderIdx < 0)
                continue;
            configureDecodeHandler(i, h, rate, model);
            // While on hold the hosts are configured but not started, and a suspended row keeps
            // its old results.
            if (m_fHoldDecode)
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
        // Here suspension is tested before the hold, so a suspended row is emptied even while on
        // hold.
        if (r.dwFlags & CHF_SUSPEND_DECODE) {
            h->clearResults();
        } else if (!m_fHoldDecode) {
            // New role channels are handed over once, after the plug-in is loaded and before the
            // start, at most 256 of them. Only a run of a single row uses up the flag.
            if (m_fDecoderChanged && r.piChList) {
                h->setRoleChannels(r.piChList, qMin(r.iChCount, 256));
                m_fDecoderChanged = false;
            }
            start(h);
        }
    }
    emitToolbarState();
    if (m_iDecodeRunning > 0)
        m_pDecodeProgressTimer->start(100);
    // No row was there to decode, so the end (flag 6) is announced at once, as no host will report
    // one.
    if (!handled)
        emit sig_UpdateDecodeProgress(1, 6);
}

void LaCaptureSession::stopDecode() {
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i))
            h->abortDecode();
    // Receivers called directly by these two signals still see the old run count, which is reset
    // only afterwards.
    emit sig_UpdateDecodeProgress(1, 6);
    emit sig_SetToolbarDisable(false);
    m_iDecodeRunning = 0;
    m_pDecodeProgressTimer->stop();
}

void LaCaptureSession::runConfigDialog(int iRow) {
    LaDecodeHandler* h = m_labels.isValidRow(iRow) ? m_labels.decoder(iRow) : nullptr;
    if (!h)
        return;
    // Selected before the dialog opens, so that the report of a run started from it is the one
    // shown.
    m_iSelectedReport = iRow;
    h->setLabelTable(m_labels.records(), m_labels.count(), iRow);
    if (h->runConfigDialog())
        ++m_iDecodeRunning;
    if (m_iDecodeRunning > 0)
        m_pDecodeProgressTimer->start(100);
}

void LaCaptureSession::onDecodeProgressUpdate(int iProgress, int iFlag) {
    // Flag 6 marks the end of a run; other flags are progress, in thousandths: 250 goes out as
    // 0.25.
    if (iFlag != 6) {
        emit sig_DecodeBusy(true);
        emit sig_UpdateDecodeProgress(iProgress / 1000.0, iFlag);
        return;
    }
    QObject* from = sender();
    int row = 0;
    for (int i = 0; i < m_labels.count(); ++i) {
        // Drops the selection if its row is suspended. The loop stops at the sender's row, so a
        // selected row further down is not looked at. A sender found in no row counts as row 0.
        if (i == m_iSelectedReport && (m_labels.row(i).dwFlags & CHF_SUSPEND_DECODE))
            m_iSelectedReport = -1;
        if (from && m_labels.decoder(i) == from) {
            row = i;
            break;
        }
    }
    emit sig_UpdateDecodeProgress(iProgress / 1000.0, 6);
    LaDecodeHandler* h = m_labels.isValidRow(row) ? m_labels.decoder(row) : nullptr;
    // With -1 selected, each finished report is shown; with row 3, only that row's; with -2, from
    // clearSelectedDecodeReport, none.
    if (h && (m_iSelectedReport == -1 || m_iSelectedReport == row))
        emit sig_UpdateDecodeReport(reportName(row), h->decodeReport(),
                                    reinterpret_cast<int*>(const_cast<quint32*>(h->columnWidthTable())));
    // Three started rows count 2, 1, 0, and only the last end releases the toolbar. An end
    // arriving after stopDecode gives -1, which is set back to 0.
    if (--m_iDecodeRunning <= 0) {
        m_pDecodeProgressTimer->stop();
        m_iDecodeRunning = 0;
        emit sig_SetToolbarDisable(false);
        emit sig_ShowLastSelectedReport();
        emit sig_LabelUpdate(nullptr, 0, nullptr);
    }
    emit sig_DecodeBusy(false);
}

void LaCaptureSession::onThreadFinished(QObject* pHandler, int iAnalysisCount) {
    auto* h = qobject_cast<LaDecodeHandler*>(pHandler);
    if (!h)
        return;
    // The host completes its results first; then its report gets the time format, with rate 0 when
    // none is known. The start time is passed by the address of a local, valid only during the
    // call.
    h->onThreadFinished(pHandler, iAnalysisCount);
    quint64 rate = 0;
    int model = 0;
    if (!decodeParameters(&rate, &model))
        rate = 0;
    const quint64 start = captureStartTime();
    h->decodeReport()->updateTimeFormat(&start, rate);
}

void LaCaptureSession::onDecodeProgressTimer() {
    // Each tick, every 100 ms during runs, goes to all hosts, idle ones included.
    for (int i = 0; i < m_labels.count(); ++i)
        if (LaDecodeHandler* h = m_labels.decoder(i))
            h->onDecodeProgressTimer();
}

void LaCaptureSession::selectDecodeReport(const QString& strName) {
    for (int i = 0; i < m_labels.count(); ++i)
        if (m_labels.decoder(i) && reportName(i) == strName) {
            // Set before the run so that its end passes the selection test in
            // onDecodeProgressUpdate. Choosing a report thus decodes its row again. If two rows
            // share the same name, the first one is taken.
            m_iSelectedReport = i;
            runDecode(i);
            return;
        }
}

// The LA window's body of capture files and of its swap file: the two leading
// values, the view's LAW block, the capture settings, the measurement
// settings, the report kind and the tagged extension blocks with the window
// layout; the title.
#include "engine/foundation/ObjectThread.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/foundation/SampleStore.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/capturefiles/LawFile.h"
#include "engine/capturefiles/WaveFileLoader.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include "engine/foundation/SharedProgress.h"
#include "widgets/la/decode/LaCursorMeas.h"

#include "engine/la/decode/LaCustomizeRptHandler.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaMeasReport.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/MainWindowServices.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QThread>
#include <QtEndian>

#include <cstring>

namespace {

struct LaLayoutRecord {
    qint32 geometry[4]; // left, top, right, bottom, inclusive
    qint32 flags;       // bit 0 tool bar shown, bit 1 main window maximised
    qint32 paneCount;
    qint32 paneSizes[10];
    qint32 dateVersion;
    quint8 zero[28];
};
static_assert(sizeof(LaLayoutRecord) == 96, "layout record size");
static_assert(offsetof(LaLayoutRecord, paneSizes) == 24, "offset");
static_assert(offsetof(LaLayoutRecord, dateVersion) == 64, "offset");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the stored record is the in-memory one");

// The time of cursor code 65..90 (A..Z); -1 for no bound.
qint64 cursorBound(const LaCaptureSession* session, int code) {
    if (code < 'A' || code > 'Z')
        return -1;
    return session->cursorInfo.i64Pos[code - 'A'];
}

} // namespace

bool LaSubWindow::failBody(const QString& why) {
    if (m_bodyError.isEmpty())
        m_bodyError = why;
    return false;
}

QString LaSubWindow::titleText() {
    QString name = fileName();
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    name = name.section(QLatin1Char('\\'), -1);
    return tr("Logic Analyzer-%1%2").arg(name, modified ? QStringLiteral("*") : QStringLiteral(" "));
}

// ---- layout record ----

QByteArray LaSubWindow::buildLayoutRecord() const {
    LaLayoutRecord r;
    std::memset(&r, 0, sizeof r);
    if (mainWindow) {
        const QRect g = mainWindow->geometry();
        r.geometry[0] = g.left();
        r.geometry[1] = g.top();
        r.geometry[2] = g.right();
        r.geometry[3] = g.bottom();
        if (mainWindow->isMaximized())
            r.flags |= 2;
    }
    if (toolBar && !toolBar->isHidden())
        r.flags |= 1;
    if (m_pSplitter) {
        const QList<int> sizes = m_pSplitter->sizes();
        r.paneCount = qMin(m_pSplitter->count(), 10);
        for (int i = 0; i < r.paneCount && i < sizes.size(); ++i)
            r.paneSizes[i] = sizes.at(i);
    }
    r.dateVersion = kLayoutDateVersion;
    return QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
}

void LaSubWindow::applyPendingLayout() {
    if (m_baPendingLayout.size() != kLayoutRecordSize)
        return;
    LaLayoutRecord r;
    std::memcpy(&r, m_baPendingLayout.constData(), sizeof r);
    m_baPendingLayout.clear();
    const QRect g(QPoint(r.geometry[0], r.geometry[1]), QPoint(r.geometry[2], r.geometry[3]));
    // Only a rectangle that one screen holds whole is a place to go back to; a
    // file from elsewhere can hold any size, and a huge one costs a window
    // buffer of that size.
    bool sane = false;
    for (QScreen* screen : QGuiApplication::screens())
        sane = sane || (g.isValid() && screen->geometry().contains(g));
    // Older records hold the geometry of the sub-window.
    if (r.dateVersion <= 0x20240218) {
        if (sane && mdiFrame())
            mdiFrame()->setGeometry(g);
    } else if (mainWindow) {
        if (r.flags & 2)
            mainWindow->setWindowState(mainWindow->windowState() | Qt::WindowMaximized);
        else if (sane)
            mainWindow->setGeometry(g);
    }
    if (toolBar)
        toolBar->setVisible(r.flags & 1);
    if (m_pSplitter && r.paneCount == m_pSplitter->count() && r.paneCount > 0 && r.paneCount <= 10) {
        QList<int> sizes;
        for (int i = 0; i < r.paneCount; ++i)
            sizes << qMax(0, r.paneSizes[i]);
        m_pSplitter->setSizes(sizes);
    }
}

// ---- saving ----

void LaSubWindow::writeBodyTail(vQDataStream& s, bool fSettingsOnly) {
    m_bodyItems.measReport = m_pMeasReport->settingsBlock();
    m_bodyItems.customReport.columns = m_pCustRpt->columnRecords();
    m_bodyItems.customReport.savedWidths = m_pCustRpt->savedWidths();
    // A block loaded and not yet applied goes back as the file had it.
    auto takeMeas = [this] {
        if (!m_pCursorMeas->isPending())
            m_bodyItems.cursorMeas = m_pCursorMeas->settingsBlock();
    };
    runOnObjectThread(this, takeMeas);
    m_bodyItems.write(s);
    s.writeInt32(m_iReportKind);
    // A record read from the file and not yet applied goes back unchanged.
    QByteArray layout = m_baPendingLayout;
    if (fSettingsOnly || layout.size() != kLayoutRecordSize) {
        // Saves run on the wait dialog's worker; the widgets are read where they live.
        runOnObjectThread(this, [this, &layout] { layout = buildLayoutRecord(); });
    }
    s.writeInt32(kLayoutTag).writeInt32(layout.size()).writeByteArray(layout);
    s.writeInt32(kExtensionEnd);
}

bool LaSubWindow::saveBody(vQDataStream& s, int mode, bool wholeWindow, qint64 rangeStart, qint64 rangeEnd,
                           void*) {
    m_bodyError.clear();
    int* progress = fileProgressPointer();
    if (progress)
        setProgress(progress, 0);
    if (mode == 1) {
        // The swap file: samples and scope data alone.
        QString why;
        if (!lawSaveSampleData(waveform, &s, wholeWindow, progress, m_pCapture->fSWFilterOn != 0,
                               m_pCapture->windowNumber(), &why))
            return failBody(why);
        m_pCapture->writeDsoChannelData(s, progress);
        if (progress)
            setProgress(progress, 9500);
        return s.hasError() ? failBody(s.errorString()) : true;
    }
    qint64 start = cursorBound(session, int(rangeStart));
    qint64 end = cursorBound(session, int(rangeEnd));
    if (start != -1 && end != -1 && end < start)
        std::swap(start, end);
    LawSaveOptions o;
    o.progress = progress;
    o.start = quint64(start);
    o.end = quint64(end);
    o.swFilterSize = m_pCapture->fSWFilterOn ? m_pCapture->iSWFilterSize : 0;
    o.swFilterWindow = m_pCapture->windowNumber();
    o.forceStop = &fileAbort;
    QVector<QByteArray> decoderSettings;
    qint64 zoomSel = -1;
    // The window changes both while a save runs on a worker.
    runOnObjectThread(this, [this, &decoderSettings, &o, &zoomSel] {
        zoomSel = m_i64ZoomSel;
        const LaLabelTable& labels = session->labels();
        decoderSettings.resize(labels.count());
        for (int k = 0; k < labels.count(); ++k)
            if (const LaDecodeHandler* h = labels.decoder(k)) {
                vQDataStream out(&decoderSettings[k], QIODevice::WriteOnly);
                h->saveSettings(out, o.version);
            }
    });
    o.decoderSettings = &decoderSettings;
    s.writeInt64(kBodyDateVersion).writeInt64(zoomSel);
    QString why;
    if (!lawSave(waveform, &s, o, &why))
        return failBody(why);
    if (stopRequested(&fileAbort))
        return failBody(tr("The save was cancelled."));
    m_pCapture->writeSettings(s, progress, false);
    writeBodyTail(s, false);
    if (s.hasError())
        return failBody(s.errorString());
    QByteArray snapshot;
    bool snapOk;
    {
        vQDataStream ss(&snapshot, QIODevice::WriteOnly);
        snapOk = saveSettingsOnly(ss);
    }
    if (snapOk)
        m_baSettingsSnapshot = snapshot;
    if (progress)
        setProgress(progress, 9500);
    return true;
}

bool LaSubWindow::saveSettingsOnly(vQDataStream& s) {
    LawSaveOptions o;
    o.settingsOnly = true;
    qint64 zoomSel = -1;
    runOnObjectThread(this, [this, &zoomSel] { zoomSel = m_i64ZoomSel; });
    // The same lead as a full body, so that the reader takes either.
    s.writeInt64(kBodyDateVersion).writeInt64(zoomSel);
    QString why;
    if (!lawSave(waveform, &s, o, &why))
        return failBody(why);
    m_pCapture->writeSettings(s, nullptr, true);
    writeBodyTail(s, true);
    return !s.hasError();
}

// ---- loading ----

bool LaSubWindow::readExtensionBlocks(vQDataStream& s) {
    for (int i = 0; i < kMaxExtensionBlocks && !s.atEnd(); ++i) {
        qint32 tag = 0, size = 0;
        s.readInt32(tag);
        if (s.hasError())
            return failBody(tr("The file ends inside an extension block."));
        if (tag == kExtensionEnd)
            return true;
        s.readInt32(size);
        if (s.hasError())
            return failBody(tr("The file ends inside an extension block."));
        if (size < 0 || size > kMaxExtensionBytes)
            return failBody(tr("Extension block %1 states %2 bytes.").arg(tag).arg(size));
        QByteArray bytes;
        s.readByteArray(bytes);
        // The array's own length rules; it must agree with the stated bound.
        if (s.hasError() || bytes.size() > kMaxExtensionBytes)
            return failBody(tr("Extension block %1 is corrupt.").arg(tag));
        if (tag == kLayoutTag) {
            QByteArray rec = bytes.left(kLayoutRecordSize);
            rec.append(QByteArray(kLayoutRecordSize - rec.size(), '\0'));
            m_baPendingLayout = rec;
        }
    }
    return s.atEnd() ? true : failBody(tr("The file holds too many extension blocks."));
}

bool LaSubWindow::loadBody(vQDataStream& s, int mode) {
    m_bodyError.clear();
    fileAbort = false;
    int* progress = fileProgressPointer();
    QString why;
    if (mode == 1) {
        if (progress)
            setProgress(progress, 1000);
        if (!lawLoadSampleData(waveform, &s, progress, &why))
            return failBody(why);
        if (!s.atEnd() && !m_pCapture->readDsoChannelData(s, progress))
            return failBody(tr("The scope data of the swap file is corrupt."));
        m_pCapture->setSampleStore(session->sampleStore());
        m_pCapture->setActivitySummary(session->activityStore());
        m_pCapture->rebuildActivitySummary();
        if (progress)
            setProgress(progress, 9500);
        m_fWaveOnlyReloadPending = true;
        bodyLoaded = true;
        return true;
    }

    // Earlier builds of the program wrote LA files with the header alone:
    // they open as an empty window.
    if (s.atEnd()) {
        bodyLoaded = true;
        return true;
    }
    qint64 version = 0, zoom = m_i64ZoomSel;
    s.readInt64(version);
    if (s.hasError())
        return failBody(tr("The file ends before the window body."));
    if (version < kOldestBodyDateVersion)
        return failBody(tr("The window body of version %1 is too old.").arg(version));
    if (version == 20150923) {
        qint32 z = 0;
        s.readInt32(z);
        zoom = z;
    } else if (version > 20150923) {
        s.readInt64(zoom);
    }
    if (progress)
        setProgress(progress, 1000);
    if (foreignFile)
        return loadForeignBody();
    if (!lawLoad(waveform, &s, progress, &fileAbort, &why))
        return failBody(why);
    if (stopRequested(&fileAbort))
        return failBody(tr("The load was cancelled."));
    if (!m_pCapture->readSettings(s, progress))
        return failBody(m_pCapture->settingsError());
    LaBodyItems items = m_bodyItems;
    items.customReport.columns = m_pCustRpt->columnRecords();
    items.customReport.savedWidths = m_pCustRpt->savedWidths();
    if (!items.read(s, version, &why))
        return failBody(why);
    qint32 kind = m_iReportKind;
    m_baPendingLayout.clear();
    if (version > 20180715 && !s.atEnd()) {
        s.readInt32(kind);
        if (s.hasError())
            return failBody(tr("The file ends inside the window body."));
        if (kind < 0 || kind > 4)
            return failBody(tr("The window body states the report view %1.").arg(kind));
        if (!readExtensionBlocks(s))
            return false;
    }
    // The selection indexes the tool bar's menu and sizes the zoom window: a
    // value it does not offer falls back to the default.
    m_i64ZoomSel = isZoomSelection(zoom) ? zoom : 4;
    m_iReportKind = kind;
    m_bodyItems = items;
    m_pCustRpt->loadColumnRecords(items.customReport.columns, items.customReport.savedWidths, true);
    auto apply = [this, block = items.measReport, meas = items.cursorMeas] {
        m_pMeasReport->applySettingsBlock(block);
        m_pCursorMeas->loadSettingsBlock(meas, meas.storedPairs);
        m_pCursorMeas->applyLoadedSettings();
        m_pCursorMeas->SampleRateChanged(qulonglong(qMax<qint64>(0, sampleRate())));
    };
    if (QThread::currentThread() == thread())
        apply();
    else
        QMetaObject::invokeMethod(this, apply, Qt::QueuedConnection);
    m_pCapture->setSampleStore(session->sampleStore());
    m_pCapture->setActivitySummary(session->activityStore());
    m_pCapture->rebuildActivitySummary();
    // The store maps only part of a capture that does not fit.
    const LawViewExtras* extras = LawViewExtras::find(waveform);
    m_fLoadCut = extras && extras->statedSamples >= 0 && session->sampleCount() != extras->statedSamples;
    if (progress)
        setProgress(progress, 9500);
    m_fFullLoadPending = true;
    bodyLoaded = true;
    return true;
}

// The whole body of another family's file, read again by name through the
// loader: the window takes its device values, the view its labels, cursors
// and decoders; the family's capture settings and samples are not used.
bool LaSubWindow::loadForeignBody() {
    WaveFileLoader loader;
    if (!loader.loadFile(fileName()))
        return failBody(loader.errorString());
    QString why;
    if (!lawLoadForeign(waveform, loader, &why))
        return failBody(why);
    runOnObjectThread(this, [&] {
        m_i64ZoomSel = isZoomSelection(loader.zoomSelection) ? loader.zoomSelection : 4;
        if (loader.reportViewSelection >= 0 && loader.reportViewSelection <= 4)
            m_iReportKind = loader.reportViewSelection;
        protocolCode = loader.modeCode;
        fileUsbConnection = loader.headerValueA;
        fileSoftwareVersion = loader.headerValueB;
        fileModelCode = loader.modelCode;
        deviceCount = qBound(1, loader.deviceCount, int(kPositions));
        for (int i = 0; i < deviceCount; ++i)
            fileDeviceSerial[i] = loader.deviceStrings[i];
    });
    if (int* progress = fileProgressPointer())
        setProgress(progress, 9500);
    m_fFullLoadPending = true;
    bodyLoaded = true;
    return true;
}

bool LaSubWindow::finishReload() {
    m_baSettingsSnapshot = QByteArray(); // the loaded settings are the new baseline
    if (m_fWaveOnlyReloadPending && bodyLoaded) {
        m_fWaveOnlyReloadPending = false;
        waveform->onForceStopDecode();
        on_ReloadZoomWndAndReport();
    }
    if (m_fFullLoadPending && bodyLoaded) {
        m_fFullLoadPending = false;
        // The decode rows decode the loaded samples once the event loop runs,
        // as after a capture. No software-filter pass runs on a load here,
        // so there is no later pass to leave the decoding to.
        waveform->rebuildLabelWidgets(true);
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kEventCustomReport)));
        qint64 stop = 0, trigger = 0;
        m_pCapture->stopAndTriggerTime(&stop, &trigger);
        m_pCapture->sendTriggerSetting();
        updateModelCode(deviceSlot[0] != kNoDevice);
        // As after a capture: the overview from the loaded samples, the
        // zoom window and the report.
        rebuildZoomWindow();
        waveform->setTimeBase(quint64(stop), quint64(trigger));
        updateReportButtons(false);
        showReportAfterReload(false);
        waveform->update();
        onCaptureProgress(0.0, 13);
        if (m_fLoadCut) {
            m_fLoadCut = false;
            QMessageBox box(
                QMessageBox::Warning, QStringLiteral("Strandix"),
                session->sampleCount() > 0
                    ? tr("Cannot reload full waveform size due to system limitation!!")
                    : tr("Unable to allocate minimum required size for display this waveform file!!"),
                QMessageBox::NoButton, this);
            QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
            yes->setIcon(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")));
            box.setFont(QFont(QStringLiteral("Arial"), 9));
            vQMessageBox::run(box);
        }
    }
    return bodyLoaded;
}

/*
 * Moves capture-file headers between files and sub-windows. Writing gathers a window's device
 * fields into one record for the stream. Loading sends the decoded record to whichever prepared
 * window matches the recorded kind, and probing decodes the same header without touching a window.
 * The length field is filled in separately, because the final size is known only once the content
 * is written.
 */
#include "shell/core/CaptureFileHeader.h"

#include "foundation/DeviceRuntime.h"
#include "foundation/Formatting.h"
#include "foundation/vQDataStream.h"
#include "shell/core/CaptureFileFormat.h"
#include "shell/ProgramStartup.h"
#include "shell/SXAMainWindow.h"
#include "shell/subwindow/VirtualSubWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QtEndian>

bool writeCaptureFileHeader(SXAMainWindow*, vQDataStream& stream, VirtualSubWindow* w, int kind,
                            bool compress) {
    CaptureHeaderWrite h;
    // The flag shares the version word, so an uncompressed file differs from a compressed one only
    // in that bit.
    h.versionWord = quint32(kCaptureFileVersion) | (compress ? 0u : kCaptureFileUncompressed);
    // The class name must match exactly: a subclass with its own meta-object reports its own name
    // and is recorded as 2.
    if (kind == 0)
        kind = qstrcmp(w->metaObject()->className(), "LaSubWindow") == 0 ? 1 : 2;
    h.kind = kind;
    h.serials = w->deviceSerial;
    h.deviceCount = w->deviceCount;
    h.protocolCode = w->protocolCode;
    h.usbConnection = w->usbConnection;
    h.modelCode = w->modelCode;
    h.softwareVersion = softwareVersionNumber();
    writeCaptureHeader(stream, h);
    return true;
}

bool patchCaptureFileSize(QFileDevice& file) {
    // Buffered bytes must reach the file before its size is taken, or the recorded length could
    // fall short.
    if (!file.flush())
        return false;
    const qint64 size = file.size();
    // A file too short to hold the eight-byte field is refused; writing there would lengthen it
    // and make the measured size wrong.
    if (size < kCaptureSizeOffset + 8)
        return false;
    uchar le[8];
    qToLittleEndian(quint64(size), le);
    // The second flush brings out a delayed write error. The position is left just behind the
    // field, so a caller that goes on writing must seek first.
    return file.seek(kCaptureSizeOffset) && file.write(reinterpret_cast<const char*>(le), 8) == 8 &&
           file.flush() && file.error() == QFileDevice::NoError;
}

bool patchCaptureFileSize(SXAMainWindow*, const QString& fileName) {
    // Read-write keeps the contents; an append-mode open would write at the end.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The result is taken before close(), which can reset the error state; the check after it
    // covers the close itself.
    const bool ok = patchCaptureFileSize(file);
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

QMdiSubWindow* readCaptureFileHeader(SXAMainWindow* main, vQDataStream& stream, const QString& fileName) {
    CaptureFileHeader h;
    const CaptureHeaderStatus st = readCaptureHeader(stream, QFileInfo(fileName).size(), fileName, false, &h);
    // A refused header still reports its version, unless the file ended before a nonzero version
    // word was read.
    if (h.versionWord != 0 || st != CaptureHeaderStatus::Truncated)
        main->fileVersion = qint32(h.version);
    if (st != CaptureHeaderStatus::Ok)
        return nullptr;
    // Any accepted kind other than 1 goes to the PA window.
    QMdiSubWindow* sub = h.kind == 1 ? main->loadingLaWindow : main->loadingPaWindow;
    auto* w = sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
    if (!w)
        return nullptr;
    w->setFileName(fileName, main->subWindowCount());
    w->fileKind = h.kind;
    w->fileDeviceSerial[0] = h.serial[0];
    w->protocolCode = h.protocolCode;
    // Before version 9, a protocol code that fails the check is replaced by the LA code.
    if (h.version < 9 && !checkProtocolId(quint32(h.protocolCode)))
        w->protocolCode = qint32(kProtocolCodeLA);
    // Fields the header lacks leave the window's earlier values in place.
    if (h.hasUsbConnection)
        w->fileUsbConnection = h.usbConnection;
    if (h.hasModelCode)
        w->fileModelCode = h.modelCode;
    if (h.hasSoftwareVersion)
        w->fileSoftwareVersion = h.softwareVersion;
    // The file's family stays current; a connected device takes its own when
    // the window connects it.
    const int family = modelFamilyOf(w->fileModelCode);
    if (family != -1)
        setCurrentModelFamily(unsigned(family));
    w->deviceCount = h.deviceCount;
    // Serial 0 is already set. With three devices this fills positions 1 and 2, and a larger
    // recorded count stops at the window's array size.
    for (int i = 1; i < h.deviceCount && i < VirtualSubWindow::kPositions; ++i)
        w->fileDeviceSerial[i] = h.serial[i];
    return sub;
}

int probeCaptureFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    vQDataStream stream(&file);
    CaptureFileHeader h;
    if (readCaptureHeader(stream, file.size(), fileName, true, &h) != CaptureHeaderStatus::Ok)
        return 0;
    return h.kind;
}

/*
 * Turns a capture file's header into an LaSettingsHeader. The file-name entry point opens the file
 * and passes a stream and the file's size to the stream one, which does the checking. That one
 * reads in two parts, first up to the kind and then the device fields, so a file of another kind
 * is refused before its device part is read. Each check that fails leaves through one lambda that
 * stores the reason.
 */
#include "engine/capturefiles/LaSettingsHeaderReader.h"

#include "engine/foundation/vQDataStream.h"
#include "engine/capturefiles/CaptureFileFormat.h"

#include <QFile>

int laRecordTypeOfContentCode(int contentCode) {
    switch (contentCode) {
    case 16:
        return 3;
    case 17:
        return 1;
    case 18:
        return 0;
    case 19:
        return 4;
    case 20:
        return 10;
    default:
        return 255;
    }
}

bool readLaSettingsRecord(const QString& fileName, LaSettingsHeader* out) {
    QFile file(fileName);
    // The null test belongs here because readLaSettingsHeader writes through out without testing
    // it.
    if (!out || !file.open(QIODevice::ReadOnly))
        return false;
    vQDataStream stream(&file);
    return readLaSettingsHeader(stream, file.size(), out);
}

bool readLaSettingsHeader(vQDataStream& stream, qint64 fileSize, LaSettingsHeader* out, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    CaptureFileHeader h;
    // The prober's part reads up to the kind without judging the content code.
    const CaptureHeaderStatus st = readCaptureHeader(stream, fileSize, QString(), true, &h);
    if (st != CaptureHeaderStatus::Ok)
        return refuse(QString::fromLatin1(captureHeaderStatusText(st)));
    if (h.recordedSize != 0 && h.recordedSize != quint64(fileSize))
        return refuse(QStringLiteral("the file size differs from its recorded size"));
    // Stored before the kind test, so a refusal for the wrong kind still leaves these three fields
    // filled in.
    out->version = h.version;
    out->recordType = h.version >= 8 ? laRecordTypeOfContentCode(h.contentCode) : 255;
    out->kind = h.kind;
    if (h.kind != 1)
        return refuse(QStringLiteral("not a logic-analyzer file"));
    const CaptureHeaderStatus dev = readCaptureHeaderDevices(stream, &h);
    if (dev != CaptureHeaderStatus::Ok)
        return refuse(QString::fromLatin1(captureHeaderStatusText(dev)));
    for (int i = 0; i < 8; ++i)
        out->serial[i] = h.serial[i];
    out->protocolCode = h.protocolCode;
    out->usbConnection = h.usbConnection;
    out->modelCode = h.modelCode;
    out->softwareVersion = h.softwareVersion;
    out->deviceCount = h.deviceCount;
    return true;
}

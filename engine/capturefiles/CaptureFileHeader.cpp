#include "engine/capturefiles/CaptureFileHeader.h"

#include "engine/foundation/vQDataStream.h"
#include "engine/capturefiles/CaptureFileFormat.h"

#include <QFile>
#include <QtEndian>

bool patchCaptureFileSize(QFileDevice& file) {
    if (!file.flush())
        return false;
    const qint64 size = file.size();
    if (size < kCaptureSizeOffset + 8)
        return false;
    uchar le[8];
    qToLittleEndian(quint64(size), le);
    return file.seek(kCaptureSizeOffset) && file.write(reinterpret_cast<const char*>(le), 8) == 8 &&
           file.flush() && file.error() == QFileDevice::NoError;
}

bool patchCaptureFileSize(SXAMainWindow*, const QString& fileName) {
    // Read-write keeps the contents; an append-mode open would write at the end.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const bool ok = patchCaptureFileSize(file);
    file.close();
    return ok && file.error() == QFileDevice::NoError;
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

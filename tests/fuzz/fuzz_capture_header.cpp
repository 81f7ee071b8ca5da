// Feeds arbitrary bytes to the capture-file header prober and reader, under
// every file-name and file-size view the loader uses; a crash, a sanitizer
// report or an allocation out of proportion to the input is a fault.
#include "engine/foundation/vQDataStream.h"
#include "engine/capturefiles/CaptureFileFormat.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    for (int pass = 0; pass < 3; ++pass) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        vQDataStream stream(&buffer);
        CaptureFileHeader h;
        const bool probe = pass == 0;
        const QString name = pass == 2 ? QStringLiteral("x.bin") : QStringLiteral("x.SXW");
        const CaptureHeaderStatus st = readCaptureHeader(stream, qint64(size), name, probe, &h);
        if (st == CaptureHeaderStatus::Ok && !probe) {
            // What a body reader would do next: read on until the data ends.
            if (h.deviceCount < 1 || h.deviceCount > kCaptureMaxDevices)
                __builtin_trap();
            QByteArray rest;
            for (int i = 0; i < 4 && !stream.hasError(); ++i)
                stream.readByteArray(rest);
        }
    }
    return 0;
}

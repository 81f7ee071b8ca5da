// Feeds arbitrary bytes to the family file loader: once as a whole file
// (header and body) and once as a body of the device type the first byte
// picks; a crash, a sanitizer report or an allocation out of proportion to
// the input is a fault.
#include "engine/capturefiles/LaSettingsHeaderReader.h"
#include "engine/capturefiles/WaveFileLoader.h"
#include "engine/foundation/vQDataStream.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The view side of the LAW block is not linked into the target; the loader
// needs only this copy of a stored row into its row record.
void chInfoFromLawRecord(const LawLabelRecord& rec, CHINFO* r) {
    zeroChInfo(*r);
    r->iLabelType = rec.iLabelType;
    r->iHeight = rec.iHeight;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        vQDataStream stream(&buffer);
        LaSettingsHeader h;
        WaveFileLoader w;
        if (readLaSettingsHeader(stream, qint64(size), &h))
            w.readLaBody(stream, h.recordType);
    }
    if (size > 1) {
        static const int kTypes[] = {0, 1, 3, 4, 10, 255};
        QBuffer buffer;
        buffer.setData(bytes.mid(1));
        buffer.open(QIODevice::ReadOnly);
        vQDataStream stream(&buffer);
        WaveFileLoader w;
        w.readLaBody(stream, kTypes[data[0] % 6]);
        if (w.labels.size() != size_t(w.labelCount) && w.errorString().isEmpty())
            __builtin_trap();
    }
    return 0;
}

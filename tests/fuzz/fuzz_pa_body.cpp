// Feeds arbitrary bytes to the PA body's data-block readers (columns,
// records, statistics, bookmark rows) as a body reader meets them: tagged,
// plain and compressed. A crash, a sanitizer report or an allocation out of
// proportion to the input is a fault.
#include "engine/foundation/TempFileBuffer.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/reports/PABodyBlocks.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The search texts of the record list are not reached from the readers.
QString PAProtocolInstance::recordTypeName(int) {
    return QString();
}
QString PAProtocolInstance::describeRawData(const QByteArray*) {
    return QString();
}

// The file-backed lists of the record code are not reached either.
cTempFileBuffer::cTempFileBuffer(int) {
    __builtin_trap();
}
cTempFileBuffer::~cTempFileBuffer() = default;
bool cTempFileBuffer::unmapAndRemove() {
    return false;
}
bool cTempFileBuffer::appendSlow(const char*, int) {
    return false;
}
const uchar* cTempFileBuffer::map(int) {
    return nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    for (int pass = 0; pass < 2; ++pass) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        vQDataStream s(&buffer);
        s.setCompressed(pass == 1);
        pabody::ColumnBlock cols;
        pabody::ColumnLayout main;
        main.names = QStringList{"T", "A", "B", "C"};
        main.formats = {1, 10, 2, 3};
        QString why;
        for (int blocks = 0; blocks < 16 && !s.atEnd() && !s.hasError(); ++blocks) {
            qint32 tag = 0;
            s.readInt32(tag);
            bool ok = true;
            switch (tag) {
            case pabody::kTagColumns:
                ok = pabody::readColumnBlock(s, &main, {0, 9, 1, 4}, &cols, &why);
                break;
            case pabody::kTagRecords: {
                const QList<int> formats[2] = {cols.layoutCount ? cols.layout[0].formats : main.formats,
                                               cols.layoutCount > 1 ? cols.layout[1].formats : main.formats};
                pabody::RecordsBlock rec;
                ok = pabody::readRecordsBlock(s, formats, cols.textStored, nullptr, nullptr, &rec, &why);
                break;
            }
            case pabody::kTagStatistics: {
                pabody::StatBlock st;
                ok = pabody::readStatBlock(s, &st, &why);
                break;
            }
            case pabody::kTagBookmarkRows: {
                pabody::BookmarkRows rows;
                ok = pabody::readBookmarkRowsBlock(s, &rows, &why);
                break;
            }
            default:
                ok = false;
            }
            if (!ok)
                break;
        }
    }
    return 0;
}

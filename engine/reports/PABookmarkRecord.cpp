#include "engine/reports/PABookmarkRecord.h"

#include "engine/foundation/TextFields.h"
#include "engine/foundation/vQDataStream.h"

#include <QByteArray>
#include <QString>

#include <cstring>

void PABookmarkRecord::init() {
    size = kSize;
    row = 0;
    reserved = 0;
    value = 0;
    std::memset(text, 0, sizeof text);
}

void PABookmarkRecord::set(int iRow, int iValue, const char* szText) {
    row = iRow;
    value = iValue;
    if (!szText)
        return;
    const QByteArray kept = utf8Prefix(QByteArray(szText), kTextBytes - 1);
    std::memset(text, 0, sizeof text);
    std::memcpy(text, kept.constData(), size_t(kept.size()));
}

void PABookmarkRecord::serialize(vQDataStream* stream, bool write) {
    if (!stream)
        return;
    if (write) {
        stream->writeInt32(size).writeInt32(row).writeInt32(reserved).writeInt32(value);
        QString s = QString::fromUtf8(text, int(qstrnlen(text, sizeof text)));
        if (s.isNull())
            s = QStringLiteral(""); // an empty text is stored as length 0, not as the null marker
        stream->writeString(s);
        return;
    }
    stream->readInt32(size).readInt32(row).readInt32(reserved).readInt32(value);
    // The stored text is skipped in small steps: its length comes from the
    // file and is not trusted with an allocation.
    qint32 length = 0;
    stream->readInt32(length);
    if (stream->hasError() || quint32(length) == 0xFFFFFFFFu)
        return;
    char scratch[512];
    for (quint32 left = quint32(length); left > 0;) {
        const quint32 step = qMin<quint32>(left, sizeof scratch);
        if (!stream->readRawFully(scratch, step))
            return;
        left -= step;
    }
}

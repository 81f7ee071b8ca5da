/*
 * Builds answer frames and takes command frames out of a byte stream. The reader decodes by hand
 * the layout textFrame() writes: magic, kind, a 32-bit byte count and big-endian UTF-16. Each
 * next() call yields at most one command, so a caller repeats it after append() while it returns
 * Command.
 */
#include "engine/remote/RemoteFrames.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace remoteframe {

namespace {

QDataStream& prepared(QDataStream& s) {
    s.setVersion(QDataStream::Qt_5_4);
    s.setByteOrder(QDataStream::BigEndian);
    return s;
}

} // namespace

QByteArray textFrame(const QString& text) {
    QByteArray frame;
    QDataStream s(&frame, QIODevice::WriteOnly);
    // An empty answer is an empty string, never the null string's marker.
    prepared(s) << kMagic << kKindText << (text.isNull() ? QString(QLatin1String("")) : text);
    return frame;
}

QByteArray binaryFrame(const QByteArray& bytes) {
    QByteArray frame;
    QDataStream s(&frame, QIODevice::WriteOnly);
    // The length goes out as 64 bits and the bytes follow raw, since operator<< for a QByteArray
    // would put its own 32-bit length first.
    prepared(s) << kMagic << kKindBinary << qint64(bytes.size());
    s.writeRawData(bytes.constData(), bytes.size());
    return frame;
}

QByteArray statusFrame(quint32 result, quint32 status) {
    QByteArray frame;
    QDataStream s(&frame, QIODevice::WriteOnly);
    prepared(s) << kMagic << kKindStatus << result << status;
    return frame;
}

QByteArray dataFrame(qint64 kind, const QByteArray& response) {
    if (kind == kKindBinary)
        return binaryFrame(response);
    const int nul = response.indexOf('\0');
    return textFrame(QString::fromUtf8(nul < 0 ? response : response.left(nul)));
}

CommandFrameReader::Result CommandFrameReader::next(QString* text) {
    const int kHead = 20;
    if (m_buffer.size() < 16)
        return NeedMore;
    const auto* p = reinterpret_cast<const uchar*>(m_buffer.constData());
    // Checked before the count arrives, so a wrong stream fails at 16 bytes. Malformed consumes
    // nothing, so later calls return it again.
    if (qFromBigEndian<qint64>(p) != kMagic || qFromBigEndian<qint64>(p + 8) != kKindText)
        return Malformed;
    if (m_buffer.size() < kHead)
        return NeedMore;
    const quint32 count = qFromBigEndian<quint32>(p + 16);
    if (count == 0xFFFFFFFFu) { // a null text: an empty command
        text->clear();
        m_buffer.remove(0, kHead);
        return Command;
    }
    // Tested before waiting for the text, so an oversized count is refused at once. "ab" has the
    // count 4 and takes 24 bytes in all.
    if (count > kMaxCommandBytes || (count & 1u))
        return Malformed;
    if (quint32(m_buffer.size() - kHead) < count)
        return NeedMore;
    QString t(int(count / 2), Qt::Uninitialized);
    for (quint32 i = 0; i < count / 2; ++i)
        t[int(i)] = QChar(qFromBigEndian<quint16>(p + kHead + 2 * i));
    *text = t;
    m_buffer.remove(0, kHead + int(count));
    return Command;
}

} // namespace remoteframe

#pragma once
// Frames of the remote-control byte stream: QDataStream (Qt 5.4 format,
// big-endian), each frame opened by a 64-bit magic and a 64-bit kind.
#include <QByteArray>
#include <QString>

namespace remoteframe {

constexpr qint64 kMagic = 0x05C74829;
constexpr qint64 kKindText = 15911;      // a command, or a text answer
constexpr qint64 kKindBinary = 38039;    // a binary answer
constexpr qint64 kKindStatus = 62179694; // result and status of an answer
// The longest command text a client may send, in bytes of UTF-16. Longer is
// taken for garbage rather than buffered.
constexpr quint32 kMaxCommandBytes = 1u << 20;

QByteArray textFrame(const QString& text);
QByteArray binaryFrame(const QByteArray& bytes);
QByteArray statusFrame(quint32 result, quint32 status);
// The frame of the given kind carrying response bytes: text frames take the
// bytes up to the first NUL as UTF-8.
QByteArray dataFrame(qint64 kind, const QByteArray& response);

// Collects the bytes of one connection and hands out the command frames in
// them as they complete.
class CommandFrameReader {
public:
    enum Result { NeedMore, Command, Malformed };
    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // Command: *text holds the next command and its bytes are consumed.
    // Malformed: the stream cannot be resynchronised; drop the connection.
    Result next(QString* text);
    int buffered() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
};

} // namespace remoteframe

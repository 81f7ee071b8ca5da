#pragma once
// The value stream of capture files: QDataStream encoding (big-endian, Qt 5.4),
// optionally cut into zlib-compressed blocks of a little over 10 MiB each.
// Also usable over a QByteArray (compression off) for in-memory records.
#include <QByteArray>
#include <QIODevice>
#include <QString>

class QDataStream;
class QRect;

class vQDataStream {
public:
    // A block is written by the first write after which more than this is buffered.
    static constexpr int kBlockLimit = 0xA00000;
    // Blocks compressed at the same time on worker threads while the writer
    // fills the next; they reach the file in order, so the bytes are those
    // of compressing one block after the other.
    static int maxBlocksInFlight();

    explicit vQDataStream(QIODevice* device);
    vQDataStream(QByteArray* array, QIODevice::OpenMode mode);
    // Writes the last block when the stream was writing; the device stays open.
    ~vQDataStream();
    vQDataStream(const vQDataStream&) = delete;
    vQDataStream& operator=(const vQDataStream&) = delete;

    void setCompressed(bool on);
    bool isCompressed() const { return m_compressed; }
    bool atEnd() const;

    // Reads past the end of the data, a truncated or corrupt block and a value
    // cut off by its block all yield zero/empty values and set the error (the
    // first one is kept); after a block error no further block is read.
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    vQDataStream& readInt8(qint8& v);
    vQDataStream& readInt16(qint16& v);
    vQDataStream& readInt32(qint32& v);
    vQDataStream& readInt64(qint64& v);
    vQDataStream& readDouble(double& v);
    vQDataStream& readBool(bool& v);
    // Allocated with new[] (caller deletes); null for a null text.
    vQDataStream& readCString(char*& s);
    vQDataStream& readRect(QRect& r);
    vQDataStream& readString(QString& s);
    vQDataStream& readByteArray(QByteArray& a);
    // Returns the bytes read: in a compressed stream at most what remains of
    // the current block, so a caller reading large runs reads again.
    int readRawData(char* s, int n);
    // Reads n bytes across block boundaries; false when fewer are there.
    bool readRawFully(char* s, qint64 n);

    vQDataStream& writeInt8(qint8 v);
    vQDataStream& writeInt16(qint16 v);
    vQDataStream& writeInt32(qint32 v);
    vQDataStream& writeInt64(qint64 v);
    vQDataStream& writeDouble(double v);
    vQDataStream& writeCString(const char* s);
    vQDataStream& writeRect(const QRect& r);
    vQDataStream& writeString(const QString& s);
    vQDataStream& writeByteArray(const QByteArray& a);
    vQDataStream& writeBytes(const char* s, uint n);
    int writeRawData(const char* s, int n);

private:
    void refill();
    void spill();
    void checkRead();
    // A plain value through QDataStream, with the block handling around it.
    template <typename T> vQDataStream& readValue(T& v);
    template <typename T> vQDataStream& writeValue(T v);
    // Reads the next block from the file and inflates it on a worker.
    void fetchBlock();
    void fetchAhead();
    bool moreBlocks() const;
    struct Jobs; // blocks being deflated or inflated on workers
    void writeBlock();
    // Waits for the oldest compressed block(s) and writes them to the file.
    void writeDone(size_t keep);
    void resetBufferStream();
    void setError(const QString& why);

    bool m_compressed = false;
    QDataStream* m_fileStream = nullptr;
    QByteArray m_buffer;
    QDataStream* m_current = nullptr;
    bool m_lastWasWrite = false;
    QDataStream* m_bufferStream = nullptr;
    bool m_blockFailed = false;
    Jobs* m_jobs = nullptr;     // owned
    bool m_readStopped = false; // a block could not be read
    QString m_error;
};

// Reads a record kept as a byte array: raw bytes, or numbers from stream().
class cByteArrayReader {
public:
    explicit cByteArrayReader(const QByteArray* array);
    ~cByteArrayReader();
    cByteArrayReader(const cByteArrayReader&) = delete;
    cByteArrayReader& operator=(const cByteArrayReader&) = delete;

    int readRawData(void* out, int n);
    bool atEnd() const;
    QDataStream& stream() { return *m_stream; }

private:
    QDataStream* m_stream;
};

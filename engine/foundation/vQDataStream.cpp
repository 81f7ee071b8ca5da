/*
 * Encodes and decodes values through m_current, which is the file stream, or a stream over
 * m_buffer while compression is on. A write goes into the buffer first, and spill then hands an
 * overfull buffer to a worker for deflating; writeDone puts the results in the file oldest first.
 * A read calls refill first, which swaps in the next inflated block once the buffer is used up,
 * and then checkRead turns a bad stream status into the kept error. Workers see only their own
 * bytes: the file stream is used by the calling thread alone.
 */
#include "engine/foundation/vQDataStream.h"

#include "engine/foundation/CpuCount.h"

#include <QDataStream>
#include <QRect>
#include <QtEndian>

#include <deque>
#include <future>

#include <system_error>
#include <zlib.h>

namespace {
// QDataStream's encoding of some types depends on this version, so writer and reader must use the
// same one.
constexpr QDataStream::Version kVersion = QDataStream::Qt_5_4;
// deflate never expands more than this, so a larger stated size is corrupt
// and must not be allocated.
constexpr quint64 kMaxInflateRatio = 1032;
// Keeps an accepted size within int, which the resize in fetchBlock takes.
constexpr quint64 kMaxBlockBytes = 0x7fffff00;

QDataStream* newStream(QIODevice* device) {
    auto* s = new QDataStream(device);
    s->setVersion(kVersion);
    return s;
}
QDataStream* newStream(QByteArray* array, QIODevice::OpenMode mode) {
    auto* s = new QDataStream(array, mode);
    s->setVersion(kVersion);
    return s;
}
} // namespace

// Held by the stream's jobs, so not of this file alone.
namespace vqdatastream {
struct Inflated {
    QByteArray plain;
    QString error; // set: the block is unreadable
};
} // namespace vqdatastream

namespace {
using vqdatastream::Inflated;

// Runs f at once and wraps the result in a ready future, so it can queue in order with results
// from workers.
template <typename F> auto inLine(F f) -> std::future<decltype(f())> {
    std::promise<decltype(f())> done;
    done.set_value(f());
    return done.get_future();
}

// With a limit of one block nothing would run side by side, so the work is done on the calling
// thread.
template <typename F> auto onWorker(F f) -> std::future<decltype(f())> {
    if (vQDataStream::maxBlocksInFlight() > 1) {
        try {
            return std::async(std::launch::async, std::move(f));
        } catch (const std::system_error&) {
            // No thread to be had: done here instead.
        }
    }
    return inLine(std::move(f));
}

} // namespace

struct vQDataStream::Jobs {
    std::deque<std::future<QByteArray>> pending; // deflating, oldest first
    std::deque<std::future<Inflated>> ahead;     // read and inflating, oldest first
};

vQDataStream::vQDataStream(QIODevice* device) : m_fileStream(newStream(device)), m_jobs(new Jobs) {
    m_current = m_fileStream;
}

vQDataStream::vQDataStream(QByteArray* array, QIODevice::OpenMode mode)
    : m_fileStream(newStream(array, mode)), m_jobs(new Jobs) {
    m_current = m_fileStream;
}

vQDataStream::~vQDataStream() {
    // A buffer that was last filled by reading must not go back to the file, hence the test of
    // m_lastWasWrite.
    if (m_lastWasWrite && m_compressed && !m_buffer.isEmpty())
        writeBlock();
    // Needs m_fileStream, so it comes before the deletes.
    writeDone(0);
    delete m_jobs; // waits for blocks still inflating
    delete m_bufferStream;
    delete m_fileStream;
}

void vQDataStream::setCompressed(bool on) {
    if (on == m_compressed)
        return;
    if (on) {
        m_bufferStream = newStream(&m_buffer, QIODevice::ReadWrite);
        m_current = m_bufferStream;
    } else {
        // Bytes written but not yet compressed would otherwise be lost.
        if (m_lastWasWrite && !m_buffer.isEmpty())
            writeBlock();
        // Later writes go straight to the file, so the waiting blocks must be in it before them.
        writeDone(0);
        delete m_bufferStream;
        m_bufferStream = nullptr;
        m_current = m_fileStream;
    }
    m_compressed = on;
}

// An exhausted buffer is not the end while blocks are queued or the file has bytes left. After a
// block error unread bytes can keep this false, so a read loop also tests hasError.
bool vQDataStream::atEnd() const {
    return m_current->atEnd() && !moreBlocks();
}

void vQDataStream::setError(const QString& why) {
    if (m_error.isEmpty())
        m_error = why;
}

// The stream refers to m_buffer, so it is deleted before the buffer is cleared.
void vQDataStream::resetBufferStream() {
    delete m_bufferStream;
    m_buffer.clear();
    m_bufferStream = newStream(&m_buffer, QIODevice::ReadWrite);
    m_current = m_bufferStream;
}

// Deflating runs several times slower than inflating: a save keeps every
// usable core packing blocks, so that it keeps pace with a load. Eight blocks
// hold at most some 160 MB between them.
int vQDataStream::maxBlocksInFlight() {
    return qBound(1, usableCpuCount(), 8);
}

void vQDataStream::writeBlock() {
    // The stream over the buffer goes before the buffer's bytes move out.
    delete m_bufferStream;
    m_bufferStream = nullptr;
    QByteArray block = std::move(m_buffer);
    m_buffer = QByteArray();
    m_bufferStream = newStream(&m_buffer, QIODevice::ReadWrite);
    m_current = m_bufferStream;
    // The job holds its own QByteArray, so the writer can fill the new m_buffer meanwhile.
    auto packed = onWorker([block] { return qCompress(block); });
    m_jobs->pending.push_back(std::move(packed));
    // With a limit of 8, the eighth pending block makes this wait for the oldest and leaves 7
    // working. With a limit of 1 the block is written at once.
    writeDone(size_t(maxBlocksInFlight() - 1));
}

// Waits from the front even when a later block is finished, which keeps the file in order. The
// stream operator puts a 4-byte length before the block, the one fetchBlock reads.
void vQDataStream::writeDone(size_t keep) {
    while (m_jobs->pending.size() > keep) {
        const QByteArray packed = m_jobs->pending.front().get();
        m_jobs->pending.pop_front();
        if (packed.isEmpty())
            setError(QStringLiteral("Compressing a block failed"));
        else
            *m_fileStream << packed;
        if (m_fileStream->status() == QDataStream::WriteFailed)
            setError(QStringLiteral("Writing a compressed block failed"));
    }
}

// Runs after a whole value is in the buffer, so a value is never split between blocks. A buffer of
// exactly kBlockLimit bytes stays; one byte more sends it off.
void vQDataStream::spill() {
    if (!m_compressed)
        return;
    if (m_buffer.size() > kBlockLimit) {
        writeBlock();
        // A writer that filled one block fills more: no regrowth per block.
        m_buffer.reserve(kBlockLimit + (1 << 20));
    }
    m_lastWasWrite = true;
}

// A block in the file is a big-endian length n, then n bytes: qCompress's 4-byte uncompressed
// length and the zlib data. Reading happens here on the calling thread, only the inflating on a
// worker.
void vQDataStream::fetchBlock() {
    QIODevice* dev = m_fileStream->device();
    const qint64 at = dev ? dev->pos() : -1;
    const QString where = QStringLiteral("Compressed block at byte %1: ").arg(at);
    // A block that cannot be read is an error where the reader reaches it.
    const auto fail = [&](const QString& why) {
        // Stops further fetching, while the error waits in the queue behind the good blocks read
        // before it.
        m_readStopped = true;
        m_jobs->ahead.push_back(inLine([e = where + why] { return Inflated{QByteArray(), e}; }));
    };
    uchar head[4];
    const int got = m_fileStream->readRawData(reinterpret_cast<char*>(head), 4);
    if (got != 4)
        return fail(QStringLiteral("the file ends inside the block length"));
    const quint32 n = qFromBigEndian<quint32>(head);
    // Fewer than 4 bytes cannot hold the uncompressed length, and 0xffffffff is how QDataStream
    // writes a null byte array.
    if (n < 4 || n == 0xffffffffu)
        return fail(QStringLiteral("bad block length %1").arg(n));
    // A sequential device has no size to compare with; there the loop below finds the missing
    // bytes.
    if (dev && !dev->isSequential() && qint64(n) > dev->size() - dev->pos())
        return fail(QStringLiteral("the block needs %1 bytes, the file holds %2")
                        .arg(n)
                        .arg(dev->size() - dev->pos()));

    // Grown as the bytes arrive, so a false length on a pipe allocates little.
    QByteArray packed;
    quint32 have = 0;
    while (have < n) {
        const quint32 step = qMin<quint32>(n - have, 1u << 20);
        packed.resize(int(have + step));
        if (m_fileStream->readRawData(packed.data() + have, int(step)) != int(step))
            return fail(QStringLiteral("the file ends inside the block"));
        have += step;
    }

    const quint64 expected = qFromBigEndian<quint32>(packed.constData());
    // For n = 14 there are 10 bytes of zlib data, so at most 10 * 1032 + 64 = 10384 is accepted.
    if (expected > (quint64(n) - 4) * kMaxInflateRatio + 64 || expected > kMaxBlockBytes)
        return fail(QStringLiteral("bad uncompressed length %1").arg(expected));
    m_jobs->ahead.push_back(onWorker([packed, expected, where] {
        Inflated r;
        r.plain.resize(int(expected));
        // Goes in as the room available and comes back as the bytes produced, so a block that
        // inflates to less than it states is caught below.
        uLongf outLen = uLongf(expected);
        const int rc =
            uncompress(reinterpret_cast<Bytef*>(r.plain.data()), &outLen,
                       reinterpret_cast<const Bytef*>(packed.constData() + 4), uLong(packed.size() - 4));
        if (rc != Z_OK || outLen != expected) {
            r.plain.clear();
            r.error = where + QStringLiteral("the compressed data is corrupt");
        }
        return r;
    }));
}

// Fills the queue up to the limit, counting blocks already inflated but not yet taken.
void vQDataStream::fetchAhead() {
    while (!m_blockFailed && !m_readStopped && m_jobs->ahead.size() < size_t(maxBlocksInFlight()) &&
           !m_fileStream->atEnd())
        fetchBlock();
}

bool vQDataStream::moreBlocks() const {
    return !m_jobs->ahead.empty() || !m_fileStream->atEnd();
}

void vQDataStream::refill() {
    if (!m_compressed)
        return;
    // Blocks still being deflated go to the file before anything is read from it.
    writeDone(0);
    m_lastWasWrite = false;
    if (!m_bufferStream->atEnd())
        return;
    // Goes round again for a block that inflates to nothing. Each early return leaves an empty
    // buffer, so the read that follows fails in checkRead instead of seeing old bytes.
    for (;;) {
        resetBufferStream();
        if (m_blockFailed)
            return;
        fetchAhead();
        if (m_jobs->ahead.empty())
            return;
        Inflated r = m_jobs->ahead.front().get();
        m_jobs->ahead.pop_front();
        if (!r.error.isEmpty()) {
            setError(r.error);
            // Blocks queued behind the bad one are dropped, and refill fetches no more.
            m_blockFailed = true;
            m_jobs->ahead.clear();
            return;
        }
        if (!r.plain.isEmpty()) {
            m_buffer = std::move(r.plain);
            break;
        }
    }
    delete m_bufferStream;
    m_bufferStream = newStream(&m_buffer, QIODevice::ReadWrite);
    m_current = m_bufferStream;
    // The next blocks inflate while this one is read.
    fetchAhead();
}

// When refill has already set a block error, the read past the end it causes lands here too, but
// setError keeps the first text.
void vQDataStream::checkRead() {
    const QDataStream::Status st = m_current->status();
    if (st == QDataStream::Ok)
        return;
    // QDataStream holds on to its first bad status, so without the reset later reads would report
    // this one again.
    m_current->resetStatus();
    if (st == QDataStream::ReadCorruptData)
        setError(QStringLiteral("A value in the data is corrupt"));
    else if (m_compressed && moreBlocks())
        setError(QStringLiteral("A value runs past the end of its compressed block"));
    else
        setError(QStringLiteral("Read past the end of the data"));
}

template <typename T> vQDataStream& vQDataStream::readValue(T& v) {
    refill();
    *m_current >> v;
    checkRead();
    return *this;
}
template <typename T> vQDataStream& vQDataStream::writeValue(T v) {
    *m_current << v;
    spill();
    return *this;
}

vQDataStream& vQDataStream::readInt8(qint8& v) {
    return readValue(v);
}
vQDataStream& vQDataStream::readInt16(qint16& v) {
    return readValue(v);
}
vQDataStream& vQDataStream::readInt32(qint32& v) {
    return readValue(v);
}
vQDataStream& vQDataStream::readInt64(qint64& v) {
    return readValue(v);
}
vQDataStream& vQDataStream::readDouble(double& v) {
    return readValue(v);
}
vQDataStream& vQDataStream::readBool(bool& v) {
    return readValue(v);
}
// The stored length counts the closing zero: "ab" is 3, then a, b, 0. If the zero is missing the
// last byte is overwritten, so a stored "abc" of length 3 comes back as "ab" with the error set.
vQDataStream& vQDataStream::readCString(char*& s) {
    refill();
    s = nullptr;
    uint len = 0;
    m_current->readBytes(s, len);
    checkRead();
    // Callers treat it as a C text: never hand out one without its zero.
    if (s && len > 0 && s[len - 1] != '\0') {
        s[len - 1] = '\0';
        setError(QStringLiteral("A text in the data has no terminating zero"));
    }
    return *this;
}
// Stores corners, not a size, and right and bottom are inclusive: left 10 with width 5 is kept as
// 10 and 14.
vQDataStream& vQDataStream::readRect(QRect& r) {
    refill();
    qint32 v[4] = {0, 0, 0, 0};
    *m_current >> v[0] >> v[1] >> v[2] >> v[3];
    checkRead();
    r = QRect(QPoint(v[0], v[1]), QPoint(v[2], v[3]));
    return *this;
}
vQDataStream& vQDataStream::readString(QString& s) {
    refill();
    *m_current >> s;
    checkRead();
    return *this;
}
vQDataStream& vQDataStream::readByteArray(QByteArray& a) {
    refill();
    *m_current >> a;
    checkRead();
    return *this;
}
int vQDataStream::readRawData(char* s, int n) {
    refill();
    int got = m_current->readRawData(s, n);
    if (got < 0)
        got = 0;
    // A short read at a block's end is normal while more blocks follow: asked for 300 with 100
    // left, it returns 100 and the next call refills. It is an error only when nothing more can
    // come.
    if (got < n && (!m_compressed || !moreBlocks() || m_blockFailed))
        setError(QStringLiteral("Read past the end of the data"));
    return got;
}

// On false, s may already hold part of the data. An error from an earlier read also makes this
// fail, since the error is never cleared.
bool vQDataStream::readRawFully(char* s, qint64 n) {
    qint64 have = 0;
    while (have < n) {
        // n is 64-bit but readRawData takes an int, so large runs go in pieces of at most 1 GiB.
        const int got = readRawData(s + have, int(qMin<qint64>(n - have, 1 << 30)));
        if (got <= 0 || hasError())
            return false;
        have += got;
    }
    return true;
}

vQDataStream& vQDataStream::writeInt8(qint8 v) {
    return writeValue(v);
}
vQDataStream& vQDataStream::writeInt16(qint16 v) {
    return writeValue(v);
}
vQDataStream& vQDataStream::writeInt32(qint32 v) {
    return writeValue(v);
}
vQDataStream& vQDataStream::writeInt64(qint64 v) {
    return writeValue(v);
}
vQDataStream& vQDataStream::writeDouble(double v) {
    return writeValue(v);
}
// Writes the length including the closing zero, as readCString expects; a null text is length 0
// and comes back null.
vQDataStream& vQDataStream::writeCString(const char* s) {
    *m_current << s;
    spill();
    return *this;
}
vQDataStream& vQDataStream::writeRect(const QRect& r) {
    *m_current << qint32(r.left()) << qint32(r.top()) << qint32(r.right()) << qint32(r.bottom());
    spill();
    return *this;
}
vQDataStream& vQDataStream::writeString(const QString& s) {
    *m_current << s;
    spill();
    return *this;
}
vQDataStream& vQDataStream::writeByteArray(const QByteArray& a) {
    *m_current << a;
    spill();
    return *this;
}
// Puts a 4-byte length before the bytes; writeRawData writes none, so its reader must know the
// count.
vQDataStream& vQDataStream::writeBytes(const char* s, uint n) {
    m_current->writeBytes(s, n);
    spill();
    return *this;
}
int vQDataStream::writeRawData(const char* s, int n) {
    const int written = m_current->writeRawData(s, n);
    spill();
    return written;
}

// The array must not be null. The stream keeps its own implicitly shared copy, so later changes to
// the array do not reach it.
cByteArrayReader::cByteArrayReader(const QByteArray* array) : m_stream(new QDataStream(*array)) {
    m_stream->setVersion(kVersion);
}

cByteArrayReader::~cByteArrayReader() {
    delete m_stream;
}

// Records no error: the caller compares the result with n to notice a short record.
int cByteArrayReader::readRawData(void* out, int n) {
    const int got = m_stream->readRawData(static_cast<char*>(out), n);
    return got < 0 ? 0 : got;
}

bool cByteArrayReader::atEnd() const {
    return m_stream->atEnd();
}

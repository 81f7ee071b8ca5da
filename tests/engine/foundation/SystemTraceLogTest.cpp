#include "engine/foundation/SystemTraceLog.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes worked out by hand from the key "StrandixTraceLogKey!?" and the
// starting chain 0x5A: "File 1 82\r\n" then "File 1 128\r\n".
const char* const kFirstRecord = "4f 52 4c 48 06 53 1a 5a 3c 43 28";
const char* const kSecondRecord = "0d 01 21 2b 6c 16 53 1b 08 0f 51 2f";

TEST(SystemTraceLog, RecordsAreOneChainedStreamPerRun) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/trace.log";
    {
        SystemTraceLog log(path);
        EXPECT_TRUE(log.isEnabled());
        log.checkpoint(1, 82);
        EXPECT_EQ(readAll(path), sxatest::hexBytes(kFirstRecord));
        log.checkpoint(1, 128);
        EXPECT_EQ(readAll(path), sxatest::hexBytes(kFirstRecord) + sxatest::hexBytes(kSecondRecord));
    }
    // A second run empties the file and starts again at key position 0.
    SystemTraceLog again(path);
    EXPECT_EQ(readAll(path), QByteArray());
    again.checkpoint(1, 82);
    again.checkpoint(3, 461);
    EXPECT_EQ(SystemTraceLog::unscramble(readAll(path)), QByteArray("File 1 82\r\nFile 3 461\r\n"));
}

TEST(SystemTraceLog, ScrambleRoundTripsAcrossKeyWrap) {
    SystemTraceLog log{QString()};
    QByteArray plain;
    for (int i = 0; i < 256; ++i)
        plain += char(i);
    // Scrambled in uneven pieces: the state runs on across calls.
    QByteArray s = log.scramble(plain.left(5));
    s += log.scramble(plain.mid(5, 17));
    s += log.scramble(plain.mid(22));
    EXPECT_EQ(s.size(), plain.size());
    EXPECT_EQ(SystemTraceLog::unscramble(s), plain);
    // Byte 22 uses key position 0 again: equal plain text under an equal chain
    // gives an equal byte.
    SystemTraceLog a{QString()};
    const QByteArray twice = a.scramble(QByteArray(21, 'x') + QByteArray(1, 'x'));
    EXPECT_EQ(quint8(twice[21]), quint8(SystemTraceLog::kKey[0]) ^ quint8(twice[20]) ^ quint8('x'));
}

TEST(SystemTraceLog, DisabledOrUnwritableLogTouchesNothing) {
    QTemporaryDir dir;
    SystemTraceLog off{QString()};
    EXPECT_FALSE(off.isEnabled());
    off.checkpoint(1, 82); // nothing to write to, nothing happens

    SystemTraceLog bad(dir.path() + "/no/such/dir/t.log");
    bad.checkpoint(1, 82);
    EXPECT_FALSE(QFile::exists(dir.path() + "/no"));

    // The process-wide log: checkpoints only while one is set.
    const QString path = dir.path() + "/t.log";
    SystemTraceLog log(path);
    traceCheckpoint(1, 82);
    EXPECT_FALSE(QFile::exists(path));
    SystemTraceLog::setCurrent(&log);
    traceCheckpoint(1, 82);
    SystemTraceLog::setCurrent(nullptr);
    traceCheckpoint(2, 198);
    EXPECT_EQ(readAll(path), sxatest::hexBytes(kFirstRecord));
}

} // namespace

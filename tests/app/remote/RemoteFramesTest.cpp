// Frames of the remote-control stream, byte for byte against hand-made
// fixtures, and the reader that cuts a connection's bytes into commands.
#include "engine/remote/RemoteFrames.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace remoteframe;
using sxatest::hexBytes;
using sxatest::readFixture;

namespace {

// Each case pairs a recorded fixture with frames built in code: a data frame followed by its
// status frame, or the status frame alone for an error. In the cut cases the bytes after the NUL
// must not reach the frame: "abc\0def" gives the same bytes as "abc", and "\0x" the same as an
// empty text.
TEST(RemoteFrames, AnswersAreByteExact) {
    struct Case {
        const char* fixture;
        QByteArray frames;
    } cases[] = {
        {"remote/text_abc_answer.bin", dataFrame(kKindText, "abc") + statusFrame(1, 0)},
        // A text answer is cut at its first NUL.
        {"remote/text_abc_answer.bin", dataFrame(kKindText, QByteArray("abc\0def", 7)) + statusFrame(1, 0)},
        {"remote/text_empty_answer.bin", dataFrame(kKindText, QByteArray("\0x", 2)) + statusFrame(1, 0)},
        {"remote/text_empty_answer.bin", dataFrame(kKindText, QByteArray()) + statusFrame(1, 0)},
        {"remote/error_1009_answer.bin", statusFrame(2, 1009)},
        {"remote/binary_3_answer.bin", dataFrame(kKindBinary, hexBytes("00 ff 10")) + statusFrame(129, 0)},
    };
    for (const Case& c : cases) {
        const QByteArray expected = readFixture(c.fixture);
        ASSERT_FALSE(expected.isEmpty()) << c.fixture;
        // Compared as hex text, so a mismatch prints readable byte pairs.
        EXPECT_EQ(c.frames.toHex(' ').toStdString(), expected.toHex(' ').toStdString()) << c.fixture;
    }
}

// Writer and reader are both held to the same recorded bytes, so an error they shared could not
// cancel out.
TEST(RemoteFrames, RequestFrameOfIdn) {
    EXPECT_EQ(textFrame("*IDN?"), readFixture("remote/idn_request.bin"));
    CommandFrameReader reader;
    reader.append(readFixture("remote/idn_request.bin"));
    QString text;
    EXPECT_EQ(reader.next(&text), CommandFrameReader::Command);
    EXPECT_EQ(text, "*IDN?");
    EXPECT_EQ(reader.buffered(), 0);
    // A drained reader asks for more bytes and does not report an empty command.
    EXPECT_EQ(reader.next(&text), CommandFrameReader::NeedMore);
}

TEST(RemoteFrames, SplitFramesWaitAndMergedFramesAllCome) {
    const QByteArray a = textFrame("*IDN?");
    const QByteArray b = textFrame(QString::fromUtf8("*FILE:LOAD \"/tmp/a b.SXW\" \u00e9"));
    const QByteArray c = textFrame(QString()); // a null text: an empty command
    const QByteArray all = a + b + c;
    // Every way of cutting the stream in two, and byte by byte.
    for (int cut = 0; cut <= all.size(); ++cut) {
        // A fresh reader for each cut, so no bytes left from one cut can complete a frame in the
        // next. Cuts at 0 and at the full size also append an empty piece.
        CommandFrameReader reader;
        QStringList got;
        QString text;
        for (const QByteArray& piece : {all.left(cut), all.mid(cut)}) {
            reader.append(piece);
            CommandFrameReader::Result r;
            // One piece can complete several frames, so the reader is drained after each append.
            // The result that ends the loop must be NeedMore: a partial frame is not an error.
            while ((r = reader.next(&text)) == CommandFrameReader::Command)
                got << text;
            ASSERT_EQ(r, CommandFrameReader::NeedMore) << cut;
        }
        EXPECT_EQ(got, QStringList({"*IDN?", QString::fromUtf8("*FILE:LOAD \"/tmp/a b.SXW\" \u00e9"), ""}))
            << cut;
    }
    CommandFrameReader reader;
    QStringList got;
    QString text;
    for (char ch : all) {
        reader.append(QByteArray(1, ch));
        while (reader.next(&text) == CommandFrameReader::Command)
            got << text;
    }
    EXPECT_EQ(got.size(), 3);
}

// The frames with an absurd or just too great length consist of a header alone, so they must be
// refused without waiting for a body. 0x00100002 is even, so the odd-length rule cannot be what
// refuses it.
TEST(RemoteFrames, MalformedFramesAreRefused) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"wrong magic", hexBytes("0000000005C74828 0000000000003E27 00000000")},
        {"status kind from a client", statusFrame(0, 0)},
        {"binary kind from a client", binaryFrame("abc")},
        {"absurd length", hexBytes("0000000005C74829 0000000000003E27 7FFFFFF0")},
        {"length just over the limit", hexBytes("0000000005C74829 0000000000003E27 00100002")},
        {"odd length", hexBytes("0000000005C74829 0000000000003E27 00000003 002A00")},
        {"garbage after a good frame", textFrame("*STB?") + QByteArray(16, 'x')},
    };
    for (const Case& c : cases) {
        CommandFrameReader reader;
        reader.append(c.bytes);
        QString text;
        CommandFrameReader::Result r;
        // Good commands ahead of the bad bytes are taken first: the last case yields *STB? and
        // only then Malformed.
        while ((r = reader.next(&text)) == CommandFrameReader::Command) {
        }
        EXPECT_EQ(r, CommandFrameReader::Malformed) << c.name;
    }
    // The longest allowed text is still taken.
    CommandFrameReader reader;
    // A character takes two bytes in the frame, hence half the byte limit.
    const QString longest(int(kMaxCommandBytes / 2), QLatin1Char('A'));
    reader.append(textFrame(longest));
    QString text;
    EXPECT_EQ(reader.next(&text), CommandFrameReader::Command);
    EXPECT_EQ(text.size(), longest.size());
}

} // namespace

/*
 * Checks the stream's value encodings, the framing of its compressed blocks and its behaviour on
 * damaged input. writeFile and Reader mirror each other: one writes a plain 4-byte header and then
 * turns compression on, the other checks that header and switches at the same point. block and
 * blocksOf build and take apart the framing without the stream, so a mistake shared by its writer
 * and its reader would still show. The damaged files are put together by hand from the same
 * pieces.
 */
#include "engine/foundation/vQDataStream.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QRect>
#include <QtEndian>
#include <functional>
#include <memory>

namespace {

using sxatest::hexBytes;

QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// One block as the stream frames it: byte count, then qCompress's bytes.
QByteArray block(const QByteArray& body) {
    // qCompress puts the uncompressed size, 4 bytes big-endian, before the zlib data. A block is
    // therefore packed length, plain length, zlib data, and the packed length counts the 4 bytes
    // of the plain length.
    const QByteArray packed = qCompress(body);
    return be32(quint32(packed.size())) + packed;
}

// Writes through a stream over a buffer device: the 4-byte header
// uncompressed, then (compressed) whatever body() writes.
QByteArray writeFile(const std::function<void(vQDataStream&, QBuffer&)>& body, bool compressed = true) {
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the stream before bytes is returned. The last block is written
        // only then, so returning earlier would lose it.
        vQDataStream s(&dev);
        // Written before compression is switched on, so these 4 bytes stay readable as they are
        // and the first block starts at offset 4.
        s.writeInt32(0x12345678);
        s.setCompressed(compressed);
        body(s, dev);
    }
    return bytes;
}

// offset points at the block's length field. packed leaves out that field's own 4 bytes, and plain
// is the size the block claims to have once uncompressed.
struct BlockInfo {
    qint64 offset;
    quint32 packed;
    quint32 plain;
};
// The blocks after the 4-byte header.
std::vector<BlockInfo> blocksOf(const QByteArray& file) {
    std::vector<BlockInfo> out;
    qint64 at = 4;
    // Both length fields, 8 bytes, must be there before they are read. A block at 4 with a packed
    // length of 20 puts the next one at 4 + 4 + 20 = 28.
    while (at + 8 <= file.size()) {
        const quint32 n = qFromBigEndian<quint32>(file.constData() + at);
        out.push_back({at, n, qFromBigEndian<quint32>(file.constData() + at + 4)});
        at += 4 + n;
    }
    // Fails when stray bytes follow the last block or when its length runs past the end of the
    // file.
    EXPECT_EQ(at, file.size());
    return out;
}

// A reader over the bytes, past the header, compressed.
struct Reader {
    // The buffer works on the member copy, so a Reader can be built from a temporary. Members are
    // destroyed in reverse order, so the stream goes before the device and the device before its
    // bytes; keep the declarations in this order.
    explicit Reader(const QByteArray& bytes) : data(bytes), dev(&data) {
        dev.open(QIODevice::ReadOnly);
        s.reset(new vQDataStream(&dev));
        qint32 magic = 0;
        s->readInt32(magic);
        EXPECT_EQ(magic, 0x12345678);
        s->setCompressed(true);
    }
    qint32 int32() {
        // Starts at a value the tests never write, so a 0 after a failed read shows that the
        // stream itself set it.
        qint32 v = -7;
        s->readInt32(v);
        return v;
    }
    QByteArray data;
    QBuffer dev;
    std::unique_ptr<vQDataStream> s;
};

TEST(DataStreamTest, FramingMatchesTheHandMadeFixture) {
    const QByteArray fixture = sxatest::readFixture("foundation/stream_small.bin");
    ASSERT_FALSE(fixture.isEmpty());
    const QByteArray written = writeFile([](vQDataStream& s, QBuffer&) {
        s.writeInt32(1);
        s.writeString(QStringLiteral("AB"));
        s.writeInt8(-1);
    });
    // Compares the whole file, compressed bytes included. Hex text makes a mismatch readable in
    // the test output.
    EXPECT_EQ(written.toHex(' '), fixture.toHex(' '));

    Reader r(fixture);
    EXPECT_FALSE(r.s->atEnd());
    EXPECT_EQ(r.int32(), 1);
    EXPECT_FALSE(r.s->atEnd()); // the block is only partly read
    QString text;
    r.s->readString(text);
    EXPECT_EQ(text, QStringLiteral("AB"));
    bool flag = false;
    // The byte was written by writeInt8(-1): a bool takes one byte, and one that is not zero reads
    // as true.
    r.s->readBool(flag);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(r.s->atEnd());
    EXPECT_FALSE(r.s->hasError()) << r.s->errorString().toStdString();

    // Past the end: zero, still at the end, and said so.
    EXPECT_EQ(r.int32(), 0);
    EXPECT_TRUE(r.s->atEnd());
    EXPECT_TRUE(r.s->hasError());
}

TEST(DataStreamTest, ValueEncodings) {
    // Each case holds a write, the exact bytes it must give without compression, and a read that
    // checks the value. The loop below runs them plain and then compressed.
    struct Case {
        const char* name;
        std::function<void(vQDataStream&)> write;
        const char* hex;
        std::function<void(vQDataStream&)> readBack; // expects what write wrote
    } cases[] = {
        {"int8", [](vQDataStream& s) { s.writeInt8(-2); }, "fe",
         [](vQDataStream& s) {
             qint8 v;
             s.readInt8(v);
             EXPECT_EQ(v, -2);
         }},
        {"int16", [](vQDataStream& s) { s.writeInt16(0x0102); }, "01 02",
         [](vQDataStream& s) {
             qint16 v;
             s.readInt16(v);
             EXPECT_EQ(v, 0x0102);
         }},
        {"int32", [](vQDataStream& s) { s.writeInt32(-2); }, "ff ff ff fe",
         [](vQDataStream& s) {
             qint32 v;
             s.readInt32(v);
             EXPECT_EQ(v, -2);
         }},
        {"int64", [](vQDataStream& s) { s.writeInt64(0x0102030405060708); }, "01 02 03 04 05 06 07 08",
         [](vQDataStream& s) {
             qint64 v;
             s.readInt64(v);
             EXPECT_EQ(v, 0x0102030405060708);
         }},
        {"double", [](vQDataStream& s) { s.writeDouble(1.5); }, "3f f8 00 00 00 00 00 00",
         [](vQDataStream& s) {
             double v;
             s.readDouble(v);
             EXPECT_EQ(v, 1.5);
         }},
        {"cstring", [](vQDataStream& s) { s.writeCString("ab"); }, "00 00 00 03 61 62 00",
         [](vQDataStream& s) {
             char* v = nullptr;
             s.readCString(v);
             EXPECT_STREQ(v, "ab");
             // readCString allocates the text with new[] and leaves it to the caller to free. The
             // stored length of 3 counts the closing zero.
             delete[] v;
         }},
        {"null cstring", [](vQDataStream& s) { s.writeCString(nullptr); }, "00 00 00 00",
         [](vQDataStream& s) {
             // A null text is stored as length 0 with no bytes after it. A real empty text would
             // have length 1, for its zero.
             char* v = nullptr;
             s.readCString(v);
             EXPECT_EQ(v, nullptr);
         }},
        {"rect", [](vQDataStream& s) { s.writeRect(QRect(1, 2, 3, 4)); },
         "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 05",
         [](vQDataStream& s) {
             // The stream stores left, top, right and bottom, not the size. QRect's right edge is
             // 1 + 3 - 1 = 3 and its bottom edge 2 + 4 - 1 = 5, hence the 3 and 5 in the bytes.
             QRect v;
             s.readRect(v);
             EXPECT_EQ(v, QRect(1, 2, 3, 4));
         }},
        {"string", [](vQDataStream& s) { s.writeString(QString::fromUtf8("A\xc3\xa9")); },
         "00 00 00 04 00 41 00 e9",
         [](vQDataStream& s) {
             // The length counts bytes, not characters: two UTF-16 units, high byte first, make 4.
             QString v;
             s.readString(v);
             EXPECT_EQ(v, QString::fromUtf8("A\xc3\xa9"));
         }},
        {"null string", [](vQDataStream& s) { s.writeString(QString()); }, "ff ff ff ff",
         [](vQDataStream& s) {
             // Starts filled to show that the read replaces it. A length of ffffffff means null,
             // which Qt keeps apart from an empty string of length 0.
             QString v("x");
             s.readString(v);
             EXPECT_TRUE(v.isNull());
         }},
        {"byte array", [](vQDataStream& s) { s.writeByteArray("xy"); }, "00 00 00 02 78 79",
         [](vQDataStream& s) {
             QByteArray v;
             s.readByteArray(v);
             EXPECT_EQ(v, "xy");
         }},
        {"null byte array", [](vQDataStream& s) { s.writeByteArray(QByteArray()); }, "ff ff ff ff",
         [](vQDataStream& s) {
             QByteArray v("x");
             s.readByteArray(v);
             EXPECT_TRUE(v.isNull());
         }},
        {"bytes", [](vQDataStream& s) { s.writeBytes("xyz", 2); }, "00 00 00 02 78 79",
         [](vQDataStream& s) {
             // writeBytes frames its data just as writeByteArray does, so it can be read back as a
             // byte array. Only 2 of the 3 bytes offered are taken.
             QByteArray v;
             s.readByteArray(v);
             EXPECT_EQ(v, "xy");
         }},
        {"raw", [](vQDataStream& s) { EXPECT_EQ(s.writeRawData("xyz", 3), 3); }, "78 79 7a",
         [](vQDataStream& s) {
             // Raw data carries no length, so the reader must know it. The fourth, zeroed byte
             // ends the text for the comparison.
             char v[4] = {};
             EXPECT_EQ(s.readRawData(v, 3), 3);
             EXPECT_STREQ(v, "xyz");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Over a byte array, uncompressed: the bytes are the encoding itself.
        QByteArray bytes;
        {
            vQDataStream s(&bytes, QIODevice::WriteOnly);
            c.write(s);
        }
        EXPECT_EQ(bytes, hexBytes(c.hex));
        {
            vQDataStream s(&bytes, QIODevice::ReadOnly);
            c.readBack(s);
            EXPECT_TRUE(s.atEnd());
            EXPECT_FALSE(s.hasError());
        }
        // The same through compression.
        Reader r(writeFile([&](vQDataStream& s, QBuffer&) { c.write(s); }));
        c.readBack(*r.s);
        EXPECT_TRUE(r.s->atEnd());
        EXPECT_FALSE(r.s->hasError());
    }
}

TEST(DataStreamTest, BlocksCutAfterTenMebibytes) {
    const int limit = vQDataStream::kBlockLimit;
    ASSERT_EQ(limit, 10485760);
    QByteArray big(25 << 20, '\0');
    // The pattern moves on every 7 bytes and again every 8192, so data taken from one byte further
    // along does not compare equal. The mixed test below relies on that.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i / 7) ^ (i >> 13));

    // Nothing written: no block at all.
    EXPECT_EQ(writeFile([](vQDataStream&, QBuffer&) {}).size(), 4);

    // Exactly the limit waits for close; one more byte in a further write
    // spills all of it as one block.
    const QByteArray cut = writeFile([&](vQDataStream& s, QBuffer& dev) {
        s.writeRawData(big.constData(), limit);
        // Only the header has reached the device: a buffer that is exactly full is not yet over
        // the limit.
        EXPECT_EQ(dev.size(), 4);
        s.writeInt8(big[limit]);
        // Compressed on a worker when there are cores to spare; written at
        // once otherwise.
        if (vQDataStream::maxBlocksInFlight() == 1)
            EXPECT_GT(dev.size(), 4);
    });
    auto blocks = blocksOf(cut);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].plain, quint32(limit + 1));

    // One write is never split.
    const QByteArray whole =
        writeFile([&](vQDataStream& s, QBuffer&) { s.writeRawData(big.constData(), big.size()); });
    blocks = blocksOf(whole);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].plain, quint32(big.size()));

    // Mixed values round trip across two spills and a last block.
    const int runs = 11;
    const int run = 2 << 20;
    const QByteArray mixed = writeFile([&](vQDataStream& s, QBuffer&) {
        // A round takes 8 + 2097152 + 6 = 2097166 bytes. Four rounds make 8388664, and the fifth
        // one's number and raw run bring that to 10485824, over the limit of 10485760, so the
        // first spill comes there. The second comes in the tenth round, and the rest forms the
        // third block.
        for (int k = 0; k < runs; ++k) {
            s.writeInt64(k);
            s.writeRawData(big.constData() + k, run);
            s.writeString(QString::number(k));
        }
    });
    blocks = blocksOf(mixed);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_GT(blocks[0].plain, quint32(limit));
    EXPECT_GT(blocks[1].plain, quint32(limit));
    EXPECT_LE(blocks[2].plain, quint32(limit));
    // The blocks compressed side by side reach the file in order, each the
    // default-level zlib stream of its own bytes.
    {
        QByteArray plain;
        for (int k = 0; k < runs; ++k) {
            // A plain QDataStream builds the expected bytes, so the check does not depend on the
            // class under test. Append mode lets the new stream of each round continue after the
            // last.
            QDataStream d(&plain, QIODevice::Append);
            d.setVersion(QDataStream::Qt_5_4);
            d << qint64(k);
            d.writeRawData(big.constData() + k, run);
            d << QString::number(k);
        }
        int from = 0;
        for (const BlockInfo& b : blocks) {
            // The cut points are taken from the file itself, so this checks content and order.
            // Blocks written in the wrong order would fail here even if each were intact.
            const QByteArray want = qCompress(plain.mid(from, int(b.plain)));
            EXPECT_EQ(mixed.mid(int(b.offset) + 4, int(b.packed)), want) << "block at " << b.offset;
            from += int(b.plain);
        }
        // Together the blocks must account for the input down to its last byte.
        EXPECT_EQ(from, plain.size());
    }

    Reader r(mixed);
    QByteArray got(run, '\0');
    for (int k = 0; k < runs; ++k) {
        SCOPED_TRACE(k);
        qint64 v = -1;
        r.s->readInt64(v);
        EXPECT_EQ(v, k);
        // The full run arrives in one read because a single write is never spread over two blocks.
        ASSERT_EQ(r.s->readRawData(got.data(), run), run);
        EXPECT_EQ(std::memcmp(got.constData(), big.constData() + k, size_t(run)), 0);
        QString text;
        r.s->readString(text);
        EXPECT_EQ(text, QString::number(k));
        EXPECT_EQ(r.s->atEnd(), k == runs - 1); // false at a used-up block with more to come
    }
    EXPECT_FALSE(r.s->hasError()) << r.s->errorString().toStdString();
}

TEST(DataStreamTest, BadBlocksAreReadErrorsWhereTheyFail) {
    // Hand-made: header, a good block with 1 and 2, a second block with 3 and 4.
    QByteArray v12, v34;
    v12 = be32(1) + be32(2);
    v34 = be32(3) + be32(4);
    const QByteArray head = be32(0x12345678);
    const QByteArray good = head + block(v12);
    const QByteArray second = block(v34);
    // Offset of the second block's length field. The error text must name this position, whichever
    // part of the block is bad.
    const qint64 at = good.size();
    const QByteArray tag = QByteArray("at byte ") + QByteArray::number(at);

    const auto withPrefix = [&](quint32 n, quint32 plain) {
        QByteArray b = second;
        qToBigEndian(n, b.data());
        // Bytes 4 to 7 of a block hold its stated plain size. Only the two length fields are
        // replaced here; the zlib data stays intact.
        qToBigEndian(plain, b.data() + 4);
        return good + b;
    };
    QByteArray flipped = good + second;
    // Byte 12 of the block lies past the two length fields (8 bytes) and the 2-byte zlib header,
    // so it damages the compressed data and leaves the lengths right.
    flipped[int(at) + 12] = char(flipped[int(at) + 12] ^ 0x5a);

    // why is a piece of the expected error text. The true packed length is second.size() - 4 and
    // the true plain size 8, so a stated 9 is plausible but wrong. A length of 2 is too small
    // because the plain size alone takes 4 bytes.
    struct Case {
        const char* name;
        QByteArray file;
        const char* why;
    } cases[] = {
        {"cut inside the length", good + second.left(2), "inside the block length"},
        {"cut inside the data", good + second.left(second.size() - 3), "needs"},
        {"length past the file", withPrefix(quint32(second.size()) + 10, 8), "needs"},
        {"null length", withPrefix(0xffffffffu, 8), "bad block length"},
        {"length too small", good + be32(2) + "xy", "bad block length"},
        {"stated size impossible", withPrefix(quint32(second.size() - 4), 0x7ffffff0u),
         "bad uncompressed length"},
        {"stated size wrong", withPrefix(quint32(second.size() - 4), 9), "corrupt"},
        {"corrupt zlib data", flipped, "corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(c.file);
        // The intact first block must be delivered in full and without an error, whatever follows
        // it. The failure belongs to the third read, the first to need the second block.
        EXPECT_EQ(r.int32(), 1);
        EXPECT_EQ(r.int32(), 2);
        EXPECT_FALSE(r.s->hasError());
        EXPECT_EQ(r.int32(), 0);
        ASSERT_TRUE(r.s->hasError());
        const QByteArray err = r.s->errorString().toUtf8();
        EXPECT_TRUE(err.contains(tag)) << err.constData();
        EXPECT_TRUE(err.contains(c.why)) << err.constData();
        // Nothing further is read, and the first error stays.
        EXPECT_EQ(r.int32(), 0);
        char raw[4];
        EXPECT_EQ(r.s->readRawData(raw, 4), 0);
        // Later failed reads must not replace the message, which still points at the place where
        // the trouble began.
        EXPECT_EQ(r.s->errorString().toUtf8(), err);
    }
}

TEST(DataStreamTest, ValueCutByItsBlock) {
    // Blocks the program never writes: an int32 split over two blocks.
    const QByteArray file = be32(0x12345678) + block(hexBytes("00 00")) + block(hexBytes("00 05 aa bb"));
    Reader r(file);
    // The first block holds 2 of the 4 bytes needed. The stream does not join them with the next
    // block but gives 0 and an error.
    EXPECT_EQ(r.int32(), 0);
    EXPECT_TRUE(r.s->errorString().contains("past the end of its compressed block"));

    // Raw reads return what the block holds and go on with the next one.
    Reader raw(file);
    char b[8] = {};
    // Eight bytes are asked for and 2 come back: a short count is no error while blocks remain.
    // Only the read that finds nothing left, further down, sets one.
    EXPECT_EQ(raw.s->readRawData(b, 8), 2);
    EXPECT_FALSE(raw.s->hasError());
    EXPECT_EQ(raw.s->readRawData(b, 4), 4);
    EXPECT_EQ(QByteArray(b, 4), hexBytes("00 05 aa bb"));
    EXPECT_FALSE(raw.s->hasError());
    EXPECT_EQ(raw.s->readRawData(b, 8), 0);
    EXPECT_TRUE(raw.s->hasError());
}

TEST(DataStreamTest, TextWithoutItsZero) {
    QByteArray bytes = hexBytes("00 00 00 03 61 62 63");
    vQDataStream s(&bytes, QIODevice::ReadOnly);
    char* text = nullptr;
    s.readCString(text);
    ASSERT_NE(text, nullptr);
    // The length promises 3 bytes ending in a zero, but the last is a letter. It gives way to the
    // terminator, so abc becomes ab and the error is set, yet the text is still handed over and
    // must be freed.
    EXPECT_STREQ(text, "ab");
    EXPECT_TRUE(s.hasError());
    delete[] text;

    QByteArray cut = hexBytes("00 00 00 09 61 62");
    vQDataStream t(&cut, QIODevice::ReadOnly);
    text = nullptr;
    t.readCString(text);
    // Nine bytes are promised and two are there, so no text is handed over and there is nothing to
    // free.
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(t.hasError());
}

TEST(DataStreamTest, ByteArrayReader) {
    const QByteArray record = hexBytes("01 02 03 04 05");
    cByteArrayReader r(&record);
    char b[3] = {};
    EXPECT_EQ(r.readRawData(b, 3), 3);
    EXPECT_EQ(QByteArray(b, 3), hexBytes("01 02 03"));
    qint16 v = 0;
    // The raw read and the inner stream share one position, so this takes bytes 4 and 5, high byte
    // first.
    r.stream() >> v;
    EXPECT_EQ(v, 0x0405);
    EXPECT_TRUE(r.atEnd());
    // At the end a raw read returns 0.
    EXPECT_EQ(r.readRawData(b, 3), 0);
}

} // namespace

#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paReportWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SectionText {
    bool exists = false;
    int64_t size = 0;
    std::string text;
};

// Reads a named report section as the host does, and unlinks it.
SectionText readSection(const std::string& reportName, bool unlinkIt = true) {
    SectionText r;
    const std::string name = "/" + reportName;
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return r;
    r.exists = true;
    struct stat st;
    fstat(fd, &st);
    r.size = st.st_size;
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
        r.text.assign(static_cast<const char*>(p), strnlen(static_cast<const char*>(p), size_t(st.st_size)));
        munmap(p, size_t(st.st_size));
    }
    close(fd);
    if (unlinkIt)
        shm_unlink(name.c_str());
    return r;
}

class ReportWriter : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_name = "TMPTEST_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_name = m_name.substr(0, 31);
        strcpy(m_ctx.reportName, m_name.c_str());
        fakehost::reportPieces().clear();
    }
    void TearDown() override { shm_unlink(("/" + m_name).c_str()); }
    // The header of one column "V" and one row of `cell` at `time`.
    static void writeOneRow(paReportWriter& w, int64_t time, const char* cell) {
        w.setColumnName(0, "V");
        w.writeHeader();
        w.setTime(time);
        w.setCell(0, cell);
        w.writeRow();
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    std::string m_name;
};

TEST_F(ReportWriter, HeaderListsColoursThenClockAndNames) {
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 10, false));
    const char* names[12] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(w.setColumnName(i, names[i]));
    ASSERT_TRUE(w.setColourPair(0, 0x000000, 0x3099FF));
    ASSERT_TRUE(w.setColourPair(1, 0x0000FF, 0x00FF00));
    ASSERT_TRUE(w.setColourPair(2, 0xFFFFFF, 0x3333E1));
    EXPECT_EQ(w.writeHeader(), 1);
    EXPECT_EQ(w.writeHeader(), 0); // nothing pending any more
    paReportSection s = w.finish();
    EXPECT_TRUE(s.isOpen());
    EXPECT_EQ(readSection(m_name).text, "||000000FFFFFF"
                                        "0000003099FF"
                                        "0000FF00FF00"
                                        "FFFFFF3333E1"
                                        "||Clock,A,B,C,D,E,F,G,H,I,J,K,L\r\n");
}

TEST_F(ReportWriter, RowsCarryColourCodesTimeAndQuotedCells) {
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 4, false));
    w.setColumnName(0, "Status");
    w.setColumnName(1, "Data");
    for (int p = 0; p < 15; ++p)
        w.setColourPair(p, 0, 0xFFFFFF);
    w.writeHeader();
    w.setTime(-1234);
    ASSERT_TRUE(w.setColumnColour(0, 0));
    ASSERT_TRUE(w.setColumnColour(1, 5));
    w.setCell(0, "say \"hi\"\tnow");
    w.setCell(1, "a\\b");
    w.writeRow();
    w.setTime(7); // a row with no cell set: one quoted blank per column
    w.writeRow();
    w.setColumnColour(1, 14); // one row in another pair, then back
    w.setTime(9);
    w.setCell(0, "x");
    w.writeRow();
    w.setColumnColour(1, 5);
    w.setTime(8);
    w.setCell(1, "pending");           // written by finish
    paReportSection held = w.finish(); // the owner keeps it open until the host reads
    const std::string text = readSection(m_name).text;
    const size_t firstRow = text.find("\r\n") + 2;
    EXPECT_EQ(text.substr(firstRow), "|@0123CD|@-1234,\"say \\\"hi\\\".now\",\"a\\\\b\"\r\n"
                                     "|@0123CD|@7,\" \",\" \"\r\n"
                                     "|@0123UV|@9,\"x\",\" \"\r\n"
                                     "|@0123CD|@8,\" \",\"pending\"\r\n");
}

// Cells set while the header is still pending belong to the row: the header
// written on the way keeps its names and the row its cells, in the single
// writer and in lanes alike.
TEST_F(ReportWriter, CellsSetBeforeThePendingHeaderKeepTheirRow) {
    for (int lanes : {1, 2}) {
        SCOPED_TRACE(lanes);
        paReportWriter w;
        ASSERT_TRUE(w.open(&m_ctx, 4, false));
        ASSERT_TRUE(w.initLanes(false, lanes, nullptr));
        w.setColourPair(0, 0x000000, 0xFFFFFF);
        w.setColumnName(0, "Status");
        w.setColumnName(1, "Data");
        int32_t rows = 0;
        ASSERT_TRUE(w.admitRow(0, &rows, 5));
        w.setRowTime(5);
        w.setLaneCell(0, "ACK");
        w.setLaneCell(1, "0x12");
        w.commitRow();
        ASSERT_TRUE(w.admitRow(0, &rows, 6));
        w.setRowTime(6);
        w.setLaneCell(1, "0x34");
        w.commitRow();
        paReportSection held = w.finish();
        EXPECT_EQ(readSection(m_name).text, "||000000FFFFFF000000FFFFFF||Clock,Status,Data\r\n"
                                            "|@012323|@5,\"ACK\",\"0x12\"\r\n"
                                            "|@012323|@6,\" \",\"0x34\"\r\n");
    }
}

// The exact bytes of rows: clock texts over the whole range, every kind of
// cell byte, and colour codes up to the last pair.
TEST_F(ReportWriter, RowBytesAreExact) {
    m_ctx.reportTextCallback = fakehost::reportText;
    struct Case {
        int64_t time;
        const char* cell;
        const char* row;
    } cases[] = {
        {0, "", "|@012345UV|@0,\" \",\"x\",\" \"\r\n"},
        {9, "plain text ~\x7F", "|@012345UV|@9,\"plain text ~\x7F\",\"x\",\" \"\r\n"},
        {10, "q\"b\\e", "|@012345UV|@10,\"q\\\"b\\\\e\",\"x\",\" \"\r\n"},
        {-1, "\x01\t\x1F\r\n", "|@012345UV|@-1,\".....\",\"x\",\" \"\r\n"},
        {99, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "|@012345UV|@99,\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\",\"x\",\" \"\r\n"},
        // A lead byte takes its whole sequence as it is, even a quote in it.
        {100, "\xC3\"a", "|@012345UV|@100,\"\xC3\"a\",\"x\",\" \"\r\n"},
        {-100, "ab\xE2\x82", "|@012345UV|@-100,\"ab\xE2\x82\",\"x\",\" \"\r\n"},
        {1000000, "\x80\xBF", "|@012345UV|@1000000,\"\x80\xBF\",\"x\",\" \"\r\n"},
        {1234567890123, "\xFF\x01\x02\x03z",
         "|@012345UV|@1234567890123,\"\xFF\x01\x02\x03z\",\"x\",\" \"\r\n"},
        // Long cells, their special bytes among and beside runs of plain ones.
        {11, " !#[]~\x7F ABCDEFGH!#[]^_`", "|@012345UV|@11,\" !#[]~\x7F ABCDEFGH!#[]^_`\",\"x\",\" \"\r\n"},
        {12,
         "abcdefgh\"ijklmnop\x1Fqrstuvw\\xyz\xC3\xA9"
         "abcdefgh",
         "|@012345UV|@12,\"abcdefgh\\\"ijklmnop.qrstuvw\\\\xyz\xC3\xA9"
         "abcdefgh\",\"x\",\" \"\r\n"},
        // Short cells, taken in one word: the special byte at their last place,
        // and the bytes left past a shorter text by the longer one before.
        {13, "ABCDEFG", "|@012345UV|@13,\"ABCDEFG\",\"x\",\" \"\r\n"},
        {14, "abcdef\"", "|@012345UV|@14,\"abcdef\\\"\",\"x\",\" \"\r\n"},
        {15, "\xC3\xA9", "|@012345UV|@15,\"\xC3\xA9\",\"x\",\" \"\r\n"},
        // A cell's last bytes in its last word, after a byte written otherwise.
        {16, "a\"bcdefghij", "|@012345UV|@16,\"a\\\"bcdefghij\",\"x\",\" \"\r\n"},
        {17, "\xC3\xA9xyzabcdefg", "|@012345UV|@17,\"\xC3\xA9xyzabcdefg\",\"x\",\" \"\r\n"},
        {18, "abcdefghijk\\", "|@012345UV|@18,\"abcdefghijk\\\\\",\"x\",\" \"\r\n"},
        {19, "0123456789abcdef", "|@012345UV|@19,\"0123456789abcdef\",\"x\",\" \"\r\n"},
        {20, "0123456789abcde\"", "|@012345UV|@20,\"0123456789abcde\\\"\",\"x\",\" \"\r\n"},
        {21, "\\0123456789abcdefghij", "|@012345UV|@21,\"\\\\0123456789abcdefghij\",\"x\",\" \"\r\n"},
        // Cells of more than one vector: a special byte in the last one's
        // single byte, a plain cell over the special bytes a longer one left
        // past its end, and a whole cell of vectors.
        {22, "0123456789abcdef\"", "|@012345UV|@22,\"0123456789abcdef\\\"\",\"x\",\" \"\r\n"},
        {23, "0123456789abcdef0123\"\"\"\"\"\"\"\"456789abcdef",
         "|@012345UV|@23,\"0123456789abcdef0123\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"456789abcdef\",\"x\",\" \"\r\n"},
        {24, "0123456789abcdefg", "|@012345UV|@24,\"0123456789abcdefg\",\"x\",\" \"\r\n"},
        {25, "0123456789abcdef0123456789abcde\x7F\x01",
         "|@012345UV|@25,\"0123456789abcdef0123456789abcde\x7F.\",\"x\",\" \"\r\n"},
        {26, "0123456789abcdef0123456789abcdef", "|@012345UV|@26,\"0123456789abcdef0123456789abcdef\",\"x\",\" \"\r\n"},
        {INT64_MAX, "m", "|@012345UV|@9223372036854775807,\"m\",\"x\",\" \"\r\n"},
        {INT64_MIN, "n", "|@012345UV|@-9223372036854775808,\"n\",\"x\",\" \"\r\n"},
        {-999999999999, "o", "|@012345UV|@-999999999999,\"o\",\"x\",\" \"\r\n"},
        // Clocks at the edges of the clock's groups of four and eight digits,
        // zeros inside a group.
        {9999, "p", "|@012345UV|@9999,\"p\",\"x\",\" \"\r\n"},
        {10000, "p", "|@012345UV|@10000,\"p\",\"x\",\" \"\r\n"},
        {99999999, "p", "|@012345UV|@99999999,\"p\",\"x\",\" \"\r\n"},
        {100000000, "p", "|@012345UV|@100000000,\"p\",\"x\",\" \"\r\n"},
        {100000001, "p", "|@012345UV|@100000001,\"p\",\"x\",\" \"\r\n"},
        {10000000000000000, "p", "|@012345UV|@10000000000000000,\"p\",\"x\",\" \"\r\n"},
        {-1000000050000, "p", "|@012345UV|@-1000000050000,\"p\",\"x\",\" \"\r\n"},
    };
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, false));
    for (int p = 0; p < 15; ++p)
        w.setColourPair(p, 0, 0);
    w.setColumnName(0, "A");
    w.setColumnName(1, "B");
    w.setColumnName(2, "C");
    w.setColumnColour(1, 1);
    w.setColumnColour(2, 14);
    w.writeHeader();
    for (const Case& c : cases) {
        fakehost::reportPieces().clear();
        w.setTime(c.time);
        w.setCell(0, c.cell);
        w.setCell(1, "x");
        EXPECT_EQ(w.writeRow(), 1);
        ASSERT_EQ(fakehost::reportPieces().size(), 1u);
        EXPECT_EQ(fakehost::reportPieces()[0], c.row) << c.time;
    }
    // Cells of the last row do not carry into the next one.
    fakehost::reportPieces().clear();
    w.setTime(5);
    w.writeRow();
    EXPECT_EQ(fakehost::reportPieces()[0], "|@012345UV|@5,\" \",\" \",\" \"\r\n");
}

// A full line: the cell that meets its end is cut before a byte that would not
// fit whole, the cells after it are dropped.
TEST_F(ReportWriter, FullLineIsCutExactly) {
    m_ctx.reportTextCallback = fakehost::reportText;
    const std::string full(255, 'y');
    const std::string head = "|@01" + [] {
        std::string codes;
        for (int c = 0; c < 48; ++c)
            codes += "23";
        return codes;
    }() + "|@1";
    std::string seven;
    for (int c = 0; c < 7; ++c)
        seven += ",\"" + full + "\"";
    // 133 bytes of room are left in the eighth cell; after 120 of them, ten
    // in the ninth (a short cell with less room than its fast copies take).
    struct Case {
        std::string eighth, kept;
        std::string ninth = {}, ninthKept = {}; // none: the ninth is dropped
    } cases[] = {
        {full, std::string(133, 'y')},
        {std::string(132, 'y') + "\\", std::string(132, 'y')},
        {std::string(132, 'y') + "\xC3\xA9", std::string(132, 'y')},
        {std::string(131, 'y') + "\"", std::string(131, 'y') + "\\\""},
        {std::string(133, 'y'), std::string(133, 'y')},
        {std::string(134, 'y'), std::string(133, 'y')},
        {std::string(120, 'y'), std::string(120, 'y'), "abcdefg", "abcdefg"},
        {std::string(120, 'y'), std::string(120, 'y'), "abcdefghijkl", "abcdefghij"},
        {std::string(120, 'y'), std::string(120, 'y'), "ab\"cdef", "ab\\\"cdef"},
        {std::string(120, 'y'), std::string(120, 'y'), std::string("\xC3\xA9") + "abcdefg",
         std::string("\xC3\xA9") + "abcdefg"},
        {std::string(120, 'y'), std::string(120, 'y'), "abcdefghi\"", "abcdefghi"},
    };
    for (const Case& c : cases) {
        paReportWriter w;
        ASSERT_TRUE(w.open(&m_ctx, 1, false));
        for (int col = 0; col < 48; ++col)
            w.setColumnName(col, "N");
        w.writeHeader();
        fakehost::reportPieces().clear();
        w.setTime(1);
        for (int col = 0; col < 48; ++col) {
            const std::string& text = col == 7 ? c.eighth : col == 8 && !c.ninth.empty() ? c.ninth : full;
            w.setCell(col, text.c_str());
        }
        w.writeRow();
        ASSERT_EQ(fakehost::reportPieces().size(), 1u);
        const std::string ninth = c.ninth.empty() ? "" : ",\"" + c.ninthKept + "\"";
        EXPECT_EQ(fakehost::reportPieces()[0], head + seven + ",\"" + c.kept + "\"" + ninth + "\r\n")
            << c.eighth.size() << " " << c.ninth;
    }
}

// A cell given with its length makes the row the same cell given alone makes,
// over a longer cell before it too.
TEST_F(ReportWriter, CellWithItsLengthWritesTheSameRow) {
    m_ctx.reportTextCallback = fakehost::reportText;
    const std::string texts[] = {"",
                                 "a",
                                 "abc",
                                 "abcd",
                                 "ab\"d\\fg",
                                 "12.345 KHz",
                                 "abcdefgh",
                                 "abcdefghi",
                                 "0123456789abcdef",
                                 "0123456789abcdefg\x01",
                                 "\xC3\xA9\xE2\x82\xAC and more plain text",
                                 std::string(254, 'z'),
                                 std::string(255, 'z'),
                                 std::string(300, 'w') + "\xC3\xA9"};
    std::string rows[2];
    for (int withLength = 0; withLength < 2; ++withLength) {
        paReportWriter w;
        ASSERT_TRUE(w.open(&m_ctx, 1, false));
        w.setColumnName(0, "A");
        w.setColumnName(1, "B");
        w.writeHeader();
        fakehost::reportPieces().clear();
        for (const std::string& t : texts) {
            w.setTime(int64_t(t.size()));
            w.setCell(0, std::string(40, 'L').c_str());
            if (withLength) {
                EXPECT_TRUE(w.setCell(0, t.c_str(), int(t.size())));
                EXPECT_TRUE(w.setCell(1, t.c_str(), int(t.size())));
            } else {
                w.setCell(0, t.c_str());
                w.setCell(1, t.c_str());
            }
            w.writeRow();
        }
        for (const std::string& line : fakehost::reportPieces())
            rows[withLength] += line;
    }
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_NE(rows[0].find(",\"ab\\\"d\\\\fg\",\"ab\\\"d\\\\fg\"\r\n"), std::string::npos);
}

// Every short length of a cell given with its length, over a longer text
// left in the cell: the row and the cell read back hold exactly the text.
TEST_F(ReportWriter, CellOfEveryShortLengthIsTakenExactly) {
    m_ctx.reportTextCallback = fakehost::reportText;
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, false));
    w.setColumnName(0, "A");
    w.writeHeader();
    const std::string source = "0123456789abcdefgh";
    for (int length = 0; length <= 18; ++length) {
        SCOPED_TRACE(length);
        const std::string t = source.substr(0, size_t(length));
        w.setCell(0, "ZYXWVUTSRQPONMLKJIHGFEDCBA");
        ASSERT_TRUE(w.setCell(0, t.c_str(), length));
        char back[64];
        ASSERT_TRUE(w.getCell(0, back, sizeof back));
        EXPECT_EQ(std::string(back), t);
        fakehost::reportPieces().clear();
        w.setTime(1);
        w.writeRow();
        ASSERT_EQ(fakehost::reportPieces().size(), 1u);
        EXPECT_EQ(fakehost::reportPieces()[0], "|@0123|@1,\"" + (length ? t : " ") + "\"\r\n");
    }
}

// A short padded cell is taken in one 16-byte copy: what follows its NUL in
// the sixteen bytes must not show, over a longer cell left before, and a long
// text (or one to escape) comes out as setCell writes it.
TEST_F(ReportWriter, PaddedCellWritesWhatTheCellWithItsLengthWrites) {
    m_ctx.reportTextCallback = fakehost::reportText;
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, false));
    w.setColumnName(0, "A");
    w.setColumnName(1, "B");
    w.writeHeader();
    std::string plain, escaped = "a\"b\\c\x01";
    while (plain.size() < 300)
        plain += "0123456789abcdefghijklmnopqrstuvwxyz";
    escaped += plain;
    const int lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 19, 31, 32, 33, 48, 100, 253, 254, 255, 290};
    for (const std::string& source : {plain, escaped})
        for (int length : lengths) {
            SCOPED_TRACE(length);
            char padded[320];
            memset(padded, '#', sizeof padded);
            memcpy(padded, source.data(), size_t(length));
            padded[length] = 0;
            std::string rows[2], cells[2];
            for (int way = 0; way < 2; ++way) {
                w.setCell(0, "ZYXWVUTSRQPONMLKJIHGFEDCBA");
                w.setCell(1, "x");
                ASSERT_TRUE(way ? w.setPaddedCell(0, padded, length) : w.setCell(0, padded, length));
                char back[320];
                ASSERT_TRUE(w.getCell(0, back, sizeof back));
                cells[way] = back;
                fakehost::reportPieces().clear();
                w.setTime(7);
                w.writeRow();
                ASSERT_EQ(fakehost::reportPieces().size(), 1u);
                rows[way] = fakehost::reportPieces()[0];
            }
            EXPECT_EQ(rows[1], rows[0]);
            EXPECT_EQ(cells[1], cells[0]);
            if (length < paReportWriter::kCellSize - 1) {
                EXPECT_EQ(cells[1], source.substr(0, size_t(length)));
            }
        }
    EXPECT_FALSE(w.setPaddedCell(2, "0123456789abcde", 3));
    EXPECT_FALSE(w.setPaddedCell(-1, "0123456789abcde", 3));
}

// A column's codes change in place while the others keep theirs: every pair
// in every place of the codes, over more columns than a word of codes holds.
TEST_F(ReportWriter, ColourCodesOfEveryPairInEveryColumn) {
    m_ctx.reportTextCallback = fakehost::reportText;
    static const char kCodes[] = "23456789ABCDEFGHIJKLMNOPQRSTUV"; // pair p: characters 2p and 2p + 1
    constexpr int kColumns = 11;
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, false));
    for (int p = 0; p < 15; ++p)
        w.setColourPair(p, 0, 0);
    for (int c = 0; c < kColumns; ++c)
        w.setColumnName(c, "N");
    w.writeHeader();
    int pairOf[kColumns] = {};
    for (int step = 0; step < 15 * kColumns; ++step) {
        const int column = step % kColumns, pair = (step * 7 + step / kColumns) % 15;
        ASSERT_TRUE(w.setColumnColour(column, pair));
        pairOf[column] = pair;
        std::string expected = "|@01";
        for (int p : pairOf)
            expected += std::string(kCodes + 2 * p, 2);
        expected += "|@0";
        for (int c = 0; c < kColumns; ++c)
            expected += ",\" \"";
        expected += "\r\n";
        fakehost::reportPieces().clear();
        w.setTime(0);
        w.writeRow();
        ASSERT_EQ(fakehost::reportPieces().size(), 1u);
        ASSERT_EQ(fakehost::reportPieces()[0], expected) << step;
    }
}

// A cell given without its length is taken whole wherever its text lies,
// its end at any place of the words it is scanned in, up to the cell's size.
TEST_F(ReportWriter, CellTextIsFoundWholeAtAnyAlignment) {
    m_ctx.reportTextCallback = fakehost::reportText;
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, false));
    w.setColumnName(0, "A");
    w.writeHeader();
    alignas(64) char buffer[64 + 300];
    for (int offset = 0; offset < 16; ++offset) {
        for (int length : {0, 1, 2, 7, 15, 16, 17, 31, 32, 33, 47, 100, 253, 254, 255, 256, 290}) {
            memset(buffer, 'Z', sizeof buffer);
            memset(buffer + offset, 'a', size_t(length));
            buffer[offset + length] = 0;
            fakehost::reportPieces().clear();
            w.setTime(1);
            ASSERT_TRUE(w.setCell(0, buffer + offset));
            w.writeRow();
            ASSERT_EQ(fakehost::reportPieces().size(), 1u);
            const std::string cell = length == 0 ? " " : std::string(size_t(length < 255 ? length : 255), 'a');
            EXPECT_EQ(fakehost::reportPieces()[0], "|@0123|@1,\"" + cell + "\"\r\n") << offset << " " << length;
        }
    }
}

// A short text that ends its page is copied without reading the next page,
// with and without its length.
TEST_F(ReportWriter, TextAtThePageEndIsReadWithinIt) {
    m_ctx.reportTextCallback = fakehost::reportText;
    const long page = sysconf(_SC_PAGESIZE);
    char* const pages =
        static_cast<char*>(mmap(nullptr, size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, size_t(page), PROT_NONE), 0);
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, false));
    w.setColumnName(0, "A");
    w.setColumnName(1, "B");
    w.writeHeader();
    for (int length = 0; length < 20; ++length) {
        char* const text = pages + page - 1 - length;
        memset(text, 'q', size_t(length));
        text[length] = 0;
        fakehost::reportPieces().clear();
        w.setTime(length);
        EXPECT_TRUE(w.setCell(0, text));
        EXPECT_TRUE(w.setCell(1, text, length));
        w.writeRow();
        ASSERT_EQ(fakehost::reportPieces().size(), 1u);
        const std::string cell = length == 0 ? " " : std::string(size_t(length), 'q');
        EXPECT_EQ(fakehost::reportPieces()[0],
                  "|@012323|@" + std::to_string(length) + ",\"" + cell + "\",\"" + cell + "\"\r\n");
    }
    munmap(pages, size_t(2 * page));
}

// A copy takes a one-lane writer's row limit as it takes a lane's, over the
// lanes and limits it had itself.
TEST_F(ReportWriter, CopyOfOneLaneTakesItsRowLimit) {
    const int32_t limit[1] = {2};
    paReportWriter w;
    ASSERT_TRUE(w.initLanes(false, 1, limit));
    paReportWriter copy;
    const int32_t own[2] = {5, 6};
    ASSERT_TRUE(copy.initLanes(false, 2, own));
    ASSERT_TRUE(copy.copyFrom(w));
    EXPECT_EQ(copy.laneCount(), 1);
    EXPECT_EQ(copy.laneLimit(0), 2);
    EXPECT_EQ(copy.laneLimit(1), INT32_MAX);
    int32_t rows = 0;
    EXPECT_TRUE(copy.admitRow(0, &rows, 10));
    EXPECT_TRUE(copy.admitRow(0, &rows, 20));
    EXPECT_FALSE(copy.admitRow(0, &rows, 30));
    EXPECT_EQ(rows, 2);
}

TEST_F(ReportWriter, SettersRefuseBadIndexesAndNullTexts) {
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, false));
    EXPECT_FALSE(w.setColumnName(48, "x"));
    EXPECT_FALSE(w.setColumnName(-1, "x"));
    EXPECT_FALSE(w.setColumnName(0, nullptr));
    EXPECT_TRUE(w.setColourPair(14, 1, 2));
    EXPECT_FALSE(w.setColourPair(15, 1, 2)); // the host reads codes up to pair 14
    EXPECT_EQ(w.pairCount(), 15);
    EXPECT_TRUE(w.setColumnName(1, "B"));
    EXPECT_FALSE(w.setCell(2, "beyond the columns"));
    EXPECT_FALSE(w.setCell(0, nullptr));
    EXPECT_FALSE(w.setColumnColour(0, 15));
    EXPECT_FALSE(w.setColumnColour(48, 0));
    EXPECT_EQ(w.columnCount(), 2);
}

TEST_F(ReportWriter, SectionIsSizedFromTheRowCount) {
    struct Case {
        int64_t rows, bytes;
    } cases[] = {{0, 512}, {-5, 512}, {10, 3072}};
    for (const Case& c : cases) {
        paReportWriter w;
        ASSERT_TRUE(w.open(&m_ctx, c.rows, false));
        EXPECT_EQ(w.capacity(), c.bytes);
        paReportSection held = w.finish(); // the owner keeps it open until the host reads
        EXPECT_EQ(readSection(m_name).size, c.bytes) << c.rows;
    }
}

TEST_F(ReportWriter, SectionGrowsInsteadOfOverflowing) {
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 0, false)); // room for 512 bytes
    w.setColumnName(0, "Text");
    w.writeHeader();
    const std::string cell(200, 'x');
    for (int i = 0; i < 20; ++i) {
        w.setTime(i);
        w.setCell(0, cell.c_str());
        EXPECT_EQ(w.writeRow(), 1);
    }
    paReportSection held = w.finish(); // the owner keeps it open until the host reads
    const SectionText s = readSection(m_name);
    EXPECT_GT(s.size, 512);
    size_t rows = 0;
    for (size_t p = s.text.find("|@"); p != std::string::npos; p = s.text.find("\r\n|@", p + 1))
        ++rows;
    EXPECT_EQ(rows, 20u);
}

TEST_F(ReportWriter, OverLongCellsAreCutToKeepTheLineWhole) {
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, false));
    for (int c = 0; c < 48; ++c)
        w.setColumnName(c, "N");
    w.writeHeader();
    std::string longCell(300, 'y'); // cut to 255 in its buffer
    longCell[253] = '\xC3';         // a two-byte character across the cut
    longCell[254] = '\xA9';
    longCell[255] = '\xC3';
    longCell[256] = '\xA9';
    w.setTime(1);
    for (int c = 0; c < 48; ++c)
        w.setCell(c, longCell.c_str());
    w.writeRow();
    paReportSection held = w.finish(); // the owner keeps it open until the host reads
    const std::string text = readSection(m_name).text;
    const std::string row = text.substr(text.find("\r\n") + 2);
    EXPECT_LE(row.size(), 2047u);
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row.substr(row.size() - 3), "\"\r\n"); // ends with a closed quote
    EXPECT_NE(row.find(std::string(253, 'y') + "\xC3\xA9\""), std::string::npos);
}

TEST_F(ReportWriter, CallbackSinkGetsHeaderRowsAndTheEnd) {
    m_ctx.reportTextCallback = fakehost::reportText;
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 100, true)); // the file flag is ignored
    writeOneRow(w, 3, "x");
    paReportSection s = w.finish();
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(readSection(m_name).exists);
    EXPECT_EQ(fakehost::reportPieces(),
              (std::vector<std::string>{"||000000FFFFFF||Clock,V\r\n", "|@0123|@3,\"x\"\r\n", "<end>"}));
}

TEST_F(ReportWriter, FileSinkEndsInTheNamedSection) {
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, true));
    const std::string path = w.filePath();
    EXPECT_NE(path.find("/WQ_Rpt"), std::string::npos);
    writeOneRow(w, 9, "file");
    paReportSection s = w.finish();
    EXPECT_TRUE(s.isOpen());
    EXPECT_NE(access(path.c_str(), F_OK), 0); // the temporary file is gone
    const SectionText t = readSection(m_name);
    EXPECT_EQ(t.text, "||000000FFFFFF||Clock,V\r\n|@0123|@9,\"file\"\r\n");
    EXPECT_EQ(t.size, int64_t(t.text.size()) + 1); // with its NUL
}

// The finished file takes the place of a section left under the report's
// name: the host reads only the new text, at its own size, and a reader that
// still holds the old section keeps what it had.
TEST_F(ReportWriter, FileSinkReplacesASectionLeftUnderItsName) {
    const std::string name = "/" + m_name;
    const int old = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(old, 0);
    const std::string oldText(5000, 'o');
    ASSERT_EQ(write(old, oldText.c_str(), oldText.size() + 1), ssize_t(oldText.size() + 1));
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 1, true));
    const std::string path = w.filePath();
    writeOneRow(w, 1, "new");
    paReportSection s = w.finish();
    ASSERT_TRUE(s.isOpen());
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    const SectionText t = readSection(m_name);
    EXPECT_EQ(t.text, "||000000FFFFFF||Clock,V\r\n|@0123|@1,\"new\"\r\n");
    EXPECT_EQ(t.size, int64_t(t.text.size()) + 1);
    char first = 0;
    EXPECT_EQ(pread(old, &first, 1, 0), 1);
    EXPECT_EQ(first, 'o');
    close(old);
}

// Rows that fill the file sink's or the section sink's buffer several times
// over, one as long as a line may be among them, arrive whole and in order; a
// section sized for one row grows on the way.
TEST_F(ReportWriter, SinksKeepEveryRowAcrossTheirBuffers) {
    for (bool toFile : {true, false}) {
        paReportWriter w;
        ASSERT_TRUE(w.open(&m_ctx, 1, toFile));
        w.setColumnName(0, "V");
        w.setColumnName(1, "W");
        w.writeHeader();
        std::string expected = "||000000FFFFFF||Clock,V,W\r\n";
        const std::string wide(255, 'w');
        for (int i = 0; i < 6000; ++i) {
            const std::string v = "row " + std::to_string(i);
            w.setTime(i);
            w.setCell(0, v.c_str());
            if (i % 7 == 0)
                w.setCell(1, wide.c_str());
            EXPECT_EQ(w.writeRow(), 1);
            expected +=
                "|@012323|@" + std::to_string(i) + ",\"" + v + "\",\"" + (i % 7 == 0 ? wide : " ") + "\"\r\n";
        }
        paReportSection s = w.finish();
        ASSERT_TRUE(s.isOpen());
        const SectionText t = readSection(m_name);
        EXPECT_GT(t.text.size(), size_t(2 * 128 * 1024));
        EXPECT_TRUE(t.text == expected)
            << toFile << ": " << t.text.size() << " bytes, expected " << expected.size();
    }
}

TEST_F(ReportWriter, SectionThatCannotBeCreatedFailsOpen) {
    strcpy(m_ctx.reportName, "bad/name");
    paReportWriter w;
    EXPECT_FALSE(w.open(&m_ctx, 1, false));
    w.setColumnName(0, "V");
    w.writeHeader();
    EXPECT_FALSE(w.finish().isOpen());
    m_ctx.reportName[0] = 0; // no name at all
    paReportWriter w2;
    EXPECT_FALSE(w2.open(&m_ctx, 1, false));
}

TEST_F(ReportWriter, LeftoverSectionIsReplacedAndClosingUnlinksOnlyOurs) {
    const std::string name = "/" + m_name;
    const int stale = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(stale, 0);
    ASSERT_EQ(ftruncate(stale, 4), 0);
    close(stale);
    paReportWriter w;
    ASSERT_TRUE(w.open(&m_ctx, 0, false));
    paReportSection s = w.finish();
    EXPECT_EQ(readSection(m_name, false).size, 512);
    s.close();
    EXPECT_FALSE(readSection(m_name).exists); // unlinked by the writer's owner

    paReportWriter w2;
    ASSERT_TRUE(w2.open(&m_ctx, 0, false));
    paReportSection s2 = w2.finish();
    EXPECT_TRUE(readSection(m_name).exists); // the host read and unlinked it
    const int other = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600); // someone else's now
    ASSERT_GE(other, 0);
    s2.close();
    EXPECT_TRUE(readSection(m_name).exists); // not ours: left alone
    close(other);
}

} // namespace

// The report's column text in the host's buffer: every name that fits whole,
// never a name cut or one dropped that fitted.
TEST(ReportColumnText, KeepsTheWholeNamesThatFit) {
    const char* const names[] = {"R/W", "Addr", "Data"};
    const struct {
        int size;
        const char* text;
        bool whole;
    } cases[] = {
        {64, "Clock,R/W,Addr,Data", true},
        {20, "Clock,R/W,Addr,Data", true}, // exactly its length and the end
        {19, "Clock,R/W,Addr", false},
        {10, "Clock,R/W", false}, // the cut at a name's end keeps that name
        {9, "Clock", false},
        {4, "Clo", false},
    };
    for (const auto& c : cases) {
        char text[64];
        memset(text, 'x', sizeof text);
        EXPECT_EQ(vqplugin::writeColumnText(text, c.size, names, 3), c.whole) << c.size;
        EXPECT_STREQ(text, c.text) << c.size;
    }
}

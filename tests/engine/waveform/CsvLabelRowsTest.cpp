// CSV label rows: the three forms with the label each gives, refused rows
// with their marked characters (all of the row escaped), and the reader's
// line ends, text check and size limit.
#include "engine/waveform/CsvLabelRows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// The check's rich text with each marked character as [c] and the outer
// font tags dropped.
QString marks(const QString& message) {
    QString s = message;
    s.replace("<font color = Red>", "[").replace("</font>", "]");
    // The replacement above has also turned the outer closing tag into a bracket, so 16 characters
    // go from the front and one from the back, 17 in all.
    if (s.startsWith("<font size = 12>") && s.endsWith("]"))
        s = s.mid(16, s.size() - 17);
    return s;
}

// For a refused row kind and channels are not looked at, because the test moves on after comparing
// the message.
struct RowCase {
    const char* line;
    const char* marked; // null: valid
    int kind;           // of the parsed label; -1 no label
    std::vector<qint32> channels;
};

} // namespace

// After the name comes a list, a quoted list or a range. A range gives ascending channels
// whichever end comes first, so 7..0 becomes 0 to 7, and fields after it are ignored, like the 9
// in 5..7,9. One resulting channel makes a LABEL_CHANNEL, several make a LABEL_BUS. Channel 127 is
// accepted and 128 refused. Empty fields may end a row, but a number after an empty field is
// marked.
TEST(CsvLabelRows, CheckAndParseTable) {
    const RowCase cases[] = {
        {"SDA,4", nullptr, LABEL_CHANNEL, {4}},
        {"SPI,0,1,2,3", nullptr, LABEL_BUS, {0, 1, 2, 3}},
        {"ADDR,7..0", nullptr, LABEL_BUS, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"X,3..3", nullptr, LABEL_CHANNEL, {3}},
        {"R, 5..7,9", nullptr, LABEL_BUS, {5, 6, 7}},
        {"DATA,\"8,9,10\"", nullptr, LABEL_BUS, {8, 9, 10}},
        {"Q,\"1,2\",,", nullptr, LABEL_BUS, {1, 2}},
        {"A,127", nullptr, LABEL_CHANNEL, {127}},
        {"LF,1,2\n", nullptr, LABEL_BUS, {1, 2}},
        {"A,1,\n", nullptr, LABEL_CHANNEL, {1}},
        {"Name only,", nullptr, -1, {}},
        {"A,1,,2", "A,1,,[2]", 0, {}},
        {"A,,1", "A,,[1]", 0, {}},
        {"A,1, 2", "A,1,[ ][2]", 0, {}},
        {"A,1,x,2", "A,1,[x],[2]", 0, {}},
        {"A,128", "A,[1][2][8]", 0, {}},
        {"A,99999999999", "A,[9][9][9][9][9][9][9][9][9][9][9]", 0, {}},
        {"A,.5..7", "A,[.][5][.][.][7]", 0, {}},
        {"A,5...7", "A,5.[.][.][7]", 0, {}},
        {"A,5.7", "A,5[.][7]", 0, {}},
        {"A,5..", "A,5.[.]", 0, {}},
        {"A,3,5..7", "A,3,5[.][.][7]", 0, {}},
        {"A,0..200", "A,0..[2][0][0]", 0, {}},
        {"A,\"\"", "A,&quot;[&quot;]", 0, {}},
        {"A,\"1,2\"x", "A,&quot;1,2&quot;[x]", 0, {}},
        {"A,\"1,2", "A,[&quot;]1,2", 0, {}},
        {"A,1\"2\"", "A,[1][&quot;][2][&quot;]", 0, {}},
        // The name is any text; it is escaped with the rest of the row.
        {"<b>&amp;\",x", "&lt;b&gt;&amp;amp;&quot;,[x]", 0, {}},
        {"A,<i>", "A,[&lt;][i][&gt;]", 0, {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        QString message;
        const bool valid = checkCsvRow(line, &message);
        EXPECT_EQ(valid, c.marked == nullptr);
        if (c.marked) {
            EXPECT_EQ(marks(message), QString::fromUtf8(c.marked));
            continue;
        }
        // Zeroed first because freeChInfo below also runs for a row that yields no label.
        CHINFO r{};
        // A row holding a name and a bare comma passes the check but gives no label, so the parse
        // result is compared with kind and not with valid.
        EXPECT_EQ(parseCsvRow(line, 0, r, 33), c.kind >= 0);
        if (c.kind >= 0) {
            EXPECT_EQ(r.iLabelType, c.kind);
            EXPECT_EQ(std::vector<qint32>(r.piChList, r.piChList + r.iChCount), c.channels);
            EXPECT_EQ(labelName(r), line.section(',', 0, 0));
        }
        freeChInfo(r);
    }
}

TEST(CsvLabelRows, RowWithoutCommaAndLoneLineFeed) {
    // The old text shows that a valid row, here a blank line, clears the message.
    QString message = "old";
    EXPECT_TRUE(checkCsvRow("\n", &message));
    EXPECT_TRUE(message.isEmpty());
    // Without a comma the whole row is marked as one span instead of character by character, and
    // it is still escaped.
    EXPECT_FALSE(checkCsvRow("no comma & <here>", &message));
    EXPECT_EQ(message, "<font size = 12><font color = Red>no comma &amp; &lt;here&gt;</font></font><br><br>"
                       "CSV format error, unable to find valid label name and channel settings!");
}

TEST(CsvLabelRows, ParsedRecordFields) {
    CHINFO r{};
    // The 40-letter name is cut to 31 characters, and the row index passed in picks the colour,
    // which wraps: index 3 gives 13, index 6 gives 10.
    ASSERT_TRUE(parseCsvRow(QString(40, 'N') + ",3", 3, r, 44));
    EXPECT_EQ(labelName(r), QString(31, 'N'));
    EXPECT_EQ(r.iColorIdx, 13); // the fourth line
    EXPECT_EQ(r.iHeight, 44);
    EXPECT_EQ(r.iDecoderIdx, 0);
    EXPECT_EQ(r.dwFlags, quint32(CHF_CUSTOM_CHANNELS));
    ASSERT_TRUE(parseCsvRow("A,1", 6, r, 44));
    EXPECT_EQ(r.iColorIdx, 10); // the seventh
    freeChInfo(r);
}

TEST(CsvLabelRows, ReaderLineEndsTextAndSize) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    struct Case {
        const char* name;
        QByteArray content;
        CsvReadResult result;
        QStringList lines;
    };
    // The NUL case passes its length of 7 because a plain literal would end at the first NUL. The
    // size case is one byte over the limit.
    const Case cases[] = {
        {"LF keeps blank lines and line feeds", "A,1\n\nB,2\n", CSV_READ_OK, {"A,1\n", "\n", "B,2\n"}},
        {"CR LF drops blank lines", "A,1\r\n\r\nB,2\r\n", CSV_READ_OK, {"A,1", "B,2"}},
        {"last line without an end", "A,1\nB,2", CSV_READ_OK, {"A,1\n", "B,2"}},
        {"UTF-8 names", "\xC3\xA9t\xC3\xA9,1\n", CSV_READ_OK, {QString::fromUtf8("\xC3\xA9t\xC3\xA9,1\n")}},
        {"a NUL byte is no text", QByteArray("A,1\n\0\0B", 7), CSV_NOT_TEXT, {}},
        {"above the size limit", QByteArray(int(kMaxCsvFileBytes) + 1, '\n'), CSV_TOO_LARGE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.path() + "/f.csv";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        // Closing flushes the bytes, so the reader finds the complete file when it opens the path
        // itself.
        f.close();
        QStringList lines;
        EXPECT_EQ(readCsvLabelLines(path, &lines), c.result);
        // A refused file has to leave the list empty, even when a good line such as A,1 comes
        // before the NUL bytes.
        EXPECT_EQ(lines, c.lines);
    }
    QStringList lines;
    EXPECT_EQ(readCsvLabelLines(tmp.path() + "/none.csv", &lines), CSV_OPEN_FAILED);
}

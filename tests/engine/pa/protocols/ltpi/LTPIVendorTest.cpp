// Vendor field definitions: the default file, the line grammar with its
// malformed and edge lines, value and column texts, and which definitions
// a frame shows per scope and tier.
#include "engine/pa/protocols/ltpi/LTPIVendor.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the vendor definition parser, the value and text functions and the frame lookup. The line
// tests parse a single line and compare its fields, and the value test carries the field on to
// extraction and its four texts. The fixture tests write a file, load it into a shared table and
// query that table, so each write needs a load before the checks that follow. Frames come from
// index and value pairs; unlisted bytes stay 0.
struct Frame {
    quint8 b[16] = {};
    Frame(std::initializer_list<std::pair<int, int>> bytes) {
        for (auto p : bytes)
            b[p.first] = quint8(p.second);
    }
};

LtpiVendorField parsed(const char* line) {
    LtpiVendorField f;
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a rejected line the
    // caller goes on with the field as the parser left it.
    EXPECT_TRUE(ltpiParseVendorLine(line, &f)) << line;
    return f;
}

class LtpiVendorFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("VqLTPI_Vendor.csv")); }
    // WriteOnly truncates, so a second write replaces the text, and the local QFile closes on
    // return, before a load reads it. A failed ASSERT leaves this helper, not the calling test.
    void write(const QByteArray& text) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(LtpiVendorFile, MissingFileGetsTheDefaultTextOnce) {
    ltpiLoadVendorFileAt(path());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    EXPECT_EQ(text, ltpiVendorDefaultText());
    EXPECT_EQ(text.count('\n'), 42);
    ASSERT_TRUE(ltpiVendorTableLoaded());
    const QVector<LtpiVendorField>& t = ltpiVendorFields();
    // The example text holds 17 definition lines.
    ASSERT_EQ(t.size(), 17);
    // line 24: byte.bit span
    EXPECT_EQ(t[5].name, QStringLiteral("Vendor SubField"));
    // Byte 7 is the high byte, so its bit 3 counts as 8 + 3 = 11 in the two-byte value, while bit
    // 2 of byte 8 stays 2: ten bits in all.
    EXPECT_EQ((QList<int>{t[5].firstByte, t[5].lastByte, t[5].littleEndian, t[5].msb, t[5].lsb}),
              (QList<int>{7, 8, 0, 11, 2}));
    // line 31: little-endian whole value
    EXPECT_EQ((QList<int>{t[9].firstByte, t[9].lastByte, t[9].littleEndian, t[9].msb}),
              (QList<int>{11, 12, 1, -1}));
    for (int i = 14; i < 17; ++i)
        EXPECT_EQ((QList<int>{t[i].scope, t[i].opSubtype}), (QList<int>{kLtpiVendorOp, 0x10}));
    EXPECT_EQ(t[16].factor, 0.1);
    EXPECT_EQ(t[16].offset, -40.0);
    EXPECT_EQ(t[16].unit, QStringLiteral("degC"));

    // An existing file is read as it is, never rewritten.
    write("IO_OEM,11,-1,-1,Only,hex,\n");
    ltpiLoadVendorFileAt(path());
    ASSERT_EQ(ltpiVendorFields().size(), 1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("IO_OEM,11,-1,-1,Only,hex,\n"));
}

TEST_F(LtpiVendorFile, LoadStopsAtTheTableSizeAndSplitsLongLines) {
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "IO_OEM,11,-1,-1,F" + QByteArray::number(i) + ",hex,\n";
    write(text);
    ltpiLoadVendorFileAt(path());
    // F0 to F255 fill the table at 256 entries; the other 44 lines are dropped.
    ASSERT_EQ(ltpiVendorFields().size(), kLtpiVendorMaxFields);
    EXPECT_EQ(ltpiVendorFields().last().name, QStringLiteral("F255"));

    // A 1023-byte piece ends on a character boundary; the rest is a line
    // of its own.
    QByteArray longLine = "# " + QByteArray(1020, 'x') + "\xC3\xA9" + "IO_OEM,12,-1,-1,Tail,dec,\n";
    // The first 1022 bytes are ASCII, so the two-byte character would straddle the limit of 1023.
    // The first piece ends before it and the second starts with it, which spoils the scope word;
    // an unknown scope reads as kLtpiVendorAny.
    write(longLine);
    ltpiLoadVendorFileAt(path());
    ASSERT_EQ(ltpiVendorFields().size(), 1) << "the second piece starts with the whole character";
    EXPECT_EQ(ltpiVendorFields()[0].scope, kLtpiVendorAny);
    longLine = "# " + QByteArray(1021, 'x') + "IO_OEM,12,-1,-1,Tail,dec,\n";
    write(longLine);
    ltpiLoadVendorFileAt(path());
    ASSERT_EQ(ltpiVendorFields().size(), 1);
    EXPECT_EQ(ltpiVendorFields()[0].name, QStringLiteral("Tail"));
}

TEST(LtpiVendorLine, IgnoredAndRejectedLines) {
    // Bytes run from 0 to 15, and bit numbers must fit the span: 8 is too high for one byte, 16
    // for two. The six-byte span with bit ends is refused, while the plain 4..9 in GrammarForms is
    // cut to 4..7 and accepted.
    const char* const lines[] = {
        "",
        "   \t",
        "  # comment,1,2,3,4,5",
        "Scope,Byte,MSB,LSB,Name,Format,Enum",
        "SCOPE,1,2,3,4,5",
        "IO_OEM,11,-1,-1,Five fields",
        "IO_OEM,16,-1,-1,Past the frame,hex,",
        "IO_OEM,5,3,4,MSB below LSB,hex,",
        "IO_OEM,5,8,0,Past one byte,hex,",
        "IO_OEM,5..6,16,0,Past two bytes,hex,",
        "IO_OEM,4[7]..9[0],-1,-1,Span cut to four bytes,hex,",
        "IO_OEM,5[9:0],-1,-1,Bracket past byte,hex,",
    };
    for (const char* line : lines) {
        LtpiVendorField f;
        EXPECT_FALSE(ltpiParseVendorLine(line, &f)) << line;
    }
}

TEST(LtpiVendorLine, GrammarForms) {
    // An msb and lsb of -1 mean the whole value. Descending bytes such as 9..6 are stored as first
    // 6 and last 9 with little-endian set. Bits in brackets win over the MSB and LSB columns: 6[4]
    // with 1,1 gives 4,4.
    struct Case {
        const char* line;
        // A leading 0 makes a byte number octal, so 010 is 8. In -3 the dash separates a range
        // with an empty start, giving 0 to 3. For 8[2]..7[5] byte 8 is the high one, so msb is 8 +
        // 2 = 10 and lsb is 5.
        int scope, opSubtype, first, last, le, msb, lsb, format;
    } const cases[] = {
        {"io_oem,5[3:0],-1,-1,N,hex,", kLtpiVendorIoOem, -1, 5, 5, 0, 3, 0, kLtpiVendorHex},
        {"ADV_OEM,6[4],1,1,N,DEC,", kLtpiVendorAdvOem, -1, 6, 6, 0, 4, 4, kLtpiVendorDec},
        {"CFG_OEM,7-8,-1,-1,N,bin", kLtpiVendorCfgOem, -1, 7, 8, 0, -1, -1, kLtpiVendorBin},
        {"ACC_OEM,7~8,15,0,N,ascii", kLtpiVendorAccOem, -1, 7, 8, 0, 15, 0, kLtpiVendorAscii},
        {"DATA_OEM,9..6,-1,-1,N,sdec,", kLtpiVendorDataOem, -1, 6, 9, 1, -1, -1, kLtpiVendorSdec},
        {"IO_OEM,4..9,-1,-1,N,hex,", kLtpiVendorIoOem, -1, 4, 7, 0, -1, -1, kLtpiVendorHex},
        {"IO_OEM,14..15,-1,-1,N,hex,", kLtpiVendorIoOem, -1, 14, 15, 0, -1, -1, kLtpiVendorHex},
        {"op:0x1F,0x2,-1,-1,N,weird,", kLtpiVendorOp, 0x1F, 2, 2, 0, -1, -1, kLtpiVendorHex},
        {"*,010,-1,0,N,,", kLtpiVendorAny, -1, 8, 8, 0, -1, -1, kLtpiVendorHex},
        {"banana,x,y,z,N,enum,", kLtpiVendorAny, -1, 0, 0, 0, 0, 0, kLtpiVendorEnum},
        {"IO_OEM,-3,-1,-1,N,hex,", kLtpiVendorIoOem, -1, 0, 3, 0, -1, -1, kLtpiVendorHex},
        {"  IO_OEM , 7[3]..8 , 1 , 1 , N , hex ,", kLtpiVendorIoOem, -1, 7, 8, 0, 11, 0, kLtpiVendorHex},
        {"IO_OEM,8[2]..7[5],-1,-1,N,hex,", kLtpiVendorIoOem, -1, 7, 8, 1, 10, 5, kLtpiVendorHex},
    };
    for (const Case& c : cases) {
        const LtpiVendorField f = parsed(c.line);
        EXPECT_EQ((QList<int>{f.scope, f.opSubtype, f.firstByte, f.lastByte, f.littleEndian, f.msb, f.lsb,
                              f.format}),
                  (QList<int>{c.scope, c.opSubtype, c.first, c.last, c.le, c.msb, c.lsb, c.format}))
            << c.line;
    }
}

TEST(LtpiVendorLine, LongTextsAreCutOnCharacterBoundaries) {
    // 46 ASCII bytes, then a two-byte character that does not fit in 47.
    const QByteArray name = QByteArray(46, 'n') + "\xC3\xA9" + "tail";
    // The entry without an equals sign and the empty one take no slot, so Two lands at index 2,
    // with its spaces trimmed.
    QByteArray enumList = "0=" + QByteArray(30, 'e') + "\xC3\xA9" + "|1=One|noequals||2= Two ";
    for (int i = 3; i < 40; ++i)
        enumList += "|" + QByteArray::number(i) + "=x";
    const LtpiVendorField f = parsed("IO_OEM,11,-1,-1," + name + ",enum," + enumList + ",extra");
    EXPECT_EQ(f.name, QString(46, QLatin1Char('n')));
    ASSERT_EQ(f.enumCount(), kLtpiVendorMaxEnums);
    EXPECT_EQ(f.enumNames[0], QString(30, QLatin1Char('e')));
    EXPECT_EQ(f.enumNames[1], QStringLiteral("One"));
    EXPECT_EQ(f.enumNames[2], QStringLiteral("Two"));

    // Empty parts between colons are skipped, so 0.5 is still the factor, the run of u the unit
    // and x the offset.
    const LtpiVendorField s =
        parsed("IO_OEM,14,-1,-1,V,scale::0.5::" + QByteArray(14, 'u') + "\xC3\xA9" + ":x,");
    EXPECT_EQ(s.factor, 0.5);
    EXPECT_EQ(s.unit, QString(14, QLatin1Char('u')));
    EXPECT_EQ(s.offset, 0.0) << "an offset that does not parse reads as 0";
    // The enum list is read only with the enum format.
    EXPECT_EQ(parsed("IO_OEM,11,-1,-1,N,hex,0=A").enumCount(), 0);
}

TEST(LtpiVendorValue, ValuesAndTexts) {
    const Frame frame(
        {{5, 0xA7}, {6, 0x8F}, {11, 0x34}, {12, 0x12}, {13, 0x41}, {14, 66}, {7, 0x0F}, {8, 0xFC}});
    struct Case {
        const char* line;
        // The raw bits, without sign: byte 5 is 0xA7, so bits 7 to 4 give 10. For 8[2]..7[5] the
        // little-endian value is 0xFC0F, and its bits 10 to 5 give 0x20.
        quint32 value;
        // The sign is applied here, from the field's own top bit: four bits 0xF read as -1, and
        // 0x8F as 143 - 256 = -113.
        const char* valueText;
        // Filled for scale and enum: 0x4142 is 16706, and 16706 * 0.1 - 40 = 1630.6. An enum value
        // without a name gives an empty text.
        const char* meaning;
        const char* position;
        // A whole value shows [7:0] even over two bytes; a span with bit ends shows nothing, as
        // its position text already holds them.
        const char* bits;
    } const cases[] = {
        {"ADV_OEM,5,7,4,Major,dec,", 10, "10", "", "5", "[7:4]"},
        {"DATA_OEM,12..11,-1,-1,LE,dec,", 0x1234, "4660", "", "12..11", "[7:0]"},
        {"DATA_OEM,11..12,-1,-1,BE,hex,", 0x3412, "0x3412", "", "11..12", "[7:0]"},
        {"IO_OEM,6,3,0,S,sdec,", 0xF, "-1", "", "6", "[3:0]"},
        {"IO_OEM,6,-1,-1,S8,sdec,", 0x8F, "-113", "", "6", "[7:0]"},
        {"IO_OEM,5[7]..8[0],-1,-1,S32,sdec,", 0xA78F0FFC, "-1483796484", "", "5[7]..8[0]", ""},
        {"IO_OEM,5,-1,-1,B,bin,", 0xA7, "0b10100111", "", "5", "[7:0]"},
        {"IO_OEM,13,-1,-1,A,ascii,", 0x41, "'A' (0x41)", "", "13", "[7:0]"},
        {"IO_OEM,12,-1,-1,A,ascii,", 0x12, "0x12", "", "12", "[7:0]"},
        {"IO_OEM,14,-1,-1,V,scale:0.05:V,", 66, "66", "3.3 V", "14", "[7:0]"},
        {"IO_OEM,13..14,-1,-1,T,scale:0.1:degC:-40,", 0x4142, "16706", "1630.6 degC", "13..14", "[7:0]"},
        {"IO_OEM,14,-1,-1,N,scale:2,", 66, "66", "132", "14", "[7:0]"},
        {"IO_OEM,7,0,0,E,enum,0=Off|1=On", 1, "0x1", "On", "7", "[0]"},
        {"IO_OEM,7,3,2,E,enum,0=Off|1=On", 3, "0x3", "", "7", "[3:2]"},
        {"IO_OEM,7[3]..8[2],-1,-1,Span,hex,", 0x3FF, "0x3FF", "", "7[3]..8[2]", ""},
        {"IO_OEM,8[2]..7[5],-1,-1,LESpan,hex,", 0x20, "0x20", "", "8[2]..7[5]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LtpiVendorField f = parsed(c.line);
        const quint32 v = ltpiVendorFieldValue(f, frame.b);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(ltpiVendorValueText(f, v), QString::fromUtf8(c.valueText));
        EXPECT_EQ(ltpiVendorMeaningText(f, v), QString::fromUtf8(c.meaning));
        EXPECT_EQ(ltpiVendorPositionText(f), QString::fromUtf8(c.position));
        EXPECT_EQ(ltpiVendorBitsText(f), QString::fromUtf8(c.bits));
    }
}

TEST(LtpiVendorScope, FrameKinds) {
    // Bytes 0 and 1 pick the frame kind, and for some kinds a further byte decides: 0xFC/1 is
    // kLtpiVendorDataOem with 5 in byte 5, but has no scope (-1) with 4.
    struct Case {
        Frame frame;
        int scope;
        int op;
    } const cases[] = {
        {Frame({{0, 0xDC}, {1, 0}, {4, 0x80}}), -1, -1},
        {Frame({{0, 0xDC}, {1, 0}, {4, 0x81}}), kLtpiVendorAdvOem, -1},
        {Frame({{0, 0xDC}, {1, 1}, {2, 0xFF}}), kLtpiVendorCfgOem, -1},
        {Frame({{0, 0xDC}, {1, 2}, {2, 0x81}}), kLtpiVendorAccOem, -1},
        {Frame({{0, 0xDC}, {1, 3}, {2, 0x81}}), -1, -1},
        {Frame({{0, 0xFC}, {1, 0}}), kLtpiVendorIoOem, -1},
        {Frame({{0, 0xFC}, {1, 1}, {5, 4}}), -1, -1},
        {Frame({{0, 0xFC}, {1, 1}, {5, 5}}), kLtpiVendorDataOem, -1},
        {Frame({{0, 0xFC}, {1, 0x0F}}), -1, -1},
        {Frame({{0, 0xFC}, {1, 0x10}}), kLtpiVendorOp, 0x10},
        {Frame({{0, 0xBC}, {1, 0}}), -1, -1},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that the 0x10 of the operation case cannot carry over into the
        // next one.
        int op = -1;
        EXPECT_EQ(ltpiVendorScope(c.frame.b, &op), c.scope) << int(c.frame.b[0]) << "/" << int(c.frame.b[1]);
        EXPECT_EQ(op, c.op);
    }
}

TEST_F(LtpiVendorFile, DefinitionsPickedByScopeAndTier) {
    // Definitions come back in file order, so Any precedes Other op. The number after OP: is read
    // as hex even without a prefix: OP:11 matches 0x11 in byte 1.
    write(ltpiVendorDefaultText() + "*,2,-1,-1,Any,hex,\nOP:11,2,-1,-1,Other op,hex,\n");
    ltpiLoadVendorFileAt(path());
    auto names = [](const Frame& frame, bool advanced) {
        QStringList list;
        for (const LtpiVendorField& f : ltpiVendorFieldsFor(frame.b, advanced))
            list << f.name;
        return list;
    };
    const Frame adv({{0, 0xDC}, {1, 0}, {4, 0x81}});
    EXPECT_EQ(names(adv, false), (QStringList{"Vendor Major Rev", "Vendor Minor Rev", "Vendor Feature Bits",
                                              "Feature: Secure Boot", "Any"}));
    EXPECT_EQ(names(adv, true).size(), 7);
    // The * scope still needs a frame that has a scope: where ltpiVendorScope gives -1, Any is not
    // shown either.
    EXPECT_TRUE(names(Frame({{0, 0xDC}, {1, 0}, {4, 0x80}}), true).isEmpty());
    EXPECT_TRUE(names(Frame({{0, 0xFC}, {1, 1}, {5, 4}}), true).isEmpty());
    EXPECT_EQ(names(Frame({{0, 0xFC}, {1, 1}, {5, 5}}), false),
              (QStringList{"OEM Command", "OEM Arg", "Any"}));
    EXPECT_EQ(names(Frame({{0, 0xFC}, {1, 0}}), false), (QStringList{"OEM Status", "OEM Alert", "Any"}));
    EXPECT_EQ(names(Frame({{0, 0xFC}, {1, 0x10}}), false),
              (QStringList{"Custom Field A", "Custom Field B", "Any"}));
    EXPECT_EQ(names(Frame({{0, 0xFC}, {1, 0x10}}), true),
              (QStringList{"Custom Field A", "Custom Field B", "OEM Sensor", "Any"}));
    EXPECT_EQ(names(Frame({{0, 0xFC}, {1, 0x11}}), true), (QStringList{"Any", "Other op"}));

    // Across every scope, Basic keeps 10 of the 17 default definitions.
    write(ltpiVendorDefaultText());
    // The reload drops the two added lines, which would otherwise raise the counts. Basic is then
    // 4 + 2 + 2 + 2 = 10 over the four frames.
    ltpiLoadVendorFileAt(path());
    const Frame frames[] = {adv, Frame({{0, 0xFC}, {1, 1}, {5, 5}}), Frame({{0, 0xFC}, {1, 0}}),
                            Frame({{0, 0xFC}, {1, 0x10}})};
    int basic = 0, advanced = 0;
    for (const Frame& f : frames) {
        basic += ltpiVendorFieldsFor(f.b, false).size();
        advanced += ltpiVendorFieldsFor(f.b, true).size();
    }
    EXPECT_EQ(basic, 10);
    EXPECT_EQ(advanced, 17);
}

} // namespace

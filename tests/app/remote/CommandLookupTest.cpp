// Splitting a command into header keywords and parameters, and finding its
// row in the command table: the program's table, and a small one with a
// regular-expression row and a short keyword.
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/VqVISAPrivate.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// What parseCommand() hands back for one text: the keyword path and the parameters, kept apart so
// that each can be compared on its own.
struct Parsed {
    QStringList header, params;
};

// Every text given here must parse, even an empty one or one with an unterminated quote: odd input
// shows in the two lists, not in the return value.
Parsed parse(const QString& text) {
    Parsed p;
    p.params << "kept"; // parameters are appended, never replaced
    EXPECT_TRUE(VqVISAPrivate::parseCommand(text, &p.header, &p.params));
    // Takes the seed off again, so callers see just what was appended. Had the list been replaced,
    // this would remove a real parameter and the case would come up one short.
    p.params.removeFirst();
    return p;
}

// The header ends at the first blank, is upper-cased and is split at colons; what follows is split
// at blanks and keeps its case. A leading blank therefore leaves one empty keyword and turns
// "*IDN?" into a parameter.
TEST(CommandParsing, HeaderAndParameters) {
    struct Case {
        const char* name;
        QString text;
        QStringList header, params;
    } cases[] = {
        {"lower case header", "*idn?", {"*IDN?"}, {}},
        {"line end is kept", "*IDN?\n", {"*IDN?\n"}, {}},
        {"leading blank", " *IDN?", {""}, {"*IDN?"}},
        {"empty text", "", {""}, {}},
        {"double colon", "*la::start", {"*LA", "", "START"}, {}},
        {"full case mapping", QString::fromUtf8("stra\u00dfe"), {"STRASSE"}, {}},
        {"two blanks add nothing",
         "*LA:DECODEREPORT:DATA? 3  1",
         {"*LA", "DECODEREPORT", "DATA?"},
         {"3", "1"}},
        {"trailing blank", "A b ", {"A"}, {"b"}},
        {"quoted blank", "*FILE:LOAD \"/t/a b.SXW\" x", {"*FILE", "LOAD"}, {"/t/a b.SXW", "x"}},
        {"quotes inside a word", "X a\"b\"c d", {"X"}, {"\"b\"", "d"}},
        {"unterminated quote", "X a \"b c", {"X"}, {"a", "\"b c"}},
        {"single quote", "X \"", {"X"}, {""}},
        {"empty quotes", "X \"\" y", {"X"}, {"", "y"}},
        {"parameters keep case", "*file:Save -WaveFile MyFile", {"*FILE", "SAVE"}, {"-WaveFile", "MyFile"}},
        {"wide characters",
         QString::fromUtf8("X \u4e2d\u6587 \u00ff"),
         {"X"},
         {QString::fromUtf8("\u4e2d\u6587"), QString::fromUtf8("\u00ff")}},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.text);
        EXPECT_EQ(p.header, c.header) << c.name;
        EXPECT_EQ(p.params, c.params) << c.name;
    }
}

// The outcome of one lookup: the function index of the row reached, the bits gathered on the way,
// and the keywords that regular-expression rows matched.
struct Looked {
    quint32 index, flags;
    QStringList regex;
};

// Runs both steps on a text, as parsing and lookup work together. Parameters are dropped because
// the lookup takes the header alone.
Looked look(const RemoteCommandEntry* table, int count, const QString& text) {
    QStringList header, params;
    VqVISAPrivate::parseCommand(text, &header, &params);
    // The flags start at a value no case expects, so a lookup that left them unwritten would fail
    // even for "*NOPE", which expects 0.
    Looked l{0, 0xFFFF, {}};
    l.index = VqVISAPrivate::lookupCommand(table, count, header, &l.flags, &l.regex);
    return l;
}

// Index 0 means the whole path was not found, and 1 that it stopped at a group row. The flags
// combine the bits of the rows matched along the path: "*LA:CAPTURE" gives 0x8, and START below it
// adds 0x4, making 0xC.
TEST(CommandLookup, EveryKindOfPathInTheProgramTable) {
    struct Case {
        const char* text;
        quint32 index, flags;
    } cases[] = {
        {"*IDN?", 4097, 0},
        {"*idn?", 4097, 0},
        {"*IDN?\n", 0, 0},
        {"*STB?", 4098, 0},
        {"*FILE", 1, 0}, // ends at a group row
        {"*FILE:LOAD", 4099, 0x6},
        {"*FILE:LOADLOG:CONVERT", 4103, 0x4},
        {"*FILE:SAVE", 4104, 0x5},             // SAVE under *FILE ...
        {"*LA:DECODEREPORT:SAVE", 8454, 0x1C}, // ... is not SAVE under a report
        {"*LA:TRANSITIONREPORT:SAVE", 8484, 0x8C},
        {"*LA:CUSTOMIZEDREPORT:SAVE", 8554, 0x1C},
        {"*PA:REPORT:SAVE", 12547, 0x1004},
        {"*LA:CAPTURE", 1, 0x8},
        {"*LA:CAPTURE:START", 8193, 0xC},
        {"*LA:I_CAPTURE:CHANNELWIDTH?", 8202, 0x8}, // hidden rows work like others
        {"*la:i_capture:triggertype", 8206, 0x8},
        {"*LA:FOO", 0, 0x8}, // partly matched: the bits stay
        {"*LA::START", 0, 0x8},
        {"*LA:CAPTURE:START:MORE", 0, 0xC}, // goes on below a leaf
        {"*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH", 9811, 0xC},
        {"*LA:CURSOR:SEARCH:START", 9730, 0xC},
        {"*LA:CUSTOMIZEDREPORT:FETCH:APPLY", 8550, 0xC},
        {"*LA:MEASUREMENTREPORT:COLUMNHEADER?", 8518, 0x10C},
        {"*LA:WINDOWSIZE:WAVEFORMSIZE", 9217, 0xC},
        {"*PA:CAPTURE:STOP", 12290, 0x1000},
        {"*PA:CAPTURE:START", 12289, 0x1004},
        {"*PA:REPORT:DATA?", 12548, 0x1004}, // the last row
        {"*WINDOW:SHOW", 4115, 0},
        {"*NOPE", 0, 0},
        {" *IDN?", 0, 0},
    };
    for (const Case& c : cases) {
        const Looked l = look(remoteCommandTable(), remoteCommandTableSize(), c.text);
        EXPECT_EQ(l.index, c.index) << c.text;
        EXPECT_EQ(l.flags, c.flags) << c.text;
        EXPECT_TRUE(l.regex.isEmpty()) << c.text;
    }
}

TEST(CommandLookup, ProgramTableIsWellFormed) {
    const RemoteCommandEntry* t = remoteCommandTable();
    const int n = remoteCommandTableSize();
    // Adding or removing a row means changing this count, and for a command row the count of
    // distinct indexes at the end too.
    ASSERT_EQ(n, 105);
    QSet<quint32> indexes;
    int hidden = 0;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(t[i].keyword);
        EXPECT_EQ(t[i].shortKeyword, nullptr);
        EXPECT_EQ(t[i].matchFlags & MATCH_REGEX, 0u);
        hidden += (t[i].matchFlags & MATCH_HIDDEN) ? 1 : 0;
        // Rows stand in depth-first order: a level may rise by one at most, since a deeper jump
        // would leave a row without a parent, but may fall by any amount.
        EXPECT_LE(t[i].level, i == 0 ? 0 : t[i - 1].level + 1);
        const bool hasChild = i + 1 < n && t[i + 1].level == t[i].level + 1;
        // Holds both ways: a group row needs a child directly after it, and a command row must
        // have none.
        EXPECT_EQ(hasChild, t[i].functionIndex == kRemoteGroupIndex);
        // Group rows share one index, so the uniqueness check covers command rows only.
        if (t[i].functionIndex != kRemoteGroupIndex) {
            EXPECT_FALSE(indexes.contains(t[i].functionIndex));
            indexes.insert(t[i].functionIndex);
        }
    }
    EXPECT_EQ(hidden, 10);         // I_CAPTURE and its nine commands
    EXPECT_EQ(indexes.size(), 85); // 20 group rows, 85 commands
    EXPECT_FALSE(indexes.contains(4105));
}

// A table of our own for the row kinds the program's table does not use.
const RemoteCommandEntry kSmallTable[] = {
    {0, "*SYS", "*S", 0, 0x1, 1},
    {1, "^CH[0-9]+$", nullptr, MATCH_REGEX, 0x2, 1},
    {2, "LEVEL?", "LEV?", 0, 0x4, 500},
    {1, "RESET", nullptr, MATCH_HIDDEN, 0x8, 501},
    {0, "MEAS", nullptr, MATCH_REGEX, 0x10, 502},
};

// Flags add up here as well: 0x1, 0x2 and 0x4 give 0x7 for "*SYS:CH12:LEVEL?", while "CHX" stops
// the walk after the first row and leaves 0x1.
TEST(CommandLookup, RegularExpressionAndShortKeywords) {
    const int n = int(sizeof kSmallTable / sizeof kSmallTable[0]);
    struct Case {
        const char* text;
        quint32 index, flags;
        QStringList regex;
    } cases[] = {
        {"*SYS:CH12:LEVEL?", 500, 0x7, {"CH12"}},
        {"*s:ch3:lev?", 500, 0x7, {"CH3"}},        // short keywords, any case
        {"*SYS:CHX:LEVEL?", 0, 0x1, {}},           // the expression does not match
        {"*SYS:XCH1:LEVEL?", 0, 0x1, {}},          // anchored by its own ^
        {"*SYS:RESET", 501, 0x9, {}},              // hidden rows are found
        {"AVGMEASURE", 502, 0x10, {"AVGMEASURE"}}, // unanchored: found anywhere
        {"meas", 502, 0x10, {"MEAS"}},             // header upper-cased, match case-sensitive
        {"*SYS:CH1", 1, 0x3, {"CH1"}},
    };
    for (const Case& c : cases) {
        const Looked l = look(kSmallTable, n, c.text);
        EXPECT_EQ(l.index, c.index) << c.text;
        EXPECT_EQ(l.flags, c.flags) << c.text;
        // The list receives the whole upper-cased keyword, not just the part the expression hit:
        // MEAS found in "AVGMEASURE" yields "AVGMEASURE". It is filled even when the path ends at
        // a group row, as "*SYS:CH1" shows.
        EXPECT_EQ(l.regex, c.regex) << c.text;
    }
}

} // namespace

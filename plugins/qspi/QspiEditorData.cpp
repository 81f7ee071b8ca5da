/*
 * Turns the texts of the editor's lists and data file into checked values and back, without
 * touching a window. Lookups run through forEachLine, which trims each line and stops at the first
 * match, while cell texts pass through trimmed or cleanListText before they are judged. Bit
 * lengths are held as byte counts, with 255 for "End", and fitsCompactForm applies a tighter limit
 * to the same codes. buildProfileFromPage gathers the page into a local profile and hands it over
 * only when each step succeeded. Apart from the caller's output arguments no state is kept, so the
 * functions can be called in any order.
 */
#include "plugins/qspi/QspiEditorData.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextCodec>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qspi {
namespace {

// A fixed ASCII set, so the result does not depend on the locale and bytes of multi-byte UTF-8
// characters are never taken for blanks.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool startsNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n)
        return false;
    // The casts matter: std::tolower is undefined for negative values, which a signed char gives
    // for non-ASCII bytes.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Calls `line` with each trimmed line until it answers true.
template <class F>
bool forEachLine(const char* path, F line) {
    // False covers a missing path, a file that does not open and a file read to its end without a
    // match; callers cannot tell these apart.
    if (!path || !*path)
        return false;
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!f.atEnd()) {
        const QByteArray raw = f.readLine();
        if (line(trimmed(std::string(raw.constData(), size_t(raw.size())))))
            return true;
    }
    return false;
}

// Decimal as the page's conversions take it: leading sign and digits, 0 for none.
int32_t decimalOf(const std::string& text) {
    return int32_t(std::strtol(text.c_str(), nullptr, 10));
}

bool allDigits(const std::string& s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Valid UTF-8 into UTF-16; false for invalid bytes.
bool decodeUtf8(const char* data, int size, QString* out) {
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    // The converter replaces bad bytes instead of failing, so the state must be checked:
    // invalidChars counts malformed bytes, and remainingChars reveals a sequence cut off at the
    // end.
    QTextCodec::ConverterState state;
    *out = codec->toUnicode(data, size, &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Counted in UTF-16 units, so a character outside the basic plane uses two of the 63.
constexpr int kMaxUtf16 = 63;

} // namespace

std::string readKeyValue(const char* path, const char* key, int n) {
    std::string result;
    if (!key)
        return result;
    int seen = 0;
    forEachLine(path, [&](const std::string& line) {
        // This is a prefix test, so a key that begins a longer key matches that line too. An empty
        // result may mean either no such line or a key with nothing after it.
        if (!startsNoCase(line, key))
            return false;
        // Counts matching lines only: with n = 1 the first match is passed over and the second is
        // returned.
        if (seen++ != n)
            return false;
        result = trimmed(line.substr(std::strlen(key)));
        return true;
    });
    return result;
}

bool hasKeyLine(const char* path, const char* key) {
    if (!key)
        return false;
    const size_t n = std::strlen(key);
    return forEachLine(path, [&](const std::string& line) { return line.size() == n && startsNoCase(line, key); });
}

std::string cleanListText(const std::string& text) {
    std::string s = trimmed(text);
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ',')
        ++b;
    while (e > b && s[e - 1] == ',')
        --e;
    // The second trim is needed because removing commas can expose blanks: ", CMD ,," first leaves
    // " CMD " and then "CMD". Commas inside the text stay.
    return trimmed(s.substr(b, e - b));
}

std::vector<std::string> splitListText(const std::string& text) {
    std::vector<std::string> parts;
    const std::string s = cleanListText(text);
    if (s.empty())
        return parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = s.find(',', from);
        // The last part has no comma after it and ends the loop. "a,,b," is cleaned to "a,,b" and
        // gives "a", an empty part and "b", so positions are kept.
        parts.push_back(trimmed(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
        if (comma == std::string::npos)
            return parts;
        from = comma + 1;
    }
}

bool isHexText(const std::string& text) {
    // Eight digits are the most that 32 bits can hold; a "0x" prefix is refused because x is no
    // hexadecimal digit.
    if (text.empty() || text.size() > 8)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string mappingText(bool flag27, bool flag28) {
    // Flag 27 is set for mappings 1 and 3, flag 28 for 1 and 4, the same pairs that
    // bitMappingPreview tests for edge order and line order. The numbering must stay the same in
    // both.
    return std::to_string(flag27 && flag28 ? 1 : flag27 ? 3 : flag28 ? 4 : 2);
}

bool parseMapping(const std::string& text, int* out) {
    std::string s = trimmed(text);
    if (startsNoCase(s, "Format"))
        s = trimmed(s.substr(6));
    if (s.size() != 1 || s[0] < '1' || s[0] > '4')
        return false;
    if (out)
        *out = s[0] - '0';
    return true;
}

std::string lengthCodeText(int code) {
    // 255 has to be tested first, since its high bit would otherwise turn it into "0". A plain
    // count is multiplied by 8: 3 gives "24" and 127 gives "1016".
    if (code == 255)
        return "End";
    if (code == 254 || (code & 0x80) || (code & 0x7F) == 0)
        return "0";
    return std::to_string(8 * (code & 0x7F));
}

bool parseBitLength(const std::string& text, int* code) {
    const std::string s = trimmed(text);
    if (s.size() == 3 && startsNoCase(s, "End")) {
        if (code)
            *code = 255;
        return true;
    }
    // Empty text fails here, and five digits at most keep atoi well within range.
    if (!allDigits(s) || s.size() > 5)
        return false;
    const int bits = std::atoi(s.c_str());
    // Whole bytes only, and below 1024 so that the count fits in 7 bits: "24" gives 3, while "12"
    // and "1024" are refused.
    if (bits % 8 != 0 || bits >= 1024)
        return false;
    if (code)
        *code = bits / 8;
    return true;
}

bool fitsCompactForm(const std::vector<CommandRow>& rows) {
    if (rows.empty() || int(rows.size()) > kMaxCommands)
        return false;
    for (const CommandRow& row : rows) {
        const std::string value = trimmed(row.cells[1]);
        uint32_t v = 0;
        if (!value.empty() && (!parseUnsignedText(value.c_str(), 16, &v) || v > 0xFF))
            return false;
        for (int c = 2; c < 6; ++c) {
            int code = 0;
            // 30 bytes are the 240-bit limit, so "248" (31) parses but does not fit, while "End"
            // passes. The label in cell 0 is not tested.
            if (!parseBitLength(row.cells[c], &code) || (code != 255 && code > 30))
                return false;
        }
    }
    return true;
}

std::string trimmedText(const std::string& text) {
    return trimmed(text);
}

std::string bitMappingPreview(const std::string& label, int m, int lines) {
    char buf[160];
    if (m < 1 || m > 4 || (lines != 1 && lines != 2 && lines != 4 && lines != 8))
        return label + " - Bit Mapping Preview\r\nSelect mapping 1-4 and I/O Lines 1/2/4/8.";
    // One byte spread over the lines takes 8 / lines clock edges, which is why other line counts
    // were turned away above. The label is added outside buf, so its length cannot cut the heading
    // short.
    const int edges = 8 / lines;
    std::snprintf(buf, sizeof buf, " - Bit Mapping %d  (%d I/O line%s, %d CLK edge%s/byte)", m, lines,
                  lines == 1 ? "" : "s", edges, edges == 1 ? "" : "s");
    std::string out = label + buf + "\r\n\r\nCLK :";
    for (int e = 0; e < edges; ++e)
        out += "  " + std::to_string(e);
    for (int d = 0; d < lines; ++d) {
        out += "\r\nD" + std::to_string(d) + "  :";
        for (int e = 0; e < edges; ++e) {
            // Mappings 1 and 3 send the low bits on the first edge, 1 and 4 put the lowest bit of
            // an edge on D0. With 4 lines, D0 shows b0 b4 for mapping 1, b7 b3 for 2, b3 b7 for 3
            // and b4 b0 for 4.
            const int edge = (m == 1 || m == 3) ? e : edges - 1 - e;
            const int line = (m == 1 || m == 4) ? d : lines - 1 - d;
            out += "  b" + std::to_string(edge * lines + line);
        }
    }
    return out;
}

std::string capacityLine(int rows) {
    // The limits in this text repeat those tested by fitsCompactForm and have to change together
    // with them.
    return std::to_string(rows) + " / 16 CMD rows; Compact: value 00-FF, fixed Stage 0-240 bits/End";
}

bool toUtf8(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0)
        return false;
    QString wide;
    if (!decodeUtf8(text.data(), int(text.size()), &wide) || wide.size() > kMaxUtf16)
        return false;
    const QByteArray bytes = wide.toUtf8();
    // The terminator counts too, so a 16-byte field takes 15 bytes. Non-ASCII text can pass the
    // UTF-16 limit and still fail here: 22 three-byte characters need 67 bytes.
    if (bytes.size() + 1 > size)
        return false;
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
    return true;
}

std::string fromUtf8(const char* text) {
    if (!text)
        return std::string();
    QString wide;
    if (!decodeUtf8(text, int(std::strlen(text)), &wide) || wide.size() > kMaxUtf16)
        return std::string();
    const QByteArray bytes = wide.toUtf8();
    if (bytes.size() > 127)
        return std::string();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool buildProfileFromPage(const std::string& idText, const std::vector<CommandRow>& rows,
                          const StageRow (&stages)[kProfileStages], QSPIUserProfile* out) {
    if (!out)
        return false;
    QSPIUserProfile p;
    const int32_t id = decimalOf(trimmed(idText));
    // The defaults are always asked for with an id in range, even when the page's id is not; the
    // test below then refuses the page. An id text without digits counts as 0.
    setProfileDefaults(&p, id >= 0 && id < kMaxProfiles ? id : 0);
    p.profileId = id;
    p.commandCount = int32_t(rows.size());
    if (id < 0 || id >= kMaxProfiles || rows.empty() || int(rows.size()) > kMaxCommands)
        return false;
    for (size_t r = 0; r < rows.size(); ++r) {
        QSPICommandDef& c = p.commands[r];
        // The order of these fields and of the sizes below must match the cell order of
        // CommandRow, and each size must be that of its array.
        char* fields[6] = {c.reportLabel, c.commandValue, c.commandBits, c.addressBits, c.dummyBits, c.dataBits};
        const int sizes[6] = {64, 16, 16, 16, 16, 16};
        for (int i = 0; i < 6; ++i)
            if (!toUtf8(cleanListText(rows[r].cells[i]), fields[i], sizes[i]))
                return false;
    }
    // Stage cells are label, colour, lines, rate and mapping. The two texts can fail the page,
    // while the three numbers are converted without a test. Since p is local, a failure leaves the
    // caller's profile unchanged.
    for (int s = 0; s < kProfileStages; ++s) {
        if (!toUtf8(cleanListText(stages[s].cells[0]), p.stageLabels[s], 64) ||
            !toUtf8(cleanListText(stages[s].cells[3]), p.stageRates[s], 8))
            return false;
        p.stageColorIds[s] = decimalOf(stages[s].cells[1]);
        p.stageIoLines[s] = decimalOf(stages[s].cells[2]);
        p.stageMappings[s] = decimalOf(stages[s].cells[4]);
    }
    *out = p;
    return true;
}

} // namespace qspi

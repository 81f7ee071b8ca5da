/*
 * Fills the two editor pages from text files, a stored word block or a profile record, and turns
 * the user page back into block words. The from-file functions supply defaults for missing values,
 * and the apply functions then lay a valid block over the page, so the block wins where both
 * speak. applyBlockToUserPage decodes the layout that storeUserFormat encodes, so a change of bit
 * positions has to be made in both. Between loading and saving, setCommandCount and applyPreset
 * edit the page in place, while describeStage and stageFlowText leave it unchanged.
 */
#include "plugins/qspi/QspiEditorPages.h"

#include "plugins/qspi/QspiSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qspi {

namespace {

// A name's position here is the number held in rgbOrder and kept in bits 4 to 6 of the image
// flags, so reordering the table would change the meaning of stored blocks.
const char* const kRgbOrders[6] = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};

// Gives upper-case digits without a prefix or leading zeros: 0x2C becomes "2C" and 0x02 becomes
// "2".
std::string hexText(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

// `form` is used as the snprintf format, so it must hold exactly one %d. Text beyond 31 characters
// is cut.
std::string labelText(const char* form, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, form, i);
    return buf;
}

// A whole decimal number, optionally signed, with nothing after it.
bool wholeDecimal(const std::string& text, long* out) {
    const std::string s = trimmedText(text);
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtol clamps a number that is too large instead of failing, so callers that need a range
    // must test the result themselves.
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end)
        return false;
    *out = v;
    return true;
}

// A byte count of QSPI_Params.csv as a length code: "x" 254, "End" 255, a
// whole count -125..127 as a sign-magnitude byte, anything else 0.
int sizeCode(const std::string& cell) {
    const std::string s = trimmedText(cell);
    if (compareNoCase(s.c_str(), "x") == 0)
        return 254;
    if (compareNoCase(s.c_str(), "End") == 0)
        return 255;
    long n = 0;
    // The lower bound keeps negative counts clear of the two special codes: -1 becomes 129 and
    // -125 becomes 253, just below the 254 of "x".
    if (!wholeDecimal(s, &n) || n < -125 || n > 127)
        return 0;
    return n < 0 ? int(0x80 | -n) : int(n);
}

// The fallback covers a list that is too short, not a cell that is present but empty. The stage
// labels therefore get a second test for empty text.
std::string cellAt(const std::vector<std::string>& cells, size_t i, const char* fallback) {
    return i < cells.size() ? cells[i] : std::string(fallback);
}

// Positions worked out from a stored header can lie past the end of the block; such words read as
// 0 here.
uint32_t wordAt(const uint32_t* words, int i) {
    return i >= 0 && i < kWordCount ? words[i] : 0;
}

// A stored length byte as the page shows it: 255 "End", else bytes as bits.
std::string storedLengthText(uint32_t code, uint32_t endCode) {
    // Codes count bytes, so 3 shows as "24". The end marker is a parameter because the compact
    // form has five bits for a length and uses 31, where the other forms use 255.
    return code == endCode ? "End" : std::to_string(8 * code);
}

} // namespace

ImagePage imagePageFromFile(const char* path) {
    ImagePage page;
    page.cmd1 = readKeyValue(path, "#CMD:", 0);
    page.cmd2 = readKeyValue(path, "#CMD:", 1);
    page.vsync = readKeyValue(path, "#VSYNC:", 0);
    page.hsync = readKeyValue(path, "#HSYNC:", 0);
    // A single VSYNC or HSYNC value is enough to leave CMD mode.
    page.cmdMode = page.vsync.empty() && page.hsync.empty();
    long autoLine = 0;
    // A value that is not a whole number counts as off, the same as 0.
    page.hsyncAuto = wholeDecimal(readKeyValue(path, "#HSYNC_AUTO_LINE:", 0), &autoLine) && autoLine != 0;
    page.width = readKeyValue(path, "#WIDTH:", 0);
    page.height = readKeyValue(path, "#HEIGHT:", 0);
    page.addressBytes = readKeyValue(path, "#ADDR_BYTE_COUNT:", 0);
    if (page.width.empty())
        page.width = "368";
    if (page.height.empty())
        page.height = "448";
    if (page.addressBytes.empty())
        page.addressBytes = "3";
    // The numbers 0, 1 and 2 are the ones stored in bits 2 and 3 of the image flags. RGB565 is
    // asked for first, so it wins if both keys are present.
    page.rgbFormat = hasKeyLine(path, "#RGB565") ? 1 : hasKeyLine(path, "#RGB666") ? 2 : 0;
    const std::string order = readKeyValue(path, "#RGB_ORDER:", 0);
    page.rgbOrder = 1; // RBG
    // A missing or unknown order matches no name and leaves the default in place. Case does not
    // matter.
    for (int i = 0; i < 6; ++i)
        if (compareNoCase(order.c_str(), kRgbOrders[i]) == 0)
            page.rgbOrder = i;
    return page;
}

// Reverses the flag layout of storeImageSettings. For example 0x1190 has bit 0 clear for CMD mode,
// order 1 (RBG) in bits 4 to 6, 3 address bytes in bits 7 to 11, and bit 12 set for a second
// command. An invalid block leaves the page as it was.
void applyBlockToImagePage(const uint32_t* words, ImagePage* page) {
    if (!page || !isFormatBlockValid(words))
        return;
    const uint32_t flags = words[kImageFlagsWord];
    page->hsyncAuto = (flags & 2u) != 0;
    page->rgbFormat = int((flags >> 2) & 3u);
    page->rgbOrder = int((flags >> 4) & 7u);
    page->width = std::to_string(words[kImageWidthWord]);
    page->height = std::to_string(words[kImageHeightWord]);
    page->addressBytes = std::to_string((flags >> 7) & 0x1Fu);
    page->cmdMode = (flags & 1u) == 0;
    // The two modes share the same two command words, so just the fields of the stored mode are
    // replaced. The other mode keeps the text it had from the file.
    if (!page->cmdMode) {
        page->vsync = hexText(words[kImageCommand1Word]);
        page->hsync = hexText(words[kImageCommand2Word]);
    } else {
        // Bit 12 separates a second command of 0, shown as "0", from no second command, shown as
        // blank.
        page->cmd1 = hexText(words[kImageCommand1Word]);
        page->cmd2 = (flags & 0x1000u) ? hexText(words[kImageCommand2Word]) : std::string();
    }
}

// Builds one row per "[Name]" entry, with the lengths in cells 2 to 5, and then the stage rows
// from the comma-separated lists. The result always has at least one row.
UserPage userPageFromFile(const char* path) {
    UserPage page;
    page.idText = cleanListText(readKeyValue(path, "[Type],", 0));
    if (page.idText.empty())
        page.idText = "0";
    const std::vector<std::string> firstSizes = splitListText(readKeyValue(path, "[Byte Size],", 0));
    for (int n = 0; n < kMaxCommands; ++n) {
        CommandRow row;
        row.cells[0] = cleanListText(readKeyValue(path, "[Name],", n));
        // The first empty name ends the list. Row 0 is the exception: it gets a default label so
        // that the page is not left without a command.
        if (row.cells[0].empty()) {
            if (n > 0)
                break;
            row.cells[0] = "label_0";
        }
        row.cells[1] = cleanListText(readKeyValue(path, "[Value],", n));
        const std::vector<std::string> sizes =
            n == 0 ? firstSizes : splitListText(readKeyValue(path, "[Byte Size],", n));
        // A missing length falls back to the same column of the first row, then to "0". If the
        // second row lists two sizes, its third and fourth come from row one.
        for (size_t i = 0; i < 4; ++i)
            row.cells[2 + i] = lengthCodeText(sizeCode(cellAt(sizes, i, cellAt(firstSizes, i, "0").c_str())));
        page.rows.push_back(row);
    }
    const std::vector<std::string> labels = splitListText(readKeyValue(path, "[Table],", 0));
    const std::vector<std::string> colours = splitListText(readKeyValue(path, "[Color],", 0));
    const std::vector<std::string> widths = splitListText(readKeyValue(path, "[Width],", 0));
    const std::vector<std::string> rates = splitListText(readKeyValue(path, "[SDR/DDR],", 0));
    std::vector<std::string> mappings = splitListText(readKeyValue(path, "[Bit Mapping],", 0));
    // Without a "[Bit Mapping]" list the mapping is worked out from two older lists: both LSB
    // gives 1, neither 2, only the first 3, only the second 4. A missing entry counts as not LSB,
    // so "LSB,MSB" with "LSB" gives 1 and 2.
    if (mappings.empty()) {
        const std::vector<std::string> order = splitListText(readKeyValue(path, "[MSB/LSB],", 0));
        const std::vector<std::string> significant =
            splitListText(readKeyValue(path, "[SignificantBit],", 0));
        const size_t n = order.size() > significant.size() ? order.size() : significant.size();
        for (size_t i = 0; i < n; ++i) {
            const bool a = i < order.size() && compareNoCase(order[i].c_str(), "LSB") == 0;
            const bool b = i < significant.size() && compareNoCase(significant[i].c_str(), "LSB") == 0;
            mappings.push_back(std::to_string(a && b ? 1 : !a && !b ? 2 : a ? 3 : 4));
        }
    }
    static const char* const kColours[4] = {"1", "2", "3", "4"};
    static const char* const kLines[4] = {"1", "1", "1", "2"};
    for (int r = 0; r < kProfileStages; ++r) {
        StageRow& s = page.stages[r];
        s.cells[0] = cellAt(labels, size_t(r), "");
        if (s.cells[0].empty())
            s.cells[0] = labelText("stage_%d", r);
        s.cells[1] = cellAt(colours, size_t(r), kColours[r]);
        s.cells[2] = cellAt(widths, size_t(r), kLines[r]);
        s.cells[3] = cellAt(rates, size_t(r), "SDR");
        s.cells[4] = cellAt(mappings, size_t(r), "2");
    }
    return page;
}

// Reads four header forms. Bits 30 and 29 mean one word per command, bit 30 alone three words per
// command, bit 31 alone two words per command with shared lengths, and none of them a single
// command. For example 0xE0000C44 is the compact form with 4 stages, 2 commands and profile ID 3.
void applyBlockToUserPage(const uint32_t* words, UserPage* page) {
    if (!page || !isFormatBlockValid(words))
        return;
    const uint32_t h = words[kFormatHeaderWord];
    const bool b29 = (h >> 29) & 1u, b30 = (h >> 30) & 1u, b31 = (h >> 31) & 1u;
    int stages = int(h & 0x1F);
    // The page has room for four stage rows, and a stored 0 is shown as one stage.
    stages = stages == 0 ? 1 : stages > 4 ? 4 : stages;
    // The three-word form is held to five commands, the same limit that storeUserFormat applies
    // when a page does not fit the compact form.
    const int limit = b30 && !b29 ? 5 : 16;
    int count = !b30 && !b31 ? 1 : int((h >> 5) & 0x1F);
    count = count < 1 ? 1 : count > limit ? limit : count;
    // The single-command form keeps an eight-bit number where the others keep the command count,
    // and it is shown as the ID. The two-word form has no ID, so 0 is shown.
    const uint32_t id = b30 ? (h >> 10) & 0xFF : !b31 ? (h >> 5) & 0xFF : 0;
    page->idText = std::to_string(id);
    // Where the stage words stand in each form.
    const int stageAt = b30 ? 10 : b31 ? 10 + 2 * count : 11;
    // The block holds no labels, so the rows are rebuilt with numbered ones and file labels do not
    // survive.
    page->rows.clear();
    for (int r = 0; r < count; ++r) {
        CommandRow row;
        row.cells[0] = labelText("label_%d", r);
        if (b30 && b29) {
            // One word per command, after the stage words: the value in bits 0 to 7, a
            // value-present flag in bit 9, and four five-bit byte counts from bit 10 up.
            const uint32_t w = wordAt(words, stageAt + stages + r);
            if (w & 0x200u)
                row.cells[1] = hexText(w & 0xFF);
            for (int i = 0; i < 4; ++i)
                row.cells[2 + i] = storedLengthText((w >> (10 + 5 * i)) & 0x1F, 31);
        } else if (b30) {
            // Three words per command: the flag, the full 32-bit value, then four byte-wide length
            // codes with the command length lowest.
            const int at = stageAt + stages + 3 * r;
            if (wordAt(words, at) & 0x200u)
                row.cells[1] = hexText(wordAt(words, at + 1));
            for (int i = 0; i < 4; ++i)
                row.cells[2 + i] = storedLengthText((wordAt(words, at + 2) >> (8 * i)) & 0xFF, 255);
        } else {
            // In these forms the lengths belong to the stage words, so every row shows the same
            // ones, and columns past the stored stage count show "0".
            const bool hasValue = b31 ? (wordAt(words, 10 + 2 * r) & 0x200u) != 0 : (h & 0x4000u) != 0;
            if (hasValue)
                row.cells[1] = hexText(b31 ? wordAt(words, 11 + 2 * r) : wordAt(words, 10));
            for (int i = 0; i < 4; ++i)
                row.cells[2 + i] =
                    i < stages ? storedLengthText((wordAt(words, stageAt + i) >> 14) & 0xFF, 255) : "0";
        }
        page->rows.push_back(row);
    }
    // Stage rows past the stored count keep the text the page already had.
    for (int r = 0; r < stages; ++r) {
        const uint32_t w = wordAt(words, stageAt + r);
        StageRow& s = page->stages[r];
        s.cells[0] = labelText("stage_%d", r);
        s.cells[1] = std::to_string((w >> 2) & 0xF);
        s.cells[2] = std::to_string((w >> 22) & 0xF);
        s.cells[3] = (w >> 26) & 1u ? "DDR" : "SDR";
        s.cells[4] = mappingText((w >> 27) & 1u, (w >> 28) & 1u);
    }
}

UserPage userPageFromProfile(const QSPIUserProfile& p) {
    UserPage page;
    page.idText = std::to_string(p.profileId);
    // The record's count is clamped before it is used as an index, so a bad count cannot read past
    // the command array.
    const int count = p.commandCount < 1 ? 1 : p.commandCount > kMaxCommands ? kMaxCommands : p.commandCount;
    for (int r = 0; r < count; ++r) {
        const QSPICommandDef& c = p.commands[r];
        CommandRow row;
        const char* fields[6] = {c.reportLabel, c.commandValue, c.commandBits,
                                 c.addressBits, c.dummyBits,    c.dataBits};
        for (int i = 0; i < 6; ++i)
            row.cells[i] = fromUtf8(fields[i]);
        page.rows.push_back(row);
    }
    for (int s = 0; s < kProfileStages; ++s) {
        StageRow& st = page.stages[s];
        st.cells[0] = fromUtf8(p.stageLabels[s]);
        st.cells[1] = std::to_string(p.stageColorIds[s]);
        st.cells[2] = std::to_string(p.stageIoLines[s]);
        st.cells[3] = fromUtf8(p.stageRates[s]);
        st.cells[4] = std::to_string(p.stageMappings[s]);
    }
    return page;
}

// Bits divided by lines gives the edge count: 32 bits on 4 lines are 8 edges. Empty or non-numeric
// bit text reads as 0 and ends as "Invalid", while an exact "0" is a skipped stage.
std::string describeStage(const std::string& bitsText, const std::string& linesText) {
    const std::string b = trimmedText(bitsText);
    if (b == "0")
        return "Skip (0 bit)";
    // Decimal values as the page reads them: the leading digits, 0 for none.
    const long lines = std::strtol(trimmedText(linesText).c_str(), nullptr, 10);
    const bool validLines = lines == 1 || lines == 2 || lines == 4 || lines == 8;
    char buf[160];
    if (compareNoCase(b.c_str(), "End") == 0) {
        if (!validLines)
            return "Until CS HIGH";
        // The length of an open-ended stage is unknown, so edges are given per byte: 4 lines need
        // 2, 8 lines need 1.
        const long edges = 8 / lines;
        std::snprintf(buf, sizeof buf, "Until CS HIGH; %ld I/O line%s; %ld CLK edge%s/byte (auto)", lines,
                      lines == 1 ? "" : "s", edges, edges == 1 ? "" : "s");
        return buf;
    }
    const long bits = std::strtol(b.c_str(), nullptr, 10);
    if (bits <= 0 || !validLines)
        return "Invalid";
    std::snprintf(buf, sizeof buf, "%ld bits; %ld CLK edges; %ld I/O line%s", bits, bits / lines, lines,
                  lines == 1 ? "" : "s");
    return buf;
}

// A row outside the list falls back to the first one. With no rows at all the bit text is empty,
// so a stage reads "Invalid".
std::string stageFlowText(const UserPage& page, int row, std::string (&results)[kProfileStages]) {
    if (row < 0 || row >= int(page.rows.size()))
        row = 0;
    char buf[256];
    std::snprintf(buf, sizeof buf, "Stage Flow for CMD #%d (shared Stage header)\r\nCS LOW\r\n", row + 1);
    std::string text = buf;
    for (int s = 0; s < kProfileStages; ++s) {
        results[s] = page.rows.empty()
                         ? describeStage("", page.stages[s].cells[2])
                         : describeStage(page.rows[size_t(row)].cells[2 + s], page.stages[s].cells[2]);
        // The buffer holds one stage at a time, so a very long label cuts its own line short and
        // leaves the others whole.
        std::snprintf(buf, sizeof buf, "  ->  %-8s: %s%s", page.stages[s].cells[0].c_str(),
                      results[s].c_str(), s == 1 ? "\r\n" : "");
        text += buf;
    }
    return text + "\r\n  ->  CS HIGH";
}

void setCommandCount(UserPage* page, int n) {
    n = n < 1 ? 1 : n > kMaxCommands ? kMaxCommands : n;
    while (int(page->rows.size()) < n) {
        CommandRow row;
        if (!page->rows.empty())
            row = page->rows.back();
        else
            for (int i = 2; i < 6; ++i)
                row.cells[i] = "0";
        // A new row copies the last row's lengths but not its value, because storeUserFormat
        // refuses two rows with the same value and command length. It also accepts a blank value
        // in the last row only, so after adding several rows the earlier ones need values before
        // saving.
        row.cells[0] = labelText("label_%d", int(page->rows.size()));
        row.cells[1].clear();
        page->rows.push_back(row);
    }
    page->rows.resize(size_t(n));
}

// Overwrites the shared stage rows, which affects every command, but sets lengths on the chosen
// row alone. That row's label and value stay.
void applyPreset(UserPage* page, int row) {
    static const char* const kPreset[4][4] = {
        {"1", "1", "SDR", "2"}, {"2", "1", "SDR", "2"}, {"3", "1", "SDR", "2"}, {"4", "4", "SDR", "1"}};
    for (int s = 0; s < kProfileStages; ++s) {
        page->stages[s].cells[0] = labelText("stage_%d", s);
        for (int i = 0; i < 4; ++i)
            page->stages[s].cells[1 + i] = kPreset[s][i];
    }
    if (page->rows.empty())
        setCommandCount(page, 1);
    if (row < 0 || row >= int(page->rows.size()))
        row = 0;
    CommandRow& r = page->rows[size_t(row)];
    r.cells[2] = "32";
    r.cells[3] = "0";
    r.cells[4] = "0";
    r.cells[5] = "End";
}

// Checks the whole page first, then builds the block in a copy, so a failed check cannot leave
// `words` half written. `words` must point to a full block, though its content need not be valid.
bool storeUserFormat(const UserPage& page, uint32_t* words, const char** message) {
    const char* unused = nullptr;
    const char** msg = message ? message : &unused;
    const auto fail = [msg](const char* text) {
        *msg = text;
        return false;
    };
    long id = 0;
    const std::string idText = trimmedText(page.idText);
    if (!idText.empty() && (!wholeDecimal(idText, &id) || id < 0 || id > 15))
        return fail("Profile ID must be 0 to 15.");
    const int n = int(page.rows.size());
    struct Parsed {
        bool hasValue;
        uint32_t value;
        int bits; // command length
        int codes[4];
    };
    std::vector<Parsed> parsed;
    int blanks = 0;
    for (int r = 0; r < n; ++r) {
        const CommandRow& row = page.rows[size_t(r)];
        const std::string label = cleanListText(row.cells[0]);
        const std::string value = cleanListText(row.cells[1]);
        if (label.empty() || (!value.empty() && !isHexText(value)))
            return fail("Each CMD requires a Report Label and an optional hexadecimal Command Value.");
        // The blank row acts as the fallback for commands that match no other row, which is why it
        // has to come last.
        if (value.empty() && (++blanks > 1 || r != n - 1))
            return fail("Only one blank Command Value is allowed, and it must be the last CMD row.");
        Parsed p{!value.empty(), 0, 0, {0, 0, 0, 0}};
        bool afterEnd = false;
        for (int i = 0; i < 4; ++i) {
            if (!parseBitLength(row.cells[2 + i], &p.codes[i]))
                return fail("CMD Stage Bit Length must be 0 (Skip), a positive multiple of 8, or End.");
            // After End a finite length is refused, since an open-ended stage runs until CS goes
            // high and leaves no room for another.
            if (afterEnd && p.codes[i] != 255 && p.codes[i] != 0)
                return fail("An active Stage cannot follow End. Set every later Stage to 0 (Skip).");
            afterEnd = afterEnd || p.codes[i] == 255;
        }
        // End in the command column is turned into 0 so that the range test below rejects it
        // together with Skip.
        p.bits = p.codes[0] == 255 ? 0 : 8 * p.codes[0];
        if (p.bits < 8 || p.bits > 32)
            return fail(
                "Every CMD row must use a finite Command length from 8 to 32 bits, including the blank "
                "fallback row.");
        if (p.hasValue) {
            parseUnsignedText(value.c_str(), 16, &p.value);
            // An 8-bit command can hold up to FF. The 32-bit case is left out because shifting a
            // 32-bit one by 32 is undefined, and any value fits there.
            if (p.bits < 32 && p.value > (1u << p.bits) - 1)
                return fail("Command Value does not fit in its Command Bit Length.");
        }
        // Value and length count together: 02 with 8 bits and 02 with 16 bits may stand side by
        // side.
        for (const Parsed& q : parsed)
            if (p.hasValue && q.hasValue && p.value == q.value && p.bits == q.bits)
                return fail("Command Value and Command Bit Length must be unique for each CMD row.");
        parsed.push_back(p);
    }
    const bool compact = fitsCompactForm(page.rows);
    if (n < 1 || n > kMaxCommands || (n > 5 && !compact))
        return fail(
            "Up to 16 CMD definitions are supported. CMD 6-16 require Command Value 00-FF and each fixed "
            "Stage length to be 0-240 bits (or End).");
    uint32_t stageWords[kProfileStages];
    for (int s = 0; s < kProfileStages; ++s) {
        const StageRow& st = page.stages[s];
        long colour = 0, lines = 0;
        int mapping = 0;
        const std::string colourText = trimmedText(st.cells[1]);
        const std::string rate = trimmedText(st.cells[3]);
        const bool ok =
            !cleanListText(st.cells[0]).empty() &&
            (colourText.empty() || (wholeDecimal(colourText, &colour) && colour >= 0 && colour <= 15)) &&
            wholeDecimal(st.cells[2], &lines) && (lines == 1 || lines == 2 || lines == 4 || lines == 8) &&
            (compareNoCase(rate.c_str(), "SDR") == 0 || compareNoCase(rate.c_str(), "DDR") == 0) &&
            parseMapping(st.cells[4], &mapping);
        if (!ok)
            return fail(
                "Shared Stage rows require Color ID 0-15, I/O Lines 1/2/4/8, Rate SDR/DDR and Mapping 1-4.");
        // The cycle field is the clock edges per byte, 8 divided by the lines, which the check
        // above has made nonzero. The byte field stays 0 because lengths are stored per command.
        // Mappings 1 and 3 set the first LSB flag, 1 and 4 the second.
        stageWords[s] = makeStageWord(uint32_t(s), uint32_t(colour), uint32_t(8 / lines), 0, uint32_t(lines),
                                      compareNoCase(rate.c_str(), "DDR") == 0, mapping == 1 || mapping == 3,
                                      mapping == 1 || mapping == 4);
    }
    uint32_t copy[kWordCount];
    std::memcpy(copy, words, sizeof copy);
    if (!isFormatBlockValid(copy))
        writeBuiltInBlock(copy);
    // Clearing from the header on removes leftovers of a longer earlier format, while the words
    // below the header keep their content.
    for (int i = kFormatHeaderWord; i < kWordCount; ++i)
        copy[i] = 0;
    // Bits 31 and 30 mark the form and the low 4 is the stage count. The command count starts at
    // bit 5, the ID at bit 10, and bit 29 marks the compact form.
    copy[kFormatHeaderWord] =
        0xC0000004u | uint32_t(n) << 5 | uint32_t(id) << 10 | (compact ? 0x20000000u : 0u);
    for (int s = 0; s < kProfileStages; ++s)
        copy[10 + s] = stageWords[s];
    for (int r = 0; r < n; ++r) {
        const Parsed& p = parsed[size_t(r)];
        if (compact) {
            // For value 02 with 8 command bits, 24 address bits, no dummy and End, the codes 1, 3,
            // 0 and 31 give 0x3E018602.
            uint32_t w = (p.value & 0xFF) | (p.hasValue ? 0x200u : 0u);
            for (int i = 0; i < 4; ++i)
                w |= uint32_t(p.codes[i] == 255 ? 31 : p.codes[i]) << (10 + 5 * i);
            copy[14 + r] = w;
        } else {
            // Five commands of three words end at word 28. The same lengths as in the compact
            // example would give 0xFF000301 as the third word.
            copy[14 + 3 * r] = p.hasValue ? 0x200u : 0u;
            copy[15 + 3 * r] = p.value;
            copy[16 + 3 * r] = uint32_t(p.codes[0]) | uint32_t(p.codes[1]) << 8 | uint32_t(p.codes[2]) << 16 |
                               uint32_t(p.codes[3]) << 24;
        }
    }
    // The checksum goes in last, when the header and the words it covers are final.
    const int at = checksumIndex(copy);
    copy[at] = blockChecksum(copy, at);
    std::memcpy(words + kBlockMagicWord, copy + kBlockMagicWord,
                sizeof(uint32_t) * (kWordCount - kBlockMagicWord));
    return true;
}

} // namespace qspi

/*
 * Turns the math channel's formula lists into lines of decimal words and text and back, and takes
 * the earlier layout apart by byte offsets. In layout 1 marked words frame each configuration,
 * while its name, formulas and operands pass through as raw lines that keep their own line ends.
 * The reader makes one forward pass and stops at the first problem with a code and a count, the
 * pair that configurationFileMessage words for the user. The functions share no changing state;
 * they meet in the constants and in the order of the lines, so reader and writer must change
 * together.
 */
#include "plugins/math/MathConfigFile.h"

#include "engine/foundation/SafeSaveFile.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vqmath {

namespace {

// Each mark is a single high bit, so a line is recognised by testing that bit, while the version
// and the count keep their number in the low 16 bits: two configurations give 0x10000002, written
// as 268435458.
constexpr uint32_t kHeaderWord = 0x80000000u;
constexpr uint32_t kVersionWord = 0x20000001u;
constexpr uint32_t kVersionMark = 0x20000000u;
constexpr uint32_t kCountMark = 0x10000000u;
constexpr uint32_t kConfigStart = 0x08000000u;
constexpr uint32_t kConfigEnd = 0x04000000u;
constexpr uint32_t kFileEnd = 0x40000000u;
// A line of the reader, with its NUL.
constexpr int kMathLineSize = 1024;
// The earlier layout is read whole; a larger file is none of ours.
constexpr long kEarlierFileLimit = 16L << 20;

// The leading decimal number of a line as a 32-bit word; 0 when there is none.
uint32_t lineWord(const char* line) {
    // The writer prints words as signed 32-bit numbers, so kHeaderWord stands in the file as
    // -2147483648; the way through int64_t brings back the same bits. A name line starting with
    // '#' gives 0 and so carries no mark.
    return uint32_t(int64_t(strtoll(line, nullptr, 10)));
}

struct LineReader {
    FILE* f;
    char line[kMathLineSize];
    // fgets leaves the line end in the text and stops at 1023 characters, so a longer line comes
    // back in pieces, each counted as a line.
    bool next() { return fgets(line, sizeof line, f) != nullptr; }
};

} // namespace

std::string configurationFilePath() {
    char folder[260] = {};
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder) || !folder[0])
        return std::string();
    folder[sizeof folder - 1] = 0;
    // Nothing is put between folder and name, so the folder must end with its own separator.
    return std::string(folder) + "VqMath.txt";
}

bool readConfigurationList(const std::string& path, std::vector<MathConfiguration>* list, int* code,
                           int* count) {
    list->clear();
    *count = 0;
    FILE* f = nullptr;
    if (path.empty() || vqplugin::openFileUtf8(&f, path.c_str(), "r") != 0 || !f) {
        *code = kReadOpenFailed;
        return false;
    }
    LineReader r{f, {}};
    // From here on the file is open, so each early return goes through this closer; configurations
    // already pushed to the list stay there.
    const auto fail = [&](int c, int n) {
        fclose(f);
        *code = c;
        *count = n;
        return false;
    };
    if (!r.next())
        return fail(kReadUnexpectedEnd, 0);
    if (!r.next())
        return fail(kReadUnexpectedEnd, 0);
    const uint32_t version = lineWord(r.line);
    if (!(version & kVersionMark))
        return fail(kReadNoVersion, 0);
    if ((version & 0xFFFF) != 1)
        return fail(kReadVersionUnsupported, 0);
    if (!r.next())
        return fail(kReadUnexpectedEnd, 0);
    const uint32_t amount = lineWord(r.line);
    if (!(amount & kCountMark))
        return fail(kReadNoCount, 0);
    const int configurations = int(amount & 0xFFFF);
    for (int c = 0; c < configurations; ++c) {
        if (!r.next()) // the start word
            return fail(kReadUnexpectedEnd, 0);
        if (!r.next())
            return fail(kReadUnexpectedEnd, 0);
        const int64_t lines = strtoll(r.line, nullptr, 10);
        if (lines < 0)
            return fail(kReadNegativeItemCount, int(lines));
        // The count covers the name, the two count lines, the formulas and the operands: two
        // formulas and one operand make 6, and 3 is the least.
        if (lines < 3)
            return fail(kReadTooFewItems, int(lines));
        // Lines past the count are counted, not kept.
        std::vector<std::string> items;
        int64_t collected = 0;
        for (;;) {
            if (!r.next())
                return fail(kReadUnexpectedEnd, 0);
            if (lineWord(r.line) & kConfigEnd)
                break;
            // Counting goes on past the declared number so that the error can report how many
            // lines were found.
            if (++collected <= lines)
                items.emplace_back(r.line);
        }
        if (collected != lines)
            return fail(kReadBadItemCount, int(collected));
        // The formula count must leave room for the operand count's line.
        const int64_t formulas = strtoll(items[1].c_str(), nullptr, 10);
        if (formulas < 0 || formulas > lines - 3)
            return fail(kReadBadFormulaCount, int(formulas));
        MathConfiguration m;
        m.name = items[0].substr(1);
        m.formulas.assign(items.begin() + 2, items.begin() + 2 + formulas);
        // Index 2 + formulas holds the operand count, which is passed over: the operands are the
        // lines left. With 6 lines and 2 formulas they start at index 5.
        m.operands.assign(items.begin() + 3 + formulas, items.end());
        list->push_back(std::move(m));
    }
    fclose(f);
    *code = kReadDone;
    *count = 0;
    return true;
}

bool writeConfigurationList(const std::string& path, const std::vector<MathConfiguration>& list) {
    if (path.empty())
        return false;
    std::string text;
    char number[24];
    const auto word = [&](int64_t v) {
        snprintf(number, sizeof number, "%d\n", int32_t(uint32_t(v)));
        text += number;
    };
    word(kHeaderWord);
    word(kVersionWord);
    word(kCountMark + (list.size() & 0xFFFF));
    for (const MathConfiguration& m : list) {
        word(kConfigStart);
        word(int64_t(m.formulas.size() + m.operands.size() + 3));
        // The name brings its own line end; without one the count below would run on in the same
        // line.
        text += "#" + m.name;
        word(int64_t(m.formulas.size()));
        for (const std::string& s : m.formulas)
            text += s;
        word(int64_t(m.operands.size()));
        for (const std::string& s : m.operands)
            text += s;
        word(kConfigEnd);
    }
    word(kFileEnd);
    SafeSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(text.data(), qint64(text.size()));
    return out.commit();
}

std::string configurationFileMessage(int code, int count) {
    switch (code) {
    case 0:
        return "Error: Fail To Open The The Configure File";
    case 1:
        return "Error: Header Flag";
    case 2:
        return "Error: Fail To Get The Version Number";
    case 3:
        return "Error: Fail To Get The Configure Amount";
    case 5:
        return "Error: Incompatible Configure Item Amount";
    case 6:
        return "Error: End Flag";
    case 7:
        return "Error: Configure Name";
    case 9:
        return "Error: Empty String Of Math List Item";
    case 11:
        return "Error: Empty String Of Operand Text";
    case 13:
        return "Error: Unknown Label";
    case 15:
        return "Error: The Math Version Is Not Supported Now";
    case 16:
        return "Error: Configure File End With Unexcepted Behavior";
    case 17:
        return "Error: Fail To Pin The Position Of The Start Of Configure";
    case 18:
        return "Error: Fail To Pin The Position Of The End Of Configure";
    case 19:
        return "Error: No Enough Infomation For Rebuilding Configure List";
    case 20:
        return "Error: Illegal Value of Configure Item Amount";
    case 4:
    case 8:
    case 10:
    case 12:
    case 14: {
        static const char* const kCounted[] = {
            "Error: Illegal Value Of The Configure Amount", "Error: Illegal Value Of The Math List Items",
            "Error: Illegal Value Of The Operand Amount", "Error: Illegal Value Of Label Amount",
            "Error: Illegal Value Of Channel Amount"};
        // Codes 8, 10, 12 and 14 map to entries 1 to 4, as (10 - 6) / 2 = 2; code 4 takes entry 0.
        return vqplugin::formatText("%s, Got %d", kCounted[code == 4 ? 0 : (code - 6) / 2], count);
    }
    default:
        return "Error: Unknown Message";
    }
}

bool readEarlierLayout(const std::string& path, EarlierMathFile* out) {
    *out = EarlierMathFile();
    FILE* f = nullptr;
    if (path.empty() || vqplugin::openFileUtf8(&f, path.c_str(), "rb") != 0 || !f)
        return false;
    std::string bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0 && long(bytes.size()) <= kEarlierFileLimit)
        bytes.append(chunk, got);
    fclose(f);
    if (long(bytes.size()) > kEarlierFileLimit)
        return false;
    const size_t size = bytes.size();
    // N: the number before the first line end within the first 32 bytes.
    const size_t firstEnd = bytes.find('\n');
    if (firstEnd == std::string::npos || firstEnd >= 32)
        return false;
    const long long n = strtoll(bytes.substr(0, firstEnd).c_str(), nullptr, 10);
    if (n <= 0 || uint64_t(n) > size)
        return false;
    // K between the file's first two commas; the records right after the second.
    const size_t comma1 = bytes.find(',');
    // Searching from npos + 1 would wrap to 0 and start over at the beginning, so a missing first
    // comma is passed on as it is.
    const size_t comma2 = comma1 == std::string::npos ? comma1 : bytes.find(',', comma1 + 1);
    if (comma2 == std::string::npos)
        return false;
    const long long k = strtoll(bytes.substr(comma1 + 1, comma2 - comma1 - 1).c_str(), nullptr, 10);
    const size_t first = comma2 + 1;
    // The records lie after the second comma but the trailer's start is reckoned from N, so both
    // ends are checked against the size: N = 200 and K = 2 put the trailer at 456.
    if (k < 0 || k > vqplugin::kMaxLabelRecords || first + size_t(k) * 128 > size ||
        uint64_t(n) + uint64_t(k) * 128 > size)
        return false;
    // The Math List: the whole lines after the first, before the field line.
    for (size_t lineStart = firstEnd + 1;;) {
        const size_t end = bytes.find('\n', lineStart);
        if (end == std::string::npos || end > comma1)
            break;
        const size_t textEnd = end > lineStart && bytes[end - 1] == '\r' ? end - 1 : end;
        out->formulas.push_back(bytes.substr(lineStart, textEnd - lineStart));
        lineStart = end + 1;
    }
    for (long long i = 0; i < k; ++i) {
        vqplugin::LabelRecord r;
        // The records can start at any byte offset in the text, so they are copied out, not read
        // through a cast pointer.
        memcpy(&r, bytes.data() + first + size_t(i) * 128, sizeof r);
        // Each field cut at its size.
        r.name[sizeof r.name - 1] = 0;
        r.channels[vqplugin::kLabelRecordChannels - 1] = vqplugin::kLabelChannelEnd;
        out->records.push_back(r);
    }
    // The trailer: 256 bytes at most, NULs skipped, ended by ';'.
    std::string line;
    const size_t from = size_t(n) + size_t(k) * 128;
    for (size_t i = from; i < size && i < from + 256; ++i) {
        const char c = bytes[i];
        if (c == 0 || c == '\r')
            continue;
        if (c == ';')
            break;
        if (c == '\n') {
            out->trailer.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // The text after the last line end counts as a line even when empty, so the trailer has at
    // least one entry.
    out->trailer.push_back(line);
    return true;
}

} // namespace vqmath

/*
 * Moves QSPI settings between disk and memory: JSON profiles and profile sets in both directions,
 * and the CSV and text settings files into the words of a format block or an ImageSettings record.
 * The public readers work on a local copy and hand it over only when parsing succeeds, so a
 * refused file leaves the caller's data alone. Functions that change a block start from the
 * built-in one if the given block is invalid, and recompute the checksum last. loadFormatFiles
 * chains the two block readers, and each continues from the block the previous step left.
 */
#include "plugins/qspi/QspiFiles.h"
#include "engine/foundation/JsonDoc.h"
#include "engine/foundation/SafeSaveFile.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/qspi/QspiImage.h"
#include "plugins/qspi/QspiSettings.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qspi {

namespace {

// Written by profileSetText and demanded by headerIs, so changing it would make existing JSON
// files unreadable.
const char kFormatName[] = "VqQSPI.UserDefineFormat";
const char kSetPathError[] = "Invalid JSON profile set or path.";
const char kProfilePathError[] = "Invalid JSON profile or path.";
const char kOpenError[] = "Cannot open the JSON file.";
const char kSizeError[] = "JSON file size is invalid.";
const char kSetInvalid[] = "JSON profile set is invalid or incomplete.";
const char kProfileInvalid[] = "JSON profile is invalid or incomplete.";

// A null message clears the buffer, which is how the readers report success. Text longer than the
// buffer is cut but stays terminated.
void putError(char* error, int size, const char* message) {
    if (!error || size <= 0)
        return;
    snprintf(error, size_t(size), "%s", message ? message : "");
}

// A regular file only: a device or a pipe named by a capture file must not
// block or stream the reader.
bool isRegular(const char* path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is accepted.
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file within `limit`; the message of the first failure.
const char* readJsonFile(const char* path, int limit, QByteArray* text) {
    QFile f(QString::fromUtf8(path));
    // The type test comes before open, because opening a pipe could already block.
    if (!isRegular(path) || !f.open(QIODevice::ReadOnly))
        return kOpenError;
    // An empty file is refused here. The read below asks for one byte more than the limit, so a
    // file that has grown since this measurement shows up as too large instead of being cut
    // unnoticed.
    const qint64 n = f.size();
    if (n <= 0 || n > limit)
        return kSizeError;
    *text = f.read(limit + 1);
    // A file that changed under the reader is not the file that was measured.
    if (text->size() <= 0 || text->size() > limit)
        return text->isEmpty() ? kOpenError : kSizeError;
    return nullptr;
}

// --- JSON values, through the project's parser ---

bool jsonInt(const vqjson::Value& v, int64_t lo, int64_t hi, int32_t* out) {
    if (!v.isNumber())
        return false;
    const double d = v.toDouble();
    // A value such as 3.0 passes as 3, while 3.5 and NaN fail the floor test. The range is checked
    // before the cast because converting an out-of-range double to an integer is undefined.
    if (std::floor(d) != d || d < double(lo) || d > double(hi))
        return false;
    *out = int32_t(d);
    return true;
}

// A string that fits its field with its terminating zero; a zero byte inside
// would cut the text silently, so it does not fit either.
bool jsonText(const vqjson::Value& v, char* field, int fieldSize) {
    if (!v.isString())
        return false;
    // The size is counted in bytes, not characters, so a 16-byte field takes at most 15 bytes of
    // text.
    const QByteArray b = v.toBytes();
    if (b.size() >= fieldSize || b.contains('\0'))
        return false;
    // Clearing the whole field first keeps bytes of an earlier, longer text from staying behind
    // the new one.
    memset(field, 0, size_t(fieldSize));
    memcpy(field, b.constData(), size_t(b.size()));
    return true;
}

// `stride` is the distance from one target to the next: the size of a command record when the same
// field is filled across records, or the field size for a plain array. A failure can leave earlier
// elements written, so callers pass a scratch record.
bool jsonTextArray(const vqjson::Value& v, int count, char* first, int fieldSize, int stride) {
    if (!v.isArray() || v.size() != count)
        return false;
    for (int i = 0; i < count; ++i)
        if (!jsonText(v.at(i), first + i * stride, fieldSize))
            return false;
    return true;
}

bool jsonIntArray(const vqjson::Value& v, int32_t* out) {
    if (!v.isArray() || v.size() != kProfileStages)
        return false;
    // Collected in a local array so that a bad element leaves `out` unchanged.
    int32_t r[kProfileStages];
    for (int i = 0; i < kProfileStages; ++i)
        if (!jsonInt(v.at(i), INT32_MIN, INT32_MAX, &r[i]))
            return false;
    memcpy(out, r, sizeof r);
    return true;
}

// The members of a profile object after its id and command count, into `p`.
bool readProfileMembers(const vqjson::Value& o, QSPIUserProfile* p) {
    // The count is read first because it fixes the length each command array must have, and its
    // range keeps the writes below inside the command table.
    if (!jsonInt(o.member("commandCount"), 1, kMaxCommands, &p->commandCount))
        return false;
    const int n = p->commandCount;
    const int stride = int(sizeof(QSPICommandDef));
    QSPICommandDef* c = p->commands;
    if (!jsonTextArray(o.member("reportLabels"), n, c->reportLabel, 64, stride) ||
        !jsonTextArray(o.member("commandValues"), n, c->commandValue, 16, stride) ||
        !jsonTextArray(o.member("commandBits"), n, c->commandBits, 16, stride) ||
        !jsonTextArray(o.member("addressBits"), n, c->addressBits, 16, stride) ||
        !jsonTextArray(o.member("dummyBits"), n, c->dummyBits, 16, stride) ||
        !jsonTextArray(o.member("dataBits"), n, c->dataBits, 16, stride) ||
        !jsonTextArray(o.member("stageLabels"), kProfileStages, p->stageLabels[0], 64, 64) ||
        !jsonIntArray(o.member("stageColorIds"), p->stageColorIds) ||
        !jsonIntArray(o.member("stageIoLines"), p->stageIoLines) ||
        !jsonTextArray(o.member("stageRates"), kProfileStages, p->stageRates[0], 8, 8) ||
        !jsonIntArray(o.member("stageMappings"), p->stageMappings))
        return false;
    return true;
}

// An empty string is valid JSON and passes jsonText, so labels need this separate test once the
// members are read.
bool labelsPresent(const QSPIUserProfile& p, const char** message) {
    for (int i = 0; i < p.commandCount; ++i)
        if (!p.commands[i].reportLabel[0]) {
            *message = "Report Label cannot be empty.";
            return false;
        }
    for (int k = 0; k < kProfileStages; ++k)
        if (!p.stageLabels[k][0]) {
            *message = "Stage Label cannot be empty.";
            return false;
        }
    return true;
}

bool headerIs(const vqjson::Value& root, int version) {
    int32_t v = 0;
    // The version must match exactly, so a newer file is refused and not read in part.
    return root.isObject() && root.member("format").isString() && root.member("format").toBytes() == kFormatName &&
           jsonInt(root.member("version"), INT32_MIN, INT32_MAX, &v) && v == version;
}

// A version-1 text, already within its size: the message of its failure.
const char* parseProfileText(const QByteArray& text, QSPIUserProfile* out) {
    vqjson::Document doc;
    if (!doc.parse(text) || !headerIs(doc.root(), 1))
        return kProfileInvalid;
    const vqjson::Value o = doc.root();
    std::unique_ptr<QSPIUserProfile> p(new QSPIUserProfile);
    // Defaults go in first because the file fills just commandCount rows, and the remaining rows
    // must still hold defined content.
    setProfileDefaults(p.get(), 0);
    // A single-profile file may carry an ID up to 255. readProfileSetFile maps the larger ones
    // onto its last slot.
    if (!o.member("enabled").isBool() || !jsonInt(o.member("profileId"), 0, 255, &p->profileId) ||
        !readProfileMembers(o, p.get()))
        return kProfileInvalid;
    p->enabled = o.member("enabled").toBool() ? 1 : 0;
    const char* message = nullptr;
    if (!labelsPresent(*p, &message))
        return message;
    *out = *p;
    return nullptr;
}

// --- writing ---

void appendf(QByteArray* out, const char* format, int value) {
    char b[32];
    snprintf(b, sizeof b, format, value);
    out->append(b);
}

template <class Field> void writeTextArray(QByteArray* out, const QSPIUserProfile& p, int count, Field field) {
    out->append('[');
    for (int i = 0; i < count; ++i) {
        if (i)
            out->append(", ");
        // The reference keeps the array type, so sizeof gives the field width of 64, 16 or 8
        // bytes. The callbacks return references to arrays for this reason; a plain pointer would
        // give the pointer's size.
        const auto& f = field(p, i);
        writeJsonString(out, f, int(sizeof f));
    }
    out->append(']');
}

void writeIntArray(QByteArray* out, const int32_t* v) {
    out->append('[');
    for (int i = 0; i < kProfileStages; ++i) {
        if (i)
            out->append(", ");
        appendf(out, "%d", v[i]);
    }
    out->append(']');
}

// --- the working-folder files ---

// Each line of a text file, cut to `limit` bytes (the rest of a longer line
// is dropped), trimmed of blanks at both ends.
template <class Take> bool forEachLine(const char* path, size_t limit, Take take) {
    if (!path || !path[0] || !isRegular(path))
        return false;
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    std::string line;
    int ch;
    bool more = true;
    while (more) {
        line.clear();
        // Bytes past the limit are still read up to the line end; otherwise the rest of a long
        // line would appear as a line of its own.
        while ((ch = fgetc(f)) != EOF && ch != '\n')
            if (line.size() < limit)
                line.push_back(char(ch));
        // A last line without a line break is still delivered, while a break at the very end does
        // not add an empty line.
        more = ch != EOF;
        if (!more && line.empty())
            break;
        // Trimming also removes the carriage return of files with CR LF line ends.
        size_t b = 0, e = line.size();
        while (b < e && isspace(uint8_t(line[b])))
            ++b;
        while (e > b && isspace(uint8_t(line[e - 1])))
            --e;
        take(line.substr(b, e - b));
    }
    fclose(f);
    return true;
}

bool startsWith(const std::string& s, const char* key) {
    return s.compare(0, strlen(key), key) == 0;
}

// Whole numbers: optional sign, digits, blanks after; false otherwise or out of long range.
bool parseDecimal(const char* t, long* out) {
    const char* p = t;
    if (*p == '+' || *p == '-')
        ++p;
    if (!isdigit(uint8_t(*p)))
        return false;
    long v = 0;
    for (; isdigit(uint8_t(*p)); ++p) {
        v = v * 10 + (*p - '0');
        // Testing after each digit stops long input early: v is at most 4294967295 before the next
        // step, so it stays below 43 billion in the multiplication.
        if (v > 0xFFFFFFFFL)
            return false;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        return false;
    *out = t[0] == '-' ? -v : v;
    return true;
}

// A "[Cycle]" or "[Byte Size]" cell as its stage-word code; -1 when invalid.
int cellCode(const char* t, bool endAllowed) {
    if (compareNoCase(t, "x") == 0)
        return 254;
    if (endAllowed && compareNoCase(t, "End") == 0)
        return 255;
    long v;
    if (!parseDecimal(t, &v) || v < -125 || v > 127)
        return -1;
    // Negative counts become 128 plus their size: -1 gives 129 and -125 gives 253, which leaves
    // 254 and 255 free for "x" and "End". Unlike a count of 0, a bad cell gives -1, and the caller
    // then refuses the file.
    return v < 0 ? int(128 - v) : int(v);
}

// The order matters twice: it matches kSectionKeys below, and the sections before kMsbLsb are the
// ones readParamsFile requires for each stage. The last two are optional.
enum Section { kTable, kColor, kCycle, kByteSize, kWidth, kRate, kMsbLsb, kSignificant, kSections };
const char* const kSectionKeys[kSections] = {"[Table]", "[Color]",   "[Cycle]",   "[Byte Size]",
                                             "[Width]", "[SDR/DDR]", "[MSB/LSB]", "[SignificantBit]"};

// One "[Name]" line of the CSV. `value` is the number from the preceding "[Type]" line, while
// explicitWord comes from a later "[Value]" line and counts only when explicitValue is set, so an
// explicit 0 can be told from none.
struct ParamsCommand {
    uint32_t value = 0;
    bool write = false;
    bool explicitValue = false;
    uint32_t explicitWord = 0;
};

// Eight digits are the most that fit a 32-bit word. Signs, blanks and a "0x" prefix are refused.
bool hexDigits(const std::string& t) {
    if (t.empty() || t.size() > 8)
        return false;
    for (char c : t)
        if (!isxdigit(uint8_t(c)))
            return false;
    return true;
}

} // namespace

// --- JSON ---

void writeJsonString(QByteArray* out, const char* text, int field) {
    out->append('"');
    // The length is bounded by the field, so a field filled to its last byte without a terminating
    // zero is not read past its end.
    const size_t n = text ? strnlen(text, size_t(field)) : 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = uint8_t(text[i]);
        switch (c) {
        case '"': out->append("\\\""); break;
        case '\\': out->append("\\\\"); break;
        case 8: out->append("\\b"); break;
        case 9: out->append("\\t"); break;
        case 10: out->append("\\n"); break;
        case 12: out->append("\\f"); break;
        case 13: out->append("\\r"); break;
        default:
            if (c < 32)
                appendf(out, "\\u%04X", c);
            else
                out->append(char(c));
        }
    }
    out->append('"');
}

// `indent` is put before the inner lines and the closing brace but not before the opening one,
// which follows the member name the caller has just written.
void writeProfileObject(QByteArray* out, const QSPIUserProfile& p, const char* indent) {
    const QByteArray lead = QByteArray(indent ? indent : "") + "  ";
    // Only the rows in use; a count outside 1..16 stays inside the record.
    const int n = p.commandCount < 0 ? 0 : p.commandCount > kMaxCommands ? kMaxCommands : p.commandCount;
    out->append("{\r\n");
    out->append(lead + "\"profileId\": ");
    appendf(out, "%d", p.profileId);
    out->append(",\r\n" + lead + "\"commandCount\": ");
    appendf(out, "%d", p.commandCount);
    // Writes one array over the command rows. The names passed below are the ones
    // readProfileMembers looks up, so a rename has to be made in both places.
    const auto text = [&](const char* name, auto field) {
        out->append(",\r\n" + lead + "\"" + name + "\": ");
        writeTextArray(out, p, n, field);
    };
    text("reportLabels", [](const QSPIUserProfile& q, int i) -> const char(&)[64] { return q.commands[i].reportLabel; });
    text("commandValues", [](const QSPIUserProfile& q, int i) -> const char(&)[16] { return q.commands[i].commandValue; });
    text("commandBits", [](const QSPIUserProfile& q, int i) -> const char(&)[16] { return q.commands[i].commandBits; });
    text("addressBits", [](const QSPIUserProfile& q, int i) -> const char(&)[16] { return q.commands[i].addressBits; });
    text("dummyBits", [](const QSPIUserProfile& q, int i) -> const char(&)[16] { return q.commands[i].dummyBits; });
    text("dataBits", [](const QSPIUserProfile& q, int i) -> const char(&)[16] { return q.commands[i].dataBits; });
    out->append(",\r\n" + lead + "\"stageLabels\": ");
    writeTextArray(out, p, kProfileStages, [](const QSPIUserProfile& q, int k) -> const char(&)[64] { return q.stageLabels[k]; });
    out->append(",\r\n" + lead + "\"stageColorIds\": ");
    writeIntArray(out, p.stageColorIds);
    out->append(",\r\n" + lead + "\"stageIoLines\": ");
    writeIntArray(out, p.stageIoLines);
    out->append(",\r\n" + lead + "\"stageRates\": ");
    writeTextArray(out, p, kProfileStages, [](const QSPIUserProfile& q, int k) -> const char(&)[8] { return q.stageRates[k]; });
    out->append(",\r\n" + lead + "\"stageMappings\": ");
    writeIntArray(out, p.stageMappings);
    out->append("\r\n" + QByteArray(indent ? indent : "") + "}");
}

QByteArray profileSetText(const QSPIProfileSet& set) {
    // Counted ahead because profileCount stands before the profiles in the text, and because the
    // total decides where the last comma goes.
    int present = 0;
    for (int k = 0; k < kMaxProfiles; ++k)
        present += set.present[k] ? 1 : 0;
    QByteArray out;
    out.append("{\r\n  \"format\": \"");
    out.append(kFormatName);
    out.append("\",\r\n  \"version\": 2,\r\n  \"activeProfileId\": ");
    appendf(&out, "%d", set.activeProfileId);
    out.append(",\r\n  \"profileCount\": ");
    appendf(&out, "%d", present);
    out.append(",\r\n  \"profiles\": {\r\n");
    int written = 0;
    for (int k = 0; k < kMaxProfiles; ++k) {
        if (!set.present[k])
            continue;
        appendf(&out, "    \"profile_%d\": ", k);
        writeProfileObject(&out, set.profiles[k], "");
        // With two profiles, the first raises `written` to 1 and gets a comma; the second raises
        // it to 2 and gets none, as JSON allows no trailing comma.
        out.append(++written < present ? ",\r\n" : "\r\n");
    }
    out.append("  }\r\n}\r\n");
    return out;
}

bool writeProfileSetFile(const char* path, const QSPIProfileSet* set, char* error, int size) {
    if (!path || !path[0] || !set || set->activeProfileId < 0 || set->activeProfileId > 15) {
        putError(error, size, kSetPathError);
        return false;
    }
    bool any = false;
    for (int k = 0; k < kMaxProfiles; ++k)
        any = any || set->present[k];
    // An empty set is refused because readProfileSetFile requires a profileCount of at least 1 and
    // could not load it again.
    if (!any) {
        putError(error, size, "At least one profile is required.");
        return false;
    }
    const QByteArray text = profileSetText(*set);
    // Beside the target, renamed over it once every byte is out.
    SafeSaveFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::WriteOnly)) {
        putError(error, size, "Cannot create the JSON file.");
        return false;
    }
    // commit runs only after a complete write, so a short write does not replace the existing
    // file.
    if (f.write(text) != text.size() || !f.commit()) {
        putError(error, size, "Cannot finish writing the JSON file.");
        return false;
    }
    putError(error, size, "");
    return true;
}

// On failure `out` keeps its content and `error` says why; on success `error` is cleared.
bool readProfileFile(const char* path, QSPIUserProfile* out, char* error, int size) {
    if (!path || !path[0] || !out) {
        putError(error, size, kProfilePathError);
        return false;
    }
    QByteArray text;
    const char* message = readJsonFile(path, kProfileFileLimit, &text);
    if (!message)
        message = parseProfileText(text, out);
    putError(error, size, message);
    return !message;
}

bool readProfileSetFile(const char* path, QSPIProfileSet* out, char* error, int size) {
    if (!path || !path[0] || !out) {
        putError(error, size, kSetPathError);
        return false;
    }
    QByteArray text;
    // The larger limit applies at this point, as the version is not known before the text is
    // parsed.
    const char* message = readJsonFile(path, kSetFileLimit, &text);
    if (message) {
        putError(error, size, message);
        return false;
    }
    std::unique_ptr<QSPIProfileSet> set(new QSPIProfileSet);
    setProfileSetDefaults(set.get());
    vqjson::Document doc;
    const bool parsed = doc.parse(text);
    const vqjson::Value root = doc.root();
    // A version 1 file becomes a set with one profile, which is also the active one.
    if (parsed && headerIs(root, 1)) {
        // The earlier single-profile file, under its own size limit.
        std::unique_ptr<QSPIUserProfile> p(new QSPIUserProfile);
        message = text.size() > kProfileFileLimit ? kSizeError : parseProfileText(text, p.get());
        if (message) {
            putError(error, size, message);
            return false;
        }
        // IDs 0 to 14 keep their number and anything higher goes to slot 15, so an ID of 200
        // becomes 15.
        const int slot = p->profileId < 15 ? p->profileId : 15;
        // The slot is its id from here on, as in a set of version 2.
        p->profileId = slot;
        set->profiles[slot] = *p;
        set->present[slot] = 1;
        set->activeProfileId = slot;
        *out = *set;
        putError(error, size, "");
        return true;
    }
    int32_t profileCount = 0;
    bool ok = parsed && headerIs(root, 2) && jsonInt(root.member("activeProfileId"), 0, 15, &set->activeProfileId) &&
              jsonInt(root.member("profileCount"), 1, kMaxProfiles, &profileCount);
    const vqjson::Value profiles = root.member("profiles");
    ok = ok && profiles.isObject();
    int present = 0;
    // Slots are looked up by name, so their order in the file does not matter and gaps are
    // allowed. The loop stops at the first bad profile.
    for (int k = 0; ok && k < kMaxProfiles; ++k) {
        char name[16];
        snprintf(name, sizeof name, "profile_%d", k);
        const vqjson::Value o = profiles.member(name);
        if (!o.isValid())
            continue;
        QSPIUserProfile& p = set->profiles[k];
        const char* unused = nullptr;
        // The ID inside the object must equal the number in its name. The specific label message
        // is dropped here, since a set reports one general error.
        ok = o.isObject() && jsonInt(o.member("profileId"), 0, 15, &p.profileId) && p.profileId == k &&
             readProfileMembers(o, &p) && labelsPresent(p, &unused);
        set->present[k] = 1;
        ++present;
    }
    // The stated count must match the profiles found, which catches a file with missing entries or
    // with names outside the known slots. The active ID must also point at a profile that is
    // there.
    if (!ok || present != profileCount || !set->present[set->activeProfileId]) {
        putError(error, size, kSetInvalid);
        return false;
    }
    *out = *set;
    putError(error, size, "");
    return true;
}

// --- QSPI_Params.csv ---

int splitParamFields(const char* line, char fields[16][32]) {
    // The text before the first comma is the key and is skipped, so "[Table], Command, Address,"
    // gives two fields. A line without a comma, or a null one, gives none.
    const char* p = strchr(line ? line : "", ',');
    int n = 0;
    while (p && n < 16) {
        const char* start = p + 1;
        const char* next = strchr(start, ',');
        const char* end = next ? next : start + strlen(start);
        while (start < end && isspace(uint8_t(*start)))
            ++start;
        const char* e = end;
        while (e > start && isspace(uint8_t(e[-1])))
            --e;
        // A trailing "," closes the last field and opens none.
        if (!next && start == end && e == start)
            break;
        // A field is cut to 31 bytes so that its terminating zero always fits. An empty field
        // between two commas is kept, which preserves the column positions of those after it.
        size_t len = size_t(e - start);
        if (len > 31)
            len = 31;
        memcpy(fields[n], start, len);
        fields[n][len] = 0;
        ++n;
        p = next;
    }
    return n;
}

// Gathers the lines first and builds the words afterwards, because the place of the stage words
// depends on the number of commands. A single bad cell refuses the whole file.
bool readParamsFile(const char* path, uint32_t* words) {
    if (!words)
        return false;
    std::vector<std::string> values[kSections];
    std::vector<ParamsCommand> commands;
    bool pendingType = false;
    uint32_t typeValue = 0;
    const bool opened = forEachLine(path, 2047, [&](const std::string& line) {
        // A "//" anywhere drops the whole line, not just the part after it.
        if (line.empty() || line.find("//") != std::string::npos)
            return;
        char fields[16][32];
        const int n = splitParamFields(line.c_str(), fields);
        for (int s = 0; s < kSections; ++s)
            if (startsWith(line, kSectionKeys[s])) {
                // A repeated section replaces the earlier one.
                values[s].assign(fields, fields + n);
                return;
            }
        uint32_t v;
        if (startsWith(line, "[Type]")) {
            if (n >= 1 && parseUnsignedText(fields[0], 10, &v) && v <= 255) {
                // Held until the next "Read" or "Write" name takes it. Another type line before
                // that replaces it, and a name without a type gets 0.
                typeValue = v;
                pendingType = true;
            }
        } else if (startsWith(line, "[Name]")) {
            if (n >= 1 && (compareNoCase(fields[0], "Read") == 0 || compareNoCase(fields[0], "Write") == 0)) {
                ParamsCommand c;
                c.value = pendingType ? typeValue : 0;
                c.write = compareNoCase(fields[0], "Write") == 0;
                pendingType = false;
                // One past the limit is enough to refuse the file.
                if (commands.size() <= size_t(kMaxCommands))
                    commands.push_back(c);
            }
        } else if (startsWith(line, "[Value]")) {
            // Belongs to the latest command, so a value before the first accepted name is ignored.
            if (n >= 1 && !commands.empty() && parseUnsignedText(fields[0], 16, &v)) {
                commands.back().explicitValue = true;
                commands.back().explicitWord = v;
            }
        }
    });
    if (!opened)
        return false;
    // The "[Table]" row sets the number of stages; fields past kMaxStages are ignored.
    const int s = int(values[kTable].size()) < kMaxStages ? int(values[kTable].size()) : kMaxStages;
    if (s == 0)
        return false;
    uint32_t w[kWordCount];
    memcpy(w, words, sizeof w);
    if (!blockValid(w))
        writeBuiltInBlock(w);
    // Clears the format words up to the checksum at word 27, so that no word of an earlier, longer
    // format remains.
    for (int i = kFormatHeaderWord; i <= 26; ++i)
        w[i] = 0;
    // A file without a usable name line still describes one command, a read with the type number
    // if one was given.
    if (commands.empty()) {
        ParamsCommand c;
        c.value = pendingType ? typeValue : 0;
        commands.push_back(c);
    }
    const int c = int(commands.size());
    // Commands take two words each from word 10 and the stages follow, and they have to end before
    // word 27. With four stages, six commands end at word 25, while a seventh would reach word 27
    // and is refused.
    if (c > 1 && (c > kMaxCommands || s + 2 * c + 10 > 27))
        return false;
    // The single form has one value word at 10, so its stages start at 11. applyBlockToUserPage
    // uses the same positions.
    const int base = c == 1 ? 11 : 10 + 2 * c;
    static const char* const kinds[4] = {"Command", "Address", "Dummy", "Data"};
    for (int i = 0; i < s; ++i) {
        // The required sections must reach this stage, so a row shorter than "[Table]" refuses the
        // file.
        for (int sec = 0; sec < kMsbLsb; ++sec)
            if (int(values[sec].size()) <= i)
                return false;
        int kind = -1;
        for (int k = 0; k < 4; ++k)
            if (compareNoCase(values[kTable][size_t(i)].c_str(), kinds[k]) == 0)
                kind = k;
        uint32_t colour, lines;
        const int cycles = cellCode(values[kCycle][size_t(i)].c_str(), false);
        const int bytes = cellCode(values[kByteSize][size_t(i)].c_str(), true);
        const char* rate = values[kRate][size_t(i)].c_str();
        const bool ddr = compareNoCase(rate, "DDR") == 0;
        // Colour and lines are limited to 15 because each has four bits in the stage word. A rate
        // other than DDR must be SDR; an unknown word is not taken as a default.
        if (kind < 0 || !parseUnsignedText(values[kColor][size_t(i)].c_str(), 10, &colour) || colour > 15 ||
            cycles < 0 || bytes < 0 || !parseUnsignedText(values[kWidth][size_t(i)].c_str(), 10, &lines) || lines > 15 ||
            (!ddr && compareNoCase(rate, "SDR") != 0))
            return false;
        // Both bit-order rows may be short or absent, and a missing entry counts as MSB.
        const auto lsb = [&](int sec) {
            return int(values[sec].size()) > i && compareNoCase(values[sec][size_t(i)].c_str(), "LSB") == 0;
        };
        w[base + i] = makeStageWord(uint32_t(kind), colour, uint32_t(cycles), uint32_t(bytes), lines, ddr,
                                    lsb(kMsbLsb), lsb(kSignificant));
    }
    if (c == 1) {
        const ParamsCommand& one = commands[0];
        // The type number fills bits 5 to 12, with the write flag in bit 13 and the value flag in
        // bit 14. A read of type 2 with a value and four stages gives 0x4044.
        w[kFormatHeaderWord] = one.value << 5 | uint32_t(s) | (one.write ? 0x2000u : 0u) |
                               (one.explicitValue ? 0x4000u : 0u);
        w[10] = one.explicitWord;
    } else {
        // Bit 31 marks the form with several commands. The header then holds their count from bit
        // 5, and the type, write and value flags move into the first word of each command.
        w[kFormatHeaderWord] = 0x80000000u | uint32_t(c) << 5 | uint32_t(s);
        for (int k = 0; k < c; ++k) {
            const ParamsCommand& cmd = commands[size_t(k)];
            w[10 + 2 * k] = cmd.value | (cmd.write ? 0x100u : 0u) | (cmd.explicitValue ? 0x200u : 0u);
            w[11 + 2 * k] = cmd.explicitWord;
        }
    }
    w[27] = blockChecksum(w, 27);
    memcpy(words + kBlockMagicWord, w + kBlockMagicWord, sizeof(uint32_t) * (kWordCount - kBlockMagicWord));
    return true;
}

// --- VqQSPI.txt ---

bool readImageRestorationFile(const char* path, uint32_t* words) {
    if (!words)
        return false;
    uint32_t w[kWordCount];
    memcpy(w, words, sizeof w);
    if (!blockValid(w))
        writeBuiltInBlock(w);
    // Starting from the stored flags means that a setting the file does not mention keeps its
    // present value.
    uint32_t flags = w[kImageFlagsWord];
    uint32_t cmd[2] = {}, vsync = 0, hsync = 0;
    int cmds = 0;
    bool haveV = false, haveH = false, taken = false;
    static const char* const orders[6] = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};
    const bool opened = forEachLine(path, 1023, [&](const std::string& line) {
        if (line.empty() || line.find("##") != std::string::npos || line.find("//") != std::string::npos)
            return;
        const size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        size_t b = 0, e = value.size();
        while (b < e && isspace(uint8_t(value[b])))
            ++b;
        while (e > b && isspace(uint8_t(value[e - 1])))
            --e;
        value = value.substr(b, e - b);
        const char* v = value.c_str();
        uint32_t n;
        if (startsWith(line, "#CMD:")) {
            // The first two readable commands count and later ones are ignored. An unreadable
            // value does not use up a place.
            if (cmds < 2 && parseUnsignedText(v, 16, &n)) {
                cmd[cmds++] = n;
                taken = true;
            }
        } else if (startsWith(line, "#VSYNC:")) {
            if (parseUnsignedText(v, 16, &n)) {
                vsync = n;
                haveV = taken = true;
            }
        } else if (startsWith(line, "#HSYNC:")) {
            if (parseUnsignedText(v, 16, &n)) {
                hsync = n;
                haveH = taken = true;
            }
        } else if (startsWith(line, "#HSYNC_AUTO_LINE:")) {
            if (parseUnsignedText(v, 10, &n)) {
                // Any nonzero number switches bit 1 on, and 0 switches it off.
                flags = (flags & ~2u) | (n ? 2u : 0u);
                taken = true;
            }
        } else if (startsWith(line, "#WIDTH:")) {
            if (parseUnsignedText(v, 10, &n) && n > 0) {
                w[kImageWidthWord] = n;
                taken = true;
            }
        } else if (startsWith(line, "#HEIGHT:")) {
            if (parseUnsignedText(v, 10, &n) && n > 0) {
                w[kImageHeightWord] = n;
                taken = true;
            }
        } else if (startsWith(line, "#ADDR_BYTE_COUNT:")) {
            // The field has five bits, so a count above 31 is skipped; it would otherwise spill
            // into the bits above.
            if (parseUnsignedText(v, 10, &n) && n <= 31) {
                flags = (flags & ~(0x1Fu << 7)) | n << 7;
                taken = true;
            }
        } else if (startsWith(line, "#RGB_ORDER:")) {
            // An unknown order name matches nothing and leaves the stored order alone.
            for (uint32_t i = 0; i < 6; ++i)
                if (compareNoCase(v, orders[i]) == 0) {
                    flags = (flags & ~(7u << 4)) | i << 4;
                    taken = true;
                }
        } else {
            // The index is the stored format code, so the sequence 888, 565, 666 must stay as it
            // is. With several format lines the last one wins.
            static const char* const formats[3] = {"#RGB888", "#RGB565", "#RGB666"};
            for (uint32_t i = 0; i < 3; ++i)
                if (startsWith(line, formats[i])) {
                    flags = (flags & ~(3u << 2)) | i << 2;
                    taken = true;
                }
        }
    });
    // A file without one usable setting counts as a failure, and `words` stays as it was.
    if (!opened || !taken)
        return false;
    // A full VSYNC and HSYNC pair takes precedence over CMD lines. Both kinds share the same two
    // words, so bit 0 records which is stored; bit 12 marks the second word as used.
    if (haveV && haveH) {
        w[kImageCommand1Word] = vsync;
        w[kImageCommand2Word] = hsync;
        flags |= 1u | 0x1000u;
    } else if (cmds > 0) {
        flags &= ~(1u | 0x1000u);
        w[kImageCommand1Word] = cmd[0];
        w[kImageCommand2Word] = cmds > 1 ? cmd[1] : 0;
        if (cmds > 1)
            flags |= 0x1000u;
    }
    w[kImageFlagsWord] = flags;
    // The position is asked for and not assumed to be 27, because the format words kept here may
    // be a compact form whose commands reach word 29.
    const int at = checksumIndex(w);
    w[at] = blockChecksum(w, at);
    memcpy(words, w, sizeof w);
    return true;
}

const char kImageFileName[] = "VqQSPI.txt";
// Width, height and order are the same values imagePageFromFile falls back to, so a fresh file and
// a missing one give the same picture settings there.
const char kDefaultImageText[] = "#CMD:02\n#CMD:32\n#WIDTH:368\n#HEIGHT:448\n#RGB_ORDER:RBG\n";

namespace {

// A number as the decoder reads one: leading digits after blanks, 0 for none;
// kept within what a size or a count can hold.
int64_t leadingNumber(const char* text, int base) {
    // Hexadecimal input keeps its low 32 bits, so "1FFFFFFFF" gives FFFFFFFF. Decimal input is
    // clamped to the 32-bit signed range instead.
    if (base == 16)
        return int64_t(uint32_t(strtoull(text, nullptr, 16)));
    const long long v = strtoll(text, nullptr, base);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v;
}

} // namespace

// Works on a copy of the caller's settings, so a key missing from the file keeps its earlier
// value. Returns true once the file could be read, even if no key was recognised.
bool readImageDecodeFile(const char* path, ImageSettings* out) {
    if (!out)
        return false;
    ImageSettings s = *out;
    static const char* const orders[6] = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};
    const bool opened = forEachLine(path, 4095, [&](const std::string& line) {
        if (line.find("##") != std::string::npos || line.find("//") != std::string::npos)
            return;
        // Keys are found anywhere in the line, not just at its start. The colon belongs to the
        // key, which keeps "#HSYNC:" from matching an "#HSYNC_AUTO_LINE:" line.
        const auto has = [&](const char* key) { return line.find(key) != std::string::npos; };
        const size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        size_t b = 0;
        while (b < value.size() && isspace(uint8_t(value[b])))
            ++b;
        value.erase(0, b);
        const char* v = value.c_str();
        if (has("#OUTPUT_PATH:")) {
            // Written on either system: a backslash separates folders too.
            s.folder = value;
            for (char& c : s.folder)
                c = c == '\\' ? '/' : c;
        }
        if (has("#OUTPUT_NAME:"))
            s.name = value;
        if (has("#HSYNC_AUTO_LINE:"))
            s.autoLine = leadingNumber(v, 10) != 0;
        // Either sync key alone turns displayStream on, and no key turns it off again.
        if (has("#VSYNC:")) {
            s.vsync = uint32_t(leadingNumber(v, 16));
            s.displayStream = true;
        } else if (has("#HSYNC:")) {
            s.hsync = uint32_t(leadingNumber(v, 16));
            s.displayStream = true;
        } else if (has("#CMD:") && s.commandCount < kImageCommandLimit) {
            // Commands are added after those already in the settings, and once the limit is
            // reached further ones are dropped.
            s.commands[s.commandCount++] = uint32_t(leadingNumber(v, 16));
        }
        if (has("#WIDTH:"))
            s.width = leadingNumber(v, 10);
        if (has("#HEIGHT:"))
            s.height = leadingNumber(v, 10);
        if (has("#ADDR_BYTE_COUNT:")) {
            const int64_t n = leadingNumber(v, 10);
            // Clamped at both ends, so a negative count becomes 0.
            s.addressBytes = n < 0 ? 0 : n > 0xFFFF ? 0xFFFF : n;
        }
        if (has("#RGB888"))
            s.format = kRgb888;
        if (has("#RGB565"))
            s.format = kRgb565;
        if (has("#RGB666"))
            s.format = kRgb666;
        // The order name has to match exactly, including upper case; otherwise the earlier order
        // stays.
        if (has("#RGB_ORDER:"))
            for (int i = 0; i < 6; ++i)
                if (value == orders[i])
                    s.order = i;
    });
    if (!opened)
        return false;
    *out = s;
    return true;
}

bool writeDefaultImageFile(const char* folder) {
    char path[1024];
    if (!folderFile(folder, kImageFileName, path, sizeof path))
        return false;
    // Created exclusively: a file already there, whatever it holds, is the user's.
    const int fd = vqplugin::createFileUtf8(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    // An existing file counts as success, because the folder then has a settings file. Other
    // errors, such as a missing folder, return false.
    if (fd < 0)
        return errno == EEXIST;
    // sizeof counts the terminating zero, which does not belong in the file.
    const size_t n = sizeof kDefaultImageText - 1;
    const bool ok = write(fd, kDefaultImageText, n) == ssize_t(n);
    // close is called first in the test so that the descriptor is released even after a short
    // write. Removing the file is allowed here because the exclusive create proves that this call
    // made it.
    if (close(fd) != 0 || !ok) {
        unlink(path);
        return false;
    }
    return true;
}

// Acts only when the block is not valid yet, so stored settings are never replaced by the files.
// After the built-in block is written `words` is usable even if both files fail, although the
// result is then false.
bool loadFormatFiles(const char* textPath, const char* csvPath, uint32_t* words) {
    if (!words || blockValid(words))
        return false;
    writeBuiltInBlock(words);
    // Both readers run whatever the first one returns, so a missing text file does not keep the
    // CSV from being loaded.
    const bool image = readImageRestorationFile(textPath, words);
    const bool format = readParamsFile(csvPath, words);
    return image || format;
}

// --- the image-restoration page ---

bool storeImageSettings(const ImagePage& page, bool enabled, uint32_t* words, const char** message) {
    // Gives the function somewhere to write when the caller does not want the message.
    const char* unused = nullptr;
    const char** m = message ? message : &unused;
    *m = nullptr;
    if (!words)
        return false;
    uint32_t width = 0, height = 0, address = 0;
    const bool widthOk = parseUnsignedText(page.width.c_str(), 10, &width);
    const bool heightOk = parseUnsignedText(page.height.c_str(), 10, &height);
    if (!parseUnsignedText(page.addressBytes.c_str(), 10, &address))
        address = 0;
    // The checks apply only when the feature is enabled. A disabled page is stored even when
    // incomplete, with unreadable numbers saved as 0.
    if (enabled) {
        // Only the fields of the chosen mode are checked. The second command may be blank, but
        // VSYNC and HSYNC are both required.
        const bool hex = page.cmdMode ? hexDigits(page.cmd1) && (page.cmd2.empty() || hexDigits(page.cmd2))
                                      : hexDigits(page.vsync) && hexDigits(page.hsync);
        if (!hex) {
            *m = "CMD, VSYNC and HSYNC must contain 1 to 8 hexadecimal digits.";
            return false;
        }
        if (!widthOk || !heightOk || width == 0 || height == 0) {
            *m = "Width and Height must be greater than zero.";
            return false;
        }
        // The product is formed in 64 bits, as 65536 x 65536 would wrap to 0 in 32. A 368 x 448
        // picture needs 494592 bytes, far below the limit of 2 to the power of 31.
        if (uint64_t(width) * uint64_t(height) * 3u >= 2147483648ull) {
            *m = "Width x Height x 3 must not exceed 2,147,483,647 bytes.";
            return false;
        }
    }
    const auto hexOf = [](const std::string& t) {
        // Malformed text gives 0, which can reach this point only on a disabled page.
        uint32_t v = 0;
        return hexDigits(t) && parseUnsignedText(t.c_str(), 16, &v) ? v : 0u;
    };
    uint32_t w[kWordCount];
    memcpy(w, words, sizeof w);
    if (!blockValid(w))
        writeBuiltInBlock(w);
    // The flags are built anew and not merged, so no bit of the previous settings remains.
    uint32_t flags = (address & 0x1Fu) << 7 | (uint32_t(page.rgbOrder) & 7u) << 4 | (uint32_t(page.rgbFormat) & 3u) << 2;
    if (!page.cmdMode)
        flags |= 1u | 0x1000u;
    if (page.hsyncAuto)
        flags |= 2u;
    // A blank second command and a command 0 both store the word 0; bit 12 is what tells them
    // apart when the page is filled again.
    if (page.cmdMode && !page.cmd2.empty())
        flags |= 0x1000u;
    w[kImageFlagsWord] = flags;
    w[kImageWidthWord] = widthOk ? width : 0;
    w[kImageHeightWord] = heightOk ? height : 0;
    w[kImageCommand1Word] = hexOf(page.cmdMode ? page.cmd1 : page.vsync);
    w[kImageCommand2Word] = hexOf(page.cmdMode ? page.cmd2 : page.hsync);
    const int at = checksumIndex(w);
    w[at] = blockChecksum(w, at);
    // Copies from the magic word on, so the words before it stay as the caller had them.
    memcpy(words + kBlockMagicWord, w + kBlockMagicWord, sizeof(uint32_t) * (kWordCount - kBlockMagicWord));
    return true;
}

} // namespace qspi

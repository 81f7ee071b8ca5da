/*
 * Reads report layouts from a text file in the host's working folder and turns each line into a
 * record of a key, an optional report ID and a list of fields. loadCustomFormats first puts the
 * fixed names in the name table, then passes the whole file to parse, which works down through
 * parseLine and parseField. Records refer to most field names by index into that one table, so
 * names have to keep their places while records exist. writeDefaultCustomFormats creates a
 * starting file at the same path if there is none.
 */
#include "plugins/hid_over_i2c/HidCustomFormats.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace hidi2c {

// Each line is a hex key, a comma and fields in braces, written as name:length:byte order. The
// last line has a key alone and gives a record with no fields.
const char kDefaultFormatFile[] =
    "033B,{Data Register:2:LE},{Data Register:2:LE},{Report ID:1},{New Length:2:LE},{Start "
    "Address:3:LE},{Data:else:BE},\r\n"
    "023B,{Data Register:2:LE},{Sr},{Slave Address:1},{Get_RPT_Length:2:LE},{Report ID:1},{Data:else:BE},\r\n"
    "003B,\r\n";

namespace {

// The position here becomes the index in the name table, so reordering the list changes what a
// stored nameIndex refers to.
const char* const kFixedNames[kFixedFieldNames] = {
    "Command Register", "Command",      "Report ID",     "Data Register", "Report Descriptor Address",
    "Length Field",     "Report Field", "Slave Address", "Dummy",         "Data"};

// The host's working folder is kept in 260 bytes.
constexpr size_t kFolderSize = 264;

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A number that is not wholly digits of its radix, or does not fit, reads 0.
uint32_t readNumber(const std::string& text, int radix, uint64_t max) {
    const std::string t = trimmed(text);
    // Ten digits take at most 40 bits in hex, so v cannot overflow before it is compared with max.
    // Leading zeros count towards the ten.
    if (t.empty() || t.size() > 10)
        return 0;
    uint64_t v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        v = v * uint64_t(radix) + uint64_t(d);
    }
    return v > max ? 0 : uint32_t(v);
}

// The field is zeroed first and at most kNameSize - 1 bytes are copied, so the name stays
// terminated.
void setName(char* field, const std::string& name) {
    memset(field, 0, kNameSize);
    memcpy(field, name.data(), name.size() < kNameSize ? name.size() : kNameSize - 1);
}

} // namespace

CustomFormats::CustomFormats() {
    clear();
}

void CustomFormats::clear() {
    memset(m_names, 0, sizeof m_names);
    m_namesInUse = 0;
    // Swapping with an empty vector also gives back the memory, which clearing it need not do.
    std::vector<CustomFormatRecord>().swap(m_records);
}

// Only the texts of the fixed entries are rewritten; their variable and bigEndian marks and the
// names added later stay as they are.
void CustomFormats::writeFixedNames() {
    for (int i = 0; i < kFixedFieldNames; ++i) {
        memset(m_names[i].name, 0, kNameSize);
        snprintf(m_names[i].name, kNameSize, "%s", kFixedNames[i]);
    }
    if (m_namesInUse < kFixedFieldNames)
        m_namesInUse = kFixedFieldNames;
}

// Splits at newlines and drops one carriage return before each. A last line without a newline is
// parsed too.
void CustomFormats::parse(const char* text, size_t length) {
    const char* p = text;
    const char* end = text + length;
    while (p < end) {
        const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        const char* e = lineEnd;
        if (e > p && e[-1] == '\r')
            --e;
        parseLine(p, e);
        p = nl ? nl + 1 : end;
    }
}

void CustomFormats::parseLine(const char* begin, const char* end) {
    const std::string line(begin, end);
    // A "//" anywhere drops the whole line, not just what follows it.
    if (contains(line, "//"))
        return;
    if (int(m_records.size()) >= kMaxFormatRecords)
        return;
    CustomFormatRecord r;
    memset(&r, 0, sizeof r);
    // 0 is a possible report ID, so -1 stands for none.
    r.reportId = -1;
    const size_t comma = line.find(',');
    std::string rest = line;
    if (comma != std::string::npos) {
        const uint32_t key = readNumber(line.substr(0, comma), 16, 0xFFFFFFFFu);
        // A value of 0x10000 or more carries a report ID in its low byte: 033B05 gives key 0x033B
        // and report ID 5, while 033B gives the key alone.
        if (key < 0x10000) {
            r.key = int32_t(key);
        } else {
            r.key = int32_t((key >> 8) & 0xFFFF);
            r.reportId = int32_t(key & 0xFF);
        }
        rest = line.substr(comma + 1);
    }
    size_t at = 0;
    for (;;) {
        const size_t open = rest.find('{', at);
        if (open == std::string::npos)
            break;
        // Text between the braces of two fields is ignored. A brace left open takes the rest of
        // the line as the last field.
        const size_t close = rest.find('}', open + 1);
        parseField(r,
                   rest.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
        if (close == std::string::npos)
            break;
        at = close + 1;
    }
    m_records.push_back(r);
}

// The field is built in a local and appended at the end, so an early return leaves the record
// unchanged. Fields beyond kFieldSlots and names too long for the table are dropped.
void CustomFormats::parseField(CustomFormatRecord& r, const std::string& spec) {
    if (r.fieldCount >= kFieldSlots)
        return;
    const size_t colon = spec.find(':');
    const std::string name = colon == std::string::npos ? spec : spec.substr(0, colon);
    if (name.size() >= size_t(kNameSize))
        return;
    CustomFieldSpec f;
    memset(&f, 0, sizeof f);
    setName(f.name, name);
    if (colon == std::string::npos) {
        if (contains(spec, "Sr"))
            f.flags = kFieldRepeatedStart;
        else if (contains(spec, "Slave Address"))
            f.flags = kFieldSlaveAddress;
        else if (contains(spec, "Dummy"))
            f.flags = kFieldDummy;
    } else if (contains(name, "Slave Address")) {
        // Slave address and dummy fields are known by their flag and take no entry in the name
        // table.
        f.flags = kFieldSlaveAddress;
    } else if (contains(name, "Dummy")) {
        f.flags = kFieldDummy;
    } else {
        const int index = nameIndex(name);
        if (index < 0)
            return;
        f.nameIndex = index;
        const std::string after = spec.substr(colon + 1);
        const size_t second = after.find(':');
        if (second == std::string::npos) {
            f.length = 1;
        } else {
            const std::string length = after.substr(0, second);
            // For {Data:else:BE} the length part is "else", so the field is marked variable and
            // its length stays 0; {New Length:2:LE} gets length 2. The marks on the name are
            // shared by all records that use it. Without "BE" the big-endian flag stays clear.
            if (contains(length, "else")) {
                f.flags |= kFieldVariable;
                m_names[index].variable = 1;
            } else {
                f.length = int32_t(readNumber(length, 10, 0x7FFFFFFF));
            }
            if (contains(after.substr(second + 1), "BE")) {
                f.flags |= kFieldBigEndian;
                m_names[index].bigEndian = 1;
            }
        }
    }
    r.fields[r.fieldCount++] = f;
}

// Finds an exact, case-sensitive match or adds the name at the end and returns its new index. A
// full table gives -1, and the caller then drops the field.
int CustomFormats::nameIndex(const std::string& name) {
    for (int i = 0; i < m_namesInUse; ++i) {
        if (name == m_names[i].name)
            return i;
    }
    if (m_namesInUse >= kFieldNameEntries)
        return -1;
    setName(m_names[m_namesInUse].name, name);
    return m_namesInUse++;
}

// On failure out is left untouched and the error is 7 for a zero flag, 4 for a missing or too
// small buffer, or 8 when the host gives no folder. On success the error is set to 0. A folder of
// 10 characters needs a size of 11 for the terminator.
bool getWorkingFolder(int flag, char* out, size_t size, int32_t* error) {
    int32_t e = 0;
    char folder[kFolderSize] = {};
    if (flag == 0)
        e = 7;
    else if (!out || size == 0)
        e = 4;
    else if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder) || !folder[0])
        e = 8;
    else if (strlen(folder) >= size)
        e = 4;
    if (error)
        *error = e;
    if (e)
        return false;
    snprintf(out, size, "%s", folder);
    return true;
}

std::string formatFilePath() {
    char folder[kFolderSize] = {};
    if (!getWorkingFolder(1, folder, sizeof folder))
        return std::string();
    // Nothing is put between the two parts, so any separator has to come with one of them.
    return std::string(folder) + kFormatFileName;
}

// The fixed names are written even when no file is wanted, and that case counts as success. New
// records are added to those already held, so a caller that wants a fresh set clears first.
bool loadCustomFormats(CustomFormats& formats, const vqplugin::DecodeParams* params) {
    formats.writeFixedNames();
    if (!params || !(uint32_t(params->settingWords[2]) & kModeCustomFormat))
        return true;
    const std::string path = formatFilePath();
    if (path.empty())
        return false;
    FILE* f = nullptr;
    if (vqplugin::openFileUtf8(&f, path.c_str(), "rb") != 0 || !f)
        return false;
    std::string text;
    char buf[65536];
    size_t n;
    // The file is collected whole before parsing, because a line may cross the end of a buffer.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);
    formats.parse(text.data(), text.size());
    return true;
}

bool writeDefaultCustomFormats() {
    const std::string path = formatFilePath();
    if (path.empty())
        return false;
    // Exclusive creation: a file (or a link) already there is left alone.
    const int fd = vqplugin::createFileUtf8(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    // A file that already exists counts as success, since there is then something to load.
    if (fd < 0)
        return errno == EEXIST;
    // The terminating null of the text is not part of the file.
    const size_t total = sizeof kDefaultFormatFile - 1;
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (done < total) {
        const ssize_t w = write(fd, kDefaultFormatFile + done, total - done);
        if (w <= 0) {
            // No half-written default stays behind to be read as the user's.
            close(fd);
            unlink(path.c_str());
            return false;
        }
        done += size_t(w);
    }
    // A write error can show up as late as close, so its result decides.
    return close(fd) == 0;
}

} // namespace hidi2c

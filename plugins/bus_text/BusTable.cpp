/*
 * Reads a text file that gives groups of channels a gap time and a text and colour for each bus
 * value, and shares the result between threads. loadBusTable fills a fresh table through parse and
 * only then publishes it in a slot guarded by a mutex; currentBusTable hands out a shared pointer
 * to it, so a reader keeps its table while a newer one takes the slot. Faults in the file don't
 * stop the reading but set status bits by group and section, which sectionStatusText puts into
 * words. copyTableFile stands apart and replaces a table file on disk.
 */
#include "plugins/bus_text/BusTable.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bustext {

// 256 values of a group: where each text starts in the group's text store
// (0, the store's first byte, is the empty text) and each colour slot.
struct BusTable::Page {
    // Offsets rather than pointers, because the store moves in memory as it grows.
    uint32_t text[256] = {};
    int32_t colour[256] = {};
};

struct BusTable::Group {
    // Only the first count entries of channels are valid; the others stay hidden behind channel().
    int32_t count = 0;
    int32_t channels[kGroupChannels];
    int32_t gapValue = 0;
    int32_t gapUnit = kUnitS;
    int32_t currentKey = 0;
    uint64_t status[4] = {};
    // Indexed by the value's high byte and made at the first write. A missing page reads as empty
    // texts and colour 0.
    std::unique_ptr<Page> pages[kValues / 256];
    std::string texts{'\0'}; // the value texts, each ended by a zero
    Group() {
        for (int32_t& c : channels)
            c = -1;
    }
};

namespace {

// The decimal number at the start of a field, as atoi reads it, held to the
// range of an int32 rather than wrapping.
int32_t busFieldNumber(std::string_view f) {
    // Reading stops at the first character that doesn't fit: "12ms" gives 12, and "abc" or an
    // empty field gives 0.
    size_t i = 0;
    while (i < f.size() && (f[i] == ' ' || f[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '-' || f[i] == '+'))
        negative = f[i++] == '-';
    int64_t v = 0;
    // Digits stop counting once v is past 2^31, so v can't overflow 64 bits however long the field
    // is. "99999999999" stops at 9999999999 and is then held to INT32_MAX.
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i)
        if (v <= int64_t(INT32_MAX) + 1)
            v = v * 10 + (f[i] - '0');
    if (negative)
        v = -v;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// Setting bit 0x20 folds the letters to lower case, so a and b must be given in lower case.
// Written as i + 1, the bound also holds for an empty field.
bool busContainsNoCase(std::string_view f, char a, char b) {
    for (size_t i = 0; i + 1 < f.size(); ++i)
        if ((f[i] | 0x20) == a && (f[i + 1] | 0x20) == b)
            return true;
    return false;
}

// The unit of a gap field, or -1 where the field is no valid gap time.
int busGapUnit(std::string_view f) {
    int m = 0, n = 0, s = 0, u = 0;
    // Other characters refuse the field, among them a sign, a blank and the line feed, so a valid
    // field has to end at a comma.
    for (char c : f) {
        if (c >= '0' && c <= '9')
            continue;
        switch (c | 0x20) {
        case 'm':
            ++m;
            break;
        case 'n':
            ++n;
            break;
        case 's':
            ++s;
            break;
        case 'u':
            ++u;
            break;
        default:
            return -1;
        }
    }
    // One unit at most: "10ms" passes, "10mus" doesn't. A number without a unit, or letters in the
    // wrong order such as "sm", falls through to -1.
    if (m > 1 || n > 1 || s > 1 || u > 1 || m + n + u > 1)
        return -1;
    if (busContainsNoCase(f, 'n', 's'))
        return kUnitNs;
    if (busContainsNoCase(f, 'u', 's'))
        return kUnitUs;
    if (busContainsNoCase(f, 'm', 's'))
        return kUnitMs;
    if (s == 1 && m + n + u == 0)
        return kUnitS;
    return -1;
}

// A channel field: digits and at most the letters A-D (32 channels a
// letter); false where another character makes it not count.
bool busChannelField(std::string_view f, int32_t* channel) {
    int letter = 0;
    for (char c : f) {
        if (c >= '0' && c <= '9')
            continue;
        const char l = char(c | 0x20);
        if (l < 'a' || l > 'd')
            return false;
        // The last letter wins. The number is read from the start of the field, so "5B" is 5 + 32
        // = 37, while "B5" is 32.
        letter = l - 'a';
    }
    // Added in 64 bits, since the number alone may already be INT32_MAX.
    const int64_t v = int64_t(busFieldNumber(f)) + 32 * letter;
    *channel = v > INT32_MAX ? INT32_MAX : int32_t(v);
    return true;
}

// The lines of the file, each with its line feed where it had one (a CR
// before it dropped, as a text-mode read gives it).
std::vector<std::string_view> busTableLines(std::string& text) {
    // The text is packed in place and the lines are views into it, so the caller has to keep the
    // string alive and unchanged while it uses them.
    std::vector<std::string_view> lines;
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        text[out++] = text[i];
    }
    text.resize(out);
    size_t from = 0;
    while (from < text.size()) {
        const size_t lf = text.find('\n', from);
        // The last line may have no line feed and then ends with the text.
        const size_t to = lf == std::string::npos ? text.size() : lf + 1;
        lines.emplace_back(text.data() + from, to - from);
        from = to;
    }
    return lines;
}

std::mutex& busTableMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const BusTable>& busTableSlot() {
    static std::shared_ptr<const BusTable> table;
    return table;
}

// A null table is allowed; currentBusTable then puts an empty one in its place.
void publishBusTable(std::shared_ptr<const BusTable> table) {
    std::shared_ptr<const BusTable> old;
    {
        std::lock_guard<std::mutex> lock(busTableMutex());
        old = std::move(busTableSlot());
        busTableSlot() = std::move(table);
    }
    // `old` is freed here, outside the lock, once no reader holds it.
}

} // namespace

BusTable::BusTable() : m_groups(new Group[kGroups]) {}
BusTable::~BusTable() = default;

// Value 0x1234 lies in page 0x12, entry 0x34. Higher bits are dropped and g is not checked, so
// callers check both first.
BusTable::Page* BusTable::pageFor(int g, uint32_t value) {
    std::unique_ptr<Page>& p = m_groups[g].pages[(value >> 8) & 0xFF];
    if (!p)
        p.reset(new Page);
    return p.get();
}

void BusTable::dataLine(int g, int* section, std::string_view line) {
    Group& group = m_groups[g];
    // Channels add up over the lines of a section; parse sets the count back at the header.
    if (*section == kSectionCh) {
        uint64_t& st = group.status[kSectionCh];
        size_t from = 0;
        // With <=, the piece after a final comma is visited too. In "5,6,\n" that piece is the
        // line feed, which busChannelField refuses, leaving channels 5 and 6.
        while (from <= line.size()) {
            size_t comma = line.find(',', from);
            if (comma == std::string_view::npos)
                comma = line.size();
            const std::string_view f = line.substr(from, comma - from);
            from = comma + 1;
            if (f.empty())
                continue;
            st |= kStatusContent;
            // Tested before the field is read, so the array can't overrun and the surplus only
            // sets a bit.
            if (group.count >= kGroupChannels) {
                st |= kStatusTooManyChannels;
                continue;
            }
            int32_t channel = 0;
            if (!busChannelField(f, &channel))
                continue;
            if (channel < 0)
                st |= kStatusNegative;
            // The channel is still stored: the bit reports it, and the later channels keep their
            // places in the group.
            if (channel >= 64)
                st |= kStatusInvalid;
            group.channels[group.count++] = channel;
        }
    } else if (*section == kSectionGap) {
        uint64_t& st = group.status[kSectionGap];
        const std::string_view f = line.substr(0, line.find(','));
        st |= kStatusContent;
        group.gapValue = busFieldNumber(f);
        if (group.gapValue < 0)
            st |= kStatusNegative;
        // The value above is already replaced, but without a valid unit the old one stays, seconds
        // at first.
        const int unit = busGapUnit(f);
        if (unit < 0)
            st |= kStatusInvalid;
        else
            group.gapUnit = unit;
        *section = 0; // one gap line a section
    } else if (*section == kSectionPara) {
        uint64_t& st = group.status[kSectionPara];
        std::string_view fields[3];
        int present = 0;
        size_t from = 0;
        // At most three fields: value, text and colour. More fields on the line are not read.
        while (present < 3 && from < line.size()) {
            size_t comma = line.find(',', from);
            if (comma == std::string_view::npos)
                comma = line.size();
            fields[present++] = line.substr(from, comma - from);
            from = comma + 1;
        }
        if (present == 0)
            return;
        st |= kStatusContent;
        const int32_t key = busFieldNumber(fields[0]);
        // Set before the range check, so currentKey also tells which value was refused.
        group.currentKey = key;
        if (key < 0 || key >= kValues) {
            st |= kStatusInvalid;
            return;
        }
        Page* page = nullptr;
        if (present >= 2) {
            page = pageFor(g, uint32_t(key));
            std::string_view t = fields[1];
            if (t.size() > kTextSize - 1) {
                // Cut on a character boundary.
                size_t n = kTextSize - 1;
                // Bytes of the form 10xxxxxx continue a UTF-8 character. While the first byte cut
                // off is one, the cut moves back, so a character that would be split is left out
                // whole. t[n] is within the text because the text is longer than n.
                while (n > 0 && (uint8_t(t[n]) & 0xC0) == 0x80)
                    --n;
                t = t.substr(0, n);
            }
            // Offsets are 32 bits wide; a text that would not fit leaves the entry as it was.
            if (group.texts.size() + t.size() < UINT32_MAX) {
                // The offset is taken before the append, so it points at the new text. A value
                // given twice ends up with the later text, and the earlier bytes stay unused in
                // the store.
                page->text[key & 0xFF] = uint32_t(group.texts.size());
                group.texts.append(t.data(), t.size());
                group.texts.push_back('\0');
            }
        }
        if (present >= 3) {
            page = pageFor(g, uint32_t(key));
            page->colour[key & 0xFF] = busFieldNumber(fields[2]);
        }
        // Reads the stored slot, so a line without a colour is judged by an earlier one for that
        // value, or by 0. A slot outside 0 to 15 is kept and flagged.
        const int32_t slot = colourSlot(g, uint32_t(key));
        if (slot < 0 || slot > 15)
            st |= kStatusColourSlot;
    }
}

void BusTable::parse(const char* data, size_t length) {
    // A copy, as busTableLines rewrites its argument; it must outlive the views in lines.
    std::string text(data, length);
    const std::vector<std::string_view> lines = busTableLines(text);
    // Each group reads the lines as if alone, its own headers opening its
    // sections and any other header closing them: one walk serves all 16.
    char headers[kGroups][3][24];
    // The closing bracket is part of the header, which keeps "[Ch_1]" from matching "[Ch_10]".
    for (int g = 0; g < kGroups; ++g) {
        snprintf(headers[g][0], sizeof headers[g][0], "[Ch_%d]", g + 1);
        snprintf(headers[g][1], sizeof headers[g][1], "[Para_%d]", g + 1);
        snprintf(headers[g][2], sizeof headers[g][2], "[Gap Time_%d]", g + 1);
    }
    int sections[kGroups] = {};
    for (std::string_view line : lines) {
        // A '[' anywhere makes the line a header, even inside a value's text: it is not read as
        // data and closes the sections it doesn't name.
        if (line.find('[') != std::string_view::npos) {
            for (int g = 0; g < kGroups; ++g) {
                if (line.find(headers[g][0]) != std::string_view::npos) {
                    sections[g] = kSectionCh;
                    // A repeated header starts the channel list afresh, while the status bits
                    // already set remain.
                    m_groups[g].count = 0;
                } else if (line.find(headers[g][1]) != std::string_view::npos) {
                    sections[g] = kSectionPara;
                } else if (line.find(headers[g][2]) != std::string_view::npos) {
                    sections[g] = kSectionGap;
                } else {
                    sections[g] = 0;
                }
            }
            continue;
        }
        for (int g = 0; g < kGroups; ++g)
            if (sections[g])
                dataLine(g, &sections[g], line);
    }
}

int BusTable::channelCount(int group) const {
    return group >= 0 && group < kGroups ? m_groups[group].count : 0;
}

// Returns -1 for a bit the group doesn't have, the same as for an unknown group.
int BusTable::channel(int group, int bit) const {
    if (group < 0 || group >= kGroups || bit < 0 || bit >= m_groups[group].count)
        return -1;
    return m_groups[group].channels[bit];
}

int32_t BusTable::gapValue(int group) const {
    return group >= 0 && group < kGroups ? m_groups[group].gapValue : 0;
}

int BusTable::gapUnit(int group) const {
    return group >= 0 && group < kGroups ? m_groups[group].gapUnit : kUnitS;
}

uint64_t BusTable::status(int group, int section) const {
    if (group < 0 || group >= kGroups || section < 0 || section > 3)
        return 0;
    return m_groups[group].status[section];
}

int32_t BusTable::currentKey(int group) const {
    return group >= 0 && group < kGroups ? m_groups[group].currentKey : 0;
}

// The pointer leads into the table's own store and is good only while the caller holds the table.
// Just the low 16 bits of value count: 0x10005 reads the entry of 5.
const char* BusTable::valueText(int group, uint32_t value) const {
    if (group < 0 || group >= kGroups)
        return "";
    const Page* p = m_groups[group].pages[(value >> 8) & 0xFF].get();
    return p ? m_groups[group].texts.c_str() + p->text[value & 0xFF] : "";
}

int32_t BusTable::colourSlot(int group, uint32_t value) const {
    if (group < 0 || group >= kGroups)
        return 0;
    const Page* p = m_groups[group].pages[(value >> 8) & 0xFF].get();
    return p ? p->colour[value & 0xFF] : 0;
}

std::shared_ptr<const BusTable> currentBusTable() {
    {
        std::lock_guard<std::mutex> lock(busTableMutex());
        if (busTableSlot())
            return busTableSlot();
    }
    // Built outside the lock to keep it short. Another thread may publish meanwhile, hence the
    // second test, which keeps this empty table from replacing a loaded one. The result is not
    // null.
    std::shared_ptr<const BusTable> empty(new BusTable);
    std::lock_guard<std::mutex> lock(busTableMutex());
    if (!busTableSlot())
        busTableSlot() = empty;
    return busTableSlot();
}

std::string busTablePath() {
    char wd[264] = {};
    // Without a working directory from the host the bare name is returned, which opens relative to
    // the process's current directory.
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd) || !wd[0])
        return kTableFileName;
    wd[sizeof wd - 1] = 0;
    std::string path(wd);
    if (path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + kTableFileName;
}

// Returns 1 when the file was read and -1 otherwise. A failure also replaces the table in use,
// with an empty one, so old texts don't outlive a file that can't be read.
int loadBusTable(const char* path) {
    try {
        std::shared_ptr<BusTable> table(new BusTable);
        FILE* f = nullptr;
        if (!path || vqplugin::openFileUtf8(&f, path, "rb") != 0 || !f) {
            publishBusTable(std::move(table));
            return -1;
        }
        std::string text;
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        // Asked before fclose, after which the stream may not be used. On a read error the part
        // already read is dropped, not parsed.
        const bool failed = ferror(f) != 0;
        fclose(f);
        if (failed) {
            publishBusTable(std::move(table));
            return -1;
        }
        // Must come before publishing: readers use the table without a lock, so it may not change
        // once shared.
        table->parse(text.data(), text.size());
        publishBusTable(std::move(table));
        return 1;
    } catch (const std::bad_alloc&) {
        // Publishing null needs no memory, which has just run out.
        publishBusTable(nullptr);
        return -1;
    }
}

int loadBusTable() {
    return loadBusTable(busTablePath().c_str());
}

const char* sectionStatusText(int section, uint64_t status) {
    // Bits 1 to 4 of each section; null where the section has no text.
    static const char* const kTexts[3][4] = {
        {"Unavailable Channel", "Unavailable Channel", "Set too many channels", nullptr},
        {"Unavailable gap time", "Invalid unit", nullptr, nullptr},
        {"Unavailable Value", "Unavailable Value", "No decoding can match", "Color value error"},
    };
    if (status == 0 || section < kSectionCh || section > kSectionPara)
        return "None";
    // Only the content bit on its own is "OK"; any fault bit beside it goes on to the search
    // below.
    if (status == kStatusContent)
        return "OK";
    // Bits 1 to 31 count; the highest one set names the fault.
    int bit = 31;
    // With bits 1 and 3 set the search stops at 3 and gives the third text of the section's row,
    // so a file with several faults shows one.
    while (bit > 0 && !(status >> bit & 1))
        --bit;
    if (bit == 0)
        return "None";
    // A bit above 4 or an entry without text becomes "Error".
    const char* t = bit <= 4 ? kTexts[section - 1][bit - 1] : nullptr;
    return t ? t : "Error";
}

std::string crlfText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a bare line feed gets a CR: "a\nb\r\n" becomes "a\r\nb\r\n". The test for i == 0
        // keeps the look back inside the text.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

namespace {

// Reads the whole file: 0 or an errno value.
int readWholeFile(const char* path, std::string* text) {
    FILE* f = nullptr;
    const int error = vqplugin::openFileUtf8(&f, path, "rb");
    if (error != 0 || !f)
        return error ? error : EINVAL;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text->append(buf, n);
    // errno is saved before fclose can change it, and EIO stands in where it is 0, since 0 would
    // mean success.
    const int failed = ferror(f) ? (errno ? errno : EIO) : 0;
    fclose(f);
    return failed;
}

// write may take fewer bytes than asked, so this goes on from where it stopped and repeats a call
// broken off by a signal. A write of 0 bytes ends with EIO instead of looping for ever.
int writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += size_t(n);
    }
    return 0;
}

} // namespace

// Returns 0 or an errno value. The text goes to a temporary file that is renamed over the target,
// so the target is either the old file or the complete new one.
int copyTableFile(const char* source, const char* target) {
    if (!source || !target)
        return EINVAL;
    try {
        // The source is read in full before anything is written, so source and target may be the
        // same file.
        std::string text;
        int error = readWholeFile(source, &text);
        if (error != 0)
            return error;
        const std::string bytes = crlfText(text);
        // A name of our own beside the target, taken exclusively.
        std::string temp;
        int fd = -1;
        for (int n = 0; n < 100 && fd < 0; ++n) {
            // Beside the target, because rename can't move a file to another file system.
            temp = std::string(target) + "." + std::to_string(getpid()) + "." + std::to_string(n) + ".tmp";
            fd = vqplugin::createFileUtf8(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            // Only a name already taken is worth another try, up to 100 of them; other errors
            // would come again.
            if (fd < 0 && errno != EEXIST)
                return errno;
        }
        if (fd < 0)
            return EEXIST;
        error = writeAll(fd, bytes);
        // close can report a write that failed late, so its error counts, unless an earlier one is
        // already held.
        if (close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0 && rename(temp.c_str(), target) != 0)
            error = errno;
        // Whatever failed, the temporary file is removed and the target stays as it was.
        if (error != 0)
            unlink(temp.c_str());
        return error;
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

} // namespace bustext

/*
 * Packs CAN frames into a report image in memory and writes it in one go, or loads such a file and
 * serves its frames by index. A writer calls open(), declares field names and sizes, then repeats
 * setFrameTime(), addItem() and closeFrame() before close(). Sizes must be set before the first
 * frame, since they decide whether an item carries a value. read() starts with open(), so it
 * discards a report being written in the same object; both directions share m_body and the field
 * table.
 */
#include "plugins/can/canBinaryReport.h"
#include "engine/foundation/SafeSaveFile.h"
#include "engine/plugins/PluginUtil.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Shifting byte by byte keeps the file little-endian on any host: 0x420 is stored as 20 04 00 00.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t get64(const uint8_t* p) {
    return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}

void append64(std::vector<uint8_t>& out, uint64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(v >> (8 * i));
    out.insert(out.end(), b, b + 8);
}

// Both values are written by this code and demanded by read(), so changing either makes existing
// reports unreadable.
constexpr uint32_t kMagic = 0x420;
constexpr uint32_t kFieldMarker = 1344;
// A report of more than this is no file this writer made.
constexpr long long kMaxFileSize = 1ll << 32;

} // namespace

void canBinaryReport::open(DecodeDataSetting* context, const struct tm* at) {
    m_context = context;
    if (at) {
        m_openTime = *at;
    } else {
        const time_t now = time(nullptr);
        localtime_r(&now, &m_openTime);
    }
    // The folder and the name are not reset here, so they may be set before or after open().
    m_fieldCount = 0;
    memset(m_names, 0, sizeof m_names);
    memset(m_ids, 0, sizeof m_ids);
    memset(m_sizes, 0, sizeof m_sizes); // a field without a size carries no value
    m_items.clear();
    m_timeValid = false;
    m_frames = 0;
    m_body.clear();
    m_frameStart.clear();
    m_readOpen = false;
}

void canBinaryReport::setFolder(const char* path) {
    // Cleared first: a rejected path leaves no folder, and the generated file name is then
    // relative to the working directory.
    m_folder[0] = 0;
    if (!path || !*path)
        return;
    const uint32_t attributes = vqplugin::getFileAttributesUtf8(path);
    if (attributes != vqplugin::kInvalidFileAttributes && (attributes & vqplugin::kFileAttributeDirectory) &&
        access(path, R_OK | W_OK) == 0)
        vqplugin::copyTextField(m_folder, sizeof m_folder, path);
}

void canBinaryReport::setName(const char* name) {
    vqplugin::copyTextField(m_name, sizeof m_name, name ? name : "");
}

bool canBinaryReport::setFieldName(int field, const char* name) {
    if (field < 0 || field >= kFields || !name || strlen(name) >= 16)
        return false;
    memcpy(m_names[field], name, strlen(name) + 1);
    // The id items of the field carry in the frames, so a reader can match them.
    m_ids[field] = uint8_t(field);
    // The count is the highest named index plus one: naming only field 5 gives six table entries,
    // the first five with empty names.
    if (field + 1 > m_fieldCount)
        m_fieldCount = field + 1;
    return true;
}

bool canBinaryReport::setFieldSize(int field, uint32_t size) {
    if (field < 0 || field >= kFields || size < 1)
        return false;
    // Only zero or non-zero matters when packing, as a value always takes 8 bytes. A size does not
    // raise the field count; only a name does.
    m_sizes[field] = size;
    return true;
}

void canBinaryReport::setFrameTime(int64_t position) {
    m_time = position;
    m_timeValid = true;
}

void canBinaryReport::addItem(uint32_t field, uint64_t value) {
    if (m_items.size() >= size_t(kMaxFrameItems))
        closeFrame(); // the rest goes on in a frame of the same time
    m_items.push_back({field, value});
}

int canBinaryReport::closeFrame() {
    if (m_items.empty())
        return 0;
    // A frame is 8 bytes of time, 1 of count, then 1 or 9 per item: one item with a value and one
    // without make 8 + 1 + 9 + 1 = 19. The frame time stays set for the next frame.
    const size_t before = m_body.size();
    append64(m_body, uint64_t(m_timeValid ? m_time : 0));
    m_body.push_back(uint8_t(m_items.size()));
    for (const Item& it : m_items) {
        m_body.push_back(uint8_t(it.field));
        if (it.field < uint32_t(kFields) && m_sizes[it.field] != 0)
            append64(m_body, it.value);
    }
    m_items.clear();
    ++m_frames;
    return int(m_body.size() - before);
}

void canBinaryReport::fileName(const char* capturePath, char* out, size_t size) const {
    if (capturePath && *capturePath) {
        vqplugin::copyTextField(out, size, capturePath);
        return;
    }
    const struct tm& t = m_openTime;
    // struct tm counts years from 1900 and months from 0, hence the two additions; the header
    // stores both raw.
    snprintf(out, size, "%sVq%s_%04d%02d%02d%02d%02d%02d.bin", m_folder, m_name, t.tm_year + 1900,
             t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

void canBinaryReport::packHeader(uint8_t* h) const {
    memset(h, 0, kHeaderSize);
    put32(h, kHeaderSize);
    put32(h + 20, kMagic);
    memcpy(h + 24, m_name, sizeof m_name);
    const struct tm& t = m_openTime;
    const int parts[9] = {t.tm_sec,  t.tm_min,  t.tm_hour, t.tm_mday, t.tm_mon,
                          t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst};
    for (int i = 0; i < 9; ++i)
        put32(h + 60 + 4 * i, uint32_t(parts[i]));
    put32(h + 96, m_frames);
}

std::vector<uint8_t> canBinaryReport::fileBytes() const {
    // With three fields the frames start at 100 + 4 + 3 * 28 = 188.
    std::vector<uint8_t> out(size_t(kHeaderSize + 4 + kFieldEntrySize * m_fieldCount));
    packHeader(out.data());
    uint8_t* table = out.data() + kHeaderSize;
    put32(table, uint32_t(m_fieldCount));
    for (int f = 0; f < m_fieldCount; ++f) {
        uint8_t* e = table + 4 + kFieldEntrySize * f;
        put32(e, kFieldMarker);
        memcpy(e + 4, m_names[f], 16);
        e[20] = m_ids[f];
        put32(e + 24, m_sizes[f]);
    }
    out.insert(out.end(), m_body.begin(), m_body.end());
    return out;
}

bool canBinaryReport::close(const char* capturePath) {
    char name[400];
    fileName(capturePath, name, sizeof name);
    SafeSaveFile file(QString::fromUtf8(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Items added since the last closeFrame() are not in these bytes, so the last frame must be
    // closed first.
    const std::vector<uint8_t> bytes = fileBytes();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return file.commit();
}

bool canBinaryReport::read(const char* path) {
    open(nullptr);
    if (!path || !*path)
        return false;
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    const long long size = ok ? ftell(f) : -1;
    // At least 104 bytes are required so that the header and the field count can be read without
    // further checks.
    ok = ok && size >= kHeaderSize + 4 && size <= kMaxFileSize && fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        m_body.resize(size_t(size));
        ok = fread(m_body.data(), 1, m_body.size(), f) == m_body.size();
    }
    fclose(f);
    const uint8_t* b = m_body.data();
    const size_t n = m_body.size();
    // `ok` is tested first because m_body may be empty, and get32() would then read from nothing.
    if (!ok || get32(b) != uint32_t(kHeaderSize) || get32(b + 20) != kMagic) {
        m_body.clear();
        return false;
    }
    memcpy(m_name, b + 24, sizeof m_name);
    m_name[sizeof m_name - 1] = 0;
    const uint32_t frames = get32(b + 96);
    const uint32_t fields = get32(b + kHeaderSize);
    size_t at = size_t(kHeaderSize) + 4;
    // The count is limited to 48 before it is used for the table size or as an array index.
    bool good = fields <= uint32_t(kFields) && n - at >= size_t(kFieldEntrySize) * fields;
    for (uint32_t i = 0; good && i < fields; ++i, at += kFieldEntrySize) {
        const uint8_t* e = b + at;
        // The name must hold a zero within its 16 bytes, because fieldName() hands it out as a C
        // string.
        good = get32(e) == kFieldMarker && memchr(e + 4, 0, 16) != nullptr;
        memcpy(m_names[i], e + 4, 16);
        m_ids[i] = e[20];
        m_sizes[i] = get32(e + 24);
    }
    m_fieldCount = good ? int(fields) : 0;
    // Every frame within the bytes, every item of a known field; exactly the
    // frames the header counts, and nothing after them.
    if (good)
        m_frameStart.reserve(frames < n / 10 ? frames : n / 10);
    // Ten bytes is the smallest frame: time, count and one item without a value. Running out of
    // bytes or exceeding the header's count ends the walk as a failure.
    while (good && at < n) {
        if (m_frameStart.size() >= frames || n - at < 10) {
            good = false;
            break;
        }
        m_frameStart.push_back(uint32_t(at));
        const uint32_t items = b[at + 8];
        at += 9;
        good = items > 0;
        for (uint32_t k = 0; good && k < items; ++k) {
            if (at >= n || b[at] >= fields) {
                good = false;
                break;
            }
            // The field id was checked against the table just above, so it is a valid index into
            // m_sizes.
            const size_t need = 1 + (m_sizes[b[at]] != 0 ? 8 : 0);
            good = n - at >= need;
            at += need;
        }
    }
    // Too few frames fail as well; open() then clears the partly filled table and offsets.
    if (!good || m_frameStart.size() != frames) {
        open(nullptr);
        return false;
    }
    m_frames = frames;
    m_readOpen = true;
    return true;
}

bool canBinaryReport::frameTime(uint32_t line, int64_t* time) const {
    if (!m_readOpen || line >= m_frameStart.size())
        return false;
    *time = int64_t(get64(m_body.data() + m_frameStart[line]));
    return true;
}

bool canBinaryReport::frameItem(uint32_t line, uint32_t item, uint8_t* field, const uint8_t** value) const {
    if (!m_readOpen || line >= m_frameStart.size())
        return false;
    // Items vary in length, so the item is found by walking from the frame's start. The returned
    // pointer lies in m_body and dies with the next open() or read().
    const uint8_t* p = m_body.data() + m_frameStart[line];
    const uint32_t items = p[8];
    if (item >= items)
        return false;
    p += 9;
    // Checked whole when read: every item lies within the bytes.
    for (uint32_t k = 0; k < item; ++k)
        p += 1 + (m_sizes[*p] != 0 ? 8 : 0);
    *field = *p;
    *value = m_sizes[*p] != 0 ? p + 1 : nullptr;
    return true;
}

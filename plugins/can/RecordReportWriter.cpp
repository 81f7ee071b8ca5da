/*
 * Builds binary records in memory, one at a time. After open, the caller declares field names and
 * sizes, then repeats beginRecord, addField and endRecord for each record, and finish forms the
 * file name. Sizes must be set after open, which clears them, and before endRecord, which looks
 * them up while packing.
 */
#include "plugins/can/RecordReportWriter.h"
#include "engine/plugins/PluginUtil.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

void RecordReportWriter::open(DecodeDataSetting* context) {
    m_context = context;
    const time_t now = time(nullptr);
    localtime_r(&now, &m_openTime);
    m_fieldCount = 0;
    memset(m_names, 0, sizeof m_names);
    memset(m_sizes, 0, sizeof m_sizes); // a field without a size carries no value
    m_items.clear();
    m_timeValid = false;
    m_records = 0;
    m_last.clear();
    m_fileName[0] = 0;
}

void RecordReportWriter::setFolder(const char* path) {
    m_folder[0] = 0;
    if (!path || !*path)
        return;
    const uint32_t attributes = vqplugin::getFileAttributesUtf8(path);
    if (attributes != vqplugin::kInvalidFileAttributes && (attributes & vqplugin::kFileAttributeDirectory) &&
        access(path, R_OK | W_OK) == 0)
        vqplugin::copyTextField(m_folder, sizeof m_folder, path);
}

void RecordReportWriter::setDecoderName(const char* name) {
    vqplugin::copyTextField(m_name, sizeof m_name, name ? name : "");
}

bool RecordReportWriter::setFieldName(int field, const char* name) {
    if (field < 0 || field >= kFields || !name || strlen(name) >= 16)
        return false;
    memcpy(m_names[field], name, strlen(name) + 1);
    // The count is the highest named index plus one: naming only field 5 gives 6.
    if (field + 1 > m_fieldCount)
        m_fieldCount = field + 1;
    return true;
}

bool RecordReportWriter::setFieldSize(int field, uint32_t size) {
    if (field < 0 || field >= kFields || size < 1)
        return false;
    m_sizes[field] = size;
    return true;
}

void RecordReportWriter::beginRecord(int64_t time) {
    m_time = time;
    m_timeValid = true;
}

void RecordReportWriter::addField(uint32_t field, uint64_t value) {
    // Items past the limit are dropped, and the caller gets no sign of it.
    if (m_items.size() < size_t(kMaxItems))
        m_items.push_back({field, value});
}

// With no items, the last record and the record count stay as they were.
int RecordReportWriter::endRecord() {
    if (m_items.empty())
        return 0;
    m_last.clear();
    // The time stays valid until the next open, so a record without its own beginRecord takes the
    // previous record's time.
    const int64_t time = m_timeValid ? m_time : 0;
    for (int i = 0; i < 8; ++i)
        m_last.push_back(uint8_t(uint64_t(time) >> (8 * i)));
    m_last.push_back(uint8_t(m_items.size()));
    for (const Item& it : m_items) {
        m_last.push_back(uint8_t(it.field));
        // The size only decides whether a value follows, in eight bytes, low byte first. One sized
        // and one unsized item make 8 + 1 + 9 + 1 = 19 bytes.
        const bool sized = it.field < uint32_t(kFields) && m_sizes[it.field] != 0;
        if (sized)
            for (int i = 0; i < 8; ++i)
                m_last.push_back(uint8_t(it.value >> (8 * i)));
    }
    m_items.clear();
    ++m_records;
    return int(m_last.size());
}

void RecordReportWriter::finish() {
    const struct tm& t = m_openTime;
    // A folder that setFolder turned down is empty here, which leaves a bare file name.
    snprintf(m_fileName, sizeof m_fileName, "%sVq%s_%04d%02d%02d%02d%02d%02d.bin", m_folder, m_name,
             t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

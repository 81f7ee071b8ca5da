/*
 * Copies the column table, which a zero format ends, into an array that this object owns and its
 * destructor frees.
 */
#include "pa/framework/PAReportColumns.h"

#include <cstring>

PAReportColumns::PAReportColumns(const PAColumnInfo* table) {
    while (table && table[m_count].format != 0)
        ++m_count;
    m_entries = new PAColumnInfo[size_t(m_count) + 1];
    if (m_count)
        std::memcpy(m_entries, table, sizeof(PAColumnInfo) * size_t(m_count));
}

PAReportColumns::~PAReportColumns() {
    delete[] m_entries;
}

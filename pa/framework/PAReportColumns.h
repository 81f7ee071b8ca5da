#pragma once
// A report's column layout, copied from a protocol's static column table.
// So far what the protocol instance needs to own one.
#include <QtGlobal>

struct PAColumnInfo {
    int format; // 0 ends a static table
    int valueType;
    char name[32];
    int width;
    bool stretch;
};

class PAReportColumns {
public:
    // Copies the entries before the first one whose format is 0.
    explicit PAReportColumns(const PAColumnInfo* table);
    ~PAReportColumns();
    PAReportColumns(const PAReportColumns&) = delete;
    PAReportColumns& operator=(const PAReportColumns&) = delete;

    int count() const { return m_count; }
    const PAColumnInfo* entries() const { return m_entries; }

private:
    PAColumnInfo* m_entries = nullptr;
    int m_count = 0;
};

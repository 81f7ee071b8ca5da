#pragma once
// Column layouts of the protocol-analyzer reports. Each protocol describes its
// columns in a static table of PAColumnInfo ended by an entry whose format is
// 0; a report keeps a copy of that table and an order array (count, then the
// column indexes in display order).
#include "engine/pa/framework/PABlobLayout.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

struct PAColumnInfo {
    int format;    // 6 "%02X", 7/9 "%04X", 8 "%08X", 11 "%X", 14 "%06X", else "%d"
    int valueType; // 1 text, 2 number, 3/5 number with flag byte, 4 raw bytes, ...
    char name[32]; // column title
    int width;     // initial width in pixels
    bool stretch;  // takes the remaining width
};
// Layouts compare entry by entry as bytes; this is the entry's size.
PA_BLOB_LAYOUT(PAColumnInfo, 48, PA_FIELD_AT(name, 8), PA_FIELD_AT(width, 40), PA_FIELD_AT(stretch, 44));

// The first column of most reports: the time stamp with the record's length.
constexpr PAColumnInfo kPATimestampColumn = {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 280, false};
// The last column of most reports before the end entry.
constexpr PAColumnInfo paInformationColumn(int width) {
    return {2, 1, "Information", width, false};
}

class PAReportColumns {
public:
    // Copies the entries before the first one whose format is 0.
    explicit PAReportColumns(const PAColumnInfo* table);
    PAReportColumns(const PAReportColumns& other) = default;
    PAReportColumns& operator=(const PAReportColumns& other) = default;
    bool operator==(const PAReportColumns& other) const;
    bool operator!=(const PAReportColumns& other) const { return !(*this == other); }

    int count() const { return int(m_entries.size()); }
    // An index outside the layout reads as an all-zero entry.
    PAColumnInfo entry(int i) const;
    int entryFormat(int i) const { return entry(i).format; }
    int entryValueType(int i) const { return entry(i).valueType; }
    int entryWidth(int i) const { return entry(i).width; }
    // Copies the name (at most 32 bytes, always terminated) into out.
    bool entryName(int i, char* out) const;
    // Index of the first stretching entry, 0 when none.
    int firstStretch() const;
    // Index of the last entry a table shows: untitled entries without width
    // at the end hold hidden values. The last entry when all are so.
    int lastShown() const;

    // Cell i of a record belongs to column i + 1.
    int cellValueType(int i) const { return entryValueType(i + 1); }
    int cellFormat(int i) const { return entryFormat(i + 1); }

private:
    std::vector<PAColumnInfo> m_entries;
};

// The layouts and order arrays one protocol instance keeps for its two
// reports (which = 0 main, 1 secondary), with the column queries the window,
// report model, search and export use. The instance owns one and forwards.
class PAInstanceColumns {
public:
    // Takes the layouts from the protocol's static tables; a null secondary
    // table (or order) means a protocol with one report.
    void setLayouts(const PAColumnInfo* mainTable, const int* mainOrder,
                    const PAColumnInfo* secondaryTable = nullptr, const int* secondaryOrder = nullptr);
    void clear();

    const PAReportColumns* columns(int which) const;
    // Count followed by the column indexes; null when there is none.
    const int* columnOrder(int which) const;
    int columnCount(int which) const;
    bool columnName(int i, char* out, int which) const;
    int columnFormat(int i, int which) const;
    int columnWidth(int i, int which) const;
    int columnValueType(int i, int which) const;
    int stretchColumn(int which) const;
    // Protocols whose columns follow a setting replace the main layout and
    // its order; nothing happens without a main layout.
    void replaceColumns(const PAColumnInfo* table, const int* order);

private:
    // The secondary layout when asked for and present, else the main one.
    const PAReportColumns* chosen(int which) const;

    std::unique_ptr<PAReportColumns> m_main;
    std::unique_ptr<PAReportColumns> m_secondary;
    std::vector<int> m_mainOrder;
    std::vector<int> m_secondaryOrder;
};

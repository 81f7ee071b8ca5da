#include "engine/pa/framework/PAReportColumns.h"

#include <cstring>

namespace {

// An order array is its count followed by that many indexes. A layout has at
// most 21 columns; a longer count is cut there rather than read past the table.
std::vector<int> copyOrder(const int* order) {
    if (!order)
        return {};
    const int n = qBound(0, order[0], 21);
    std::vector<int> out(order, order + n + 1);
    out[0] = n;
    return out;
}

} // namespace

PAReportColumns::PAReportColumns(const PAColumnInfo* table) {
    if (!table)
        return;
    int n = 0;
    while (table[n].format != 0)
        ++n;
    m_entries.resize(size_t(n));
    // Byte copies keep the padding as the table has it, so equality of bytes
    // matches equality of the tables.
    if (n > 0)
        std::memcpy(static_cast<void*>(m_entries.data()), table, size_t(n) * sizeof(PAColumnInfo));
}

bool PAReportColumns::operator==(const PAReportColumns& other) const {
    return m_entries.size() == other.m_entries.size() &&
           (m_entries.empty() || std::memcmp(m_entries.data(), other.m_entries.data(),
                                             m_entries.size() * sizeof(PAColumnInfo)) == 0);
}

PAColumnInfo PAReportColumns::entry(int i) const {
    if (i < 0 || i >= count()) {
        PAColumnInfo none;
        std::memset(static_cast<void*>(&none), 0, sizeof none);
        return none;
    }
    return m_entries[size_t(i)];
}

bool PAReportColumns::entryName(int i, char* out) const {
    if (!out)
        return false;
    const PAColumnInfo e = entry(i);
    const size_t n = strnlen(e.name, sizeof e.name - 1);
    std::memcpy(out, e.name, n);
    out[n] = '\0';
    return true;
}

int PAReportColumns::firstStretch() const {
    for (int i = 0; i < count(); ++i)
        if (m_entries[size_t(i)].stretch)
            return i;
    return 0;
}

int PAReportColumns::lastShown() const {
    for (int i = count() - 1; i > 0; --i) {
        const PAColumnInfo& e = m_entries[size_t(i)];
        if (e.name[0] || e.width > 0 || e.stretch)
            return i;
    }
    return count() - 1;
}

void PAInstanceColumns::setLayouts(const PAColumnInfo* mainTable, const int* mainOrder,
                                   const PAColumnInfo* secondaryTable, const int* secondaryOrder) {
    clear();
    if (mainTable) {
        m_main.reset(new PAReportColumns(mainTable));
        m_mainOrder = copyOrder(mainOrder);
    }
    if (secondaryTable) {
        m_secondary.reset(new PAReportColumns(secondaryTable));
        m_secondaryOrder = copyOrder(secondaryOrder);
    }
}

void PAInstanceColumns::clear() {
    m_main.reset();
    m_secondary.reset();
    m_mainOrder.clear();
    m_secondaryOrder.clear();
}

const PAReportColumns* PAInstanceColumns::columns(int which) const {
    return which ? m_secondary.get() : m_main.get();
}

const int* PAInstanceColumns::columnOrder(int which) const {
    const std::vector<int>& o = which ? m_secondaryOrder : m_mainOrder;
    return o.empty() ? nullptr : o.data();
}

const PAReportColumns* PAInstanceColumns::chosen(int which) const {
    if (which && m_secondary)
        return m_secondary.get();
    return m_main.get();
}

int PAInstanceColumns::columnCount(int which) const {
    const PAReportColumns* c = chosen(which);
    return c ? c->count() : 0;
}

bool PAInstanceColumns::columnName(int i, char* out, int which) const {
    const PAReportColumns* c = chosen(which);
    return c ? c->entryName(i, out) : false;
}

// A layout must exist for these; without one they read as 0 rather than crash.
int PAInstanceColumns::columnFormat(int i, int which) const {
    const PAReportColumns* c = chosen(which);
    return c ? c->entryFormat(i) : 0;
}

int PAInstanceColumns::columnWidth(int i, int which) const {
    const PAReportColumns* c = chosen(which);
    return c ? c->entryWidth(i) : 0;
}

int PAInstanceColumns::columnValueType(int i, int which) const {
    const PAReportColumns* c = chosen(which);
    return c ? c->entryValueType(i) : -1;
}

int PAInstanceColumns::stretchColumn(int which) const {
    const PAReportColumns* c = chosen(which);
    return c ? c->firstStretch() : 0;
}

void PAInstanceColumns::replaceColumns(const PAColumnInfo* table, const int* order) {
    if (!m_main || !table)
        return;
    m_main.reset(new PAReportColumns(table));
    m_mainOrder = copyOrder(order);
}

/*
 * Hides records by address and function text. prepare turns the value lists into match texts and
 * clears the hiding flags; matchRecord then judges row after row, and the flags carry a hidden
 * frame over to the rows that continue it.
 */
#include "engine/pa/protocols/modbus/cMODBUSFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"

namespace {
QByteArray matchText(const qint32* values, int count) {
    // A count read from a blob is bounded by the value array.
    count = qBound(0, count, 128);
    QByteArray text;
    // The values are joined into one text, so 1 and 3 give "0103", and judge looks for that whole
    // run.
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(quint32(values[i]), 16).toUpper().rightJustified(2, '0');
    return text;
}

// The cell's text without blanks; empty for a cell that is not text.
QByteArray cellText(const PAReportRecord& record, int cell) {
    const char* data = nullptr;
    int n = 0;
    QByteArray text;
    if (record.cells.textView(cell, &data, &n))
        text = QByteArray(data, n);
    else if (!record.cells.isNull(cell))
        text = record.cells.value(cell).toString().toLatin1();
    // The match text has no blanks, so a cell "01 03" can only match as "0103".
    text.replace(' ', QByteArray());
    return text;
}

// Step of one criterion: true hides the record.
bool judge(const QByteArray& cell, const QByteArray& text, bool& hiding) {
    // With match text "01", a cell "01" is hidden, the empty cells after it are hidden too, and a
    // cell "02" ends the hiding. The empty-text test is needed because every cell contains an
    // empty text.
    if (!text.isEmpty() && cell.contains(text)) {
        hiding = true;
        return true;
    }
    if (cell.isEmpty() && hiding)
        return true;
    hiding = false;
    return false;
}
} // namespace

cMODBUSFilter::cMODBUSFilter(PAProtocolInstance* instance, cPAFWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cMODBUSFilter::prepare(int) {
    m_addressText = matchText(m_filter.addresses, m_filter.addressCount);
    m_functionText = matchText(m_filter.functions, m_filter.functionCount);
    // A flag left from an earlier pass would hide empty cells at the top of the list.
    m_hidingAddress = false;
    m_hidingFunction = false;
    return true;
}

bool cMODBUSFilter::matchRecord(const PAReportRecord& record) const {
    if (m_filter.addressCount > 0 &&
        judge(cellText(record, kMODBUSCellAddress), m_addressText, m_hidingAddress))
        return false;
    if (m_filter.functionCount > 0 &&
        judge(cellText(record, kMODBUSCellFunction), m_functionText, m_hidingFunction))
        return false;
    return true;
}

#include "engine/pa/protocols/modbus/cMODBUSFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/cPAMODBUS_FWData.h"

#include <QMutexLocker>

namespace {
QByteArray matchText(const qint32* values, int count) {
    // A count read from a blob is bounded by the value array.
    count = qBound(0, count, 128);
    QByteArray text;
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
    text.replace(' ', QByteArray());
    return text;
}

// Step of one criterion: true hides the record.
bool judge(const QByteArray& cell, const QByteArray& text, bool& hiding) {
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
    : cProtocolFilter(instance, &m_filter), m_decoder(decoder) {
    resetBlob(int(sizeof m_filter));
}

bool cMODBUSFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(int(sizeof m_filter));
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}

bool cMODBUSFilter::prepare(int) {
    m_addressText = matchText(m_filter.addresses, m_filter.addressCount);
    m_functionText = matchText(m_filter.functions, m_filter.functionCount);
    m_hidingAddress = false;
    m_hidingFunction = false;
    return true;
}

bool cMODBUSFilter::match(int recordIndex, int) {
    auto* d = static_cast<cPAMODBUS_FWData*>(m_decoder);
    if (!isEnabled() || !d)
        return true;
    vQListBase<PAReportRecord>* list = d->recordList();
    if (!list || recordIndex < 0)
        return true;
    QByteArray address, function;
    {
        QMutexLocker locker(d->recordLock());
        const PAReportRecord* record =
            quint64(recordIndex) < list->size() ? list->constAt(quint64(recordIndex)) : nullptr;
        if (!record)
            return true;
        address = cellText(*record, kMODBUSCellAddress);
        function = cellText(*record, kMODBUSCellFunction);
    }
    if (m_filter.addressCount > 0 && judge(address, m_addressText, m_hidingAddress))
        return false;
    if (m_filter.functionCount > 0 && judge(function, m_functionText, m_hidingFunction))
        return false;
    return true;
}

// The decoder host's decoded items: thin calls over vqitems on the host's
// result copies, with the visible-range cache and the export cursor.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeItems.h"

#include <cstring>

namespace {
// A zero sample period counts as 1, so the range lookups can divide by it and a time then equals
// its sample position.
quint64 psOr1(quint64 ps) {
    return ps ? ps : 1;
}
} // namespace

// Leaves hostResultCodes untested, so callers that go on to read codes check that pointer
// themselves.
bool LaDecodeHandler::hasResults() const {
    return decoded && resultCount > 0 && pfnDataConv && setting.hostResultPositions;
}

quint64 LaDecodeHandler::itemTime(quint32 index) const {
    if (index >= resultCount || !setting.hostResultPositions)
        return ~quint64(0);
    return quint64(setting.hostResultPositions[index]) * psOr1(psPerSample);
}

vQListRAM<LA_DECODE_DATA>* LaDecodeHandler::buildVisibleItems(quint64 from, quint64 to) {
    const quint64 ps = psOr1(psPerSample);
    // Tested ahead of the cache, so a range remembered from earlier results cannot bring their
    // items back.
    if (!decoded || resultCount == 0) {
        m_visibleItems->clear();
        return m_visibleItems;
    }
    // The key is the range alone: while cachedFrom and cachedTo still match, changed results or
    // display flags do not lead to a rebuild.
    if (from == cachedFrom && to == cachedTo)
        return m_visibleItems;
    m_visibleItems->clear();
    // Leaves the cached range as it was, so the list is not taken as built for this range.
    if (!pfnDataConv || !setting.hostResultPositions || !setting.hostResultCodes)
        return m_visibleItems;
    qint64 i = 0, j = 0;
    // Picoseconds become sample positions, rounded down: with ps 1000, a from of 2500 looks up
    // position 2.
    vqitems::visibleIndexRange(setting.hostResultPositions, resultCount, int64_t(from / ps), int64_t(to / ps),
                               &i, &j, resultReach);
    vqitems::appendItems(pfnDataConv, &setting, setting.hostResultPositions, setting.hostResultCodes, i, j,
                         ps, m_visibleItems);
    cachedFrom = from;
    cachedTo = to;
    return m_visibleItems;
}

bool LaDecodeHandler::itemRange(quint64 from, quint64 to, qint32* first, qint32* last) const {
    // On false, first and last are left unwritten.
    if (!decoded || resultCount == 0 || !setting.hostResultPositions)
        return false;
    const quint64 ps = psOr1(psPerSample);
    qint64 i = 0, j = 0;
    vqitems::visibleIndexRange(setting.hostResultPositions, resultCount, int64_t(from / ps), int64_t(to / ps),
                               &i, &j, resultReach);
    // Turns an upper index past the end into the last result: with 10 results, 10 becomes 9.
    if (j >= qint64(resultCount) && j != 0)
        j = resultCount - 1;
    *first = qint32(i);
    *last = qint32(j);
    return true;
}

// The item is blanked before any check, so a failed call leaves an empty text, which exportText
// relies on.
bool LaDecodeHandler::itemAt(qint32 index, LA_DECODE_DATA* item) {
    *item = LA_DECODE_DATA();
    if (!hasResults() || !setting.hostResultCodes || index < 0 || quint32(index) >= resultCount)
        return false;
    DataConvCodeList group;
    const quint8* bytes = indexBytes();
    // A byte of 0x23 means a group of 3 that is idle. With no byte for this index n stays 0, and
    // the group is found by scanning positions instead.
    int n = bytes && quint64(index) < indexByteCount() ? (bytes[index] & 31) : 0;
    if (n > 0) {
        // Keeps the copy inside the result codes: at index 8 of 10 results, a size of 5 is cut to
        // 2.
        n = qMin<qint64>(n, qint64(resultCount) - index);
        group.count = n;
        std::memcpy(group.codes, setting.hostResultCodes + index, sizeof(quint32) * size_t(n));
    } else {
        vqitems::collectCodeGroup(setting.hostResultPositions, setting.hostResultCodes, resultCount, index,
                                  &group);
    }
    vqitems::convertGroup(pfnDataConv, &setting, group, &item->text, &item->textColour, &item->backColour);
    item->time = quint64(setting.hostResultPositions[index]);
    item->idle = bytes && quint64(index) < indexByteCount() ? ((bytes[index] >> 5) & 1) : 0;
    return true;
}

bool LaDecodeHandler::itemText(qint32 index, QString* text) {
    text->clear();
    if (index < 0 || quint32(index) >= resultCount || !hasResults() || !setting.hostResultCodes)
        return false;
    DataConvCodeList group;
    vqitems::collectCodeGroup(setting.hostResultPositions, setting.hostResultCodes, resultCount, index,
                              &group);
    vqitems::convertGroup(pfnDataConv, &setting, group, text);
    return true;
}

QString LaDecodeHandler::exportText(qint32 index) {
    // The conversion reads the shared setting, so the flag is raised just for this call. It is
    // clear afterwards, whatever it was before.
    setting.displayFlags |= VQ_DISPLAY_NO_ADDRESS_PREFIX;
    LA_DECODE_DATA item;
    itemAt(index, &item);
    setting.displayFlags &= ~quint32(VQ_DISPLAY_NO_ADDRESS_PREFIX);
    return item.text;
}

QString LaDecodeHandler::shortText(qint32 index) {
    return exportText(index);
}

bool LaDecodeHandler::nextResultText(DecodeExportRecord* record) {
    if (!hasResults() || !setting.hostResultCodes)
        return false;
    // Rewinding also needs results; without them the call has already returned false and the
    // cursor stays put.
    if (!record) {
        exportCursor = 0;
        return true;
    }
    DataConvCodeList group;
    const int n = vqitems::collectCodeGroup(setting.hostResultPositions, setting.hostResultCodes, resultCount,
                                            exportCursor, &group);
    // An empty group ends the walk, since the cursor advances by n and would otherwise never move.
    if (n <= 0)
        return false;
    QString text;
    vqitems::convertGroup(pfnDataConv, &setting, group, &text);
    const quint64 ps = psOr1(psPerSample);
    const int64_t* pos = setting.hostResultPositions;
    record->startTime = quint64(pos[exportCursor]) * ps;
    const qint64 next = exportCursor + n;
    // A group lasts until the next one starts: positions 10 and 25 at ps 1000 give 10000 to 25000.
    // The last group runs to the store's last timestamp, or has zero length when there is none.
    if (next < qint64(resultCount))
        record->endTime = quint64(pos[next]) * ps;
    else
        record->endTime = sampleStore && sampleStore->lastTimestamp != ~quint64(0)
                              ? sampleStore->lastTimestamp
                              : record->startTime;
    std::memset(record->text, 0, sizeof record->text);
    const QByteArray utf8 = text.toUtf8();
    // Both lengths count, as 40 characters of three bytes each need 120 bytes. At most 63 bytes
    // are copied, so the zeroed buffer keeps its closing NUL.
    if (text.size() < 64 && utf8.size() < int(sizeof record->text))
        std::memcpy(record->text, utf8.constData(), size_t(utf8.size()));
    exportCursor = next;
    return true;
}

// The 0 for no results looks the same as a first result at position 0; hasResults tells them
// apart.
quint64 LaDecodeHandler::firstResultTime() const {
    return hasResults() ? quint64(setting.hostResultPositions[0]) * psOr1(psPerSample) : 0;
}

qint64 LaDecodeHandler::findItemByText(quint64 timePs, bool forward, const QString& pattern, qint32* index,
                                       bool* found) {
    if (!hasResults() || !setting.hostResultCodes) {
        *found = false;
        return -1;
    }
    // Each candidate tested is converted to text through the plug-in, then matched as a
    // case-sensitive substring.
    return vqitems::findByText(
        setting.hostResultPositions, resultCount, psPerSample, timePs, forward,
        [&](qint64 d) {
            QString text;
            return itemText(qint32(d), &text) && text.contains(pattern, Qt::CaseSensitive);
        },
        index, found);
}

bool LaDecodeHandler::drawPluginItems(PluginPainter paint, QPainter* painter, int x, int y, int width,
                                      int height, quint64 from, quint64 to) {
    if (!hasResults() || !paint)
        return false;
    QString error;
    const bool ok = paint(pfnDrawItQ, &setting, painter, x, y, width, height, from, to, psOr1(psPerSample),
                          resultCount, &error);
    // The error text is reported separately from the return value, so it goes out even if paint
    // returned true.
    if (!error.isEmpty())
        emit sig_Exception(error);
    return ok;
}

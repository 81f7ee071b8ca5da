// Statistics lists apart from any view: a range's copy, the CSV lines and
// the strict record numbers the range entries take.
#include "engine/pa/framework/PAStatLists.h"

#include "engine/pa/framework/cProtocolStat.h"

#include <QTextStream>

namespace pastat {

namespace {
// Recurses through children only, never for null: the null list is sorted out in statListInRange.
// The caller owns the result with the child lists below it.
QList<PTC_STAT>* statRangeCopy(const QList<PTC_STAT>* list, qint64 first, qint64 last) {
    auto* out = new QList<PTC_STAT>;
    out->reserve(list->size());
    for (const PTC_STAT& src : *list) {
        PTC_STAT item = src;
        // The struct copy also took the source's child pointer. Cleared here, or an item with an
        // empty child list would go on pointing into the source.
        item.children = nullptr;
        item.records.clear();
        // Widened before adding 1, as a position of INT_MAX would overflow an int.
        for (int p : src.records)
            if (first <= qint64(p) + 1 && qint64(p) + 1 <= last)
                item.records.append(p);
        item.count = item.records.size();
        item.bytes = -1;
        if (src.children && !src.children->isEmpty())
            item.children = statRangeCopy(src.children, first, last);
        // Items left with no record stay, with count 0, so subCount, which spans following
        // positions, still fits the copy.
        out->append(item);
    }
    return out;
}

QString statCaptionOf(const PTC_STAT& s) {
    return QString::fromUtf8(s.caption, int(qstrnlen(s.caption, sizeof s.caption)));
}

// Sub-items follow their parent in the same list; children have a list of their own. Returns the
// position after the n items: a parent at 0 with two sub-items, the first having one of its own,
// fills 0 to 3 and gives 4.
int writeStatLinesFrom(QTextStream& out, const QString& prefix, int first, int n,
                       const QList<PTC_STAT>* list) {
    int pos = first;
    // The position test ends the run at the list's end when a subCount claims more items than
    // follow.
    for (int k = 0; k < n && pos >= 0 && pos < list->size(); ++k) {
        const PTC_STAT& s = list->at(pos);
        out << prefix << csvCell(statCaptionOf(s));
        if (s.count != -1)
            out << ',' << s.count;
        if (s.bytes != -1)
            out << ',' << s.bytes;
        out << "\r\n";
        const QString deeper = prefix + QStringLiteral(" ,");
        if (s.subCount > 0) {
            // Past every sub-item, however deep.
            pos = writeStatLinesFrom(out, deeper, pos + 1, s.subCount, list);
            continue;
        }
        if (s.children)
            writeStatLinesFrom(out, deeper, 0, s.children->size(), s.children);
        // Children take no positions in this list, so the step is one.
        ++pos;
    }
    return pos;
}
} // namespace

QList<PTC_STAT>* statListInRange(const QList<PTC_STAT>* list, qint64 first, qint64 last) {
    return list ? statRangeCopy(list, first, last) : nullptr;
}

void freeStatList(QList<PTC_STAT>* list) {
    if (!list)
        return;
    freeStatItemList(list);
    delete list;
}

QString csvCell(const QString& text) {
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString q = text;
    // Doubled before the outer quotes go on, which must stay single: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void writeStatLines(QTextStream& out, const QString& prefix, int first, int n, const QList<PTC_STAT>* list) {
    if (list)
        writeStatLinesFrom(out, prefix, first, n, list);
}

bool parseRecordNumber(const QString& text, qint64* value) {
    // Ten characters hold 2147483647, and even 9999999999 fits a qint64, so the conversion below
    // cannot overflow. Leading zeros count towards the ten.
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const qint64 v = text.toLongLong();
    if (v > 2147483647)
        return false;
    *value = v;
    return true;
}

} // namespace pastat

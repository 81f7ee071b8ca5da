#pragma once
// Statistics lists as the exports, the statistics dock and the tests use
// them without a window: range restriction, the CSV text and strict range
// numbers.
#include <QList>
#include <QString>

struct PTC_STAT;
class QTextStream;

namespace pastat {
// A deep copy of list keeping of every item only the record positions p with
// first <= p + 1 <= last (1-based records); counts become the kept number,
// sums -1; an empty child list becomes null. Free with freeStatList.
QList<PTC_STAT>* statListInRange(const QList<PTC_STAT>* list, qint64 first, qint64 last);
void freeStatList(QList<PTC_STAT>* list);
// One CSV cell: quoted (with doubled quotes) when it holds a comma, a quote,
// a line end or blanks at either end.
QString csvCell(const QString& text);
// The statistics lines of n items from first: prefix, caption, count and
// sum (left out when -1), "\r\n"; sub-items and children with the prefix
// extended by " ,".
void writeStatLines(QTextStream& out, const QString& prefix, int first, int n, const QList<PTC_STAT>* list);
// A whole decimal number 0..2147483647 with nothing else around it.
bool parseRecordNumber(const QString& text, qint64* value);
} // namespace pastat

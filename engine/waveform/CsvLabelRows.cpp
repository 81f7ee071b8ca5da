/*
 * Turns a CSV text file into label records in three steps: readCsvLabelLines splits the file,
 * checkCsvRow judges a line and parseCsvRow builds a record from it. The check keeps one flag per
 * character; a marker for the list, quoted or range form sets them, markLargeNumbers adds to them,
 * and a row with a comma is valid when no flag is set. The parser reads unusable fields as 0
 * instead of refusing them, so a row should pass the check first.
 */
#include "engine/waveform/CsvLabelRows.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QVector>

#include <utility>

namespace {

constexpr int kMaxChannel = 127;

bool isDigit(QChar c) {
    return c.isNumber();
}

QString redFont(const QString& escaped) {
    return QStringLiteral("<font color = Red>%1</font>").arg(escaped);
}

// The channel number of one field: everything but letters, digits and white
// space removed, then a decimal number; 0 when it is none.
int fieldNumber(QString field) {
    static const QRegularExpression other(QStringLiteral("[^a-zA-Z\\d\\s]"));
    bool ok = false;
    // A sign goes with the punctuation, so "-5" gives 5, while letters stay and make the
    // conversion fail: "CH3" gives 0.
    const int v = field.remove(other).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Once broken, the rest is marked apart from its commas. In "0,x,2" the first comma has no digit
// after it, so x and 2 are marked. A comma at the very end is accepted, a space is not.
void markList(const QString& s, int from, int end, bool broken, QVector<bool>& mark) {
    for (int i = from; i < end; ++i) {
        const QChar c = s.at(i);
        if (broken) {
            mark[i] = c != QLatin1Char(',');
        } else if (c == QLatin1Char(',')) {
            broken = i + 1 < end && !isDigit(s.at(i + 1));
        } else if (!isDigit(c)) {
            mark[i] = broken = true;
        }
    }
}

void markQuoted(const QString& s, int from, int end, bool broken, QVector<bool>& mark) {
    int state = 0; // before the opening quote, inside, after the closing one
    int open = -1;
    for (int i = from; i < end; ++i) {
        const QChar c = s.at(i);
        const bool quote = c == QLatin1Char('"');
        if (broken) {
            mark[i] = c != QLatin1Char(',');
        } else if (state == 0) {
            if (quote) {
                state = 1;
                open = i;
            } else {
                mark[i] = broken = true;
            }
        } else if (state == 1) {
            if (quote && i == open + 1)
                mark[i] = broken = true; // nothing quoted
            else if (quote)
                state = 2;
            else if (!isDigit(c) && c != QLatin1Char(','))
                mark[i] = broken = true;
        } else if (c != QLatin1Char(',')) {
            mark[i] = broken = true;
        }
    }
    // A missing closing quote shows only at the end of the row, so the opening one is marked then,
    // unless something was marked before.
    if (state == 1 && !broken)
        mark[open] = true; // never closed
}

// Two adjacent dots are accepted, with a digit directly before and after them and no comma ahead.
// "0..7" passes; "0 ..7" breaks at its first dot and "0...7" at its second.
void markRange(const QString& s, int from, int end, bool broken, QVector<bool>& mark) {
    int dots = 0;
    bool commaSeen = false;
    for (int i = from; i < end; ++i) {
        const QChar c = s.at(i);
        if (broken) {
            mark[i] = c != QLatin1Char(',');
            continue;
        }
        if (c == QLatin1Char(',')) {
            commaSeen = true;
        } else if (c == QLatin1Char('.')) {
            ++dots;
            bool ok = false;
            if (dots == 1)
                ok = !commaSeen && i > from && isDigit(s.at(i - 1)) && i + 1 < end &&
                     s.at(i + 1) == QLatin1Char('.');
            else if (dots == 2)
                ok = i + 1 < end && isDigit(s.at(i + 1));
            if (!ok)
                mark[i] = broken = true;
        } else if (!isDigit(c) && c != QLatin1Char(' ')) {
            mark[i] = broken = true;
        }
    }
}

void markLargeNumbers(const QString& s, int from, int end, QVector<bool>& mark) {
    for (int i = from; i < end;) {
        if (!isDigit(s.at(i))) {
            ++i;
            continue;
        }
        // The cap of 1000 keeps a long run of digits from overflowing int. isDigit also accepts
        // number characters without a digit value, which count as 0 here.
        int j = i, value = 0;
        for (; j < end && isDigit(s.at(j)); ++j)
            value = qMin(10 * value + qMax(0, s.at(j).digitValue()), 1000);
        if (value > kMaxChannel)
            for (int k = i; k < j; ++k)
                mark[k] = true;
        i = j;
    }
}

// The row as rich text, each marked character in red; every character escaped.
QString markedText(const QString& s, const QVector<bool>& mark) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // A character outside the first plane is one pair of units.
        const int n = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const QString esc = s.mid(i, n).toHtmlEscaped();
        // A surrogate pair takes the mark of its first unit; split, it would get a tag between its
        // halves.
        out += mark[i] ? redFont(esc) : esc;
        i += n - 1;
    }
    return out;
}

} // namespace

CsvReadResult readCsvLabelLines(const QString& path, QStringList* lines) {
    lines->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return CSV_OPEN_FAILED;
    if (f.size() > kMaxCsvFileBytes)
        return CSV_TOO_LARGE;
    // One byte more than the limit is requested, so that an oversized file can be told from one
    // that just fits.
    const QByteArray all = f.read(kMaxCsvFileBytes + 1);
    if (all.size() > kMaxCsvFileBytes)
        return CSV_TOO_LARGE; // grew, or a file whose size is not known ahead
    if (all.contains('\0'))
        return CSV_NOT_TEXT;
    for (int at = 0; at < all.size();) {
        int nl = all.indexOf('\n', at);
        // The line feed stays with its line, but the cut at a carriage return removes both.
        nl = nl < 0 ? all.size() : nl + 1;
        QByteArray line = all.mid(at, nl - at);
        at = nl;
        const int cr = line.indexOf('\r');
        if (cr >= 0)
            line.truncate(cr);
        if (!line.isEmpty())
            lines->append(QString::fromUtf8(line));
    }
    return CSV_READ_OK;
}

bool checkCsvRow(const QString& line, QString* message) {
    QString dummy;
    QString& msg = message ? *message : dummy;
    msg.clear();
    if (line == QLatin1String("\n"))
        return true;
    const int comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) {
        // The two-argument arg fills both places in one pass, so a "%2" inside the row stays plain
        // text.
        msg = QStringLiteral("<font size = 12>%1</font><br><br>%2")
                  .arg(redFont(line.toHtmlEscaped()),
                       QCoreApplication::translate(
                           "WaveformArea",
                           "CSV format error, unable to find valid label name and channel settings!"));
        return false;
    }
    const int from = comma + 1;
    const int end =
        line.endsWith(QLatin1Char('\n')) ? line.size() - 1 : line.size(); // a line feed is never marked
    QVector<bool> mark(line.size(), false);
    // An empty second field breaks every form from its comma on.
    const bool broken = from < end && line.at(from) == QLatin1Char(',');
    const int dot = line.indexOf(QLatin1Char('.'), from);
    const int quote = line.indexOf(QLatin1Char('"'), from);
    // Whichever comes first, dot or quote, picks the form; dots inside quotes are therefore marked
    // by the quoted form.
    if (dot >= 0 && (quote < 0 || dot < quote))
        markRange(line, from, end, broken, mark);
    else if (quote >= 0)
        markQuoted(line, from, end, broken, mark);
    else
        markList(line, from, end, broken, mark);
    markLargeNumbers(line, from, end, mark);
    msg = QStringLiteral("<font size = 12>%1</font>").arg(markedText(line, mark));
    // A row with nothing after its comma, such as "D,", has no mark and passes; parseCsvRow then
    // returns false for it.
    return !mark.contains(true);
}

bool parseCsvRow(const QString& line, int lineIndex, CHINFO& record, int height) {
    freeChInfo(record);
    QString text = line;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    const int comma = text.indexOf(QLatin1Char(','));
    setLabelName(record, comma < 0 ? text : text.left(comma));
    QVector<qint32> ids;
    const QString part = comma < 0 ? QString() : text.mid(comma + 1);
    if (part.contains(QLatin1String(".."))) {
        const QStringList ends = part.section(QLatin1Char(','), 0, 0).split(QStringLiteral(".."));
        // Only the first comma field is read, so "7..0,9" gives 0..7 after the swap. If the dots
        // stand in a later field, as in "1,2..3", the first field serves as both ends.
        int lo = fieldNumber(ends.value(0)), hi = fieldNumber(ends.value(1, ends.value(0)));
        if (lo > hi)
            std::swap(lo, hi);
        // Bounded as the check bounds them, so no row makes a huge list.
        lo = qBound(0, lo, kMaxChannel);
        hi = qBound(0, hi, kMaxChannel);
        for (int c = lo; c <= hi; ++c)
            ids.append(c);
    } else if (comma >= 0) {
        for (const QString& field : QString(part).remove(QLatin1Char('"')).split(QLatin1Char(',')))
            if (!field.trimmed().isEmpty())
                ids.append(fieldNumber(field));
    }
    // Repeated channels count: "3,3" makes a bus of two entries, while "5..5" yields one id and a
    // channel label.
    record.iLabelType = ids.size() >= 2 ? LABEL_BUS : LABEL_CHANNEL;
    setChannels(record, ids.isEmpty() ? nullptr : ids.constData(), ids.size());
    record.iColorIdx = 10 + lineIndex % 6;
    record.iHeight = height;
    record.iDecoderIdx = 0;
    record.dwFlags = CHF_CUSTOM_CHANNELS;
    // Even on false the record has its name, height and colour, with a null channel array.
    return !ids.isEmpty();
}

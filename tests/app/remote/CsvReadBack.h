#pragma once
// Report files read back as another program reads them: python3's csv
// module, and where such a table first differs from the one a client read.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

#include <string>

namespace csvback {

using Table = QList<QStringList>;

// The rows of a CSV file as python3's csv module reads them; a cell written
// as ="text" (kept as text by spreadsheets) gives its text.
inline Table readCsv(const QString& path) {
    QProcess py;
    py.start("python3", {"-c",
                         "import csv, json, sys\n"
                         "csv.field_size_limit(sys.maxsize)\n" // a long transfer is one cell
                         "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                         "    print(json.dumps(list(csv.reader(f))))\n",
                         path});
    if (!py.waitForFinished(30000) || py.exitCode() != 0) {
        ADD_FAILURE() << "python3 could not read " << path.toStdString() << ": "
                      << py.readAllStandardError().toStdString();
        return {};
    }
    Table rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(py.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) {
            QString t = cell.toString();
            if (t.startsWith("=\"") && t.endsWith('"') && t.size() >= 3)
                t = t.mid(2, t.size() - 3);
            cells << t;
        }
        rows << cells;
    }
    return rows;
}

// The rows without the empty cell that a comma at the end of each line
// makes (the LA decode reports end their lines so).
inline Table withoutLineEndCommas(Table t) {
    for (QStringList& row : t)
        if (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    return t;
}

// Where two tables first differ ("" when they are equal).
inline std::string difference(const Table& a, const Table& b) {
    for (int r = 0; r < qMax(a.size(), b.size()); ++r) {
        const QStringList x = a.value(r), y = b.value(r);
        for (int c = 0; c < qMax(x.size(), y.size()); ++c) {
            const QString& want = y.value(c);
            // The table shows a long cell cut, with "..." at its end.
            const bool cut = want.endsWith("...") && x.value(c).startsWith(want.chopped(3));
            if ((x.value(c) != want && !cut) || x.size() != y.size())
                return QString("row %1 cell %2 (of %3/%4): [%5] vs [%6]")
                    .arg(r)
                    .arg(c)
                    .arg(x.size())
                    .arg(y.size())
                    .arg(x.value(c).left(80), y.value(c).left(80))
                    .toStdString();
        }
    }
    return a.size() == b.size() ? std::string() : "row count";
}

} // namespace csvback

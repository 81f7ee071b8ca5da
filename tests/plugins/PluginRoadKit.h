#pragma once
// What a plug-in's scene test reads of a decoded row: the fixture's report
// rows, the report model's rows from a column on, and the fixture found again
// in every pass of the scene the capture holds.
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace roadkit {

// The fixture's rows: its lines but the empty ones and '#' comments, trimmed.
inline QStringList fixtureRows(const QString& fixture) {
    QFile f(sxatest::fixturePath(fixture));
    QStringList rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            rows << QString::fromUtf8(line.trimmed());
    return rows;
}

// Each row of the report as its cells from column `first` on, trimmed, '|' apart.
inline QStringList reportRows(LaDecodeReport& report, int first) {
    QStringList rows;
    for (int r = 0; r < report.rowCount(); ++r) {
        QStringList cells;
        for (int c = first; c < report.columnCount(); ++c)
            cells << report.data(report.index(r, c)).toString().trimmed();
        rows << cells.join('|');
    }
    return rows;
}

// The scene repeats through the capture: wherever the fixture's first row
// stands, the fixture follows. A pass with no row after it is left out, as
// the capture's end may have cut its last bits. Returns the passes compared.
inline int expectEveryPass(const QStringList& got, const QStringList& expected) {
    int whole = 0;
    if (expected.isEmpty())
        return 0;
    for (int r = got.indexOf(expected.first()); r >= 0; r = got.indexOf(expected.first(), r + 1)) {
        if (r + expected.size() >= got.size())
            break;
        EXPECT_EQ(got.mid(r, expected.size()), expected) << "from row " << r;
        ++whole;
    }
    return whole;
}

} // namespace roadkit

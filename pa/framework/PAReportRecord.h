#pragma once
// One row of a protocol-analyzer report. Cell i holds the value of column
// i + 1 of the record's column layout (column 0 is the time column).
#include <QVariant>
#include <QtGlobal>

class PAReportRecord {
public:
    static constexpr int kCellCount = 20;
    // kind: the decoder's "*** Data Lost" row and the window's own rows.
    static constexpr quint8 kKindInfo = 1;

    PAReportRecord() = default;

    void clearCells() {
        for (QVariant& c : cells)
            c = QVariant();
    }

    // Plain equality of all fields; the list's find operations need one.
    bool operator==(const PAReportRecord& o) const {
        if (timestamp != o.timestamp || kind != o.kind || report != o.report)
            return false;
        for (int i = 0; i < kCellCount; ++i)
            if (cells[i] != o.cells[i])
                return false;
        return true;
    }

    quint64 timestamp = 0; // picoseconds from the capture start
    QVariant cells[kCellCount];
    quint8 kind = 0;
    quint8 report = 0; // 0 main report, 1 secondary report
};

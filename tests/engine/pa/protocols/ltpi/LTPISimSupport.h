#pragma once
// The simulated instrument's LTPI link in the tests' text form: one line per
// main-report record, as tests/fixtures/pa/ltpi/sim_link_records*.txt hold
// them.
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPINames.h"

#include <QByteArray>
#include <string>
#include <vector>

namespace ltpitest {

// A frame: "t=<ps> <Tx|Rx> <16 bytes> crc=<OK|Error> clock=<info byte 2>
// flags=<info byte 3> kind=<kind byte>"; an incomplete frame: "t=<ps>
// <lane> incomplete <bytes> reason=<reason> kind=<kind byte>".
inline std::string describeRecord(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    const QByteArray info = c.value(5).toByteArray();
    QByteArray line = "t=" + QByteArray::number(r.timestamp) + (c.toInt(0) ? " Rx " : " Tx ");
    if (c.toInt(1) == 6) {
        line += "incomplete " + c.value(3).toString().toLatin1() +
                " reason=" + QByteArray::number(info.size() > 2 ? int(quint8(info[2])) : -1);
    } else {
        line += info.mid(4).toHex(' ').toUpper() + " crc=" + (c.toInt(4) == 2 ? "OK" : "Error") +
                " clock=" + QByteArray::number(info.size() > 2 ? int(quint8(info[2])) : -1) +
                " flags=" + QByteArray::number(info.size() > 3 ? int(quint8(info[3])) : -1);
    }
    line += " kind=" + QByteArray::number(r.kind, 16).rightJustified(2, '0').toUpper();
    return line.toStdString();
}

// A tunnel record: "t=<ps> <Channel> <Dir> <Event> | <value> | <status> |
// kind=<kind byte> | raw=<data array>".
inline std::string describeTunnelRecord(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    const QByteArray value = c.value(3).toByteArray(), status = c.value(4).toByteArray();
    const QString line =
        QStringLiteral("t=%1 %2 %3 %4 | %5 | %6 | kind=%7 | raw=%8")
            .arg(r.timestamp)
            .arg(ltpiCodeText(c.toInt(0)), ltpiCodeText(c.toInt(1)), ltpiCodeText(c.toInt(2)),
                 ltpiDescribeRawData(&value), ltpiDescribeRawData(&status))
            .arg(r.kind, 2, 16, QLatin1Char('0'))
            .arg(QString::fromLatin1(c.value(5).toByteArray().mid(1).toHex(' ').toUpper()));
    return line.toStdString();
}

inline std::vector<std::string> fixtureLines(const QByteArray& text) {
    std::vector<std::string> lines;
    for (const QByteArray& l : text.split('\n'))
        if (!l.isEmpty())
            lines.push_back(l.toStdString());
    return lines;
}

} // namespace ltpitest

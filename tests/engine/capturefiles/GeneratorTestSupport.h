#pragma once
// The captures and the file read that the generator writers' tests share.
#include "ExportTestSupport.h"

#include <QFile>

namespace generatortest {

using exporttest::Record;

// Four 2-byte samples: runs of 3, 2 (15000 ps rounds up) and 1 vectors at
// 100 MHz.
inline std::vector<Record> plainCapture() {
    return {{0, {0x01, 0x00}}, {30000, {0xA5, 0x00}}, {45000, {0xFF, 0xFF}}, {59999, {0x00, 0x00}}};
}

// 2-byte samples at these times with the values 1, 2, 3, ...
inline std::vector<Record> countingRun(std::initializer_list<quint64> times) {
    std::vector<Record> r;
    unsigned char v = 1;
    for (quint64 t : times)
        r.push_back({t, {v++, 0x00}});
    return r;
}

inline QByteArray fileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace generatortest

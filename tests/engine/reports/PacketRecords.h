#pragma once
// The report records behind the packet-file fixtures
// (tests/fixtures/pa_packets/make_fixtures.py): a start row, frames in both
// cell layouts with every payload tag, and records that give no frame.
// Their report has 9 columns (time and 8 cells).
#include "engine/pa/framework/PAReportRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

namespace packetrecords {

constexpr int kCells = 8;
// Capture start of the fixtures written with date and time.
inline QDateTime captureStart() {
    return QDateTime(QDate(2024, 3, 5), QTime(12, 34, 56, 789), Qt::UTC);
}

inline QByteArray bytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

inline void fill(PARecordList* list) {
    auto add = [list](quint64 time, const QVariant(&cells)[8], quint8 kind = 2) {
        PAReportRecord r;
        r.timestamp = time;
        r.kind = kind;
        for (int i = 0; i < 8; ++i)
            r.cells.setValue(i, cells[i]);
        list->append(&r);
    };
    const quint64 none = PAReportRecord::kNoTime;
    QByteArray payload1("\x01", 1);
    for (int i = 0; i < 47; ++i)
        payload1 += char((i * 5) & 0xFF);
    const QVariant nul;
    // The window's start row: no frame.
    add(none, {nul, nul, nul, nul, nul, nul, nul, QStringLiteral("*** Capture start")},
        PAReportRecord::kKindInfo);
    // Layout 1, 61 bytes: three bytes of padding in PCAPNG.
    add(1500000123456ULL,
        {QStringLiteral("Frame"), QStringLiteral("01-23-45-67-89-AB"), QStringLiteral("CD:EF:01:02:03:04"),
         QStringLiteral("08 00"), payload1, nul, nul, nul});
    // An address with single digits between the separators: no frame.
    add(1700000000000ULL,
        {QStringLiteral("Frame"), QStringLiteral("1-2-3-4-5-6"), QStringLiteral("CDEF01020304"),
         QStringLiteral("0800"), bytes("01AABB"), nul, nul, nul});
    // Layout 2 (layout 1's source is a type): data half of a tag-2 payload.
    add(2000001999999ULL,
        {QStringLiteral("a0b1c2d3e4f5"), QStringLiteral("00 11 22 33 44 55"), QStringLiteral("86DD"),
         QStringLiteral("x"), QStringLiteral("y"), nul, nul, bytes("02DEADBE010203")});
    // No time; tag 3 with sub-tag 2: the data half from byte 6.
    add(none, {QStringLiteral("Frame"), QStringLiteral("0123456789ab"), QStringLiteral("CD-EF-01-02-03-04"),
               QStringLiteral("0800"), bytes("030000002A02102030400101010104"), nul, nul, nul});
    // Tag 5.
    add(3000000000000ULL,
        {QStringLiteral("Frame"), QStringLiteral("01 23 45 67 89 AB"), QStringLiteral("CD EF 01 02 03 04"),
         QStringLiteral("08:06"), bytes("05CAFE"), nul, nul, nul});
    // Tag 4, earlier than record 1.
    add(1000000000000ULL,
        {QStringLiteral("Frame"), QStringLiteral("01:23:45:67:89:AB"), QStringLiteral("CDEF01020304"),
         QStringLiteral("88B5"), bytes("047F"), nul, nul, nul});
    // Tag 6 and a malformed type: no frame.
    add(3100000000000ULL,
        {QStringLiteral("Frame"), QStringLiteral("0123456789AB"), QStringLiteral("CDEF01020304"),
         QStringLiteral("0800"), bytes("060102"), nul, nul, nul});
    add(3200000000000ULL,
        {QStringLiteral("Frame"), QStringLiteral("0123456789AB"), QStringLiteral("CDEF01020304"),
         QStringLiteral("08G0"), bytes("010102"), nul, nul, nul});
}

} // namespace packetrecords

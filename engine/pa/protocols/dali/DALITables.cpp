/*
 * Builds the constant DALI tables as function-local statics, so each is constructed once, on the
 * first call, and the returned pointers stay valid while the program runs. Callers get a bare
 * pointer without a length.
 */
#include "engine/pa/protocols/dali/DALITables.h"

#include <array>

namespace {
PTC_STAT row(int id, const char* caption, int key = 0) {
    return statItem(id, 0, caption, key, 0, 0);
}
} // namespace

const PTC_STAT* daliStatItems() {
    // kDALIStatTopRows picks rows by index, not by id: index 3 is "Group address", whose id is 4.
    // Inserting or moving a row shifts the statistics' top items.
    static const std::array<PTC_STAT, kDALIStatItemRows> rows = {
        row(1, "Short address"),
        row(2, "CMD0"),
        row(3, "R1"),
        row(4, "Group address"),
        row(5, "Read"),
        row(6, "Write"),
        row(7, "Broadcast"),
        row(8, "1 Secotrs", 1),
        row(9, "Special command"),
        row(10, "1 Secotrs", 1),
        row(11, "Response"),
        row(12, "Error"),
        row(13, "CRC7"),
        row(14, "CRC16"),
        row(15, "Read CRC16"),
        row(16, "Write CRC16"),
        row(-1, ""),
    };
    return rows.data();
}

const QString* daliFrameSizeNames() {
    static const std::array<QString, 4> names = {QString(""), QStringLiteral("Frame Size"),
                                                 QStringLiteral("Forward Frame"),
                                                 QStringLiteral("Backward Frame")};
    return names.data();
}

const PTC_STAT* daliAddressItemTemplate() {
    // A single item with no end row after it, so the pointer must not be walked like the other
    // tables.
    static const PTC_STAT item = row(2, "Address");
    return &item;
}

const PTC_STAT* daliCommandItemTemplates() {
    static const std::array<PTC_STAT, 3> rows = {row(1, "Command"), row(2, "Response"), row(-1, "")};
    return rows.data();
}

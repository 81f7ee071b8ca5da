#pragma once
// Constant tables of the DALI module, built on first use and read-only
// afterwards (safe from any thread): the statistics item rows and three
// tables kept beside them that nothing reads yet.
#include "engine/pa/framework/cProtocolStat.h"

#include <QString>

// Rows of daliStatItems; the last one ends the table (id -1).
constexpr int kDALIStatItemRows = 17;
// The statistics' top items are copies of these rows, in this order.
constexpr int kDALIStatTopRows[6] = {0, 3, 6, 8, 10, 11};

// "Short address", "CMD0", "R1", "Group address", ... "Write CRC16", then
// the end row. Counts 0, key 0 except rows 7 and 9 ("1 Secotrs", key 1).
const PTC_STAT* daliStatItems();
// "", "Frame Size", "Forward Frame", "Backward Frame".
const QString* daliFrameSizeNames();
// One item "Address" (id 2).
const PTC_STAT* daliAddressItemTemplate();
// "Command" (id 1), "Response" (id 2), then an end row (id -1).
const PTC_STAT* daliCommandItemTemplates();

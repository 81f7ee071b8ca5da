#pragma once
// Constant tables of the LIN module, built on first use and read-only
// afterwards (safe from any thread): the baud-rate presets, whose positions
// the LA decoder descriptor stores, and the statistics item templates.
#include "engine/pa/framework/cProtocolStat.h"

#include <QString>

struct LINBaudRate {
    QString text;
    qint32 value;
};
// 300 ... 20000, then an end row (null text, 0).
constexpr int kLINBaudRateCount = 9;
const LINBaudRate* linBaudRates();
// The 1-based position of a rate in linBaudRates, 0 when it is not there.
int linBaudRatePosition(int rate);

// One identifier item (id 1, empty caption, counts 0, key 0), then an end row.
const PTC_STAT* linIdItemTemplate();
// The children of an identifier item: "Data Cnt" (id 2), then an end row.
const PTC_STAT* linIdFieldItems();

#pragma once
// The byte and bit fields of a 16-byte LTPI frame for the record detail: one
// static table of entries tagged with layout states, and a walk that follows
// the layout from byte to byte (comma, subtype, capability type, command).
#include "engine/pa/protocols/ltpi/LTPINames.h"

#include <QList>
#include <QString>
#include <vector>

struct LtpiFieldEntry {
    int fieldId;
    int byte;
    int lsb; // -1: the whole byte (a summary entry)
    int msb;
    int min;
    int max;
    const char* name;
    int state;
    const LtpiValueName* valueNames;
};

struct LtpiFieldItem {
    QString name;
    int byte = 0;
    int lsb = -1;
    int msb = -1;
    int rawByte = 0;
    int value = 0;
    const LtpiValueName* valueNames = nullptr;
    int fieldId = 0;
    int state = 0;
};

// The field table in walk order (by state; per byte summary first, then bit
// fields from the highest bit down).
const std::vector<LtpiFieldEntry>& ltpiFieldTable();

// Appends the field items of frame to items.
void ltpiFrameFields(const quint8 frame[16], bool crcOk, QList<LtpiFieldItem>& items);

// The speed-capability text of a speed byte: the base-frequency multiples
// (first form) or the high multiples and latch (second form).
QString ltpiSpeedText(quint8 value, bool secondForm);

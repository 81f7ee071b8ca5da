#pragma once
// The formatters that turn a packet's data bytes into the Information text
// of a record to or from the Smart Battery address, over the command table
// of the protocol's vocabulary.
#include "engine/protocols/smbus/SmartBatteryCommands.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>

// values holds one data byte per element; a formatter reads values[index]
// onwards, at most length elements.
using SmartBatteryFormatter = bool (*)(void* context, int command, const int* values, int length, int index,
                                       QByteArray* out);

struct SmartBatteryCommandEntry {
    qint32 code;
    const char* name;
    const char* unit;
    qint32 kind; // word display: 0 hexadecimal, 1 decimal, 2 text, 3 boolean
    quint8 hasFormatter;
    SmartBatteryFormatter formatter;
    qint32 contextOffset;
    qint32 reservedMark;
};
extern const std::array<SmartBatteryCommandEntry, kSmartBatteryCommandCount> smartBatteryCommands;

// The row's name; "Unknown" (false) above 63, false without out.
bool smartBatteryCommandName(int code, QByteArray* out);
// out is emptied first. False for a code above 63 or below 0, no values, a
// length below 1 or a negative index; "---" for a reserved row.
bool formatSmartBatteryValue(void* context, int code, const int* values, int length, int index,
                             QByteArray* out);

bool formatSbsWord(void* context, int command, const int* values, int length, int index, QByteArray* out);
bool formatSbsBatteryMode(void* context, int command, const int* values, int length, int index,
                          QByteArray* out);
bool formatSbsBatteryStatus(void* context, int command, const int* values, int length, int index,
                            QByteArray* out);
bool formatSbsManufactureDate(void* context, int command, const int* values, int length, int index,
                              QByteArray* out);
bool formatSbsVersionAndScale(void* context, int command, const int* values, int length, int index,
                              QByteArray* out);
bool formatSbsString(void* context, int command, const int* values, int length, int index, QByteArray* out);

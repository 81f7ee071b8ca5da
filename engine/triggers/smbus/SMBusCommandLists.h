#pragma once
// The command lists of the SMBus condition editor: item 0 "XXh" (any
// command), then item k for command or byte code k - 1, named
// "<name> (<code>h)". The Smart Battery list and the SPD lists (the bytes of
// a serial-presence-detect memory of one type) are the protocol's names in
// the trigger editor's spelling.
#include <QString>
#include <QStringList>

constexpr int kSMBusSpdMemoryTypes = 5; // "DDR4", "DDR3", "DDR2", "DDR", "SPD SDRAM"

// The item of a command code: "<name> (<code>h)", the code in two
// upper-case hexadecimal digits; the PMBus editor's items too.
QString smbusCommandItem(const char* name, int code);

QStringList smbusSbsCommandItems();
// memoryType 0..4; any other value gives the "DDR4" list.
QStringList smbusSpdCommandItems(int memoryType);

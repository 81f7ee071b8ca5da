#pragma once
// The two address files of the I3C module in the PA work folder:
// "I3C_CustomStaticAddr.bin", one byte per static address of a legacy I2C
// device the user marked, and "I3C_StatAddr.bin", a copy of the 32 bytes at
// 164 of the settings blob. Callers pass paWorkFolder(); an empty folder is
// refused rather than taken as the current one.
#include <QList>
#include <QString>
#include <QVector>

struct I3CSettingsBlob;

extern const char kI3CCustomStaticAddrFileName[];
extern const char kI3CStatAddrFileName[];
// The file comes from outside: no more than this many bytes are read (a
// file the page writes holds at most 112).
constexpr int kI3CCustomStaticAddrReadLimit = 1024;
// Addresses the page offers a box for, and that the decoders take.
constexpr int kI3CFirstStaticAddr = 0x08;
constexpr int kI3CLastStaticAddr = 0x77;

// The bytes below 0x80 in file order; empty for a missing or unreadable
// file.
QVector<quint8> i3cReadCustomStaticAddrFile(const QString& folder);
// The bytes of the file in 0x08..0x77, in file order (the decoder's view).
QVector<quint8> i3cCustomStaticAddresses(const QString& folder);

// Rewrites "I3C_CustomStaticAddr.bin" with the low byte of each address in
// list order (an empty list leaves an empty file). The file is replaced
// whole or not at all; false with a reason in error when it could not be.
bool i3cWriteCustomStaticAddrFile(const QString& folder, const QList<int>& addresses,
                                  QString* error = nullptr);
// Writes the 32 bytes at 164 of the blob to "I3C_StatAddr.bin", the same way.
bool i3cWriteStatAddrFile(const QString& folder, const I3CSettingsBlob& blob, QString* error = nullptr);

#pragma once
// The MCTP address configuration: which 7-bit addresses are MCTP endpoints,
// which are plain static I2C devices, and the binding of each endpoint. The
// settings record holds it (two address maps, a binding per address); the
// file "mctp_address.txt" in the work folder, shared with the MCTP decoder
// plug-in, holds one type word per address. Capture start rewrites the file
// from the settings and reads it back into the decoder, under the lock that
// the dialogs take while they change the maps and write the file.
#include "engine/protocols/mctp/MctpAddressTypes.h"

#include <QString>
#include <QtGlobal>

struct MCTPSettings;
class cPAMCTP_FWData;
class QMutex;

constexpr const char* kMCTPAddressFileName = mctp::kAddressFileName;
// A file read from outside is taken up to this size (one written holds
// 128 short lines).
constexpr qint64 kMCTPAddressFileReadLimit = 1 << 20;

// The type word of an address: "Control", "PLDM", "NCSI", "ETHERNET",
// "NVME", "SPDM", "VENDOR_PCI", "VENDOR_IANA", "StaticI2C" or "Reserved".
// With no endpoint in the settings, the default ranges decide.
const char* mctpAddressTypeFor(const MCTPSettings& settings, int address);
// The default type of an address's range; null outside the ranges.
const char* mctpDefaultAddressType(int address);
bool mctpIsMctpAddressType(const QString& type);

// The lock around the settings' address maps and the file.
QMutex* mctpAddressLock();

// The file's path in folder (the PA work folder when empty).
QString mctpAddressFilePath(const QString& folder);
// Replaces the file with 128 lines "0xAA,TYPE" ended by CR LF, whole or not
// at all; false with the reason in error.
bool mctpWriteAddressFile(const MCTPSettings& settings, const QString& folder, QString* error = nullptr);
// The file's addresses: configured (any MCTP type or StaticI2C) and mctp
// (an MCTP type); both cleared first, left clear without a file.
void mctpReadAddressFile(const QString& folder, quint8 (&configured)[256], quint8 (&mctp)[128]);
// The settings' maps from the file, only while both maps are empty; true
// when it read the file.
bool mctpLoadAddressMaps(MCTPSettings& settings, const QString& folder);

// The decoder tables from the file: the known-address table (every
// configured address), and the endpoints (also known).
void mctpLoadKnownAddresses(cPAMCTP_FWData* decoder, const QString& folder);
void mctpLoadMctpAddresses(cPAMCTP_FWData* decoder, const QString& folder);
// The address kinds from the settings: a binding chosen for an address, else
// the variant's binding for the endpoints of the map.
void mctpFillAddressKinds(cPAMCTP_FWData* decoder, const MCTPSettings& settings);

// Capture start: under the lock, the file rewritten from the settings and
// read back into the decoder; the address kinds from the settings.
void mctpPrepareAddresses(cPAMCTP_FWData* decoder, const MCTPSettings& settings, const QString& folder);

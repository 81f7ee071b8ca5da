#pragma once
// The constant texts of the 10BASE-T1S module: EtherType/Length names, IPv4
// protocol names, and the names of the device word's error and symbol codes.
#include <QtGlobal>

// The text of a 16-bit EtherType/Length value; "" for one without a name.
// The table is built once, on first use, so the lookup is a direct index.
const char* t1sEtherTypeName(quint16 value);
// The whole table (65,536 entries), for the decoder to keep at hand.
const char* const* t1sEtherTypeNames();
// The name of an IPv4 protocol number; "" for 146..255 and outside 0..255.
const char* t1sIpProtocolName(int number);

// Indexed by error code - 1 (codes 1..4); the trailing blanks separate two
// joined names.
extern const char* const t1sErrorNames[4];
// Indexed by symbol code - 1 (codes 1..8).
extern const char* const t1sSymbolNames[8];

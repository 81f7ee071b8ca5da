#pragma once
// Content decoders of the payloads of extended messages. Each takes the n
// payload bytes (b[0] the first byte after the extended message header;
// multi-byte fields little-endian) and appends one text to the Detail pane's
// lines. A decoder reads only the n bytes it is given: a payload too short
// for every field its text reads, or outside the message's size range,
// appends nothing.
#include <QStringList>
#include <QtGlobal>

void describeSourceCapabilitiesExtended(int n, const quint8* b, QStringList& out);
// The short form below 7 bytes, the full form (offsets 0 to 6) from 7.
void describeStatus(int n, const quint8* b, QStringList& out);
void describeGetBatteryCap(int n, const quint8* b, QStringList& out);
void describeBatteryCapabilities(int n, const quint8* b, QStringList& out);
void describeGetManufacturerInfo(int n, const quint8* b, QStringList& out);
void describeManufacturerInfo(int n, const quint8* b, QStringList& out);
void describePpsStatus(int n, const quint8* b, QStringList& out);
void describeCountryInfo(int n, const quint8* b, QStringList& out);
void describeCountryCodes(int n, const quint8* b, QStringList& out);
void describeSinkCapabilitiesExtended(int n, const quint8* b, QStringList& out);
void describeExtendedControl(int n, const quint8* b, QStringList& out);
void describeVendorDefinedExtended(int n, const quint8* b, QStringList& out);

// EPR_Source_Capabilities (source) or EPR_Sink_Capabilities. Chunk state,
// chunked and request chunk are the raw data cell's flags; objectCount the
// PDO count of the last capabilities message. Chunk state 1 gives the chunk
// line; states 0 and 2 one text per whole 4-byte PDO inside the payload.
void describeEprCapabilities(int n, const quint8* b, QStringList& out, int chunkState, bool chunked,
                             bool requestChunk, int objectCount, bool source, bool& avsSelected);
// One PDO of an EPR capabilities payload, type its bits 31..30; an APDO sets
// avsSelected for a source and a sink alike.
void describeEprPdo(bool source, quint32 pdo, int type, QStringList& out, bool& avsSelected);

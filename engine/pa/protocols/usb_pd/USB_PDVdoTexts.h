#pragma once
// Content decoders of the VDOs of the structured VDM commands Discover
// Identity, Discover SVIDs and Discover Modes (with the DisplayPort
// Capabilities VDO of SVID 0xFF01). Each takes the VDO as bytes, most
// significant first, and appends one text to the Detail pane's lines; fewer
// than four bytes append nothing.
#include <QStringList>
#include <QtGlobal>

// Flags: bit 0 revision-3 layout, bit 2 sent by a cable plug, bits 7..4 the
// product type of the message's ID Header VDO. Position 0 is the ID Header
// VDO, 1 Cert Stat, 2 Product, 3 to 5 the product-type VDOs. A position or
// product type without a text appends an empty entry.
void describeIdentityVdo(const quint8* v, int n, QStringList& out, int flags, int position);
void describeSvidsVdo(const quint8* v, int n, QStringList& out);
// Position 0 is the first mode; svid is the VDM header's.
void describeModesVdo(const quint8* v, int n, QStringList& out, int position, int svid);
QString describeDisplayPortCapabilities(quint32 v);

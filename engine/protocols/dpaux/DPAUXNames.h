#pragma once
// The request and reply kinds of the DisplayPort AUX channel, shared by the
// PA module's decoder, statistics and filter and by the plug-in's texts.

struct DpAuxRequestKind {
    int id;
    const char* name;
    int code;
    int mask; // always 0xFF
};

// I2C-over-AUX request kinds (codes are the whole first byte), then the two
// native ones (codes 8 and 9).
constexpr int kDpAuxRequestKindCount = 8;
extern const DpAuxRequestKind dpAuxRequestKinds[kDpAuxRequestKindCount];
// Indexed by bits 5-4 of a reply's first byte.
extern const DpAuxRequestKind dpAuxReplyKinds[4];
// Indexed by bits 7-6 of a reply's first byte.
extern const DpAuxRequestKind dpAuxI2cReplyKinds[4];

#pragma once
// The DALI record filter: listed commands, address/data byte ranges and
// frame types hide the records they match; match() keeps the rest.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPADALI_FWData;
class PAReportRecord;

constexpr int kDALIFilterRanges = 20;
constexpr int kDALIFilterCommands = 300;
// Range mode bits: a bound left out.
enum DALIRangeMode {
    kDALINoDataMax = 1,
    kDALINoDataMin = 2,
    kDALINoAddressMax = 4,
    kDALINoAddressMin = 8,
};

struct DALIFilterBlob {
    PAFilterHeader header; // size 1480, enable
    quint8 reserved8[161];
    quint8 rangeCount; // 169
    quint8 rangeMode[kDALIFilterRanges];
    quint8 addressMin[kDALIFilterRanges]; // 190
    quint8 addressMax[kDALIFilterRanges];
    quint8 dataMin[kDALIFilterRanges]; // 230
    quint8 dataMax[kDALIFilterRanges];
    quint16 commandCount; // 270
    qint32 commands[kDALIFilterCommands];
    quint8 hideShort; // 1472
    quint8 hideGroup;
    quint8 hideBroadcast;
    quint8 hideSpecial;
    quint8 hideResponse; // 1476
    quint8 reserved1477[3];
};
static_assert(sizeof(DALIFilterBlob) == 1480, "the DALI filter blob is 1480 bytes");
static_assert(offsetof(DALIFilterBlob, rangeCount) == 169 && offsetof(DALIFilterBlob, rangeMode) == 170 &&
                  offsetof(DALIFilterBlob, addressMin) == 190 &&
                  offsetof(DALIFilterBlob, addressMax) == 210 && offsetof(DALIFilterBlob, dataMin) == 230 &&
                  offsetof(DALIFilterBlob, dataMax) == 250 && offsetof(DALIFilterBlob, commandCount) == 270 &&
                  offsetof(DALIFilterBlob, commands) == 272 && offsetof(DALIFilterBlob, hideShort) == 1472 &&
                  offsetof(DALIFilterBlob, hideResponse) == 1476,
              "DALI filter blob layout");

class cDALIFilter : public cDecoderListFilterOf<DALIFilterBlob> {
public:
    cDALIFilter(PAProtocolInstance* instance, cPADALI_FWData* decoder);

    bool matchRecord(const PAReportRecord& record) const override;
};

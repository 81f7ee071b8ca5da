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
PA_BLOB_LAYOUT(DALIFilterBlob, 1480, PA_FIELD_AT(rangeCount, 169), PA_FIELD_AT(rangeMode, 170),
               PA_FIELD_AT(addressMin, 190), PA_FIELD_AT(addressMax, 210), PA_FIELD_AT(dataMin, 230),
               PA_FIELD_AT(dataMax, 250), PA_FIELD_AT(commandCount, 270), PA_FIELD_AT(commands, 272),
               PA_FIELD_AT(hideShort, 1472), PA_FIELD_AT(hideResponse, 1476));

class cDALIFilter : public cDecoderListFilterOf<DALIFilterBlob> {
public:
    cDALIFilter(PAProtocolInstance* instance, cPADALI_FWData* decoder);

    bool matchRecord(const PAReportRecord& record) const override;
};

#pragma once
// The PMBus record filter: every condition that is on hides the records it
// matches; match() keeps the rest.
#include "engine/pa/protocols/smbus/SMBusFamilyFilter.h"

#include <cstddef>

class cPAFWData;
class PAReportRecord;

struct PMBusFilterBlob {
    qint32 size;   // 0: 76
    qint32 enable; // 4: the filter is on (the panel writes 1 or 0)
    quint8 reserved8[32];
    qint32 address;    // 40: compared with the Address cell's low 8 bits
    qint32 addressNot; // 44
    quint8 addressOn;  // 48
    quint8 pad49[3];
    qint32 command;        // 52
    qint32 commandNot;     // 56
    qint32 hideWrite;      // 60: 3 when on
    qint32 hideRead;       // 64: 2 when on
    quint8 commandOn;      // 68
    quint8 hideValidPec;   // 69
    quint8 hideInvalidPec; // 70
    quint8 hideAcked;      // 71
    quint8 hideNacked;     // 72
    quint8 pad73[3];
};
PA_BLOB_LAYOUT(PMBusFilterBlob, 76, PA_FIELD_AT(address, 40), PA_FIELD_AT(addressNot, 44),
               PA_FIELD_AT(addressOn, 48), PA_FIELD_AT(command, 52), PA_FIELD_AT(commandNot, 56),
               PA_FIELD_AT(hideWrite, 60), PA_FIELD_AT(hideRead, 64), PA_FIELD_AT(commandOn, 68),
               PA_FIELD_AT(hideValidPec, 69), PA_FIELD_AT(hideInvalidPec, 70), PA_FIELD_AT(hideAcked, 71),
               PA_FIELD_AT(hideNacked, 72));

// setFilter is the base rule: null resets the filter, a blob of another
// size is refused and the old one kept, a taken blob's bytes stay as they are.
class cPMBusFilter : public cSMBusFamilyFilterOf<cPMBusFilter, PMBusFilterBlob> {
public:
    cPMBusFilter(PAProtocolInstance* instance, cPAFWData* decoder);

    // The command condition.
    bool ownConditionsPass(const PARecordCells& c, quint32 address) const;
};

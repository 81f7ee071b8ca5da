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
static_assert(sizeof(PMBusFilterBlob) == 76, "the PMBus filter blob is 76 bytes");
static_assert(offsetof(PMBusFilterBlob, address) == 40 && offsetof(PMBusFilterBlob, addressNot) == 44 &&
                  offsetof(PMBusFilterBlob, addressOn) == 48 && offsetof(PMBusFilterBlob, command) == 52 &&
                  offsetof(PMBusFilterBlob, commandNot) == 56 && offsetof(PMBusFilterBlob, hideWrite) == 60 &&
                  offsetof(PMBusFilterBlob, hideRead) == 64 && offsetof(PMBusFilterBlob, commandOn) == 68 &&
                  offsetof(PMBusFilterBlob, hideValidPec) == 69 &&
                  offsetof(PMBusFilterBlob, hideInvalidPec) == 70 &&
                  offsetof(PMBusFilterBlob, hideAcked) == 71 && offsetof(PMBusFilterBlob, hideNacked) == 72,
              "PMBus filter blob layout");

// setFilter is the base rule: null resets the filter, a blob of another
// size is refused and the old one kept, a taken blob's bytes stay as they are.
class cPMBusFilter : public cSMBusFamilyFilterOf<cPMBusFilter, PMBusFilterBlob> {
public:
    cPMBusFilter(PAProtocolInstance* instance, cPAFWData* decoder);

    // The command condition.
    bool ownConditionsPass(const PARecordCells& c, quint32 address) const;
};

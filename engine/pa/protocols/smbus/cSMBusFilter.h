#pragma once
// The SMBus record filter: every condition that is on hides the records it
// matches; match() keeps the rest.
#include "engine/pa/protocols/smbus/SMBusFamilyFilter.h"

#include <cstddef>

class cPAFWData;
class cSMBusParam;
class PAReportRecord;

struct SMBusFilterBlob {
    qint32 size;       // 0: 368
    quint8 enable;     // 4: the filter is on
    quint8 secondFlag; // 5: kept, not used here
    quint8 reserved6[34];
    qint32 address;    // 40: the displayed address value
    qint32 addressNot; // 44
    quint8 addressOn;  // 48
    quint8 pad49[3];
    qint32 unused52;       // 52
    qint32 commandNot;     // 56
    qint32 hideWrite;      // 60: 3 when on
    qint32 hideRead;       // 64: 2 when on
    quint8 commandOn;      // 68
    quint8 hideNonSpd;     // 69
    quint8 hideValidPec;   // 70
    quint8 hideInvalidPec; // 71
    quint8 hideAcked;      // 72
    quint8 hideNacked;     // 73
    quint8 pad74[2];
    qint32 commands[8];  // 76
    qint32 commandCount; // 108
    quint8 reserved112[256];
};
PA_BLOB_LAYOUT(SMBusFilterBlob, 368, PA_FIELD_AT(address, 40), PA_FIELD_AT(addressOn, 48),
               PA_FIELD_AT(commandNot, 56), PA_FIELD_AT(hideWrite, 60), PA_FIELD_AT(hideRead, 64),
               PA_FIELD_AT(commandOn, 68), PA_FIELD_AT(hideNacked, 73), PA_FIELD_AT(commands, 76),
               PA_FIELD_AT(commandCount, 108));

class cSMBusFilter : public cSMBusFamilyFilterOf<cSMBusFilter, SMBusFilterBlob> {
public:
    // param gives the addressing mode the Address cells were written in.
    cSMBusFilter(PAProtocolInstance* instance, cPAFWData* decoder, const cSMBusParam* param);

    // Null resets the filter; a blob of another size is refused; a taken
    // blob is normalised field by field.
    bool setFilter(const void* blob, int which) override;
    // The command list and the SPD address conditions.
    bool ownConditionsPass(const PARecordCells& c, quint32 address) const;

    int parsedCommand() const { return m_parsedCommand; }

private:
    const cSMBusParam* m_param;
    // The command of the last record that had one: a command-less record
    // (the read half of a combined transfer) is judged by it. Records are
    // judged in order on one worker.
    mutable int m_parsedCommand = -1;
};

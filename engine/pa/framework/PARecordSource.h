#pragma once
// What the capture worker and the report filter need of a report's model:
// its record list, the lock of that list and the protocol behind it. The
// table model of the window implements it, so the engine never sees the
// widgets' model.
#include "engine/pa/framework/PARecordList.h"

class PAProtocolInstance;
class QDateTime;
class QMutex;

class PARecordSource {
public:
    virtual ~PARecordSource() = default;
    virtual PARecordList* recordList() = 0;
    virtual QMutex* listMutex() const = 0;
    virtual PAProtocolInstance* protocolInstance() const = 0;
    virtual int report() const = 0;
    virtual void setCaptureStartTime(const QDateTime& t) = 0;
};

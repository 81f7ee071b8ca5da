#pragma once
// The table model of one PA report, least form: its record list and the
// capture start time the capture worker sets. The table side comes with the
// report views.
#include "foundation/vQListRAM.h"
#include "pa/framework/PAReportRecord.h"

#include <QDateTime>
#include <QMutex>

class PADataModel {
public:
    PADataModel() = default;
    PADataModel(const PADataModel&) = delete;
    PADataModel& operator=(const PADataModel&) = delete;

    vQListRAM<PAReportRecord>* recordList() { return &m_records; }
    // Read under the model's mutex: the capture worker appends meanwhile.
    quint64 recordCount() const;
    void setCaptureStartTime(const QDateTime& t);
    QDateTime captureStartTime() const;

private:
    mutable QMutex m_mutex;
    vQListRAM<PAReportRecord> m_records;
    QDateTime m_captureStart;
};

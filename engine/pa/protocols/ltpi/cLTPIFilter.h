#pragma once
// The record filter of one LTPI report: frame kinds and direction in the
// main report, tunnel channels in the secondary one; checked items are
// shown only or hidden.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPALTPI_FWData;
class PAReportRecord;

struct LTPIFilterBlob {
    PAFilterHeader header; // size 60, enable
    quint8 reserved8[32];
    qint32 report;      // 40: written when the blob is reset
    quint8 active;      // 44: copy of the enable byte (panel)
    quint8 showChecked; // 45: 1 show only checked, 0 hide checked
    quint8 reserved46[2];
    quint32 frameTypes; // 48: main report, bit k = frame kind k
    qint32 direction;   // 52: main report, 0 both, 1 Tx, 2 Rx
    quint32 channels;   // 56: secondary report, bit c = tunnel channel c
};
PA_BLOB_LAYOUT(LTPIFilterBlob, 60, PA_FIELD_AT(report, 40), PA_FIELD_AT(active, 44),
               PA_FIELD_AT(showChecked, 45), PA_FIELD_AT(frameTypes, 48), PA_FIELD_AT(direction, 52),
               PA_FIELD_AT(channels, 56));

// Cells the filter reads (cell i is column i + 1).
constexpr int kLTPIMainCellDir = 0;
constexpr int kLTPIMainCellData = 3;
constexpr int kLTPISecondaryCellChannel = 0;

// The filter knows its report and judges that report's list; which is not
// read.
class cLTPIFilter : public cDecoderListFilterOf<LTPIFilterBlob> {
public:
    // The blob starts with its defaults for the main report.
    cLTPIFilter(PAProtocolInstance* instance, cPALTPI_FWData* decoder);

    // Null resets the blob to the defaults of this filter's report (true);
    // otherwise only a blob of 60 bytes is taken.
    bool setFilter(const void* blob, int which) override;
    // The test on one record of this filter's report: true keeps it.
    bool matchRecord(const PAReportRecord& record) const override;

    int report() const { return m_report; }
    void setReport(int report) { m_report = report; }

protected:
    vQListBase<PAReportRecord>* judgedList() const override;
    QMutex* judgedListLock() const override;

private:
    cPALTPI_FWData* m_decoder;
    int m_report = 0;
};

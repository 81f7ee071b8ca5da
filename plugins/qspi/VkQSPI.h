#pragma once
// The QSPI decoder: chip-select framed transactions on CLK and 1, 2, 4 or 8
// data lines, as command, address and data bytes ("CMD+ADDR") or as data
// bytes numbered within their transaction ("CMD", "DATA"); its item texts,
// channel names, defaults and column widths.
#include "engine/plugins/paBuildReport.h"
#include "plugins/qspi/QspiSettings.h"

#include <cstdint>

struct DecodeDataSetting;

namespace qspi {

void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrGroup, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
// The plug-in's ColumnWidthTable: all zero until a decode with items installs its widths.
uint32_t* columnWidthTable();
void installColumnWidths(const DecodeDataSetting* context);
// Writes the role count; false when a role's channel lies outside the capture.
bool rolesFit(DecodeDataSetting* context, int roles);

} // namespace qspi

class VkQSPI : public paBuildReport {
public:
    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // A failed decode counts no items; otherwise the closing idle marker is not one.
    int64_t closingItems() const override { return m_failed ? itemCount() : 1; }

    bool failed() const { return m_failed; }
    int64_t rangeStart() const { return m_start; }
    int64_t rangeEnd() const { return m_end; }

private:
    bool run(DecodeDataSetting* context);
    void writeStandardReport(paReportWriter* writer, DecodeDataSetting* context);
    void writeUserReport(paReportWriter* writer, DecodeDataSetting* context);
    bool m_failed = false;
    int64_t m_start = 0;
    int64_t m_end = 0;
};

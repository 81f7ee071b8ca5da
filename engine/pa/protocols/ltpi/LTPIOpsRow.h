#pragma once
// Row 22 ("LTPI", code 0x110060E) of the protocol operations table: two
// reports in one window, the frames of both lanes and the tunnelled
// traffic, each with its layout, filter and statistics.
#include "engine/pa/framework/PAModuleRowEntries.h"
#include "engine/pa/framework/PARecordList.h"

PA_MODULE_ROW_ENTRIES(ltpi, LTPI);
QString ltpiGetRecordTypeName(PAProtocolInstance* instance, int code);
// The row's record detail: the frame or tunnel document of the selected
// record (ltpiFormatDetail with the instance's decoder).
bool ltpiGetRecordDetail(PAProtocolInstance* instance, PARecordList* records, quint32 key,
                         const QByteArray* payload, const QModelIndex* index, QString* text);

// The filter and statistics entries pick the report by which (1 secondary,
// else main): the shared two-report entries.

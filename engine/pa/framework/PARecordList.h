#pragma once
// The record list of a PA report, named for headers that only pass it on;
// PAReportRecord.h defines the record, vQListRAM.h the list.
class PAReportRecord;
template <typename T> class vQListRAM;
using PARecordList = vQListRAM<PAReportRecord>;

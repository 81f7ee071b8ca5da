#pragma once
// Statistics of a Modbus capture: a flat list of ten items, five for the
// request side (Tx line, or requests on a shared line) and five for the
// response side: the side itself (frames' counts and data bytes), "Addr"
// and "Function" with one child per value seen, "CRC Error" and "Timing
// Error". Every count also files the number of the record the frame
// becomes (statRecordNumber).
#include "engine/pa/framework/cProtocolStat.h"

class cMODBUSStat : public cProtocolStat {
public:
    explicit cMODBUSStat(PAProtocolInstance* instance);

    // The ten items.
    void buildTree() override;
    void finishCapture() override {}

    // Callers hold mutex(); side is 0 (request) or 1 (response).
    void countAddress(int value, int side);
    void countFunction(int value, int side);
    // n data bytes of one record.
    void countDataBytes(int n, int side);
    void countCrcError(int side);
    void countTimingError(int side);

private:
    void count(PTC_STAT& item);
    // Counts the per-value child of the item at index (2 address, 3
    // function slot of the side), made when missing.
    void countValue(int index, int which, int side, int key, const char* caption);

    // Child position of every key per side and field (0: none yet), so a
    // value is counted without walking the children.
    int m_childOf[2][2][256];
};

#pragma once
// Statistics of a BiSS-C capture: under the root "BiSS-C Bus", one group per
// register address in the order the addresses first appear, the address
// item (frames and data bytes, with its "Data", "Length" and length-bucket
// children) followed by "Read" and "Write".
#include "engine/pa/framework/cProtocolStat.h"

class cBissCStat : public cProtocolStat {
public:
    explicit cBissCStat(PAProtocolInstance* instance);
    // The tree back to its root alone; the record number to 0.
    void rebuild() override;

    void finishCapture() override {}

    // Callers hold mutex(). Records are filed under statRecordNumber, the
    // row the frame's record will get.
    // A register frame to address (0..127): its group, made when new.
    void countAddress(int address);
    // One data byte of the current register frame.
    void countDataByte(bool write);
    // The current register frame is complete: its length.
    void countLength();

    int groupCount() const { return m_groupCount; }

private:
    void buildTree() override;
    void clearIndex();

    int m_currentGroup = -1; // list index of the current address item
    int m_groupCount = 0;
    bool m_firstDataPending = false;
    int m_frameDataCount = 0;
    // List index of each address's item (0: none yet): found without a scan.
    int m_groupAt[128];
};

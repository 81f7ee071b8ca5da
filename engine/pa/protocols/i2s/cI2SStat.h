#pragma once
// Statistics of an I2S capture: "Right" and "Left", each with the "Data"
// header and one item per distinct sample value, counting its samples.
#include "engine/pa/framework/cProtocolStat.h"

#include <QHash>

class cI2SStat : public cProtocolStat {
public:
    explicit cI2SStat(PAProtocolInstance* instance);

    void finishCapture() override {}

    // Callers hold mutex(). One sample of channel (0 right, 1 left) filed
    // under row: a new value gets its item ("Data: %02X" with twoDigits,
    // else "Data: %04X"), counted once in the channel's.
    void countSample(quint32 value, int channel, int row, bool twoDigits);
    // The two channel items alone again, as rebuild() makes them.
    void restart() { restartTree(); }

    int channelChildCount(int channel) const { return m_childCount[channel & 1]; }

private:
    void buildTree() override;

    int m_childCount[2] = {0, 0};
    // Child index of each value seen, per channel: found without a scan.
    QHash<quint32, int> m_valueAt[2];
};

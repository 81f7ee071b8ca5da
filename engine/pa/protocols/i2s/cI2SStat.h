#pragma once
// Statistics of an I2S capture: "Right" and "Left", each with the "Data"
// header and one item per distinct sample value, counting its samples.
#include "engine/pa/framework/cProtocolStat.h"

#include <vector>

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
    // Value -> child index, open addressing: nearly every sample repeats a
    // value, found in a probe or two.
    class ValueIndex {
    public:
        int find(quint32 value) const;
        void insert(quint32 value, int at);
        void clear() {
            m_slots.clear();
            m_used = 0;
        }

    private:
        int slotOf(quint32 value) const;
        std::vector<quint64> m_slots; // value << 32 | (index + 1); 0 empty
        int m_used = 0;
    };

    void buildTree() override;

    int m_childCount[2] = {0, 0};
    // Child index of each value seen, per channel: found without a scan.
    ValueIndex m_valueAt[2];
};

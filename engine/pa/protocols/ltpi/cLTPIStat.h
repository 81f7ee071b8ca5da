#pragma once
// Statistics of one LTPI report. The tree starts empty after every reset;
// the decoder adds its items while it counts records.
#include "engine/pa/framework/cProtocolStat.h"

class cLTPIStat : public cProtocolStat {
public:
    explicit cLTPIStat(PAProtocolInstance* instance);

    void finishCapture() override {}
    // Counts one record of the main report (the counting tree comes with
    // the statistics).
    void countFrame(int /*lane*/, int /*frameKind*/, int /*statKey*/, quint64 /*recordIndex*/,
                    int /*errorMask*/) {}
};

#pragma once
// Statistics of an I3C capture: the "I3C Bus" item with its error-type
// items. The counting comes with the word-stream decoder.
#include "engine/pa/framework/cProtocolStat.h"

class cI3CStat : public cProtocolStat {
public:
    explicit cI3CStat(PAProtocolInstance* instance);

    void buildTree() override;
    void finishCapture() override { clearCounters(); }
    // One error of the row at recordIndex: "Error Type" and, for codes 2-11,
    // the item of its type. Nothing before the tree exists.
    void countError(int code, int recordIndex);
};

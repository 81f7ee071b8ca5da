#pragma once
// The 10BASE-T1S stream decoder over the device words. Until the frame
// decoder is in place it reads the words and writes no record.
#include "engine/pa/framework/PADeviceWord.h"

class cXBaseT1SStat;

class cPAXBaseT1S_FWData : public cPAFWData {
public:
    cPAXBaseT1S_FWData(PAProtocolInstance* instance, int columnCount, cXBaseT1SStat* stat);

    void processWord() override {}
    void emitRecord() override {}
};

#pragma once
// The I3C word-stream decoder. This holds what the rest of the module relies
// on: the capture start (column layout, marker, start-up options) and the
// record list the filter reads back. Turning words into records is the
// decoder's own work still to come: until then protocol words pass without
// a record.
#include "pa/framework/PADeviceWord.h"

class cI3CParam;

class cPAI3C_FWData : public cPAFWData {
public:
    cPAI3C_FWData(PAProtocolInstance* owner, int columnCount, cI3CParam* param);

    // First chunk of a capture: re-arms the base (waveform with settings
    // byte 28), shows the current column layout, writes marker 2 and takes
    // the start-up options.
    void beginI3CCapture(int bytes);

    void processWord() override {}
    void emitRecord() override {}

    quint8 option205() const { return m_option205; }
    int startupMode() const { return m_startupMode; }
    // The list that records are read back from (the filter).

private:
    cI3CParam* m_param;
    quint8 m_option205 = 0;
    int m_startupMode = 0;
};

// Puts the current layout in place of another one in the instance (and in
// the process-wide choice); true when it changed the instance's layout.
bool i3cShowCurrentColumns(PAProtocolInstance* instance);

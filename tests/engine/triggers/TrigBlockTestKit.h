#pragma once
// What the protocol trigger model tests read and build trigger blocks with:
// byte ranges, blocks of one byte value, 16-bit words, and a model taken
// through the dialog's OK.
#include "engine/triggerblock/TriggerBlock.h"

#include <QtEndian>
#include <cstring>
#include <functional>
#include <vector>

namespace trigtest {

using Bytes = std::vector<quint8>;

inline Bytes range(const TRIG& t, int at, int n) {
    return Bytes(t.bytes() + at, t.bytes() + at + n);
}

inline TRIG filled(quint8 v) {
    TRIG t;
    std::memset(&t, v, sizeof t);
    return t;
}

inline quint16 word(const TRIG& t, int at) {
    return qFromLittleEndian<quint16>(t.bytes() + at);
}

// A zero block whose state area, settings bytes and condition records hold
// distinct bytes, for the commands that copy them.
inline TRIG patternedBlock(int settingsAt, int settingsLength, int recordsAt, int recordsLength) {
    TRIG t = filled(0);
    quint8* b = t.bytes();
    for (int k = 0; k < 88; ++k)
        b[240 + k] = quint8(k * 7 + 1);
    for (int k = 0; k < settingsLength; ++k)
        b[settingsAt + k] = quint8(0xB0 + k);
    for (int k = 0; k < recordsLength; ++k)
        b[recordsAt + k] = quint8(k ^ 0x5A);
    return t;
}

// The model as the dialog's OK leaves it: read back from t, edited, the
// collect area cleared, then written with header word 100.
template <class Model> TRIG applied(const TRIG& t, const std::function<void(Model&)>& edit) {
    Model m(&t);
    m.encodeProtocol(false);
    edit(m);
    m.clearCollectArea();
    m.setHeaderWord(100);
    m.encodeProtocol(true);
    TRIG out;
    m.copyTrigOut(&out);
    return out;
}

} // namespace trigtest

#include "engine/pa/framework/PAProtocolHelpers.h"

#include <algorithm>

int extractBits(int value, int low, int high) {
    if (low < 0 || high < 0)
        return -1;
    const int lo = std::min(std::min(low, high), 31);
    const int hi = std::min(std::max(low, high), 31);
    const quint32 bits = quint32(value) >> lo;
    const int width = hi - lo + 1;
    return width >= 32 ? int(bits) : int(bits & ((1u << width) - 1));
}

QString protocolEmptyTypeName(PAProtocolInstance*, int) {
    return QString();
}

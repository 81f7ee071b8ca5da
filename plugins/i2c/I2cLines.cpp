/*
 * Opens the cursors of a two-wire bus over the decode range, tests one line for a quick change
 * back and turns the timeout words into microseconds. BusCursors::open() must succeed before its
 * cursors and channels are used. changesBackWithin() moves the cursor it is given, so it must not
 * be handed the shared one that walks the changes.
 */
#include "plugins/i2c/I2cLines.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paBuildReport.h"

#include <cmath>

namespace i2c {

bool BusCursors::open(DecodeDataSetting* context, int* clockLevel, int* dataLevel) {
    if (!decodeRange(context, &start, &end))
        return false;
    clockChannel = context->roleChannels[0];
    dataChannel = context->roleChannels[1];
    if (clockChannel < 0 || clockChannel >= 128 || dataChannel < 0 || dataChannel >= 128)
        return false;
    both.setRange(context, start, end);
    both.clearChannels();
    both.addChannel(clockChannel);
    both.addChannel(dataChannel);
    clock.setRange(context, start, end);
    clock.clearChannels();
    clock.addChannel(clockChannel);
    data.setRange(context, start, end);
    data.clearChannels();
    data.addChannel(dataChannel);
    uint8_t st[16];
    both.seek(start, st);
    *clockLevel = (st[clockChannel >> 3] >> (clockChannel & 7)) & 1;
    *dataLevel = (st[dataChannel >> 3] >> (dataChannel & 7)) & 1;
    return true;
}

bool changesBackWithin(paSampleCursor& line, int64_t p, int64_t filter) {
    uint8_t tmp[16];
    if (!line.seek(p, tmp))
        return false;
    // The loop goes on until q has passed p, for ten calls at most. With a filter of 3, a return
    // after 2 samples counts and one after 3 does not.
    int64_t q = p;
    for (int i = 0; i < 10 && q <= p; ++i)
        if (!line.nextChange(&q, tmp))
            return false;
    return q > p && q - p < filter;
}

double timeoutWordsMicroseconds(const DecodeDataSetting* context) {
    int32_t digits = context->settingWords[5];
    digits = digits < 0 ? 0 : (digits > 30 ? 30 : digits);
    return double(context->settingWords[3]) + double(context->settingWords[4]) / std::pow(10.0, digits);
}

} // namespace i2c

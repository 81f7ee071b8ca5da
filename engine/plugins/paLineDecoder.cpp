/*
 * Prepares a single-line decode and hands it to the subclass's walk(). beginDecode asks the host
 * first and decode does not; both then run prepareAndWalk, which sets the members walk() reads.
 * Only beginDecode passes on walk()'s result.
 */
#include "engine/plugins/paLineDecoder.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

void lineDecodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    // A word of 0x2100 gives 0x21: From 1, To 2.
    selectorRange(context, (uint32_t(context->settingWords[0]) >> 8) & 0xFFu, start, end);
}

paLineDecoder::paLineDecoder() = default;
paLineDecoder::~paLineDecoder() = default;

bool paLineDecoder::beginDecode(DecodeDataSetting* context) {
    resetArrays();
    // Only bit 0 of the answer stops the decode: 3 stops, 2 goes on.
    if (context->stopCheckCallback && (context->stopCheckCallback(this, context, 1) & 1))
        return false;
    return prepareAndWalk(context);
}

void paLineDecoder::decode(DecodeDataSetting* context) {
    prepareAndWalk(context);
}

bool paLineDecoder::prepareAndWalk(DecodeDataSetting* context) {
    m_context = context;
    m_cursor.reset(new paSampleCursor);
    resetArrays();
    int64_t start = 0, end = 0;
    lineDecodeRange(context, &start, &end);
    int channel = context->roleChannels[0];
    // A sample state is 16 bytes, so channel >> 3 must stay below 16.
    if (channel < 0 || channel >= 128)
        channel = 0;
    m_channel = channel;
    m_cursor->setRange(context, start, end);
    m_cursor->clearChannels();
    m_cursor->addChannel(channel);
    m_start = m_cursor->rangeStart();
    m_end = m_cursor->rangeEnd();
    // Keeps the length from going negative: 500 to 400 becomes the empty 500 to 500.
    if (m_end < m_start)
        m_end = m_start;
    return walk(*m_cursor);
}

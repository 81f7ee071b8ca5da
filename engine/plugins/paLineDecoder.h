#pragma once
// Base of the decoders of one input line whose range comes from the From
// (bits 8-11) and To (bits 12-15) selectors of settings word 0: the
// preparation every such decode shares before its walk.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <memory>

class paSampleCursor;

// The range of the selectors in bits 8-15 of settings word 0, in order:
// 0, or a selector past the position table, names the buffer's head for the
// start and its tail (entry 0) for the end.
void lineDecodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

class paLineDecoder : public paBuildReport {
public:
    paLineDecoder();
    ~paLineDecoder() override;

    // Asks the host's stop check (false when it answers stop: the arrays are
    // only reset), then prepares the cursor on role 0's channel over the
    // range and runs the walk; the walk's result.
    bool beginDecode(DecodeDataSetting* context);
    // Analysis has asked the host already.
    void decode(DecodeDataSetting* context) override;

    int64_t rangeStart() const { return m_start; }
    int64_t rangeEnd() const { return m_end; }

protected:
    // The decoder's walk over the prepared cursor (m_context, m_start, m_end,
    // m_channel set; the arrays empty).
    virtual bool walk(paSampleCursor& cursor) = 0;

    DecodeDataSetting* m_context = nullptr;
    std::unique_ptr<paSampleCursor> m_cursor;
    int64_t m_start = 0, m_end = 0;
    int m_channel = 0;

private:
    bool prepareAndWalk(DecodeDataSetting* context);
};

/*
 * Runs a decoder over a capture and hands its items to the host, either as mapped arrays with a
 * count or through host streams. In the array path the old views are dropped, the host may refuse
 * the run, the decoder fills two parallel arrays of codes and positions, and the finished views
 * are published in the context. A report is then written if a name is set. The stream path binds
 * the same arrays to host streams first and takes decoding and reporting as separate passes. Entry
 * points that run a decoder catch exceptions and return 0, so none of them reaches the host.
 */
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <climits>
#include <cstring>
#include <new>

paBuildReport::~paBuildReport() {
    section.close();
}

// An item needs both a code and a position, so the shorter array decides: 10 codes with 9
// positions make 9 items.
int64_t paBuildReport::itemCount() const {
    const int64_t c = codes.count();
    const int64_t p = positions.count();
    return c < p ? c : p;
}

void paBuildReport::resetArrays() {
    codes.reset();
    positions.reset();
}

int64_t paBuildReport::decodeAndPublish(DecodeDataSetting* context) {
    // The views of the previous run end here.
    codes.unmap();
    positions.unmap();
    // Cleared before the host is asked, so that a refused or failed run does not leave it with
    // pointers to the old views.
    context->resultCodes = nullptr;
    context->resultPositions = nullptr;
    if (context->stopCheckCallback && (context->stopCheckCallback(this, context, 1) & 1))
        return 0; // refused: no items, never a count of -1
    resetArrays();
    decode(context);
    // Both arrays must be finished before their state is tested and their views are taken.
    codes.finish();
    positions.finish();
    const int64_t n = itemCount();
    // A spill file that could not hold the items reports none rather than a short view.
    if (n <= 0 || codes.failed() || positions.failed() || !codes.isMapped() || !positions.isMapped())
        return 0;
    context->resultCodes = codes.view();
    context->resultPositions = positions.view();
    return n;
}

int32_t paBuildReport::analysis(DecodeDataSetting* context) {
    if (!context)
        return 0;
    try {
        const int64_t n = decodeAndPublish(context);
        // Closing items are published but not counted: 5 items with 1 closing item return 4.
        // Column widths and report are skipped when nothing else remains.
        const int64_t counted = n - closingItems();
        if (counted > 0) {
            updateColumnWidths(context);
            if (context->reportName[0])
                buildReport(context, n);
        }
        // Reached for an empty result as well, so progress ends even when nothing was found.
        finishProgress(context);
        // The count is limited to the range of the return type, from 0 to INT32_MAX.
        return counted <= 0 ? 0 : counted > INT32_MAX ? INT32_MAX : int32_t(counted);
    } catch (...) {
        // The views may already be published when an exception arrives, so they are withdrawn to
        // match the returned 0.
        context->resultCodes = nullptr;
        context->resultPositions = nullptr;
        return 0;
    }
}

void paBuildReport::buildReport(DecodeDataSetting* context, int64_t items) {
    // Writes one row fewer than there are items: 5 items give 4 rows.
    writeSection(context, items - 1);
}

void paBuildReport::writeSection(DecodeDataSetting* context, int64_t rows, bool toFile) {
    // The previous section is closed first, so it is gone even if no new writer can be allocated.
    section.close();
    paReportWriter* writer = new (std::nothrow) paReportWriter;
    if (!writer)
        return;
    if (writer->open(context, rows, toFile))
        writeReport(writer, context);
    // finish() also runs when open() failed; only the rows are skipped then. Its result replaces
    // the section, which the destructor closes.
    section = writer->finish();
    delete writer;
}

void paBuildReport::clearDataArray() {
    codes.release();
    positions.release();
}

// Puts the range limits in order and clips them to the capture. Limits 500 and 100 in a capture
// from 200 to 400 give 200 to 400. Both outputs are written even when false is returned, and may
// then be reversed: 500 to 600 in that capture gives 500 and 400. Callers must therefore go by the
// result.
bool decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    int64_t s = rangeStartPosition(context);
    int64_t e = rangeEndPosition(context);
    if (e < s) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    // A captureEnd of 0 means not set, and the first entry of the position table stands in for it.
    const int64_t captureEnd =
        context->captureEnd != 0 ? context->captureEnd : int64_t(context->PositionTable[0]);
    if (s < context->captureStart)
        s = context->captureStart;
    if (e > captureEnd)
        e = captureEnd;
    *start = s;
    *end = e;
    return s < e;
}

namespace vqplugin {

int32_t analysis(paBuildReport* decoder, DecodeDataSetting* context) {
    return decoder ? decoder->analysis(context) : 0;
}

void clearDataArray(paBuildReport* decoder) {
    if (decoder)
        decoder->clearDataArray();
}

int32_t fillPluginInfo(PluginInfo* info, uint32_t flags, uint32_t roleCount, int32_t channelCount2,
                       const char* name, uint32_t* columnWidths) {
    if (!info)
        return 0;
    // Fields not set below stay 0 for the host.
    memset(info, 0, sizeof *info);
    info->size = VQ_PLUGIN_INFO_SIZE;
    info->version = VQ_PLUGIN_INTERFACE_VERSION;
    info->flags = flags;
    info->roleCount = roleCount;
    info->channelCount2 = channelCount2;
    copyTextField(info->name, sizeof info->name, name);
    // Only the pointer is stored, so the array must live as long as the host uses the info.
    info->columnWidths = columnWidths;
    return 1;
}

// The argument has two forms, chosen by a display flag: the code itself in its low 32 bits, or the
// address of a code list whose first entry is taken. On false, code still holds the low half of
// the argument and must not be used.
bool dataConvCode(const DecodeDataSetting* context, uint64_t argument, uint32_t* code) {
    *code = uint32_t(argument);
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST))
        return true;
    const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(argument));
    if (!list || list->count < 1)
        return false;
    *code = list->codes[0];
    return true;
}

bool dataConvCode(const DecodeDataSetting* context, uint64_t argument, const char* text, int32_t size,
                  uint32_t* code) {
    // Checks the context and the text buffer before the other overload reads the context. If a
    // check fails, code is left untouched.
    return context && text && size > 0 && dataConvCode(context, argument, code);
}

void setItemColours(DecodeDataSetting* context, int index) {
    context->backColour = backgroundColour(index);
    context->textColour = textColour(index);
    context->colourValid = 24;
}

bool writeColumnText(char* text, int size, const char* const* names, int count, const char* first) {
    if (!text || size <= 0)
        return false;
    // snprintf returns the length the full text needs, so a result of size or more means it was
    // cut.
    int n = snprintf(text, size_t(size), "%s", first ? first : "Clock");
    if (n >= size)
        return false; // the first name cut to the buffer
    for (int i = 0; i < count; ++i) {
        const int m = snprintf(text + n, size_t(size - n), ",%s", names[i]);
        // With 12 bytes, "Clock" and ",Data" reach n = 10. Adding ",Ack" would need 14, so the
        // zero goes back to position 10 and "Clock,Data" remains.
        if (m < 0 || n + m >= size) {
            // Too long for the host's buffer: keep the whole names that fit.
            text[n] = 0;
            return false;
        }
        n += m;
    }
    return true;
}

// The name list must end with a null pointer. All names are set before the header is written from
// them.
int reportDeclareColumns(paReportWriter* writer, const char* const* names) {
    if (!writer || !names)
        return 0;
    for (int c = 0; names[c]; ++c)
        writer->setColumnName(c, names[c]);
    return writer->writeHeader();
}

int32_t analysisOfflineOnly(paBuildReport* decoder, DecodeDataSetting* context) {
    if (!context || !decoder)
        return 0;
    try {
        // A streamWord of 0 takes the normal path with published views. Otherwise decode() still
        // runs, but nothing is published and the result is 0 whatever it stored.
        if (context->streamWord == 0)
            return decoder->analysis(context);
        decoder->codes.unmap();
        decoder->positions.unmap();
        context->resultCodes = nullptr;
        context->resultPositions = nullptr;
        decoder->decode(context);
        return 0;
    } catch (...) {
        return 0;
    }
}

int32_t initStreams(const HostStreamTable* table) {
    if (!table)
        return 0;
    // Stream 0 is 8 wide for positions and stream 1 is 4 wide for codes. runStreamDecode binds by
    // the same numbers, so the two must change together. Either callback may be null and is then
    // skipped.
    if (table->declare) {
        table->declare(table->user, 0, 8);
        table->declare(table->user, 1, 4);
    }
    if (table->streamCall) {
        table->streamCall(table->user, 0);
        table->streamCall(table->user, 1);
    }
    return 1;
}

// The two basic streams are set up first, so extra streams need indexes other than 0 and 1.
int32_t initStreams(const HostStreamTable* table, std::initializer_list<ExtraStream> extra) {
    if (!initStreams(table))
        return 0;
    if (table->declare)
        for (const ExtraStream& s : extra)
            table->declare(table->user, s.index, s.width);
    if (table->streamCall)
        for (const ExtraStream& s : extra)
            table->streamCall(table->user, s.index);
    return 1;
}

int32_t runStreamDecode(paBuildReport* d, DecodeDataSetting* context, const HostStreamTable* table,
                        bool reportPass) {
    if (!d || !context || !table)
        return 0;
    try {
        // Bound in both passes, before the arrays are counted or filled.
        d->positions.bindStream(table, 0);
        d->codes.bindStream(table, 1);
        // The report pass decodes nothing and works on the items already in the streams. It
        // returns 1 even if there was nothing to report.
        if (reportPass) {
            const int64_t n = d->itemCount();
            if (n > 0 || context->streamWord != 0)
                d->buildReport(context, n);
            return 1;
        }
        if (context->stopCheckCallback && (context->stopCheckCallback(d, context, 1) & 1))
            return 0;
        // Old items are dropped only after the host has agreed to the run, so a refusal leaves
        // them in place.
        d->resetArrays();
        d->decode(context);
        return d->itemCount() > 0 ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace vqplugin

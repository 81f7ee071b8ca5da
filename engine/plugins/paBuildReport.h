#pragma once
// Base of every decoder object: its two result arrays, the handle of its last
// report section, and the drivers of Analysis, the report and the stream-mode
// exports that every plug-in shares.
//
// A plug-in derives its decoder from paBuildReport (decode, writeReport,
// updateColumnWidths), makes its one object with VQ_PLUGIN_DECODER and exports
// the functions of PluginInterface.h as extern "C" VQ_PLUGIN_EXPORT one-liners
// over this framework (Analysis -> vqplugin::analysis, SetMsgInfo ->
// vqplugin::setMsgInfo, GetPluginInfo -> vqplugin::fillPluginInfo, ...).
// Build it with sxa_plugin(<Name> SOURCES ... QT Widgets
// DEPS vq_plugin_widgets vq_plugin_framework). tests/plugins/framework/plugin/
// holds a complete small example; plugins/i2c/ is the full reference. A decode
// that must run near memory speed walks paSampleCursor::nextChanges batches and
// asks paProgress, as VkI2C::decode does.
//
// A plug-in with the stream interface adds VQ_PLUGIN_STREAM_EXPORTS(<decoder>);
// its report pass then loops with reportContinues(), which in stream mode runs
// to the newest item the host holds, and answers drawing or audio requests in
// stream mode with vqplugin::liveModeNotice() (PluginUtil.h).
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paResultArray.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class paBuildReport {
public:
    paBuildReport() = default;
    // Closes the report section; the arrays release their storage (deleting
    // their spill files) unless they are bound to host streams, which stay the host's.
    virtual ~paBuildReport();

    paCodeArray codes;
    paPositionArray positions;
    paReportSection section;

    // The decoder's own parts.
    // Walks the capture and appends items with addItem(); the arrays are reset.
    virtual void decode(DecodeDataSetting* context) = 0;
    // Writes the report rows for the items of the last decode (header included).
    virtual void writeReport(paReportWriter* writer, DecodeDataSetting* context) {}
    // Rewrites the plug-in's ColumnWidthTable after a decode that found items.
    virtual void updateColumnWidths(DecodeDataSetting* context) {}

    void addItem(int64_t position, uint32_t code) {
        positions.append(position);
        codes.append(code);
    }
    int64_t itemCount() const;
    // Whether a report pass goes on to item i: never once the host asks to
    // abort; in stream mode while the host's streams hold item i (a live host
    // need not ever set the abort flag); otherwise while i < limit. Inline:
    // a report pass asks it for every item.
    bool reportContinues(const DecodeDataSetting* context, int64_t i, int64_t limit) const {
        if (!context)
            return i < limit;
        if (abortRequested(context))
            return false;
        return i < (context->streamWord != 0 ? itemCount() : limit);
    }

    // The items as a report pass reads them: a finished decode's arrays in
    // place, a live host's streams item by item through the arrays.
    class ReportItems {
    public:
        ReportItems(const paBuildReport& d, const DecodeDataSetting* context)
            : m_d(d), m_codes(inPlace(d, context) ? d.codes.view() : nullptr),
              m_positions(m_codes ? d.positions.view() : nullptr) {
            if (!m_positions)
                m_codes = nullptr;
        }
        uint32_t code(int64_t i) const { return m_codes ? m_codes[i] : m_d.codes.at(i); }
        int64_t position(int64_t i) const { return m_positions ? m_positions[i] : m_d.positions.at(i); }

    private:
        static bool inPlace(const paBuildReport& d, const DecodeDataSetting* context) {
            return !(context && context->streamWord != 0) && !d.codes.isStream() && !d.positions.isStream();
        }
        const paBuildReport& m_d;
        const uint32_t* m_codes;
        const int64_t* m_positions;
    };
    ReportItems reportItems(const DecodeDataSetting* context) const { return ReportItems(*this, context); }

    // The Analysis export: releases the last views, asks the stop check,
    // decodes, maps and publishes the arrays, writes the report when one is
    // named. Returns the item count less closingItems(); no exception leaves it.
    int32_t analysis(DecodeDataSetting* context);
    // Items a decode appends past the last one it counts (a closing entry at
    // the range end); no columns or report follow a decode of no more than these.
    virtual int64_t closingItems() const { return 0; }
    // Writes the report of `items` items into the section named by the context.
    // A decoder with a report of another form replaces it.
    virtual void buildReport(DecodeDataSetting* context, int64_t items);
    // What buildReport does for `rows` rows: writeReport into a fresh
    // section named by the context, which replaces the one before (empty
    // where the section cannot be made); with `toFile` the rows gather in a
    // temporary file first and are copied into the section at the end.
    void writeSection(DecodeDataSetting* context, int64_t rows, bool toFile = false);
    // The ClearDataArray export.
    void clearDataArray();
    void resetArrays();

protected:
    // Analysis up to its report: releases the last views, asks the stop check,
    // decodes, maps and publishes the arrays. The item count; 0, with nothing
    // published, when the check refused, nothing was found or the arrays failed.
    int64_t decodeAndPublish(DecodeDataSetting* context);
};

// The decode range of the settings' selectors, clamped to the capture and put
// in order. False when it is empty.
bool decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

namespace vqplugin {

// The Analysis and ClearDataArray exports on the plug-in's decoder object,
// which may be null when the library could not create it.
int32_t analysis(paBuildReport* decoder, DecodeDataSetting* context);
void clearDataArray(paBuildReport* decoder);
// The Analysis of a PluginExports table over the plug-in's VQ_PLUGIN_DECODER
// object: decoderAnalysis<&g_decoder>.
template <auto decoder> int32_t decoderAnalysis(DecodeDataSetting* context) {
    return analysis(*decoder, context);
}

// The Analysis of a plug-in whose live (stream-mode) decode publishes
// nothing, for a live host takes the items from its streams: there the views
// are released and the decode runs, and 0 is returned; otherwise analysis().
int32_t analysisOfflineOnly(paBuildReport* decoder, DecodeDataSetting* context);
// GetPluginInfo: fills the record; 0 for a null pointer (which is left untouched).
int32_t fillPluginInfo(PluginInfo* info, uint32_t flags, uint32_t roleCount, int32_t channelCount2,
                       const char* name, uint32_t* columnWidths);
// The item code DataConv is asked about: the argument itself, or with
// VQ_DISPLAY_CODE_LIST the first code of the list it points to. False for a
// null or empty list.
bool dataConvCode(const DecodeDataSetting* context, uint64_t argument, uint32_t* code);
// The same behind the export's own checks: false also for a null context
// or text and for no room.
bool dataConvCode(const DecodeDataSetting* context, uint64_t argument, const char* text, int32_t size,
                  uint32_t* code);
// The colours of a DataConv item from palette index `index` (offsets 324, 328, 332).
void setItemColours(DecodeDataSetting* context, int index);
// Writes `first` ("Clock"), then a comma and each column name, into text;
// false when they do not fit.
bool writeColumnText(char* text, int size, const char* const* names, int count, const char* first = "Clock");
// The names of a null-terminated table as columns 0, 1, ... of the writer, then
// the header written; the header's result (0 without a writer or names).
int reportDeclareColumns(paReportWriter* writer, const char* const* names);

// Stream mode (InitProc, DecodeProc, ReportProc): the host takes the results
// through its streams, positions on stream 0 and codes on stream 1.
// InitProc: declares both streams and opens them.
int32_t initStreams(const HostStreamTable* table);
// The same for a plug-in with streams of its own beyond them: each declared
// with its width in bytes, then opened, in the order given.
struct ExtraStream {
    int index;
    int width;
};
int32_t initStreams(const HostStreamTable* table, std::initializer_list<ExtraStream> extra);
// Binds the fresh decoder's arrays to the host's streams, then decodes (1 when
// it found items) or writes the report (1): a report is written when the
// streams hold items, and always in stream mode (the pass may have a notice to
// give even before the first item).
int32_t runStreamDecode(paBuildReport* fresh, DecodeDataSetting* context, const HostStreamTable* table,
                        bool reportPass);

} // namespace vqplugin

// The exports DecodeProc and ReportProc run on a fresh decoder object.
template <class Decoder>
int32_t paDecodeProc(DecodeDataSetting* context, const HostStreamTable* table, bool reportPass) {
    try {
        std::unique_ptr<Decoder> d(new Decoder);
        return vqplugin::runStreamDecode(d.get(), context, table, reportPass);
    } catch (...) {
        return 0; // nothing crosses the C boundary
    }
}

// The three stream-mode exports of a plug-in whose decoder class is `Type`:
// write VQ_PLUGIN_STREAM_EXPORTS(VkPwm) once at file scope of the exports.
#define VQ_PLUGIN_STREAM_EXPORTS(Type)                                                                       \
    extern "C" VQ_PLUGIN_EXPORT int32_t InitProc(DecodeDataSetting*, const HostStreamTable* table) {         \
        return vqplugin::initStreams(table);                                                                 \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t DecodeProc(DecodeDataSetting* context,                               \
                                                   const HostStreamTable* table) {                           \
        return paDecodeProc<Type>(context, table, false);                                                    \
    }                                                                                                        \
    extern "C" VQ_PLUGIN_EXPORT int32_t ReportProc(DecodeDataSetting* context,                               \
                                                   const HostStreamTable* table) {                           \
        return paDecodeProc<Type>(context, table, true);                                                     \
    }

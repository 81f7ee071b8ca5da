#include "engine/plugins/Gen2Helpers.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace vqplugin {

namespace {

struct HelperState {
    DecodeDataSetting* context = nullptr;
    int32_t error = kErrNone;
    std::unique_ptr<paSampleCursor> cursor;
    std::unique_ptr<paReportWriter> writer;
    paReportSection section; // of the last closed report
    int32_t progressLow = 0;
    int32_t progressHigh = 0;
    int64_t progressSpan = 0;
};

HelperState& state() {
    static HelperState s;
    return s;
}

bool fail(int32_t code) {
    state().error = code;
    return false;
}

// A call's start: the error cleared, then the open cursor or writer, or null
// with kErrNoObject when there is none.
paSampleCursor* openCursor() {
    HelperState& s = state();
    s.error = kErrNone;
    if (!s.cursor)
        fail(kErrNoObject);
    return s.cursor.get();
}

paReportWriter* openWriter() {
    HelperState& s = state();
    s.error = kErrNone;
    if (!s.writer)
        fail(kErrNoObject);
    return s.writer.get();
}

// The writer's text in the host's form, in a buffer of the writer's size.
const char* hostText(const char* text, char (&buf)[4096]) {
    return convertTextCopy(state().context, text, buf, int(sizeof buf));
}

// A text for the open writer in the host's form: kErrNullText without one,
// kErrRefused when the writer turns it down.
template <typename Put> bool putWriterText(const char* text, const Put& put) {
    paReportWriter* w = openWriter();
    if (!w)
        return false;
    if (!text)
        return fail(kErrNullText);
    char buf[4096];
    if (!put(w, hostText(text, buf)))
        return fail(kErrRefused);
    return true;
}

} // namespace

int32_t lastError() {
    return state().error;
}

bool setCurrentContext(DecodeDataSetting* context) {
    state().context = context;
    state().error = kErrNone;
    return true;
}

DecodeDataSetting* currentContext() {
    return state().context;
}

uint32_t checkAbort() {
    DecodeDataSetting* c = state().context;
    if (!c)
        return 1;
    uint32_t bits = 0;
    if (c->stopCheckCallback && (c->stopCheckCallback(nullptr, c, 0) & 1))
        bits |= 1;
    if (abortRequested(c))
        bits |= 2;
    return bits;
}

bool cursorOpen(int64_t start, int64_t end) {
    HelperState& s = state();
    s.error = kErrNone;
    if (!s.context)
        return fail(kErrNoContext);
    s.cursor.reset(new (std::nothrow) paSampleCursor);
    if (!s.cursor)
        return fail(kErrNoObject);
    s.cursor->setRange(s.context, start, end);
    return true;
}

bool cursorSeek(const int64_t* position, uint8_t st[16]) {
    paSampleCursor* c = openCursor();
    if (!c)
        return false;
    if (!st)
        return fail(kErrNullOutput);
    return c->seek(position ? *position : c->current(), st);
}

bool cursorNext(int64_t* position, uint8_t st[16]) {
    paSampleCursor* c = openCursor();
    if (!c)
        return false;
    if (!st)
        return fail(kErrNullOutput);
    int64_t p = 0;
    const bool ok = c->nextChange(&p, st);
    if (position)
        *position = p;
    return ok;
}

int64_t cursorPosition() {
    const paSampleCursor* c = openCursor();
    return c ? c->current() : -1;
}

int64_t cursorEnd() {
    return cursorRangeEnd();
}

int64_t cursorRangeStart() {
    const paSampleCursor* c = openCursor();
    return c ? c->rangeStart() : -1;
}

int64_t cursorRangeEnd() {
    const paSampleCursor* c = openCursor();
    return c ? c->rangeEnd() : -1;
}

int cursorNextBatch(int64_t* positions, uint8_t (*states)[16], int max) {
    paSampleCursor* c = openCursor();
    if (!c)
        return 0;
    if (!positions || !states || max <= 0)
        return fail(kErrNullOutput), 0;
    return c->nextChanges(positions, states, max);
}

int32_t cursorBitPeriod(int channel, int64_t highestRate) {
    paSampleCursor* c = openCursor();
    return c ? int32_t(estimateBitPeriod(c, channel, highestRate)) : -1;
}

int32_t cursorClose() {
    state().cursor.reset();
    state().error = kErrNone;
    return 1;
}

bool reportOpen(int64_t rows, bool toFile) {
    HelperState& s = state();
    s.error = kErrNone;
    if (!s.context)
        return fail(kErrNoContext);
    s.writer.reset(new (std::nothrow) paReportWriter);
    if (!s.writer)
        return fail(kErrNoObject);
    s.section.close();
    if (!s.writer->open(s.context, rows, toFile)) {
        s.writer.reset();
        return fail(kErrNoObject);
    }
    return true;
}

bool reportSetColumnName(int column, const char* text) {
    return putWriterText(text,
                         [column](paReportWriter* w, const char* t) { return w->setColumnName(column, t); });
}

bool reportSetColumnColour(int column, int pair) {
    paReportWriter* w = openWriter();
    if (!w)
        return false;
    if (column < 0)
        return fail(kErrRefused);
    if (!w->setColumnColour(column, pair))
        return fail(kErrColour);
    return true;
}

bool reportSetColourPair(int pair, uint32_t textColour, uint32_t backColour) {
    paReportWriter* w = openWriter();
    if (!w)
        return false;
    if (!w->setColourPair(pair, textColour, backColour))
        return fail(kErrColour);
    return true;
}

bool reportWriteHeader() {
    paReportWriter* w = openWriter();
    return w && w->writeHeader() != 0;
}

void reportSetTime(int64_t time) {
    if (paReportWriter* w = openWriter())
        w->setTime(time);
}

bool reportSetCell(int column, const char* text) {
    return putWriterText(text, [column](paReportWriter* w, const char* t) { return w->setCell(column, t); });
}

bool reportSetCell(int column, const char* text, int length) {
    paReportWriter* w = openWriter();
    if (!w)
        return false;
    if (!text)
        return fail(kErrNullText);
    if (!w->setCell(column, text, length))
        return fail(kErrRefused);
    return true;
}

bool reportSetCellv(int column, const char* format, va_list args) {
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    return reportSetCell(column, text);
}

bool reportSetCellf(int column, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool done = reportSetCellv(column, format, args);
    va_end(args);
    return done;
}

void reportWriteRow() {
    if (paReportWriter* w = openWriter())
        w->writeRow();
}

paReportSection* reportClose() {
    HelperState& s = state();
    s.error = kErrNone;
    if (!s.writer)
        return nullptr;
    s.section = s.writer->finish();
    s.writer.reset();
    return &s.section;
}

void setProgressRange(int32_t low, int32_t high, int64_t span) {
    state().progressLow = low;
    state().progressHigh = high;
    state().progressSpan = span;
}

void setProgress(int64_t n) {
    const HelperState& s = state();
    if (s.progressSpan <= 0 || !s.context)
        return;
    setProgressWord(s.context,
                    int32_t(int64_t(s.progressHigh - s.progressLow) * n / s.progressSpan + s.progressLow));
}

int formatValueForContext(uint32_t value, uint32_t radix, int width, char* text, int size) {
    HelperState& s = state();
    s.error = kErrNone;
    if (!s.context)
        return fail(kErrNoContext), -1;
    return formatValueAscii(s.context->displayFlags, value, radix, width, text, size);
}

bool utf8ToAnsi(const char* text, char* out, int size) {
    if (!text || !out || size <= 0)
        return false;
    const size_t n = strlen(text);
    bool high = false;
    for (size_t i = 0; i < n && !high; ++i)
        high = static_cast<unsigned char>(text[i]) > 0x7F;
    if (!high || !isValidUtf8(text, n))
        return false;
    copyTextField(out, size_t(size), text);
    return true;
}

const char* convertTextCopy(const DecodeDataSetting* context, const char* text, char* buffer, int size) {
    if (context && (context->displayFlags & VQ_DISPLAY_UTF8_TEXT))
        return text;
    return utf8ToAnsi(text, buffer, size) ? buffer : text;
}

void convertTextForHost(const DecodeDataSetting* context, char* text, int size) {
    if (!text || size <= 0 || (context && (context->displayFlags & VQ_DISPLAY_UTF8_TEXT)))
        return;
    // Plain ASCII, by far the common text, needs no copy.
    const size_t n = strnlen(text, size_t(size));
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(text[i]) <= 0x7F)
        ++i;
    if (i == n)
        return;
    std::string copy(text, n);
    utf8ToAnsi(copy.c_str(), text, size);
}

void resetHelpers() {
    HelperState& s = state();
    s.cursor.reset();
    s.writer.reset();
    s.section.close();
    s.context = nullptr;
    s.error = kErrNone;
    s.progressSpan = 0;
}

} // namespace vqplugin

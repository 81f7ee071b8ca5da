#pragma once
// The steps every protocol's row takes the same way: reaching the typed parts
// of an instance, putting new parts in place, the device configuration and
// the chunk loop of ProcessData. A protocol's row keeps only its own steps.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/framework/PAReportColumns.h"

#include <QMutexLocker>
#include <QString>

#include <cstddef>
#include <cstring>
#include <type_traits>

// A copy of a column order (its count first) for the instance to own.
template <std::size_t N> int* paNewColumnOrder(const int (&order)[N]) {
    int* copy = new int[N];
    std::memcpy(copy, order, sizeof order);
    return copy;
}

// Only for an instance that has a main layout: puts the layout of the table
// in its place. The new layout is built before the old one goes, as the
// window may read it.
inline PAReportColumns* paReplaceMainColumns(PAProtocolInstance* instance, const PAColumnInfo* table) {
    if (!instance || !instance->mainColumns)
        return nullptr;
    auto* columns = new PAReportColumns(table);
    delete instance->mainColumns;
    instance->mainColumns = columns;
    return columns;
}

// GetRecordTypeName of a row whose record types are named by text(type).
template <QString (*text)(int)> QString paRecordTypeNameOf(PAProtocolInstance*, int type) {
    return text(type);
}

// A step that does nothing, for hooks a row does not need.
struct PANoStep {
    template <class... A> void operator()(A&&...) const {}
};

template <class Param, class Decoder, class Stat> struct PAOpsParts {
    static Param* param(PAProtocolInstance* i) { return i ? static_cast<Param*>(i->param) : nullptr; }
    static Decoder* decoder(PAProtocolInstance* i) { return i ? static_cast<Decoder*>(i->decoder) : nullptr; }
    static Stat* stat(PAProtocolInstance* i) { return i ? static_cast<Stat*>(i->stat) : nullptr; }

    // Puts the parts in place, the filter last as it reads the others (the
    // settings too where it takes them), and stamps the row's code into the
    // settings. Returns CreateInstance's 1.
    template <class Filter, std::size_t N>
    static int install(PAProtocolInstance* instance, int code, Param* p, Decoder* d, Stat* s,
                       const int (&order)[N]) {
        instance->param = p;
        instance->stat = s;
        instance->decoder = d;
        if constexpr (std::is_constructible_v<Filter, PAProtocolInstance*, Decoder*, Param*>)
            instance->filter = new Filter(instance, d, p);
        else
            instance->filter = new Filter(instance, d);
        p->blob().header.protocolCode = code;
        instance->mainColumnOrder = paNewColumnOrder(order);
        return 1;
    }

    // CreateInstance of a one-report module: the layout of table, new
    // settings and statistics (their tree built first where the module asks),
    // and the decoder over them, which takes the settings when it reads them.
    template <class Filter, std::size_t N>
    static int create(PAProtocolInstance* instance, int code, const PAColumnInfo* table,
                      const int (&order)[N], bool rebuildStat = false) {
        if (!instance)
            return 0;
        instance->mainColumns = new PAReportColumns(table);
        const int columns = instance->mainColumns->count();
        auto* p = new Param;
        auto* s = new Stat(instance);
        if (rebuildStat)
            s->rebuild();
        Decoder* d;
        if constexpr (std::is_constructible_v<Decoder, PAProtocolInstance*, int, Param*, Stat*>)
            d = new Decoder(instance, columns, p, s);
        else
            d = new Decoder(instance, columns, s);
        return install<Filter>(instance, code, p, d, s, order);
    }

    // The begin step of a decoder whose beginCapture takes the bytes of the
    // chunk and whether the LA channels stream too.
    struct Begin {
        int bytes;
        void operator()(Decoder* d, Param* p) const { d->beginCapture(bytes, p->blob().header.laMode != 0); }
    };
    // The decode step that runs the decoder's step on every protocol word.
    template <auto step> static void eachWord(Decoder* d) {
        d->forEachProtocolWord([d] { (d->*step)(); });
    }

    // SetParamBlob of a row whose report layout follows its settings: once a
    // stored blob is taken, the main layout becomes columns(settings) and the
    // decoder writes that many columns. The layout follows the settings
    // actually taken, so a refused blob leaves both as they were.
    template <class Columns>
    static bool setParamAndColumns(PAProtocolInstance* instance, const void* blob, Columns columns) {
        Param* p = param(instance);
        if (!p || !p->setParam(blob))
            return false;
        if (!blob)
            return true;
        PAReportColumns* layout = paReplaceMainColumns(instance, columns(p->blob()));
        if (layout && instance->decoder)
            instance->decoder->setColumnCount(layout->count());
        return true;
    }

    template <int Size> static int buildDeviceConfig(PAProtocolInstance* instance, void** out) {
        Param* p = param(instance);
        if (!p || !out)
            return 0;
        *out = p->buildDeviceConfig();
        return Size;
    }

    // ProcessData of a decoder that counts under its statistics' mutex, one
    // lock per chunk: begin(d, p) on phase 3, finish(d, s) on phase 0, then
    // decode(d) over the chunk's words, and last done(s), still under the
    // lock, whether the chunk had words or not. Returns the capture's
    // data-lost count.
    template <class Begin, class Finish, class Decode, class Done = PANoStep>
    static int processChunk(PAProtocolInstance* instance, const quint32* words, int bytes, int phase,
                            Begin begin, Finish finish, Decode decode, Done done = {}) {
        Decoder* d = decoder(instance);
        Param* p = param(instance);
        Stat* s = stat(instance);
        if (!d || !p || !s)
            return 0;
        QMutexLocker lock(s->mutex());
        if (phase == 3)
            begin(d, p);
        d->resetWordState();
        if (phase == 0)
            finish(d, s);
        if (!d->setInput(words, bytes)) {
            done(s);
            return 0;
        }
        decode(d);
        done(s);
        return d->dataLostCount();
    }
};

// The entry points a module's row defines alike from the file's Parts (the
// ones PA_MODULE_ROW_ENTRIES declares, but ProcessData and the row itself):
// CreateInstance over the column table and order, the statistics tree built
// first with rebuildStat; BuildDeviceConfig of configSize bytes; and the
// registration of prefix##OpsRow().
#define PA_MODULE_ROW_PARTS(prefix, Name, Filter, columns, order, configSize, rebuildStat)                   \
    int prefix##CreateInstance(PAProtocolInstance* instance, int code) {                                     \
        return Parts::create<Filter>(instance, code, columns, order, rebuildStat);                           \
    }                                                                                                        \
    int prefix##BuildDeviceConfig(PAProtocolInstance* instance, void** out) {                                \
        return Parts::buildDeviceConfig<configSize>(instance, out);                                          \
    }                                                                                                        \
    void register##Name##Ops() {                                                                             \
        paRegisterModuleOps(prefix##OpsRow());                                                               \
    }

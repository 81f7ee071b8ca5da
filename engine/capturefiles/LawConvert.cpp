/*
 * Writes a waveform view as one LAW block of version 106 in which channels past a protocol's data
 * bits move to the top of a 16-bit word. lawConvertBits turns the protocol code into a data width
 * d and an upper width u, and that one pair drives the label channel lists, the sample values and
 * the decoder settings, so the three stay in step. writeConvertedLaBody puts the leading body
 * fields before the block and the capture settings and cursor measurement after it. The order of
 * the fields must match what lawLoad reads for version 106.
 */
#include "engine/capturefiles/LawConvert.h"

#include "engine/capturefiles/LaBodyItems.h"
#include "engine/foundation/SharedProgress.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/capturefiles/LawFile.h"
#include "engine/waveform/LaLabelTable.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

// A length of zero writes nothing and just reports the stream's state, so empty label and channel
// vectors need no special case.
bool writeRaw(vQDataStream* s, const void* p, qint64 n) {
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
        const int step = int(qMin<qint64>(n, 4096));
        if (s->writeRawData(c, step) != step)
            return false;
        c += step;
        n -= step;
    }
    return !s->hasError();
}

} // namespace

void lawConvertBits(quint32 protocolCode, bool mapping, int* dataBits, int* upperBits) {
    int d = 16, u = 0;
    if (mapping) {
        switch (protocolCode) {
        case 100:
        case 112:
            d = 12;
            u = 2;
            break;
        case 102:
            d = 4;
            u = 2;
            break;
        case 104:
            d = 11;
            u = 1;
            break;
        case 126:
            d = 16;
            u = 2;
            break;
        // A code not listed keeps d = 16 and u = 0, which leaves every channel in place, as
        // without mapping.
        default:
            break;
        }
    }
    *dataBits = d;
    *upperBits = u;
}

int lawConvertChannel(int channel, int dataBits, int upperBits) {
    // With d = 12 and u = 2, channel 11 stays, 12 becomes 14 and 13 becomes 15.
    return channel >= dataBits ? channel + 16 - upperBits - dataBits : channel;
}

quint16 lawConvertValue(quint64 value, int dataBits, int upperBits) {
    // The test for 64 avoids a shift by the full width of the type, which C++ leaves undefined.
    const quint64 low = dataBits >= 64 ? value : value & ((quint64(1) << dataBits) - 1);
    // With d = 12 and u = 2, 0x3ABC splits into low 0xABC and high 3 << 14 = 0xC000, giving
    // 0xCABC. Bits past the u upper ones land above bit 15 and are dropped by the cast.
    const quint64 high = dataBits >= 64 ? 0 : (value >> dataBits) << (16 - upperBits);
    return quint16(low | high);
}

bool lawSaveConverted(LawView* view, vQDataStream* s, quint32 protocolCode, bool mapping, QString* error) {
    auto fail = [error](const QString& why) {
        if (error && error->isEmpty())
            *error = why;
        return false;
    };
    int d = 16, u = 0;
    lawConvertBits(protocolCode, mapping, &d, &u);
    cSampleStore* store = view->lawSampleStore();
    const LaLabelTable& labels = view->lawLabels();
    const int N = labels.count();
    const LawViewState v = view->lawState();
    const quint64 S = store ? store->sampleCount() : 0;
    // The count is stored as a signed 32-bit number, so a larger capture is refused before the
    // first byte is written.
    if (S > quint64(INT_MAX))
        return fail(QObject::tr("The capture holds more samples than a capture file can."));

    s->writeInt32(kLawMagic).writeInt32(kLawConvertVersion).writeInt8(0);
    s->writeInt64(qint64(v.viewLeft)).writeInt64(qint64(v.dataEnd));
    s->writeInt64(qint64(v.viewSpan)).writeInt32(v.timeDivIdx);
    const LawViewExtras* extras = LawViewExtras::find(view->lawObject());
    s->writeInt32(extras ? extras->secondViewIndex : 0).writeInt32(N);
    s->writeRect(v.rcLabel).writeRect(v.rcWave);
    s->writeInt64(qint64(v.trigPos)).writeInt64(v.dsoStackDelay);
    s->writeInt8(v.trigValid ? 1 : 0).writeInt32(v.vScrollOffset);
    std::vector<LawLabelRecord> recs(static_cast<size_t>(N));
    for (int k = 0; k < N; ++k)
        lawRecordFromChInfo(labels.row(k), &recs[size_t(k)]);
    bool ok = writeRaw(s, recs.data(), qint64(recs.size() * sizeof(LawLabelRecord)));
    for (int k = 0; k < N && ok; ++k) {
        const CHINFO& r = labels.row(k);
        std::vector<qint32> chans(size_t(qMax(0, r.iChCount)));
        for (size_t j = 0; j < chans.size(); ++j)
            chans[j] = qToLittleEndian<qint32>(lawConvertChannel(r.piChList[j], d, u));
        ok = writeRaw(s, chans.data(), qint64(chans.size() * 4));
    }
    CURSOR_INFO cursor = v.cursor;
    // Padding bytes are cleared so that the raw record holds no leftover memory.
    std::memset(cursor.padding, 0, sizeof cursor.padding);
    ok = ok && writeRaw(s, &cursor, sizeof cursor);
    if (!ok)
        return fail(QObject::tr("Writing the file failed."));

    // The view's records are 2 bytes wide; a wider one keeps its low 8 bytes.
    s->writeInt32(qint32(S)).writeInt32(2);
    // The size is a multiple of 8 and of 2, so both loops below fill the buffer exactly and the
    // equality tests cannot be stepped over.
    std::vector<char> buf(4096);
    size_t fill = 0;
    for (quint64 i = 0; i < S && ok; ++i) {
        const unsigned long long* t = store->timestamps->constAt(i);
        const quint64 le = qToLittleEndian<quint64>(t ? *t : 0);
        std::memcpy(buf.data() + fill, &le, 8);
        fill += 8;
        if (fill == buf.size()) {
            ok = writeRaw(s, buf.data(), qint64(fill));
            fill = 0;
        }
    }
    ok = ok && writeRaw(s, buf.data(), qint64(fill));
    fill = 0;
    const int W = store ? store->recordWidth : 0;
    unsigned char rec[8];
    for (quint64 i = 0; i < S && ok; ++i) {
        std::memset(rec, 0, sizeof rec);
        // Missing high bytes stay zero from the memset, so a record narrower than 8 bytes reads as
        // a zero-extended little-endian number.
        for (int b = 0; b < qMin(W, 8); ++b) {
            const unsigned char* p = store->values->constAt(i * quint64(W) + quint64(b));
            rec[b] = p ? *p : 0;
        }
        const quint16 out = qToLittleEndian<quint16>(lawConvertValue(qFromLittleEndian<quint64>(rec), d, u));
        std::memcpy(buf.data() + fill, &out, 2);
        fill += 2;
        if (fill == buf.size()) {
            ok = writeRaw(s, buf.data(), qint64(fill));
            fill = 0;
        }
    }
    ok = ok && writeRaw(s, buf.data(), qint64(fill));
    if (!ok)
        return fail(QObject::tr("Writing the file failed."));

    // lawLoad reads this word and ignores it, but it must be there to keep the decoder marks in
    // place.
    s->writeInt32(0);
    for (int k = 0; k < N; ++k) {
        if (LaDecodeHandler* h = labels.decoder(k)) {
            s->writeInt8(1);
            // Role channels at or above d move like the label channels.
            h->saveSettingsRemapped(*s, d, 16 - u, 0, kLawConvertVersion);
        } else {
            // The mark is needed for a row without a decoder too, because lawLoad reads one per
            // label.
            s->writeInt8(0);
        }
    }
    // The count of notes, which lawLoad expects from version 104 on.
    s->writeInt32(0);
    if (s->hasError())
        return fail(QObject::tr("Writing the file failed: %1").arg(s->errorString()));
    return true;
}

bool writeConvertedLaBody(vQDataStream& s, LawView* view, quint32 protocolCode, bool mapping,
                          qint64 paSampleRate, quint16 threshold, const TRIG& trigger, int* progress) {
    if (!view)
        return false;
    if (progress)
        setProgress(progress, 0);
    s.writeInt64(kLaBodyDateVersion).writeInt64(-1);
    if (!lawSaveConverted(view, &s, protocolCode, mapping))
        return false;
    if (progress)
        setProgress(progress, 9000);
    LaCapture::writeConvertedSettings(s, int(protocolCode), paSampleRate, threshold, trigger);
    LaCursorMeasBlock().write(s);
    if (progress)
        setProgress(progress, 10000);
    return !s.hasError();
}

/*
 * Walks a capture file strictly front to back: each reader starts where the one before stopped, so
 * a field has to be consumed even when its value is dropped. loadFile takes the header and hands
 * its record type to readLaBody, where dateVersion decides which sections exist; lawVersion and
 * blockVersion do the same inside their own blocks. Fields are read in runs and checked afterwards
 * with cut(). A refusal returns false up the chain, and fail() holds its reason.
 */
#include "engine/capturefiles/WaveFileLoader.h"

#include "engine/capturefiles/LaSettingsHeaderReader.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/decode/LaMeasReportBlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WaveFileLoader", text);
}

constexpr qint64 kOldestDate = 20150918;
constexpr qint32 kTailEnd = 0x10000;
constexpr int kOldMeasRowSize = 88;
constexpr qint32 kMeasTagOld = LaMeasReportBlock::kTagOld;
constexpr qint32 kMeasTagRows = LaMeasReportBlock::kTagRows;
constexpr qint32 kMeasTag = LaMeasReportBlock::kTag;

// Reads n bytes over; false when fewer are there. Nothing of size n is
// allocated, so a huge stated size only runs into the end of the data.
bool skipBytes(vQDataStream& s, qint64 n) {
    // Works through a fixed buffer: 150000 bytes go in steps of 65536, 65536 and 18928. For n of 0
    // or less nothing is read and the result is true, so callers have to refuse a negative size
    // themselves.
    char buf[65536];
    while (n > 0) {
        const qint64 step = qMin<qint64>(n, sizeof buf);
        if (!s.readRawFully(buf, step))
            return false;
        n -= step;
    }
    return true;
}

// Takes the bytes as they stand, so a struct read this way has to keep the file's layout; a moved
// member would shift the values after it.
bool readRaw(vQDataStream& s, void* out, qint64 n) {
    return s.readRawFully(static_cast<char*>(out), n);
}

// A length-prefixed 8-bit text, read and dropped.
void dropText(vQDataStream& s) {
    QByteArray text;
    s.readByteArray(text);
}

void defaultCursor(CURSOR_INFO* c) {
    std::memset(c, 0, sizeof *c);
    for (int i = 0; i < kCursorCount; ++i) {
        c->fShown[i] = i <= 4 ? 1 : 0;
        c->i64Pos[i] = qint64(i) * 500000000;
    }
}

} // namespace

WaveFileLoader::WaveFileLoader() : measRows(kMeasRows * kMeasRowSize, '\0') {
    defaultCursor(&cursor);
    capture.store = std::make_unique<LaTrigSettingStore>();
    capture.block160 = std::make_unique<quint8[]>(160);
    std::memset(capture.block160.get(), 0, 160);
    labels.reserve(kLabelRows);
}

WaveFileLoader::~WaveFileLoader() {
    clearLabels();
}

// Each row goes through freeChInfo before the vector drops it. The destructor and
// readWaveformBlock both come here, so a second load first releases the rows of the one before.
void WaveFileLoader::clearLabels() {
    for (CHINFO& r : labels)
        freeChInfo(r);
    labels.clear();
    rawLabels.clear();
    decoders.clear();
}

bool WaveFileLoader::fail(const QString& why) {
    // The first reason wins, since the innermost reader sets it. A caller may call fail() again
    // with a wider text, as after a failed cut(), without hiding it. Only loadFile clears the
    // text.
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

// Called after a run of reads rather than after each one. Until it returns true the values just
// read may be meaningless, so they must not size a loop or a buffer.
bool WaveFileLoader::cut(vQDataStream& s, const char* where) {
    if (!s.hasError())
        return true;
    return fail(tr("The file ends inside %1.").arg(tr(where)));
}

// ---- header ----

bool WaveFileLoader::loadFile(const QString& fileName) {
    m_error.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("The file %1 cannot be opened.").arg(fileName));
    vQDataStream s(&file);
    LaSettingsHeader h;
    QString why;
    if (!readLaSettingsHeader(s, file.size(), &h, &why))
        return fail(tr("The file header is refused: %1.").arg(why));
    headerVersion = h.version;
    deviceType = quint8(h.recordType);
    modeCode = h.protocolCode;
    headerValueA = h.usbConnection;
    modelCode = h.modelCode;
    headerValueB = h.softwareVersion;
    deviceCount = h.deviceCount;
    for (int i = 0; i < kMaxDevices; ++i)
        deviceStrings[i] = h.serial[i];
    return readLaBody(s, deviceType);
}

// ---- body ----

bool WaveFileLoader::readLaBody(vQDataStream& s, int type) {
    s.readInt64(dateVersion);
    if (!cut(s, "the window body"))
        return false;
    if (dateVersion < kOldestDate)
        return fail(tr("The window body of version %1 is too old.").arg(dateVersion));
    // The version compares as a plain number. One value has three forms: 20150923 stores it in 32
    // bits, later versions in 64, and 20150918 to 20150922 not at all, which leaves zoomSelection
    // as it was.
    if (dateVersion == 20150923) {
        qint32 z = 0;
        s.readInt32(z);
        zoomSelection = z;
    } else if (dateVersion > 20150923) {
        s.readInt64(zoomSelection);
    }
    if (!cut(s, "the window body") || !readWaveformBlock(s))
        return false;
    bool ok = true;
    // The header's type alone picks the layout. A type such as 5 has no block here, and the cursor
    // settings are then read directly after the waveform block.
    switch (type) {
    case 0:
    case 10:
        ok = readCaptureSettingsLayout1(s);
        break;
    case 1:
    case 2:
    case 3:
        ok = readCaptureSettingsLayout2(s);
        break;
    case 4:
        ok = readCaptureSettingsLayout3(s);
        break;
    default: // no settings block of a family
        break;
    }
    if (!ok || !readCursorMeasSettings(s))
        return false;
    if (dateVersion > 20160418 && !readMeasurementSection(s))
        return false;
    if (dateVersion > 20180408) {
        customReport.columns.clear();
        QString why;
        if (!customReport.read(s, dateVersion, &why))
            return fail(why);
    }
    if (dateVersion <= 20180715)
        return true;
    return readTailSections(s);
}

bool WaveFileLoader::readMeasurementSection(vQDataStream& s) {
    s.readInt32(measTag);
    if (!cut(s, "the measurement settings"))
        return false;
    // Another tag is no refusal: just its four bytes are used up, measRows and measRowCount stay
    // as they were, and the next section is read from right behind it.
    if (measTag != kMeasTagOld && measTag != kMeasTagRows && measTag != kMeasTag)
        return true;
    qint32 n = 0;
    s.readInt32(n);
    if (!cut(s, "the measurement settings"))
        return false;
    if (n < 0)
        return fail(tr("The measurement settings state %1 rows.").arg(n));
    // Rows past the record's are read over, so what follows stays aligned.
    const int size = measTag == kMeasTagOld ? kOldMeasRowSize : kMeasRowSize;
    // With 230 rows of 136 bytes, 200 rows (27200 bytes) are kept and 30 x 136 = 4080 bytes are
    // read over. The allocation depends on kept, not on the stated n, and the skipped size is
    // computed in 64 bits.
    const int kept = qMin(n, qint32(kMeasRows));
    QByteArray in(kept * size, '\0');
    if (!readRaw(s, in.data(), in.size()) || !skipBytes(s, qint64(n - kept) * size))
        return fail(tr("The file ends inside the measurement settings."));
    measRows.fill('\0');
    for (int i = 0; i < kept; ++i) {
        const char* from = in.constData() + i * size;
        char row[kMeasRowSize] = {};
        if (size == kMeasRowSize) {
            std::memcpy(row, from, kMeasRowSize);
        } else {
            // The oldest rows: the five words stay, the 16-byte groups close
            // the gap after them and the valid byte goes to its place. The
            // last group starts 12 bytes before the row's end: only those
            // are the row's, the rest of it stays 0.
            std::memcpy(row, from, 20);
            for (int g = 0; g < 4; ++g) {
                // The groups at 28, 44, 60 and 76 move to 20, 36, 52 and 68. For the last one 88 -
                // 76 = 12 limits the copy, which would otherwise read past the row.
                const int at = 28 + 16 * g;
                std::memcpy(row + 20 + 16 * g, from + at, size_t(qMin(16, kOldMeasRowSize - at)));
            }
            row[128] = from[84];
        }
        measRows.replace(i * kMeasRowSize, kMeasRowSize, row, kMeasRowSize);
    }
    measRowCount = kept;
    // Only this tag is followed by descriptions. They have to be consumed although nothing keeps
    // them, or the custom report would start in the middle of them.
    if (measTag == kMeasTag) {
        // The descriptions are read (bounded) and dropped.
        LaMeasReportBlock texts;
        QString why;
        if (!texts.readDescriptions(s, &why))
            return fail(why);
    }
    return true;
}

bool WaveFileLoader::readTailSections(vQDataStream& s) {
    s.readInt32(reportViewSelection);
    if (!cut(s, "the window body"))
        return false;
    // Every section costs at least eight bytes, so the list ends with the data.
    while (!s.atEnd()) {
        // An entry is a tag, an int32 that is only passed over, and a byte array with its own
        // length. The list may end at kTailEnd or where the data ends between two entries; an end
        // inside an entry is an error.
        qint32 tag = 0, length = 0;
        s.readInt32(tag);
        if (!cut(s, "the tagged sections"))
            return false;
        if (tag == kTailEnd)
            break;
        s.readInt32(length);
        QByteArray bytes;
        s.readByteArray(bytes);
        if (!cut(s, "the tagged sections"))
            return false;
    }
    return true;
}

// ---- the LAW block ----

bool WaveFileLoader::readWaveformBlock(vQDataStream& s) {
    qint32 magic = 0;
    s.readInt32(magic).readInt32(lawVersion);
    s.readBool(settingsOnly);
    s.readInt64(displayStart).readInt64(endTime).readInt64(visibleSpan);
    s.readInt32(zoomLevel).readInt32(secondViewIndex).readInt32(labelCount);
    QRect label, wave;
    s.readRect(label).readRect(wave);
    // Both rectangles are in the file either way and have to be read, but a settings-only block
    // leaves the present ones alone.
    if (!settingsOnly) {
        labelRect = label;
        waveRect = wave;
    }
    s.readInt64(triggerPosition).readInt64(scopeTimeOffset);
    // Later versions insert fields here, ahead of the labels, so a test that is off by one version
    // puts everything after it out of step.
    if (lawVersion > 100)
        s.readBool(triggerValid);
    if (lawVersion > 102)
        s.readInt32(scrollOffset);
    if (lawVersion > 106)
        s.readInt32(selectedReportLabel);
    if (!cut(s, "the waveform block"))
        return false;
    if (labelCount < 0 || labelCount > kLabelRows) {
        const qint32 n = labelCount;
        labelCount = 0;
        return fail(tr("The waveform block states %1 labels; at most %2 are read.").arg(n).arg(kLabelRows));
    }
    clearLabels();
    rawLabels.resize(size_t(labelCount));
    if (!readRaw(s, rawLabels.data(), qint64(labelCount) * qint64(sizeof(LawLabelRecord))))
        return fail(tr("The file ends inside the label records."));
    // All counts are checked before the first list is read, because they size the channel buffer
    // below.
    for (int k = 0; k < labelCount; ++k) {
        const qint32 n = rawLabels[size_t(k)].iChCount;
        if (n < 0 || n > kLawMaxLabelChannels)
            return fail(tr("Label %1 states %2 channels.").arg(k + 1).arg(n));
    }
    QVector<qint32> channels;
    // The lists lie back to back in label order, and iChCount alone says where the next one
    // starts: labels with 8, 1 and 4 channels take 32, 4 and 16 bytes.
    for (int k = 0; k < labelCount; ++k) {
        channels.resize(rawLabels[size_t(k)].iChCount);
        if (!readRaw(s, channels.data(), qint64(channels.size()) * 4))
            return fail(tr("The file ends inside the channel lists."));
        CHINFO r;
        chInfoFromLawRecord(rawLabels[size_t(k)], &r);
        setChannels(r, channels.constData(), channels.size());
        labels.push_back(r);
    }
    if (!readRaw(s, &cursor, sizeof cursor))
        return fail(tr("The file ends inside the cursor record."));

    if (!settingsOnly) {
        qint32 S = 0, W = 2;
        s.readInt32(S);
        if (lawVersion > 105)
            s.readInt32(W);
        if (!cut(s, "the sample section"))
            return false;
        // The order matters: S and W are known not to be negative before the casts to unsigned,
        // where a negative value would turn huge. The product is formed in 64 bits, as it can pass
        // the range of an int.
        if (S < 0 || W < 1 || W > kLawMaxRecordWidth || quint64(S) * quint64(W + 8) > kLawMaxSampleBytes)
            return fail(tr("The sample section states %1 samples of %2 bytes.").arg(S).arg(W));
        // A sample takes 8 bytes plus W. Up to lawVersion 105 W is not stored and stays 2, so 1000
        // samples take 10000 bytes; with a stored W of 4 they take 12000.
        const qint64 bytes = lawVersion > 105 ? qint64(S) * (8 + W) : qint64(S) * 10;
        if (!skipBytes(s, bytes))
            return fail(tr("The file ends inside the samples."));
    }
    qint32 reserved = 0;
    // Settings-only blocks have this word too. An end of the data here is caught by a later cut().
    s.readInt32(reserved);
    decoders.assign(size_t(labelCount), ForeignDecoderSlot{});
    for (int k = 0; k < labelCount; ++k) {
        qint8 flag = 0;
        s.readInt8(flag);
        if (!cut(s, "the decoder settings"))
            return false;
        // The mark decides whether a whole slot follows, so a value other than 0 or 1 is refused
        // rather than guessed at. With 0 the label keeps its zeroed slot, and decoders stays
        // parallel to labels.
        if (flag != 0 && flag != 1)
            return fail(tr("Label %1 has the decoder mark %2.").arg(k + 1).arg(flag));
        if (flag == 0)
            continue;
        ForeignDecoderSlot& d = decoders[size_t(k)];
        d.present = 1;
        // The file has no padding between these fields while the struct does, so a slot cannot be
        // read in one piece like the label records.
        s.readInt16(d.flags).readInt64(d.sampleRate);
        for (qint32& w : d.words)
            s.readInt32(w);
        for (qint32& r : d.roles)
            s.readInt32(r);
        if (lawVersion > 101)
            s.readInt64(d.roleCountOverride);
        if (lawVersion > 104)
            s.readInt32(d.displayFlags);
        if (!cut(s, "the decoder settings"))
            return false;
    }
    if (lawVersion > 103) {
        qint32 K = 0;
        s.readInt32(K);
        if (!cut(s, "the notes"))
            return false;
        if (K < 0 || K > kLawMaxComments)
            return fail(tr("The waveform block states %1 notes.").arg(K));
        // A note is a fixed record that holds its payload length, then the payload. Both are only
        // read over, to reach the capture settings behind them.
        char record[LawComment::kRecordSize];
        for (int i = 0; i < K; ++i) {
            if (!readRaw(s, record, sizeof record))
                return fail(tr("The file ends inside the notes."));
            const quint32 L = qFromLittleEndian<quint32>(record + LawComment::kLengthOffset);
            if (L > kLawMaxCommentPayload)
                return fail(tr("Note %1 states %2 bytes.").arg(i + 1).arg(L));
            if (!skipBytes(s, L))
                return fail(tr("The file ends inside the notes."));
        }
    }
    return cut(s, "the waveform block");
}

// ---- capture settings of the families ----

bool WaveFileLoader::readThresholds(vQDataStream& s, qint32 count) {
    if (count < 0)
        return fail(tr("The capture settings state %1 thresholds.").arg(count));
    // More than the record holds: the first 16 are kept, the rest read over.
    for (qint32 i = 0; i < count && !s.hasError(); ++i) {
        qint32 t = 0;
        s.readInt32(t);
        if (i < 16)
            capture.thresholds[i] = t;
    }
    // A count of 20 keeps 16 values, drops 4 and gives a thresholdCount of 16, so it stays a valid
    // bound for the array. The loop ends at the first stream error, so a huge count costs no more
    // than the data there is.
    capture.thresholdCount = qMin(count, qint32(16));
    return cut(s, "the capture settings");
}

bool WaveFileLoader::readScopeRecords(vQDataStream& s, qint64 records, const ScopeForm& form) {
    if (records < 0 || records > kMaxScopeRecords)
        return fail(tr("The capture settings state %1 oscilloscope channels.").arg(records));
    // All records come first and their data blocks after the last one, in the same order, so the
    // sizes are collected here and skipped in a second loop.
    std::vector<qint64> sizes;
    for (qint64 i = 0; i < records; ++i) {
        double d = 0;
        qint32 w = 0, kind = 0;
        qint64 n = 0, v64 = 0;
        qint16 h = 0;
        for (int j = 0; j < 4; ++j)
            s.readDouble(d);
        s.readInt32(w).readInt32(w);
        if (form.count64) {
            s.readInt64(n);
        } else {
            s.readInt32(w);
            n = w;
        }
        s.readInt64(v64).readInt16(h).readInt16(h);
        for (int j = 0; j < form.before; ++j)
            s.readInt32(w);
        if (form.kind)
            s.readInt32(kind);
        for (int j = 0; j < form.after; ++j)
            s.readInt32(w);
        if (!cut(s, "the oscilloscope channels"))
            return false;
        if (n < 0 || n > kMaxScopeSamples)
            return fail(tr("Oscilloscope channel %1 states %2 samples.").arg(i + 1).arg(n));
        // n = 1000 gives 2000 bytes when the form has no kind or the kind is 3, and 1000 for
        // another kind. The limit on n keeps the doubling far inside 64 bits.
        sizes.push_back(form.kind && kind != 3 ? n : 2 * n);
    }
    for (qint64 bytes : sizes) {
        if (!skipBytes(s, bytes))
            return fail(tr("The file ends inside the oscilloscope data."));
    }
    return true;
}

// An int64 and an int32 (dropped), the oscilloscope channel count and
// perChannel records a channel, then their data.
bool WaveFileLoader::readScopeSection(vQDataStream& s, int perChannel, const ScopeForm& form) {
    qint64 dropped64 = 0;
    qint32 dropped32 = 0, k = 0;
    s.readInt64(dropped64).readInt32(dropped32).readInt32(k);
    if (!cut(s, "the capture settings"))
        return false;
    // Dividing the limit avoids an overflow in k * perChannel: with two records a channel, k may
    // be 32 at most.
    if (k < 0 || k > kMaxScopeRecords / perChannel)
        return fail(tr("The capture settings state %1 oscilloscope channels.").arg(k));
    return readScopeRecords(s, qint64(k) * perChannel, form);
}

// Fields are read in file order, so the tests on v cannot be regrouped by version. Fields a
// version lacks keep their member defaults in a fresh loader.
bool WaveFileLoader::readCaptureSettingsLayout1(vQDataStream& s) {
    ForeignCaptureSettings& c = capture;
    s.readInt32(c.blockCode).readInt32(c.blockVersion);
    const qint32 v = c.blockVersion;
    s.readInt32(c.laMode).readInt32(c.thresholds[0]).readInt64(c.memorySize);
    c.thresholdCount = 1;
    if (v != 100)
        s.readInt32(c.clockMode);
    if (!cut(s, "the capture settings") || !readRaw(s, &c.trig, sizeof c.trig))
        return fail(tr("The file ends inside the capture settings."));
    // Brings older type numbers to the later numbering, and the order of the two steps counts. In
    // version 103 a stored 4 becomes 5 and then 6, while 3 becomes 4; with the steps swapped, 3
    // would end as 5. Versions 104 to 108 need only the second step.
    if (v <= 103 && c.trig.triggerType > 3)
        c.trig.triggerType += 1;
    if (v <= 108 && c.trig.triggerType >= 0)
        c.trig.triggerType += 1;
    // capturedRate starts as the trigger record's rate and is replaced from version 108 on, where
    // the file has its own.
    c.sampleRate = qint64(c.trig.sampleRate);
    c.capturedRate = c.sampleRate;
    if (v >= 108)
        s.readInt64(c.capturedRate);
    if (v >= 102 && !readRaw(s, c.glitch, sizeof c.glitch))
        return fail(tr("The file ends inside the capture settings."));
    if (v > 102 && !c.store->read(s))
        return fail(tr("The trigger settings of the file are corrupt."));
    if (v >= 105)
        s.readInt64(c.values[0]);
    if (v >= 110)
        s.readInt64(c.values[1]).readInt64(c.values[2]);
    if (v >= 107)
        s.readBool(c.option).readInt32(c.optionWord);
    if (!readScopeSection(s, 2, ScopeForm{v >= 106, 0, v >= 111, 0}))
        return false;
    if (v > 110)
        dropText(s);
    return cut(s, "the capture settings");
}

bool WaveFileLoader::readCaptureSettingsLayout2(vQDataStream& s) {
    ForeignCaptureSettings& c = capture;
    s.readInt32(c.blockCode).readInt32(c.blockVersion);
    const qint32 v = c.blockVersion;
    s.readInt32(c.laMode);
    if (v > 101)
        s.readInt32(c.layoutValues[0]);
    if (v > 120)
        s.readInt32(c.layoutValues[1]).readInt32(c.layoutValues[2]);
    qint32 t = 0;
    s.readInt32(t);
    if (!cut(s, "the capture settings") || !readThresholds(s, t))
        return false;
    s.readInt64(c.memorySize).readInt32(c.clockMode);
    if (!cut(s, "the capture settings"))
        return false;
    if (v > 103 && !readRaw(s, &c.trig, sizeof c.trig))
        return fail(tr("The file ends inside the capture settings."));
    c.sampleRate = qint64(c.trig.sampleRate);
    c.capturedRate = c.sampleRate;
    if (v >= 117)
        s.readInt64(c.capturedRate);
    // From version 112 a trigger program is stored, and types above 3 need no first step. In
    // version 110 a stored 4 becomes 5 in the else branch and 6 after it, 2 becomes 3, and 0 stays
    // 0.
    if (v >= 112) {
        qint32 L = 0;
        s.readInt32(L);
        if (!cut(s, "the capture settings"))
            return false;
        if (L < 0 || L > kMaxTriggerProgram)
            return fail(tr("The capture settings state a trigger program of %1 bytes.").arg(L));
        c.triggerProgram.resize(L);
        if (!readRaw(s, c.triggerProgram.data(), L))
            return fail(tr("The file ends inside the capture settings."));
    } else if (c.trig.triggerType > 3) {
        c.trig.triggerType += 1;
    }
    if (v <= 118 && c.trig.triggerType > 0)
        c.trig.triggerType += 1;
    if (c.sampleRate == 0) {
        c.sampleRate = 200000000;
        c.trig.sampleRate = 200000000;
    }
    if (c.trig.triggerPosition == 0)
        c.trig.triggerPosition = 1;
    if (v > 102) {
        qint32 f = 0;
        s.readInt32(f);
        c.flag = f != 0;
    }
    if (v > 104 && !readRaw(s, c.block36, sizeof c.block36))
        return fail(tr("The file ends inside the capture settings."));
    if (v >= 107) {
        qint8 bits = 0;
        s.readInt8(bits);
        // Bits 0 to 2 become the three options: 5 gives true, false, true. Higher bits are
        // dropped.
        for (int i = 0; i < 3; ++i)
            c.options[i] = (bits >> i) & 1;
    }
    if (v > 107 && !readRaw(s, c.glitch, sizeof c.glitch))
        return fail(tr("The file ends inside the capture settings."));
    if (v > 108 && !c.store->read(s))
        return fail(tr("The trigger settings of the file are corrupt."));
    if (v >= 110)
        s.readInt64(c.values[0]);
    if (v >= 120)
        s.readInt64(c.values[1]).readInt64(c.values[2]);
    if (v > 110) {
        // Below version 114 the stored block is 8 bytes shorter, and the last 8 bytes of the array
        // are not written.
        if (!readRaw(s, c.block136, v >= 114 ? 136 : 128))
            return fail(tr("The file ends inside the capture settings."));
        qint8 f = 0;
        s.readInt8(f);
        c.block136Flag = f & 1;
    }
    // Below version 106 the records carry no kind: their blocks are 2n bytes.
    if (!readScopeSection(s, 2, ScopeForm{v >= 123, 0, v >= 106, v >= 122 ? 1 : 0}))
        return false;
    if (v > 105)
        dropText(s);
    if (v > 112 && !readRaw(s, c.block160.get(), 160))
        return fail(tr("The file ends inside the capture settings."));
    if (v >= 115)
        s.readDouble(c.rate).readInt32(c.rateWord);
    if (v >= 116)
        s.readBool(c.option).readInt32(c.optionWord);
    if (v >= 118)
        s.readString(c.text).readInt32(c.textWord);
    return cut(s, "the capture settings");
}

// The fields of layout 3, plain (below version 102) or inside its byte array,
// where a field past the array's end stays 0.
bool WaveFileLoader::readLayout3Fields(vQDataStream& s, bool inner) {
    ForeignCaptureSettings& c = capture;
    const qint32 v = c.blockVersion;
    // Lets the byte array end between two fields: one that stops after memorySize leaves clockMode
    // and the numbers after it at 0. A field that is there in part is still read and left to the
    // error checks. The plain form has no such end, so each of its fields is demanded.
    const auto more = [&] { return !inner || !s.atEnd(); };
    const auto i32 = [&](qint32& f) {
        f = 0;
        if (more())
            s.readInt32(f);
    };
    const auto i64 = [&](qint64& f) {
        f = 0;
        if (more())
            s.readInt64(f);
    };
    const auto i16 = [&](qint16& f) {
        f = 0;
        if (more())
            s.readInt16(f);
    };
    const auto raw = [&](void* f, int n) {
        std::memset(f, 0, size_t(n));
        return !more() || readRaw(s, f, n);
    };
    i32(c.laMode);
    for (int i = 0; i < (inner ? 4 : 2); ++i)
        i32(c.thresholds[i]);
    // The plain form stores two thresholds; the other two get 1600, so that thresholdCount is 4 in
    // both forms.
    if (!inner)
        c.thresholds[2] = c.thresholds[3] = 1600;
    c.thresholdCount = 4;
    i64(c.extra64);
    i64(c.capturedRate);
    i16(c.extra16[0]);
    i16(c.extra16[1]);
    i32(c.extra32);
    i64(c.memorySize);
    i32(c.clockMode);
    c.rate = 0;
    if (more())
        s.readDouble(c.rate);
    i32(c.rateWord);
    if (!raw(&c.trig, sizeof c.trig))
        return fail(tr("The file ends inside the capture settings."));
    // One step is enough in this layout: below version 103 a stored 2 becomes 3, and 0 stays 0.
    if (c.trig.triggerType > 0 && v < 103)
        c.trig.triggerType += 1;
    c.sampleRate = qint64(c.trig.sampleRate);
    if (!raw(c.glitch, sizeof c.glitch))
        return fail(tr("The file ends inside the capture settings."));
    if (more() && !c.store->read(s))
        return fail(tr("The trigger settings of the file are corrupt."));
    i64(c.values[0]);
    c.option = false;
    if (more())
        s.readBool(c.option);
    i32(c.optionWord);
    i64(c.values[1]);
    i32(c.layoutValues[0]);
    if (inner) {
        i64(c.innerValues[0]);
        i64(c.innerValues[1]);
        qint32 count = 0;
        i32(count);
        // Count 0, which a missing count gives too, keeps the four thresholds read above. Another
        // count overwrites them from index 0 and sets thresholdCount anew, so 6 leaves six.
        if (count != 0 && !readThresholds(s, count))
            return false;
    }
    return cut(s, "the capture settings");
}

bool WaveFileLoader::readCaptureSettingsLayout3(vQDataStream& s) {
    ForeignCaptureSettings& c = capture;
    s.readInt32(c.blockCode).readInt32(c.blockVersion);
    if (!cut(s, "the capture settings"))
        return false;
    const qint32 v = c.blockVersion;
    if (v < 102) {
        if (!readLayout3Fields(s, false))
            return false;
    } else {
        QByteArray block;
        s.readByteArray(block);
        if (!cut(s, "the capture settings"))
            return false;
        // A stream of its own keeps the reads inside the array. Bytes the fields do not use stay
        // behind in it, and s already stands after the array however much of it is taken.
        vQDataStream in(&block, QIODevice::ReadOnly);
        if (!readLayout3Fields(in, true))
            return false;
    }
    // Two lists follow: k records without a kind, whose blocks are 2n bytes, then a full section
    // with one record a channel and a kind. Both have two extra words from version 105 on, and one
    // before.
    qint32 k = 0;
    s.readInt32(k);
    if (!cut(s, "the capture settings") ||
        !readScopeRecords(s, k, ScopeForm{v >= 106, v >= 105 ? 2 : 1, false, 0}))
        return false;
    if (!readScopeSection(s, 1, ScopeForm{v >= 106, v >= 105 ? 2 : 1, true, 0}))
        return false;
    dropText(s);
    return cut(s, "the capture settings");
}

bool WaveFileLoader::readCursorMeasSettings(vQDataStream& s) {
    QString why;
    return cursorMeas.read(s, &why) || fail(why);
}

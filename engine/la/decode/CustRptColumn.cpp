/*
 * Keeps a report column as a fixed raw record and works out which columns a view's labels can
 * offer. The record is compared, stored and restored as plain bytes. For the offer,
 * customReportSources walks the label table and gets a decode label's column names from its
 * decoder, else from a report it already has, else from a trial decode. listCustomReportColumns
 * turns the result into unselected records. One temporary handler serves the whole walk and is set
 * up again for each decode label.
 */
#include "engine/la/decode/CustRptColumn.h"

#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TextFields.h"
#include "engine/la/decode/CustRptView.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/waveform/CursorInfo.h"
#include "engine/waveform/LaLabelTable.h"

#include <cstring>

// Zeroes the reserved bytes and unused name tails too, since they are stored and compared like the
// rest.
CustRptColumn::CustRptColumn() {
    std::memset(this, 0, sizeof *this);
}

QString CustRptColumn::label() const {
    return utf8Field(labelName, sizeof labelName);
}
QString CustRptColumn::protocol() const {
    return latin1Field(protocolName, sizeof protocolName);
}
QString CustRptColumn::column() const {
    // Value columns hold the label name (UTF-8); decode columns Latin-1.
    return kind == kLabelValue ? utf8Field(columnName, sizeof columnName)
                               : latin1Field(columnName, sizeof columnName);
}
void CustRptColumn::setLabel(const QString& name) {
    setUtf8Field(labelName, sizeof labelName, name);
}
void CustRptColumn::setProtocolLatin1(const QString& name) {
    setLatin1Field(protocolName, sizeof protocolName, name);
}
void CustRptColumn::setColumnLatin1(const QString& name) {
    setLatin1Field(columnName, sizeof columnName, name);
}
void CustRptColumn::setColumnUtf8(const QString& name) {
    setUtf8Field(columnName, sizeof columnName, name);
}

QByteArray CustRptColumn::toBytes() const {
    return QByteArray(reinterpret_cast<const char*>(this), int(sizeof *this));
}

// A record of 48 bytes, for example, fills the label and protocol names and leaves order 0, kind 0
// (a decode column) and an empty column name.
CustRptColumn CustRptColumn::fromBytes(const QByteArray& bytes) {
    CustRptColumn c;
    std::memcpy(&c, bytes.constData(), size_t(qMin<int>(bytes.size(), sizeof c)));
    // A stored name without its NUL must not run into the next field.
    c.labelName[sizeof c.labelName - 1] = 0;
    c.columnName[sizeof c.columnName - 1] = 0;
    return c;
}

// Reserved bytes and whatever follows a name's NUL count too, so two records that read alike can
// differ.
bool CustRptColumn::operator==(const CustRptColumn& o) const {
    return std::memcmp(this, &o, sizeof *this) == 0;
}

namespace {

// The column names of a header text: without "Clock,", the line end and a
// last comma; empty names kept.
QStringList splitHeader(QString text) {
    // The line end must go before the comma, which is looked for at the very end.
    // "Clock,Addr,Data," plus a line end gives Addr and Data; an empty text gives one empty name.
    if (text.startsWith(QLatin1String("Clock,")))
        text.remove(0, 6);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text.split(QLatin1Char(','));
}

QStringList modelHeader(const LaDecodeReport* model) {
    QStringList names;
    if (!model)
        return names;
    for (int i = 1; i < model->columnCount(); ++i)
        names << model->headerData(i, Qt::Horizontal).toString();
    return names;
}

// Two samples, all low then all high, on 16 channels: enough for a decoder
// to name its report columns.
struct SyntheticCapture {
    cSampleStore store;
    CURSOR_INFO cursors;
    SyntheticCapture() {
        store.allocateRamLists();
        store.channelBits = 16;
        // Two bytes hold the 16 channels of one sample, so the four value bytes below make two
        // samples: 0x0000 at time 0 and 0xFFFF at time 1000.
        store.recordWidth = 2;
        const unsigned long long t[2] = {0, 1000};
        const unsigned char v[4] = {0x00, 0x00, 0xFF, 0xFF};
        store.timestamps->appendMany(t, 2);
        store.values->appendMany(v, 4);
        store.lastTimestamp = 1000;
        store.finishAndMap();
        std::memset(&cursors, 0, sizeof cursors);
        for (int i = 0; i < kCursorCount; ++i) {
            cursors.i64Pos[i] = qint64(i) * 500000000;
            cursors.fShown[i] = i < 5 ? 1 : 0;
        }
    }
};

} // namespace

QList<CustRptSource> customReportSources(CustRptView& view) {
    QList<CustRptSource> out;
    LaLabelTable& labels = view.custLabels();
    const DecoderPluginLists& lists = decoderPluginLists();
    LaDecodeHandler temp;
    SyntheticCapture* synthetic = nullptr;
    for (int i = 0; i < labels.count(); ++i) {
        const CHINFO& r = labels.row(i);
        if (r.iLabelType < 0)
            continue;
        CustRptSource s;
        s.row = i;
        s.labelName = labelName(r);
        s.labelBytes = QByteArray(r.szLabelName, int(sizeof r.szLabelName));
        s.protocolBytes = QByteArray(r.szDecoderName, int(sizeof r.szDecoderName));
        if (r.iLabelType == LABEL_CHANNEL || r.iLabelType == LABEL_BUS) {
            out << s;
            continue;
        }
        if (r.iLabelType != LABEL_PROTOCOL)
            continue;
        s.isDecode = true;
        LaDecodeHandler* own = labels.decoder(i);
        temp.setLabelTable(labels.records(), labels.count(), i);
        QString header;
        const bool loaded = r.iDecoderIdx >= 0 && r.iDecoderIdx < lists.count() &&
                            temp.loadPlugin(lists.fileNames[r.iDecoderIdx]);
        if (loaded) {
            // The label's own valid settings go in before the header is asked for, so that the
            // names can follow them.
            if (own && own->isSettingsValid())
                temp.copySettingsFrom(own->decodeSetting());
            else
                temp.loadDefaultSettings();
            header = temp.reportColumnHeader();
        }
        // Also reached when the plug-in did not load, so a label with an existing report keeps its
        // columns.
        if (header.isEmpty() && own && own->decodeReport())
            header = modelHeader(own->decodeReport()).join(QLatin1Char(','));
        if (!header.isEmpty()) {
            s.columnNames = splitHeader(header);
        } else {
            if (!loaded)
                continue;
            // Built for the first label that needs it and shared by the later ones.
            if (!synthetic)
                synthetic = new SyntheticCapture;
            temp.setChannelOffsetMode(false, true);
            temp.setChannelCount(16);
            temp.setTriggerTime(0);
            temp.setCaptureData(&synthetic->store, nullptr, false, 200000000, 0, 0);
            temp.setMarkerPositions(&synthetic->cursors);
            if (own && own->isSettingsValid())
                temp.copySettingsFrom(own->decodeSetting());
            // A failed trial leaves the label out altogether, while a null report would list it
            // without columns.
            if (!temp.decodeNow(true))
                continue;
            s.columnNames = modelHeader(temp.decodeReport());
        }
        out << s;
    }
    delete synthetic;
    return out;
}

QList<CustRptColumn> listCustomReportColumns(CustRptView& view) {
    QList<CustRptColumn> out;
    for (const CustRptSource& s : customReportSources(view)) {
        CustRptColumn c;
        // Copies the full 32 bytes, and 16 below, so both arrays must be at least that long;
        // customReportSources builds them from whole fields.
        std::memcpy(c.labelName, s.labelBytes.constData(), sizeof c.labelName);
        c.labelName[sizeof c.labelName - 1] = 0;
        std::memcpy(c.protocolName, s.protocolBytes.constData(), sizeof c.protocolName);
        c.order = -1;
        if (!s.isDecode) {
            c.kind = CustRptColumn::kLabelValue;
            std::memcpy(c.columnName, c.labelName, sizeof c.columnName);
            out << c;
            continue;
        }
        c.kind = CustRptColumn::kDecode;
        // The same record is reused with a new column name for each copy, so a decode label
        // without names adds nothing.
        for (const QString& name : s.columnNames) {
            c.setColumnLatin1(name);
            out << c;
        }
    }
    return out;
}

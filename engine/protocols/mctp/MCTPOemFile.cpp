#include "engine/protocols/mctp/MCTPOemFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

const char* const kDefaultLines[] = {
    "# ==========================================================================",
    "# MCTP OEM custom field overlay config (mctp_oem.txt)",
    "# Shared by PA (KVA app) and decoder (VqMCTP DLL); place in working directory.",
    "# Edit via [MCTP Setting -> OEM Field Config...] dialog, or edit this file.",
    "# Re-read by both sides at the start of each capture/decode.",
    "# --------------------------------------------------------------------------",
    "# Format:  TYPE:SEL , FieldName , StartByte , Bit , Width , Endian",
    "#   TYPE  = OEM custom fields apply ONLY to vendor-defined types:",
    "#            VPCI  -> MsgType 0x7E; SEL matches PCI vendor id (body byte0..1, 16-bit BE)",
    "#            VIANA -> MsgType 0x7F; SEL matches IANA enterprise (body byte0..3, 32-bit BE)",
    "#            (NCSI/PLDM/CTRL/SPDM/NVMe follow spec built-in decode; not customizable)",
    "#   SEL   = command/vendor code in hex (e.g. 0x51), or * (match all of that type)",
    "#   FieldName = display name (no comma)",
    "#   StartByte = byte offset from message body start (after the MsgType byte)",
    "#   Bit   = LSB position of the field within the start byte, 0..7",
    "#   Width = field width in bits, 1..32; Width>8 spans into following bytes",
    "#   Endian= multi-byte assembly, LE (little, default) or BE (big); optional",
    "#",
    "# Extraction (identical in PA and decoder):",
    "#   take ceil((Bit+Width)/8) bytes from StartByte -> assemble per Endian -> acc",
    "#   -> value = (acc >> Bit) & ((1<<Width)-1)",
    "# On match, the decode row gets:  OEM[ FieldName:value(hex) ... ]",
    "#",
    "# All examples below are commented out; remove the leading '#' to enable.",
    "# ==========================================================================",
    "",
    "# Note: VPCI body byte0..1 is the vendor id, VIANA body byte0..3 is the enterprise;",
    "#       custom fields usually start after that (VPCI from byte2, VIANA from byte4).",
    "",
    "# -- ex1: bit slice within one byte (VPCI byte2 bits[7:4]) --",
    "#VPCI:0x8086, Flags, 2, 4, 4, LE",
    "",
    "# -- ex2: single bit flag (byte2 bit0) --",
    "#VPCI:0x8086, Enable, 2, 0, 1, LE",
    "",
    "# -- ex3: full byte (byte2 opcode) --",
    "#VPCI:0x8086, Opcode, 2, 0, 8, LE",
    "",
    "# -- ex4: cross-byte 16-bit little-endian (byte3 low, byte4 high) --",
    "#VPCI:0x8086, LenLE, 3, 0, 16, LE",
    "",
    "# -- ex5: cross-byte 16-bit big-endian (byte3 high) --",
    "#VPCI:0x8086, LenBE, 3, 0, 16, BE",
    "",
    "# -- ex6: cross-byte 12-bit field (from byte2 bit4, width 12, uses byte2+byte3) --",
    "#VPCI:0x8086, Caps12, 2, 4, 12, LE",
    "",
    "# -- ex7: cross-byte 32-bit big-endian (byte4..7) --",
    "#VPCI:0x8086, Seq32, 4, 0, 32, BE",
    "",
    "# -- ex8: wildcard, applies to all Vendor PCI packets (byte2) --",
    "#VPCI:*, Op, 2, 0, 8, LE",
    "",
    "# -- ex9: Vendor IANA (after enterprise, from byte4) --",
    "#VIANA:0x00001F7B, Cmd, 4, 0, 8, LE",
    "#VIANA:0x00001F7B, Payload, 5, 0, 32, BE",
};

const char* const kSaveHeader[] = {
    "# MCTP OEM custom field overlay, shared by the PA and the decoder",
    "# selector,FieldName,StartByte,Bit,Width,Endian  (selector = type:code, type "
    "in{NCSI,PLDM,CTRL,VPCI,VIANA})",
    "# code = hex or *, Byte = body offset, Bit = LSB (0-7), Width = bit width (1-32, may span bytes), "
    "Endian = LE/BE",
};

int readNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 0);
    return ok ? v : 0;
}

QByteArray rowLine(const MCTPOemRow& r) {
    QString name = r.name.trimmed();
    name.replace(QLatin1Char(','), QLatin1Char('_'));
    const QString sel = r.sel.trimmed().isEmpty() ? QStringLiteral("*") : r.sel.trimmed();
    return QStringLiteral("%1:%2,%3,%4,%5,%6,%7")
        .arg(r.type, sel, name)
        .arg(r.startByte)
        .arg(r.bit)
        .arg(r.width)
        .arg(r.bigEndian ? QStringLiteral("BE") : QStringLiteral("LE"))
        .toUtf8();
}

} // namespace

QString mctpOemFilePath(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(kMCTPOemFileName));
}

QByteArray mctpOemDefaultText() {
    QByteArray text;
    for (const char* line : kDefaultLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool writeDefaultOemFile(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    const QByteArray text = mctpOemDefaultText();
    // Written beside its name and moved there only when whole; the move
    // never replaces a file that appeared meanwhile.
    QTemporaryFile tmp(path + QLatin1String(".XXXXXX"));
    if (!tmp.open() || tmp.write(text) != text.size() || !tmp.flush())
        return false;
    tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    tmp.close();
    if (!tmp.rename(path))
        return false;
    tmp.setAutoRemove(false); // it would remove the file under its new name
    return true;
}

bool mctpParseOemLine(const QString& raw, MCTPOemRow* row) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return false;
    const QStringList items = line.split(QLatin1Char(','));
    if (items.size() < 5)
        return false;
    const QString first = items[0].trimmed();
    const int colon = first.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    row->type = first.left(colon).trimmed().toUpper();
    row->sel = first.mid(colon + 1).trimmed();
    row->name = items[1].trimmed();
    row->startByte = readNumber(items[2]);
    row->bit = readNumber(items[3]);
    row->width = readNumber(items[4]);
    row->bigEndian = items.size() >= 6 && items[5].trimmed().toUpper().startsWith(QLatin1Char('B'));
    return true;
}

bool mctpReadOemFile(const QString& path, QStringList* lines) {
    lines->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    if (all.isEmpty())
        return true;
    QList<QByteArray> parts = all.split('\n');
    if (parts.last().isEmpty())
        parts.removeLast(); // the last line's end
    for (QByteArray& p : parts) {
        if (p.endsWith('\r'))
            p.chop(1);
        lines->append(QString::fromUtf8(p));
    }
    return true;
}

QByteArray mctpOemSaveText(const QStringList& previous, const QVector<MCTPOemRow>& rows) {
    QByteArray text;
    int start = 0;
    const int headerLines = int(sizeof kSaveHeader / sizeof *kSaveHeader);
    bool hasHeader = previous.size() >= headerLines;
    for (int i = 0; hasHeader && i < headerLines; ++i)
        hasHeader = previous[i] == QLatin1String(kSaveHeader[i]);
    for (const char* line : kSaveHeader) {
        text += line;
        text += "\r\n";
    }
    if (hasHeader)
        start = headerLines;
    int next = 0;
    auto emitRow = [&](const MCTPOemRow& r) {
        if (r.name.trimmed().isEmpty())
            return;
        text += rowLine(r);
        text += "\r\n";
    };
    MCTPOemRow scratch;
    for (int i = start; i < previous.size(); ++i) {
        if (mctpParseOemLine(previous[i], &scratch)) {
            if (next < rows.size())
                emitRow(rows[next++]);
            continue;
        }
        text += previous[i].toUtf8();
        text += "\r\n";
    }
    while (next < rows.size())
        emitRow(rows[next++]);
    return text;
}

bool mctpWriteOemFile(const QString& path, const QByteArray& text, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

#include "engine/capturefiles/CaptureFileFormat.h"

#include "engine/foundation/vQDataStream.h"

#include <QtEndian>

namespace {
const QString& currentTitle() {
    static const QString t = QStringLiteral("Velqor PA files");
    return t;
}
const QString& oldTitle() {
    static const QString t = QStringLiteral("Strandix files01");
    return t;
}
} // namespace

void writeCaptureHeader(vQDataStream& stream, const CaptureHeaderWrite& h) {
    stream.writeInt32(qint32(h.versionWord));
    stream.writeInt32(qint32(kCaptureFileMagic));
    stream.writeInt64(0);
    stream.setCompressed((h.versionWord & kCaptureFileUncompressed) == 0);
    stream.writeString(currentTitle());
    stream.writeInt32(kCaptureContentCode);
    stream.writeInt32(h.kind);
    const qint32 count = qBound(1, h.deviceCount, kCaptureMaxDevices);
    stream.writeString(h.serials ? h.serials[0] : QString());
    stream.writeInt32(h.protocolCode);
    stream.writeInt32(h.usbConnection);
    stream.writeInt32(h.modelCode);
    stream.writeInt32(qint32(h.softwareVersion));
    stream.writeInt32(count);
    for (int i = 1; i < count; ++i)
        stream.writeString(h.serials ? h.serials[i] : QString());
}

CaptureHeaderStatus readCaptureHeader(vQDataStream& stream, qint64 fileSize, const QString& fileName,
                                      bool probeOnly, CaptureFileHeader* out) {
    CaptureFileHeader h;
    const auto done = [&](CaptureHeaderStatus s) {
        if (s == CaptureHeaderStatus::Ok && stream.hasError())
            s = CaptureHeaderStatus::Truncated;
        if (out)
            *out = h;
        return s;
    };
    const auto truncated = [&] { return stream.hasError(); };

    qint32 word = 0;
    stream.readInt32(word);
    if (truncated())
        return done(CaptureHeaderStatus::Truncated);
    h.versionWord = quint32(word);
    h.version = h.versionWord & ~kCaptureFileUncompressed;
    if (h.version > quint32(kCaptureFileVersion))
        return done(CaptureHeaderStatus::BadVersion);

    if (h.version >= 7) {
        qint32 magic = 0;
        stream.readInt32(magic);
        if (truncated())
            return done(CaptureHeaderStatus::Truncated);
        if (quint32(magic) != kCaptureFileMagic)
            return done(CaptureHeaderStatus::BadMagic);
    }
    if (h.version >= 11) {
        // Written little-endian by the size patch, read through the
        // big-endian stream: the bytes are reversed.
        qint64 raw = 0;
        stream.readInt64(raw);
        if (truncated())
            return done(CaptureHeaderStatus::Truncated);
        h.recordedSize = qbswap(quint64(raw));
        if (h.recordedSize != 0 && fileSize >= 0 && quint64(fileSize) < h.recordedSize)
            return done(CaptureHeaderStatus::ShorterThanSize);
    }
    h.compressed = (h.versionWord & kCaptureFileUncompressed) == 0 && h.version >= 5;
    stream.setCompressed(h.compressed);

    stream.readString(h.title);
    if (truncated())
        return done(CaptureHeaderStatus::Truncated);
    if (h.title != (h.version < 6 ? oldTitle() : currentTitle()))
        return done(CaptureHeaderStatus::BadTitle);

    if (h.version >= 8) {
        stream.readInt32(h.contentCode);
        if (!probeOnly && h.contentCode != kCaptureContentCode)
            return done(CaptureHeaderStatus::BadContentCode);
    } else if (!probeOnly && !fileName.contains(QLatin1String(".SXW"), Qt::CaseInsensitive)) {
        return done(CaptureHeaderStatus::NotSxwName);
    }

    stream.readInt32(h.kind);
    if (truncated())
        return done(CaptureHeaderStatus::Truncated);
    if (probeOnly)
        return done(CaptureHeaderStatus::Ok);
    if (h.kind != 1 && h.kind != 2)
        return done(CaptureHeaderStatus::BadKind);

    return done(readCaptureHeaderDevices(stream, &h));
}

CaptureHeaderStatus readCaptureHeaderDevices(vQDataStream& stream, CaptureFileHeader* out) {
    CaptureFileHeader& h = *out;
    const auto truncated = [&] { return stream.hasError(); };
    stream.readString(h.serial[0]);
    stream.readInt32(h.protocolCode);
    if (h.version >= 4) {
        stream.readInt32(h.usbConnection);
        h.hasUsbConnection = true;
    }
    if (h.version >= 9) {
        stream.readInt32(h.modelCode);
        h.hasModelCode = true;
        if (!(h.version == 9 && h.protocolCode == 2000)) {
            stream.readInt32(h.softwareVersion);
            h.hasSoftwareVersion = true;
        }
    }
    if (truncated())
        return CaptureHeaderStatus::Truncated;
    if (h.version >= 10) {
        qint32 count = 0;
        stream.readInt32(count);
        if (truncated())
            return CaptureHeaderStatus::Truncated;
        // A window has eight device positions; a count of 0 from an old
        // writer means the one device of slot 0.
        if (count < 0 || count > kCaptureMaxDevices)
            return CaptureHeaderStatus::BadDeviceCount;
        h.deviceCount = qMax(1, count);
        for (int i = 1; i < count; ++i)
            stream.readString(h.serial[i]);
    }
    return stream.hasError() ? CaptureHeaderStatus::Truncated : CaptureHeaderStatus::Ok;
}

const char* captureHeaderStatusText(CaptureHeaderStatus status) {
    switch (status) {
    case CaptureHeaderStatus::Ok:
        return "ok";
    case CaptureHeaderStatus::BadVersion:
        return "format version from a later program";
    case CaptureHeaderStatus::BadMagic:
        return "not a capture file (magic)";
    case CaptureHeaderStatus::ShorterThanSize:
        return "the file is shorter than its recorded size";
    case CaptureHeaderStatus::BadTitle:
        return "not a capture file (title)";
    case CaptureHeaderStatus::BadContentCode:
        return "unknown content code";
    case CaptureHeaderStatus::NotSxwName:
        return "an old-format file needs a .SXW name";
    case CaptureHeaderStatus::BadKind:
        return "unknown window kind";
    case CaptureHeaderStatus::BadDeviceCount:
        return "device count out of range";
    case CaptureHeaderStatus::Truncated:
        return "the header is cut off or corrupt";
    }
    return "?";
}

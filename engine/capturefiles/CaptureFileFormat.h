#pragma once
// The header of a capture file (".SXW") as bytes: writing the current form
// (format version 12) and reading every older form (0 to 12). Qt Core only, so
// that the prober, the fuzz target and the loader share one reader; what the
// header does to a sub-window lives in CaptureFileHeader.h.
#include <QString>

class vQDataStream;

constexpr quint32 kCaptureFileMagic = 0x16118B03;
constexpr int kCaptureFileVersion = 12;
constexpr quint32 kCaptureFileUncompressed = 0x8000;
constexpr qint32 kCaptureContentCode = 18;
constexpr int kCaptureMaxDevices = 8;
// Offset of the little-endian file-size field patched after a save.
constexpr qint64 kCaptureSizeOffset = 8;

// What a header holds; fields a version lacks keep their defaults.
struct CaptureFileHeader {
    quint32 versionWord = 0;
    quint32 version = 0; // versionWord with bit 15 cleared
    bool compressed = false;
    quint64 recordedSize = 0;
    QString title;
    qint32 contentCode = 0;
    qint32 kind = 0; // 1 LA, 2 PA
    QString serial[kCaptureMaxDevices];
    qint32 protocolCode = 0;
    qint32 usbConnection = 0;
    bool hasUsbConnection = false;
    qint32 modelCode = 0;
    bool hasModelCode = false;
    qint32 softwareVersion = 0;
    bool hasSoftwareVersion = false;
    qint32 deviceCount = 1;
};

enum class CaptureHeaderStatus {
    Ok,
    BadVersion, // format version above 12
    BadMagic,
    ShorterThanSize, // the file is shorter than its recorded size
    BadTitle,
    BadContentCode,
    NotSxwName, // versions below 8 are taken only from a ".SXW" name
    BadKind,
    BadDeviceCount,
    Truncated, // the header ends early or a block of it is corrupt
};

// Everything the window's fields take, in the order of the current format.
struct CaptureHeaderWrite {
    quint32 versionWord = kCaptureFileVersion; // or kCaptureFileVersion | kCaptureFileUncompressed
    qint32 kind = 1;
    const QString* serials = nullptr; // deviceCount entries (at least one)
    qint32 deviceCount = 1;
    qint32 protocolCode = 0;
    qint32 usbConnection = 0;
    qint32 modelCode = 0;
    quint32 softwareVersion = 0;
};

// Writes the header; compression starts where the format title begins when
// the version word does not say "uncompressed". The device count is written
// as 1..8 whatever the caller holds.
void writeCaptureHeader(vQDataStream& stream, const CaptureHeaderWrite& h);

// Reads the fields of steps 1 to 5 and the kind (the prober's part) when
// probeOnly, else the whole header. fileSize is the length of the file on
// disk (-1: unknown, no size test); fileName decides the ".SXW" test of old
// versions. The stream's compression is switched as the version says, so on
// Ok it stands at the start of the body.
CaptureHeaderStatus readCaptureHeader(vQDataStream& stream, qint64 fileSize, const QString& fileName,
                                      bool probeOnly, CaptureFileHeader* out);

// The device fields after the kind (serial numbers, protocol code, USB
// connection, model code, software version, device count) as h->version holds
// them.
CaptureHeaderStatus readCaptureHeaderDevices(vQDataStream& stream, CaptureFileHeader* h);

// A short English reason for a refusal (logs, tests).
const char* captureHeaderStatusText(CaptureHeaderStatus status);

#pragma once
// The capture-file header as the LA side reads it when it takes the settings
// of another capture file: the same version, magic and title rules as the
// loader, a stricter size test, and its own record type for the content code.
#include <QString>

class vQDataStream;

struct LaSettingsHeader {
    quint32 version = 0;
    // 16 -> 3, 17 -> 1, 18 -> 0, 19 -> 4, 20 -> 10; anything else and files
    // below version 8: 255.
    int recordType = 255;
    qint32 kind = 0;
    QString serial[8];
    qint32 protocolCode = 0;
    qint32 usbConnection = 0;
    qint32 modelCode = 0;
    qint32 softwareVersion = 0;
    qint32 deviceCount = 1;
};

int laRecordTypeOfContentCode(int contentCode);

// False when the file cannot be read, its header is refused, its size differs
// from a non-zero recorded size, or it is not an LA file (kind 1).
bool readLaSettingsRecord(const QString& fileName, LaSettingsHeader* out);
// The same on an open stream over a file of fileSize bytes; on true the stream
// stands at the start of the body. why, when given, gets the reason of a refusal.
bool readLaSettingsHeader(vQDataStream& stream, qint64 fileSize, LaSettingsHeader* out,
                          QString* why = nullptr);

#pragma once
// User-described fields of the OEM regions of LTPI frames, read from
// "VqLTPI_Vendor.csv" in the program's folder (written with an example text
// when missing, never rewritten). One process-wide table, loaded and read on
// the GUI thread only; a load replaces it whole.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

enum LtpiVendorScope {
    kLtpiVendorAny = 0,
    kLtpiVendorAdvOem = 1,
    kLtpiVendorCfgOem = 2,
    kLtpiVendorAccOem = 3,
    kLtpiVendorDataOem = 4,
    kLtpiVendorIoOem = 5,
    kLtpiVendorOp = 6,
};
enum LtpiVendorFormat {
    kLtpiVendorHex = 0,
    kLtpiVendorDec = 1,
    kLtpiVendorBin = 2,
    kLtpiVendorAscii = 3,
    kLtpiVendorEnum = 4,
    kLtpiVendorSdec = 5,
    kLtpiVendorScale = 6,
};

constexpr int kLtpiVendorMaxFields = 256;
constexpr int kLtpiVendorMaxEnums = 32;

struct LtpiVendorField {
    int scope = kLtpiVendorAny;
    int opSubtype = -1;
    int firstByte = 0;
    int lastByte = 0; // firstByte..min(15, firstByte + 3)
    int littleEndian = 0;
    int msb = -1; // bit range within the combined value; -1 = whole value
    int lsb = -1;
    QString name; // at most 47 UTF-8 bytes
    int format = kLtpiVendorHex;
    double factor = 1.0;
    double offset = 0.0;
    QString unit; // at most 15 UTF-8 bytes
    QVector<int> enumValues;
    QStringList enumNames; // each at most 31 UTF-8 bytes
    int enumCount() const { return enumValues.size(); }
};

QString ltpiVendorFilePath();
// The text written when the file is missing.
QByteArray ltpiVendorDefaultText();
// Creates the file when missing, then reloads the whole table from it.
void ltpiLoadVendorFile();
// The same at a given path (tests, and the settings page when it knows it).
void ltpiLoadVendorFileAt(const QString& path);
const QVector<LtpiVendorField>& ltpiVendorFields();
bool ltpiVendorTableLoaded();

// One line of the file (UTF-8); false for an ignored or rejected line.
bool ltpiParseVendorLine(const QByteArray& line, LtpiVendorField* out);

quint32 ltpiVendorFieldValue(const LtpiVendorField& f, const quint8 frame[16]);
QString ltpiVendorValueText(const LtpiVendorField& f, quint32 value);
QString ltpiVendorMeaningText(const LtpiVendorField& f, quint32 value);
QString ltpiVendorPositionText(const LtpiVendorField& f);
QString ltpiVendorBitsText(const LtpiVendorField& f);

// The OEM scope of a frame (opSubtype set for the OP scope), -1 when the
// frame has no OEM region.
int ltpiVendorScope(const quint8 frame[16], int* opSubtype);
// The definitions the record detail shows for frame, loading the table on
// first use; Basic (advanced false) keeps single-byte big-endian fields that
// are neither sdec nor scale.
QVector<LtpiVendorField> ltpiVendorFieldsFor(const quint8 frame[16], bool advanced);

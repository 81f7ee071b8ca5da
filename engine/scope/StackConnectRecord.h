#pragma once
// What a VISA scope driver tried when a connection failed: one record per
// instrument, shown to the user as rows of VISA calls and their results.
#include <QString>
#include <QVector>
#include <QtGlobal>

// One instrument tried (4364 bytes, zero-filled before use).
struct StackConnectRecord {
    quint32 session;    // 0 when none was opened
    qint32 status;      // the VISA status of the step that ended the attempt; -1: not a supported model
    quint8 searched;    // 1: found by a USB search, 0: addressed directly
    char resource[256]; // NUL-terminated
    char reply[4096];   // the identity reply, NUL-terminated
};
static_assert(sizeof(StackConnectRecord) == 4364, "a connection record is 4364 bytes");

// The status of an answer that names no supported model.
constexpr qint32 kNotSupportedDevice = -1;

struct StackConnectStatusName {
    qint32 code;
    const char* name;
};
// The VISA completion and error codes, then NOT_SUPPORTED_DEVICE (101).
const StackConnectStatusName* stackConnectStatusNames(int* count);
// The status's name; hexadecimal digits for a code the table lacks.
QString stackConnectStatusText(qint32 status);

// One row of the report: the VISA call, its command and what it returned.
struct StackConnectRow {
    QString function;
    QString command;
    QString result;
    bool fitHeight = false; // the identity reply: the row takes its height
};
QVector<StackConnectRow> stackConnectRows(const StackConnectRecord* records, int count);

// Shows the report modally; the dialog registers how (it is a widget).
using StackConnectReportRunner = void (*)(const StackConnectRecord* records, int count, const QString& title);
void setStackConnectReportRunner(StackConnectReportRunner runner);
// Runs the registered report with the drivers' title; nothing without one.
void showStackConnectReport(const StackConnectRecord* records, int count);

#pragma once
// What the timeout and width trigger dialogs share: the label pattern entry
// (label combo box, value combo box or hex edit), the time entry (number and
// unit button) and the preview picture.
#include "engine/la/capture/LaLabelModel.h"
#include "engine/triggers/LaTrigSetting.h"
#include "widgets/foundation/FormControls.h"

#include <QPixmap>
#include <QString>
#include <QVector>

class QWidget;

namespace latrig {

// Channel count of the label called name: the first equal one in row order;
// an empty name takes the first label (0 without labels); no match gives 1.
int labelWidth(const QVector<LaLabelRow>& rows, const QString& name);

// n < 2: the combo box shows (value != 0), else the edit shows the value in
// (n + 3) / 4 hex digits and "h".
void showValue(QComboBox* combo, QLineEdit* edit, int n, qint64 value);
void showValueControl(QComboBox* combo, QLineEdit* edit, int n);
// A trailing "h" dropped, read as hex 32-bit signed; anything else gives 0.
qint64 readHexValue(const QString& text);
qint64 readValue(const QComboBox* combo, const QLineEdit* edit, int n);
// The red background of a value wider than n channels (n >= 31 takes all).
void markValue(QLineEdit* edit, int n);

// Value and mask of bits 0..63 (the program takes 0..15) for a label row;
// shift: label channel numbers are 4 above the LA channel numbers.
void labelPattern(const LaLabelRow* row, qint64 value, bool shift, quint64* valueBits, quint64* maskBits);

// Units 1 ns, 2 us, 3 ms, 4 s.
QString unitName(int unit);
int nextUnit(int unit);
QString timeText(quint64 ns, int unit);

enum class TimeInput { Number, NotANumber, OverLimit };
// The edit's number in ns for the unit. OverLimit: above limitNs, negative,
// or too large for 64 bits; ns then holds limitNs.
TimeInput readTime(const QString& text, int unit, quint64 limitNs, quint64* ns);

// The label's name as stored in a 32-byte state field, up to its NUL.
QString stateLabelName(const char* field);
void writeStateLabelName(char* field, const QString& name);

struct Preview {
    int width = 1; // label channels
    qint64 value = 0;
    bool any = false;   // timeout with "Match" unchecked
    bool pulse = false; // width: the value returns at the 90 % mark
    QString timeText;
};
QPixmap drawPreview(const QSize& size, const Preview& p);
// A time for the preview: formatTime of the picoseconds, 3 decimals.
QString formatNs(quint64 ns);

// The label box filled with the rows' names.
void fillLabelBox(QComboBox* box, const QVector<LaLabelRow>& rows);
// The dialogs' bottom row: "Default", a stretch, "OK" (returned in ok) and
// "Cancel", named for connection by name.
QHBoxLayout* buttonRow(QWidget* dialog, QPushButton** ok);

} // namespace latrig

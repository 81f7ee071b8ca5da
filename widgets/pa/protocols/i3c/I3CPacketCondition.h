#pragma once
// The packet condition of the I3C and MCTP-over-I3C settings pages: an
// 18-byte single-trigger record and its "set" byte in the settings blob,
// shown on a tool button beside a check box and edited with the I3C trigger
// editor.
#include <QString>
#include <QtGlobal>
#include <functional>

class I3C_SingleTrigDlg;
class QCheckBox;
class QToolButton;
class QWidget;

constexpr int kI3CPacketConditionSize = 18;

// "CMD:Any" for a condition that cares for no command bit, else "CMD:" and
// the command's bit pattern.
QString i3cPacketConditionText(const quint8 (&record)[kI3CPacketConditionSize]);

// The button follows the box; an unchecked box leaves the button "...".
void i3cPacketConditionToggled(QToolButton* button, bool checked);

// Runs the editor on the stored record (run answers it in tests, exec()
// otherwise). Accepted, the editor's record is taken, set is 1, the button
// shows it and the box is checked.
void i3cEditPacketCondition(QWidget* parent, QCheckBox* box, QToolButton* button, const QString& title,
                            const std::function<int(I3C_SingleTrigDlg*)>& run,
                            quint8 (&record)[kI3CPacketConditionSize], quint8& set);

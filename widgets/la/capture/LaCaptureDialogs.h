#pragma once
// The boxes and dialogs the LA capture controller asks for, installed in its
// hooks by the window that owns a controller.
#include <QString>

class QObject;

// Installs the memory, glitch filter, software filter and question dialogs
// and the single-level, width and timeout trigger dialogs.
void installLaCaptureDialogs();

// The controller's yes/no question: a question box, Yes the default.
bool askCaptureQuestion(QObject* parent, const QString& title, const QString& text);

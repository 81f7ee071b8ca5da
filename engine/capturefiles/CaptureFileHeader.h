#pragma once
// The capture-file header of a file on disk: probed for the kind alone, and
// the size field patched after a save. Writing it from a sub-window and
// reading it into one live with the sub-window and the main window.
#include <QString>

class QFileDevice;
class SXAMainWindow;
// Writes the file's length at offset 8, little-endian, without truncating it;
// false when the file cannot be opened for writing or the write fails.
bool patchCaptureFileSize(SXAMainWindow* main, const QString& fileName);
// The same on a file still open for writing (flushed first).
bool patchCaptureFileSize(QFileDevice& file);
// The kind recorded in the file (whatever value it holds); 0 when the file
// cannot be opened or its header is refused.
int probeCaptureFile(const QString& fileName);

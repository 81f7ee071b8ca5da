#pragma once
// The capture-file header between a sub-window and a file: written from the
// window's device fields, read into the window the main window prepared for a
// load, probed for the kind alone, and the size field patched after a save.
#include <QString>

class QFileDevice;
class QMdiSubWindow;
class SXAMainWindow;
class VirtualSubWindow;
class vQDataStream;

// kind 0: 1 for a window of class "LaSubWindow", else 2. Always true.
bool writeCaptureFileHeader(SXAMainWindow* main, vQDataStream& stream, VirtualSubWindow* w, int kind,
                            bool compress);
// Writes the file's length at offset 8, little-endian, without truncating it;
// false when the file cannot be opened for writing or the write fails.
bool patchCaptureFileSize(SXAMainWindow* main, const QString& fileName);
// The same on a file still open for writing (flushed first).
bool patchCaptureFileSize(QFileDevice& file);
// Fills main->loadingLaWindow or loadingPaWindow as the header's kind says and
// returns it; null when the header is refused. Sets main->fileVersion.
QMdiSubWindow* readCaptureFileHeader(SXAMainWindow* main, vQDataStream& stream, const QString& fileName);
// The kind recorded in the file (whatever value it holds); 0 when the file
// cannot be opened or its header is refused.
int probeCaptureFile(const QString& fileName);

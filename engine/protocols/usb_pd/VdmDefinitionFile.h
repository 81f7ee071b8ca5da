#pragma once
// The definition file "USBPD_VDM.txt" in the PA work folder: its path, and
// its default copy written where the user has none yet.
#include <QString>

QString vdmDefinitionFilePath(const QString& folder);

enum class VdmDefaultCopy { Present, Written, Failed };
// Writes the built-in text (CRLF lines, as the resource holds it) when the
// folder has no definition file. The copy is written beside its name and
// renamed into place, so a failed write leaves no cut file; Failed, with a
// reason in error, when it could not be written.
VdmDefaultCopy writeDefaultVdmDefinitionFile(const QString& folder, QString* error);

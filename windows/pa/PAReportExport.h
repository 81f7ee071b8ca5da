#pragma once
// The text export of a PA report or result list; the writer itself lives
// with the report engine.
#include "engine/reports/PAReportWriter.h"

// The free space check of a file's folder: bytes free on a fixed drive,
// -1 (no check) on other drives, 0 when a fixed drive's state is unknown.
qint64 exportFreeSpace(const QString& fileName);

#pragma once
// printf-style appending to a growing byte string: the texts of the SMBus
// decoder are built without fixed buffers.
#include <QByteArray>

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void appendFormat(QByteArray* out, const char* format, ...);

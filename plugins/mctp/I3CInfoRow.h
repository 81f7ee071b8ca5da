#pragma once
// One row of the bus analysis's report whose Information cell (column 5) is
// printed from a format; the CCC field rows and the report pass both write
// them.
#include "engine/plugins/Gen2Helpers.h"

#include <cstdarg>

namespace i3c {

inline void infoRow(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void infoRow(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vqplugin::reportSetCellv(5, format, args);
    va_end(args);
    vqplugin::reportWriteRow();
}

} // namespace i3c

#pragma once
// The GW Instek scopes the serial driver knows: the model table, the model
// an identity reply names, and the sample rate of each timebase step of the
// GDS-1000A family.
#include "engine/scope/StackDso.h"

// 21 rows and "End"; the command family is words[0] (0 GDS-2000,
// 1 GDS-1000A, 2 GDS-3000, 3 GDS-2000E).
const DsoModelRecord* gwDsoModels();
// The row whose name the reply holds, the longest when it holds several
// (a GDS-2000E name holds its GDS-2000 name); -1 for none.
int gwDsoModelOf(const char* reply);
// The timebase step (1 ns per division = 0, 2 ns = 1, 5 ns = 2, 10 ns = 3, …)
// of a scale in seconds per division; -1 outside the table.
int gwDsoTimebaseIndex(double secondsPerDivision);
// The sample rate of a step of the table; 0 outside it.
qint64 gwDsoTimebaseRate(int index);

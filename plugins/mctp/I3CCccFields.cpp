// The report rows of CCC names, ENTAS intervals and CCC data fields.
#include "cVqI3CAnalysis.h"

#include "I3CCccTables.h"

int32_t cVqI3CAnalysis::writeCccName(uint32_t, bool) {
    return 1;
}

void cVqI3CAnalysis::writeActivityInterval(uint32_t) {}

void cVqI3CAnalysis::writeCccDataFields(uint32_t, uint32_t, uint32_t, uint32_t) {}

void cVqI3CAnalysis::writeBcrRows(uint32_t) {}

void cVqI3CAnalysis::writeDcrRow(uint32_t) {}

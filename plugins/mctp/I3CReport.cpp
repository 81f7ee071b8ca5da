// The report pass of the bus analysis.
#include "cVqI3CAnalysis.h"

void cVqI3CAnalysis::writeReport() {}

/*
 * Gives the summary step called by the converter an empty body.
 */
#include "la/capture/LaCapture.h"
void LaCapture::rebuildActivitySummary() {}

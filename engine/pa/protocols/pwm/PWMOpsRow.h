#pragma once
// Row 13 ("PWM", code 116) of the protocol operations table: the measured
// values go to the window's chart, not to records; no statistics, no record
// filter. The chart itself is built by the widgets side of the module, which
// fills AttachGraph.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(pwm, PWM);
void pwmAttachOutputs(PAProtocolInstance* instance, PARecordList* mainList, cSampleStore* store, void* extra,
                      PARecordList* secondaryList);
void pwmResetInstance(PAProtocolInstance* instance);

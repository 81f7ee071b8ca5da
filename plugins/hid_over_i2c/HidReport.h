#pragma once
// The report pass of the HID over I2C decoder: one row per transaction start,
// field, descriptor pair and report-descriptor item of the result list.
#include "plugins/hid_over_i2c/HidCustomFormats.h"
#include "plugins/hid_over_i2c/HidItemArrays.h"

namespace vqplugin {
struct DecodeParams;
}

namespace hidi2c {

// Writes the rows of the result groups (three words each) through the open
// report writer of the current context.
void writeReport(const vqplugin::DecodeParams* params, const CustomFormats& names, const VQcUIntArray& codes,
                 const VQcI64Array& positions);

} // namespace hidi2c

#pragma once
// Constant texts of the CAN module.

// The error texts of the event codes 1..7 of a CAN protocol word (entry 0,
// no error, is empty; codes 8 and up have no entry).
extern const char* const canErrorNames[8];

/*
 * Defines the text table that decoder and statistics index by event code.
 */
#include "engine/pa/protocols/can/CANNames.h"

const char* const canErrorNames[8] = {"", "Stuffing", "Error Flag", "SRR", "Delimiter", "CRC", "ACK", "EOF"};

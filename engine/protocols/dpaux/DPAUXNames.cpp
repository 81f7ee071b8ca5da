#include "engine/protocols/dpaux/DPAUXNames.h"

const DpAuxRequestKind dpAuxRequestKinds[kDpAuxRequestKindCount] = {
    {0, "I2C Write", 0x00, 0xFF},
    {1, "I2C Read", 0x10, 0xFF},
    {2, "Write_Status_Update_Request", 0x20, 0xFF},
    {3, "MOT I2C Write", 0x40, 0xFF},
    {4, "MOT I2C Read", 0x50, 0xFF},
    {5, "MOT Write_Status_Update_Request", 0x60, 0xFF},
    {6, "Native Write", 8, 0xFF},
    {7, "Native Read", 9, 0xFF},
};

const DpAuxRequestKind dpAuxReplyKinds[4] = {
    {0, "AUX ACK", 0, 0xFF},
    {1, "AUX NACK", 1, 0xFF},
    {2, "AUX DEFER", 2, 0xFF},
    {3, "Reserved", 3, 0xFF},
};

const DpAuxRequestKind dpAuxI2cReplyKinds[4] = {
    {0, "I2C ACK", 0x00, 0xFF},
    {1, "I2C NACK", 0x10, 0xFF},
    {2, "I2C DEFER", 0x20, 0xFF},
    {3, "Reserved", 0x30, 0xFF},
};

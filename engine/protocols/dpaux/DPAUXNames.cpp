#include "engine/protocols/dpaux/DPAUXNames.h"

namespace {
// By request command 0-9.
constexpr int kCommands = 10;
constexpr const char* kRequestNames[kCommands] = {
    "I2C Write",     "I2C Read",     "Write_Status_Update_Request",     nullptr,
    "MOT I2C Write", "MOT I2C Read", "MOT Write_Status_Update_Request", nullptr,
    "Native Write",  "Native Read"};
constexpr const char* kAuxReplyNames[4] = {"AUX ACK", "AUX NACK", "AUX DEFER", "Reserved"};
constexpr const char* kI2cReplyNames[4] = {"I2C ACK", "I2C NACK", "I2C DEFER", "Reserved"};
constexpr const char* kTriggerReserved = "RESERVED";

struct Difference {
    dpaux::Spelling spelling;
    uint32_t command;
    const char* name;
};
constexpr Difference kRequestDifferences[] = {
    {dpaux::Spelling::Plugin, 2, "Write Status_Request"},
    {dpaux::Spelling::Plugin, 3, "Reserved"},
    {dpaux::Spelling::Plugin, 4, "I2C Write MOT"},
    {dpaux::Spelling::Plugin, 5, "I2C Read MOT"},
    {dpaux::Spelling::Plugin, 6, "I2C Write Status_Request MOT"},
    {dpaux::Spelling::Plugin, 7, "I2C Reserved MOT"},
    {dpaux::Spelling::Statistics, 8, "Native Aux Write"},
    {dpaux::Spelling::Statistics, 9, "Native Aux Read"},
};

// The kinds' commands, in table order.
constexpr uint32_t kKindCommands[kDpAuxRequestKindCount] = {0, 1, 2, 4, 5, 6, 8, 9};

const char* replyPart(const char* const (&names)[4], uint32_t part, dpaux::Spelling spelling) {
    part &= 3;
    return part == 3 && spelling == dpaux::Spelling::Trigger ? kTriggerReserved : names[part];
}
} // namespace

// The native rows keep their command as the code, so an I2C request whose
// first byte is 08h or 09h matches them too.
const DpAuxRequestKind dpAuxRequestKinds[kDpAuxRequestKindCount] = {
    {0, kRequestNames[0], 0x00, 0xFF}, {1, kRequestNames[1], 0x10, 0xFF}, {2, kRequestNames[2], 0x20, 0xFF},
    {3, kRequestNames[4], 0x40, 0xFF}, {4, kRequestNames[5], 0x50, 0xFF}, {5, kRequestNames[6], 0x60, 0xFF},
    {6, kRequestNames[8], 8, 0xFF},    {7, kRequestNames[9], 9, 0xFF},
};

const DpAuxRequestKind dpAuxReplyKinds[4] = {
    {0, kAuxReplyNames[0], 0, 0xFF},
    {1, kAuxReplyNames[1], 1, 0xFF},
    {2, kAuxReplyNames[2], 2, 0xFF},
    {3, kAuxReplyNames[3], 3, 0xFF},
};

const DpAuxRequestKind dpAuxI2cReplyKinds[4] = {
    {0, kI2cReplyNames[0], 0x00, 0xFF},
    {1, kI2cReplyNames[1], 0x10, 0xFF},
    {2, kI2cReplyNames[2], 0x20, 0xFF},
    {3, kI2cReplyNames[3], 0x30, 0xFF},
};

namespace dpaux {

const char* requestName(uint32_t command, Spelling spelling) {
    if (command >= uint32_t(kCommands))
        return nullptr;
    for (const Difference& d : kRequestDifferences)
        if (d.spelling == spelling && d.command == command)
            return d.name;
    return kRequestNames[command];
}

uint32_t requestKindCommand(int id) {
    return id >= 0 && id < kDpAuxRequestKindCount ? kKindCommands[id] : 0;
}

const char* auxReplyName(uint32_t part, Spelling spelling) {
    return replyPart(kAuxReplyNames, part, spelling);
}

const char* i2cReplyName(uint32_t part, Spelling spelling) {
    return replyPart(kI2cReplyNames, part, spelling);
}

const char* replyName(uint32_t byte0, bool i2c, Spelling spelling) {
    const uint32_t aux = (byte0 >> 4) & 3;
    return i2c && aux == 0 ? i2cReplyName(byte0 >> 6, spelling) : auxReplyName(aux, spelling);
}

} // namespace dpaux

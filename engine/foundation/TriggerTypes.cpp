/*
 * Answers questions about trigger types from one table whose row index is the type number: the
 * name, the protocol code, and whether a device can trigger on the type. getDeviceCodeListOfSlot
 * asks the runtime for a slot's codes, and isTriggerTypeSupported looks for the type's code in
 * such a list. A few basic types skip that lookup and are supported with an empty list too.
 */
#include "engine/foundation/TriggerTypes.h"

#include "engine/foundation/DeviceRuntime.h"
#include "platform/devrt/VqLARun.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// Both are 0, so a row's code cannot tell the two cases apart; isAlwaysType does. Moving a row
// between them means changing that function as well.
constexpr int kAlways = 0;
constexpr int kNever = 0;

struct TriggerTypeRow {
    const char* name;
    bool translated;
    int code; // 0: always (types 0-2, 5-7) or never
};

// The row order is the type number, so a row put in the middle renumbers those after it. The
// translation context must stay the one getTriggerTypeNames passes.
const TriggerTypeRow kTypes[kTriggerTypeCount] = {
    {QT_TRANSLATE_NOOP("TriggerTypes", "Free Run"), true, kAlways},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Manual"), true, kAlways},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Single Level"), true, kAlways},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Multi Level"), true, -1},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Parallel Clause"), true, -1},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Width"), true, kAlways},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Timeout"), true, kAlways},
    {QT_TRANSLATE_NOOP("TriggerTypes", "External"), true, kAlways},
    {"CAN", false, 104},
    {"I2C", false, 100},
    {"I2S", false, 113},
    {"LIN", false, 110},
    {"MDIO", false, 103},
    {"ProfiBus", false, 112},
    {"SPI", false, 101},
    {"UART", false, 102},
    {"USB 1.1", false, 111},
    {"SDIO/MMC", false, kNever},
    {"NAND Flash", false, kNever},
    {"SD 4.0", false, kNever},
    {"SDIO/MMC Data", false, kNever},
    {"Serial Flash", false, kNever},
    {"eSPI", false, kNever},
    {"LPC", false, kNever},
    {"SVID", false, kNever},
    {"USB PD", false, 124},
    {"SVI2", false, kNever},
    {"SMBus", false, 118},
    {"PMBus", false, 119},
    {"HIDoverI2C", false, 121},
    {"MIPI SPMI", false, kNever},
    {"DALI2", false, 122},
    {"MIPI I3C", false, 125},
    {"Modbus", false, 117},
    {"DP_AuxCh", false, 126},
    {"MIPI RFFE", false, kNever},
    {"SVI3", false, kNever},
    {"UFS", false, kNever},
    {"MiniLED", false, kNever},
    {"MII/RMII/GMII/RGMII", false, kNever},
    {"SGMII", false, kNever},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Analog - Edge"), true, kNever},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Setup/Hold Violation"), true, kNever},
    {QT_TRANSLATE_NOOP("TriggerTypes", "Analog - Activity"), true, kNever},
    {"SENT", false, 0x11003E8},
    {"BiSS-C", false, 115},
    {"eDP", false, kNever},
    {"HyperBus", false, kNever},
    {"10BASE-T1S", false, 0x1100514},
    {"MCTP over I3C", false, 0x11005AA},
    {"MCTP over SMBus/I2C", false, 0x1100578},
    {"MCTP over SMBus", false, kNever},
    {"LTPI", false, 0x110060E},
};

// Must agree with the kAlways rows. Types 3 and 4 are not among them: their code is -1, so they
// need a list holding -1.
bool isAlwaysType(int type) {
    return type == 0 || type == 1 || type == 2 || type == 5 || type == 6 || type == 7;
}

} // namespace

QStringList getTriggerTypeNames() {
    QStringList names;
    names.reserve(kTriggerTypeCount);
    for (const TriggerTypeRow& row : kTypes)
        names << (row.translated ? QCoreApplication::translate("TriggerTypes", row.name)
                                 : QString::fromLatin1(row.name));
    return names;
}

const char* triggerTypeName(int type) {
    return type >= 0 && type < kTriggerTypeCount ? kTypes[type].name : nullptr;
}

int triggerTypeProtocolCode(int type) {
    if (type < 0 || type >= kTriggerTypeCount || isAlwaysType(type))
        return 0;
    return kTypes[type].code;
}

bool isTriggerTypeSupported(const QList<int>& codes, int type) {
    if (type < 0 || type >= kTriggerTypeCount)
        return false;
    if (isAlwaysType(type))
        return true;
    const int code = kTypes[type].code;
    // The test for 0 comes first because a device list may contain a 0, which would otherwise
    // match each kNever row, such as type 17.
    return code != 0 && codes.contains(code);
}

// The id after countId fetches the entries: 16 gives the count, 17 one entry at a time.
QList<int> getDeviceCodeListOfSlot(int slot, int countId) {
    QList<int> codes;
    qint32 n = 0;
    if (!getDeviceInfo(slot, countId, &n))
        n = 0;
    // A count no device list reaches is a bad answer, not a loop to run.
    n = qBound(0, n, 4096);
    for (qint32 i = 0; i < n; ++i) {
        DEVICE_PROTOCOL_ENTRY entry;
        // The index tells the runtime which entry to fill, so it is set after the clearing.
        std::memset(&entry, 0, sizeof entry);
        entry.index = i;
        // An entry that fails is left out, so a position in the result need not be the device's
        // index.
        if (getDeviceInfo(slot, countId + 1, &entry))
            codes << entry.code;
    }
    return codes;
}

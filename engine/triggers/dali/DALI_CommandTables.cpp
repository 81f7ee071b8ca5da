#include "engine/triggers/dali/DALI_CommandTables.h"

#include "engine/pa/protocols/dali/DALINames.h"

namespace {
struct Named {
    int code;
    const char* name;
};

// Rows 16..47 of the control-gear special commands; rows 0..15 are code 0.
const char* const kGearSpecial[32] = {
    "TERMINATE",
    "DATA TRANSFER REGISTER (DTR)",
    "INITIALISE",
    "RANDOMISE",
    "COMPARE",
    "WITHDRAW",
    "RESERVED",
    "RESERVED",
    "SEARCHADDRH",
    "SEARCHADDRM",
    "SEARCHADDRL",
    "PROGRAM SHORT ADDRESS",
    "VERIFY SHORT ADDRESS",
    "QUERY SHORT ADDRESS",
    "PHYSICAL SELECTION",
    "RESERVED",
    "ENABLE DEVICE TYPE",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
};

const Named kDevice[] = {
    {0, "IDENTIFY DEVICE"},
    {1, "RESET POWER CYCLE SEEN"},
    {16, "RESET"},
    {17, "RESET MEMORY BANK (DTR0)"},
    {20, "SET SHORT ADDRESS (DTR0)"},
    {21, "ENABLE WRITE MEMORY"},
    {22, "ENABLE APPLICATION CONTROLLER"},
    {23, "DISABLE APPLICATION CONTROLLER"},
    {24, "SET OPERATING MODE (DTR0)"},
    {25, "ADD TO DEVICE GROUPS 0-15 (DTR2:DTR1)"},
    {26, "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )"},
    {27, "REMOVE FROM DEVICE GROUPS 0-15 (DTR2:DTR1)"},
    {28, "REMOVE FROM DEVICE GROUPS 16-31 (DTR2:DTR1)"},
    {29, "START QUIESCENT MODE"},
    {30, "STOP QUIESCENT MODE"},
    {31, "ENABLE POWER CYCLE NOTIFICATION"},
    {32, "DISABLE POWER CYCLE NOTIFICATION"},
    {33, "SAVE PERSISTENT VARIABLES"},
    {48, "QUERY DEVICE STATUS"},
    {49, "QUERY APPLICATION CONTROLLER ERROR"},
    {50, "QUERY INPUT DEVICE ERROR"},
    {51, "QUERY MISSING SHORT ADDRESS"},
    {52, "QUERY VERSION NUMBER"},
    {53, "QUERY NUMBER OF INSTANCES"},
    {54, "QUERY CONTENT DTR0"},
    {55, "QUERY CONTENT DTR1"},
    {56, "QUERY CONTENT DTR2"},
    {57, "QUERY RANDOM ADDRESS (H)"},
    {58, "QUERY RANDOM ADDRESS (M)"},
    {59, "QUERY RANDOM ADDRESS (L)"},
    {60, "READ MEMORY LOCATION (DTR1, DTR0)"},
    {61, "QUERY APPLICATION CONTROL ENABLED"},
    {62, "QUERY OPERATING MODE"},
    {63, "QUERY MANUFACTURER SPECIFIC MODE"},
    {64, "QUERY QUIESCENT MODE"},
    {65, "QUERY DEVICE GROUPS 0-7"},
    {66, "QUERY DEVICE GROUPS 8-15"},
    {67, "QUERY DEVICE GROUPS 16-23"},
    {68, "QUERY DEVICE GROUPS 24-31"},
    {69, "QUERY POWER CYCLE NOTIFICATION"},
    {70, "QUERY DEVICE CAPABILITIES"},
    {71, "QUERY EXTENDED VERSION NUMBER(DTR0)"},
    {72, "QUERY RESET STATE"},
};

const Named kInstance[] = {
    {97, "SET EVENT PRIORITY (DTR0)"},
    {98, "ENABLE INSTANCE"},
    {99, "DISABLE INSTANCE"},
    {100, "SET PRIMARY INSTANCE GROUP (DTR0)"},
    {101, "SET INSTANCE GROUP 1 (DTR0)"},
    {102, "SET INSTANCE GROUP 2 (DTR0)"},
    {103, "SET EVENT SCHEME (DTR0)"},
    {104, "SET EVENT FILTER (DTR2, DTR1, DTR0)"},
    {128, "QUERY INSTANCE TYPE"},
    {129, "QUERY RESOLUTION"},
    {130, "QUERY INSTANCE ERROR"},
    {131, "QUERY INSTANCE STATUS"},
    {132, "QUERY EVENT PRIORITY"},
    {134, "QUERY INSTANCE ENABLED"},
    {136, "QUERY PRIMARY INSTANCE GROUP"},
    {137, "QUERY INSTANCE GROUP 1"},
    {138, "QUERY INSTANCE GROUP 2"},
    {139, "QUERY EVENT SCHEME"},
    {140, "QUERY INPUT VALUE"},
    {141, "QUERY INPUT VALUE LATCH"},
    {142, "QUERY FEATURE TYPE"},
    {143, "QUERY NEXT FEATURE TYPE"},
    {144, "QUERY EVENT FILTER 0-7"},
    {145, "QUERY EVENT FILTER 8-15"},
    {146, "QUERY EVENT FILTER 16-23"},
};

const Named kSpecial[] = {
    {0, "TERMINATE"},
    {1, "INITIALISE (device)"},
    {2, "RANDOMISE"},
    {3, "COMPARE"},
    {4, "WITHDRAW"},
    {5, "SEARCHADDRH (data)"},
    {6, "SEARCHADDRM (data)"},
    {7, "SEARCHADDRL (data)"},
    {8, "PROGRAM SHORT ADDRESS (data)"},
    {9, "VERIFY SHORT ADDRESS (data)"},
    {10, "QUERY SHORT ADDRESS"},
    {32, "WRITE MEMORY LOCATION (DTR1, DTR0, data)"},
    {33, "WRITE MEMORY LOCATION - NO REPLY (DTR1, DTR0, data)"},
    {48, "DTR0 (data)"},
    {49, "DTR1 (data)"},
    {50, "DTR2 (data)"},
    {51, "SEND TESTFRAME (data)"},
};

template <size_t N> QString lookup(const Named (&table)[N], int rows, int opcode) {
    if (opcode < 0 || opcode >= rows)
        return QString();
    for (const Named& n : table)
        if (n.code == opcode)
            return QString::fromLatin1(n.name);
    return QString();
}

QString commandItem(int code, const QString& name) {
    return QString::number(code) + QLatin1Char('_') + name;
}

QStringList numbered(const char* format, int count) {
    QStringList l;
    l.reserve(count);
    const QString f = QString::fromLatin1(format);
    for (int i = 0; i < count; ++i)
        l << f.arg(i);
    return l;
}

QStringList commandItems(QString (*name)(int)) {
    QStringList l;
    l.reserve(256);
    for (int i = 0; i < 256; ++i)
        l << commandItem(i, name(i));
    return l;
}
} // namespace

QStringList daliFrameTypes() {
    return {QStringLiteral("102"), QStringLiteral("103")};
}

QStringList daliCommandTypes(int frameType) {
    if (frameType == 0)
        return {QStringLiteral("Short Address"), QStringLiteral("Group Address"), QStringLiteral("Broadcast"),
                QStringLiteral("Response"), QStringLiteral("Special Command")};
    if (frameType == 1)
        return {QStringLiteral("Short Address"), QStringLiteral("Group Address"), QStringLiteral("Broadcast"),
                QStringLiteral("Special Command")};
    return {};
}

QString dali102CommandName(int code) {
    return daliCommandName(code);
}

int dali102SpecialCode(int row) {
    return row >= 16 && row < kDALI102SpecialRows ? 256 + row - 16 : 0;
}

QString dali102SpecialName(int row) {
    return row >= 16 && row < kDALI102SpecialRows ? QString::fromLatin1(kGearSpecial[row - 16]) : QString();
}

QString dali103DeviceName(int opcode) {
    return lookup(kDevice, kDALI103DeviceRows, opcode);
}

QString dali103InstanceName(int opcode) {
    return lookup(kInstance, kDALI103InstanceRows, opcode);
}

QString dali103SpecialName(int opcode) {
    return lookup(kSpecial, kDALI103SpecialRows, opcode);
}

QStringList daliListItems(DALIList list) {
    switch (list) {
    case DALIList::ShortAddress:
        return numbered("Short Address = %1", 64);
    case DALIList::GroupAddress:
        return numbered("Group Address = %1", 16);
    case DALIList::Broadcast:
        return {QStringLiteral("254")};
    case DALIList::Number:
        return numbered("%1", 256);
    case DALIList::GearCommand:
        return commandItems(&dali102CommandName);
    case DALIList::GearSpecial: {
        QStringList l;
        for (int row = 0; row < kDALI102SpecialRows; ++row)
            l << commandItem(dali102SpecialCode(row), dali102SpecialName(row));
        return l;
    }
    case DALIList::ArcPower:
        return numbered("Arc power level = %1", 256);
    case DALIList::Value:
        return numbered("value = %1", 256);
    case DALIList::DeviceCommand:
        return commandItems(&dali103DeviceName);
    case DALIList::InstanceCommand:
        return commandItems(&dali103InstanceName);
    case DALIList::DeviceSpecial:
        return commandItems(&dali103SpecialName);
    case DALIList::DeviceSpecialByte:
        return {QStringLiteral("C1"), QStringLiteral("C5"), QStringLiteral("C7"), QStringLiteral("C9")};
    case DALIList::DirectWriteOffset:
        return numbered("DIRECT WRITE MEMORY (offset = %1)", 256);
    case DALIList::DataValue:
        return numbered("data = %1", 256);
    case DALIList::Dtr0:
        return numbered("DTR0 = %1", 256);
    case DALIList::Dtr1:
        return numbered("DTR1 = %1", 256);
    case DALIList::Dtr2:
        return numbered("DTR2 = %1", 256);
    }
    return {};
}

QString daliAnyItem(DALIList list) {
    switch (list) {
    case DALIList::ShortAddress:
        return QStringLiteral("Any Short Address");
    case DALIList::GroupAddress:
        return QStringLiteral("Any Group Address");
    case DALIList::Number:
        return QStringLiteral("Any Resp.");
    case DALIList::GearCommand:
        return QStringLiteral("Any command");
    case DALIList::ArcPower:
        return QStringLiteral("Any arc power");
    case DALIList::Value:
        return QStringLiteral("Any value");
    case DALIList::DeviceCommand:
    case DALIList::InstanceCommand:
        return QStringLiteral("Any DALI_103 command");
    case DALIList::DirectWriteOffset:
        return QStringLiteral("Any DIRECT WRITE MEMORY offset");
    case DALIList::DataValue:
        return QStringLiteral("Any data value");
    case DALIList::Dtr0:
        return QStringLiteral("Any DTR0 value");
    case DALIList::Dtr1:
        return QStringLiteral("Any DTR1 value");
    case DALIList::Dtr2:
        return QStringLiteral("Any DTR2 value");
    default:
        return QString();
    }
}

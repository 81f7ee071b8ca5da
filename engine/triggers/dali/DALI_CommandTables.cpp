#include "engine/triggers/dali/DALI_CommandTables.h"

#include "engine/protocols/dali/DaliVocabulary.h"

namespace {
QString vocabularyName(const char* name) {
    return name ? QString::fromUtf8(name) : QString();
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
    return code >= 0 && code < 256 ? vocabularyName(dali::opcodeName(uint32_t(code))) : QString();
}

int dali102SpecialCode(int row) {
    return row >= 16 && row < kDALI102SpecialRows ? dali::commandEntry(row).value : 0;
}

QString dali102SpecialName(int row) {
    return row >= 16 && row < kDALI102SpecialRows ? vocabularyName(dali::commandEntry(row).name) : QString();
}

QString dali103DeviceName(int opcode) {
    return opcode >= 0 && opcode < kDALI103DeviceRows
               ? vocabularyName(dali::instructionName(uint32_t(opcode)))
               : QString();
}

QString dali103InstanceName(int opcode) {
    return opcode >= 0 && opcode < kDALI103InstanceRows
               ? vocabularyName(dali::instanceCommandName(uint32_t(opcode)))
               : QString();
}

QString dali103SpecialName(int opcode) {
    return opcode >= 0 && opcode < kDALI103SpecialRows
               ? vocabularyName(dali::enableDeviceName(uint32_t(opcode), dali::Spelling::Trigger))
               : QString();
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

/*
 * Builds the editor's item lists by placing the any-command item first and appending the named
 * codes in table or code order, so a list position can stand for a command.
 */
#include "engine/triggers/smbus/SMBusCommandLists.h"

#include "engine/protocols/smbus/SmartBatteryCommands.h"
#include "engine/protocols/smbus/SpdByteNames.h"

#include <QString>

QString smbusCommandItem(const char* name, int code) {
    // Padding keeps two digits, so code 7 shows as 07h; only the digits are upper-cased, not the
    // name.
    const QString hex = QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper();
    return QStringLiteral("%1 (%2h)").arg(QString::fromUtf8(name), hex);
}

QStringList smbusSbsCommandItems() {
    QStringList items{QStringLiteral("XXh")};
    for (const SmartBatteryCommand& e : kSmartBatteryCommands)
        items << smbusCommandItem(sbsCommandName(e.code, SbsSpelling::Trigger), e.code);
    return items;
}

QStringList smbusSpdCommandItems(int memoryType) {
    static_assert(kSMBusSpdMemoryTypes == kSpdMemoryTypes, "the editor lists every memory type");
    const SpdMemory memory =
        memoryType >= 0 && memoryType < kSpdMemoryTypes ? SpdMemory(memoryType) : SpdMemory::Ddr4;
    QStringList items{QStringLiteral("XXh")};
    for (int code = 0; code < 256; ++code) {
        const SpdName n = spdByteName(memory, code, SpdSpelling::Trigger);
        // A whole name is already the complete item text and gets no code appended.
        items << (n.whole ? QString::fromUtf8(n.text) : smbusCommandItem(n.text, code));
    }
    return items;
}

#include "engine/triggers/pmbus/PMBusCommandList.h"

#include "engine/protocols/pmbus/PMBusCommandNames.h"

namespace {
// The trigger editor's texts where the module's table names a code otherwise.
const char* editorName(int code) {
    switch (code) {
    case 0x1A:
        return "QUERT";
    case 0x67:
        return "Reserved (Used In Rev. 1.0)";
    case 0x83:
    case 0x84:
    case 0x85:
        return "Reserved";
    default:
        return pmbusCommandName(unsigned(code));
    }
}
} // namespace

QStringList pmbusCommandItems() {
    QStringList items;
    items.reserve(kPMBusCommandItems);
    items << QStringLiteral("XXh");
    for (int code = 0; code < 256; ++code)
        items << QStringLiteral("%1 (%2h)")
                     .arg(QString::fromLatin1(editorName(code)),
                          QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper());
    return items;
}

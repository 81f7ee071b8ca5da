#include "engine/triggers/pmbus/PMBusCommandList.h"

#include "engine/protocols/pmbus/PMBusCommandNames.h"

QStringList pmbusCommandItems() {
    QStringList items;
    items.reserve(kPMBusCommandItems);
    items << QStringLiteral("XXh");
    for (int code = 0; code < 256; ++code)
        items << QStringLiteral("%1 (%2h)")
                     .arg(QString::fromLatin1(pmbusCommandName(unsigned(code), PMBusSpelling::Trigger)),
                          QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper());
    return items;
}

/*
 * Puts the wildcard first and then one entry per command code, so code 0 is item 1 and code 255 is
 * item 256.
 */
#include "engine/triggers/pmbus/PMBusCommandList.h"

#include "engine/protocols/pmbus/PMBusCommandNames.h"
#include "engine/triggers/smbus/SMBusCommandLists.h"

QStringList pmbusCommandItems() {
    QStringList items;
    items.reserve(kPMBusCommandItems);
    items << QStringLiteral("XXh");
    for (int code = 0; code < 256; ++code)
        items << smbusCommandItem(pmbusCommandName(unsigned(code), PMBusSpelling::Trigger), code);
    return items;
}

/*
 * Holds the fixed texts and tables of the I2C-family modules and the lookups that read them. Name
 * lookups answer unknown codes with an empty text, so values from a capture need no check
 * beforehand. The statistics templates are turned into PTC_STAT items here, and their order
 * decides where the counting code finds each figure. Reserved addresses are found by a first-match
 * search that ends at a catch-all row.
 */
#include "engine/pa/protocols/i2c/I2CVocabulary.h"

#include "engine/pa/framework/cProtocolStat.h"

namespace {
const char* const kRecordTypeNames[kI2CRecordTypeNameCount] = {"Start", "Repeat Start", "Rd", "Wr",
                                                               "S",     "RS",           "P"};
} // namespace

QString i2cRecordTypeName(int index) {
    if (index < 0 || index >= kI2CRecordTypeNameCount)
        return QString();
    return QString::fromLatin1(kRecordTypeNames[index]);
}

QString smbusEventName(int code) {
    switch (code) {
    case 1:
        return QStringLiteral("PEC");
    case 12:
        return QStringLiteral("Clock Stretching Position Violation");
    case 13:
        return QStringLiteral("Clock Stretching");
    case 14:
        return QStringLiteral("Clock Stretching Timeout");
    default:
        return QString();
    }
}

const I2CStatTemplateItem kI2CAddressItemTemplate[kI2CAddressItemTemplateCount] = {
    {2, 2, "", 0, 0, 0},
    {3, 0, "Read", 0, 0, 0},
    {4, 0, "Write", 0, 0, 0},
};

// The order is tied to the I2CDetail positions. Since newAddressDetailList puts an extra item in
// front, item i here lands at list position i + 1: "Length" is item 6 and ends up at kLength, 7.
// Moving or inserting an item means changing that enum too.
const I2CStatTemplateItem kI2CAddressDetailTemplate[kI2CAddressDetailTemplateCount] = {
    {5, 2, "ACK", 0, -1, 0},    {6, 0, "Address", 0, -1, 0}, {7, 0, "Data", 0, -1, 0},
    {8, 2, "NACK", 0, -1, 0},   {9, 0, "Address", 0, -1, 0}, {10, 0, "Data", 0, -1, 0},
    {11, 5, "Length", 0, 0, 0}, {12, 0, "<= 16", 0, 0, 0},   {13, 0, "<= 64", 0, 0, 0},
    {14, 0, "<= 256", 0, 0, 0}, {15, 0, "<= 1024", 0, 0, 0}, {16, 0, "> 1024", 0, 0, 0},
    {-1, 0, "", 0, 0, 0},
};

PTC_STAT statItemFromTemplate(const I2CStatTemplateItem& t, const char* caption) {
    return statItem(t.id, t.children, caption ? caption : t.caption, t.key, t.count, t.bytes);
}

QList<PTC_STAT>* newAddressDetailList() {
    auto* list = new QList<PTC_STAT>;
    list->append(statItemFromTemplate(kI2CAddressDetailTemplate[0], "Acknowledgement"));
    // The end marker is skipped, so the list holds the extra first item plus 12 others, 13 in all,
    // which is kDetailCount.
    for (const I2CStatTemplateItem& t : kI2CAddressDetailTemplate)
        if (t.id != -1)
            list->append(statItemFromTemplate(t));
    return list;
}

const ReservedAddressEntry reservedAddresses[kReservedAddressCount] = {
    {0x00, 0x7F, 0, "General Call Address"},
    {0x00, 0x7F, 1, "START byte"},
    {0x01, 0x7F, -1, "CBUS address"},
    {0x02, 0x7F, -1, "Address reserved for different bus format"},
    {0x03, 0x7F, -1, "Reserved for future use"},
    {0x04, 0x7C, -1, "Reserved for future use"},
    {0x28, 0x7F, -1, "Reserved for ACCESS.bus host"},
    {0x37, 0x7F, -1, "Reserved for ACCESS.bus default address"},
    {0x78, 0x7C, -1, "10-bit slave addressing"},
    {0x7C, 0x7C, -1, "Reserved for future use"},
    {0x08, 0x7F, -1, "SMBus Host"},
    {0x0C, 0x7F, -1, "SMBus Alert Response Address"},
    {0x61, 0x7F, -1, "SMBus Device Default Address"},
    {0, 0, -1, " "},
};

int reservedAddressClass(quint8 addressByte) {
    const int address = addressByte >> 1;
    const int rw = addressByte & 1;
    int i = 0;
    // The row with mask 0 stops the loop without being compared, so it has to stay last; rows
    // placed after it would never be reached. Byte 0x01 is address 0 with rw 1: row 0 fails on rw
    // and row 1 matches. Byte 0xF2 is address 0x79, which masked with 0x7C gives 0x78, row 8.
    for (; reservedAddresses[i].mask != 0; ++i) {
        const ReservedAddressEntry& e = reservedAddresses[i];
        if ((address & e.mask) == e.value && (e.rw == -1 || e.rw == rw))
            return i;
    }
    return i;
}

QString reservedAddressText(quint8 addressByte) {
    return QString::fromLatin1(reservedAddresses[reservedAddressClass(addressByte)].description);
}

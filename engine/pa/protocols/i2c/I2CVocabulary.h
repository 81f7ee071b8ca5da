#pragma once
// Texts and statistics templates shared by the I2C-family modules (I2C,
// SMBus, HID over I2C): one table each, read by all of them.
#include <QList>
#include <QString>
#include <QtGlobal>

struct PTC_STAT;

// Names behind the Status and RW cells: "Start", "Repeat Start", "Rd", "Wr",
// "S", "RS", "P". The value comes from a cell, possibly of a capture file,
// so an index outside 0..6 gives an empty name.
constexpr int kI2CRecordTypeNameCount = 7;
QString i2cRecordTypeName(int index);

// Texts of the 4-bit SMBus event code; other codes, and values outside
// 0..15, give an empty text.
QString smbusEventName(int code);

// One item of a statistics template; -1 in count or bytes is a blank figure.
struct I2CStatTemplateItem {
    qint16 id;
    qint16 children; // direct children among the items that follow
    const char* caption;
    qint32 key;
    qint32 count;
    qint32 bytes;
};
// Address item: the address (caption left to the module), "Read", "Write".
constexpr int kI2CAddressItemTemplateCount = 3;
extern const I2CStatTemplateItem kI2CAddressItemTemplate[kI2CAddressItemTemplateCount];
// Address details: ACK and NACK splits and the length buckets, ended by an
// item with id -1 (counted in kI2CAddressDetailTemplateCount).
constexpr int kI2CAddressDetailTemplateCount = 13;
extern const I2CStatTemplateItem kI2CAddressDetailTemplate[kI2CAddressDetailTemplateCount];

// Positions in an address's detail list.
namespace I2CDetail {
enum : int {
    kAckTotal = 0,
    kAck = 1,
    kAckAddress = 2,
    kAckData = 3,
    kNack = 4,
    kNackAddress = 5,
    kNackData = 6,
    kLength = 7,
    kBucket16 = 8,
    kBucketMore = 12,
    kDetailCount = 13,
};
// The length bucket of a transfer of n bytes: <= 16, 64, 256, 1024, more.
inline int lengthBucket(int n) {
    return n <= 16     ? kBucket16
           : n <= 64   ? kBucket16 + 1
           : n <= 256  ? kBucket16 + 2
           : n <= 1024 ? kBucket16 + 3
                       : kBucketMore;
}
} // namespace I2CDetail

// A statistics item from a template item, with its caption unless one is given.
PTC_STAT statItemFromTemplate(const I2CStatTemplateItem& t, const char* caption = nullptr);
// A new address detail list (the caller owns it): the detail template's first
// item twice, the first copy captioned "Acknowledgement", then the others.
QList<PTC_STAT>* newAddressDetailList();

// The SMBus reserved-address table. An address byte b matches a row when
// ((b >> 1) & mask) == value and, unless rw is -1, (b & 1) == rw; the first
// match wins and the last row (mask 0, text " ") takes every other address.
struct ReservedAddressEntry {
    qint32 value;
    qint32 mask;
    qint32 rw;
    const char* description;
};
constexpr int kReservedAddressCount = 14;
extern const ReservedAddressEntry reservedAddresses[kReservedAddressCount];
// Index of the first matching row; kReservedAddressCount - 1 when none does.
int reservedAddressClass(quint8 addressByte);
QString reservedAddressText(quint8 addressByte);

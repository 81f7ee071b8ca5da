#pragma once
// The list that gives each 7-bit destination address a device type (the MCTP
// message family it speaks): the built-in list, its place in the settings
// block, and the text file "mctp_address.txt" shared with the protocol
// analyzer's MCTP module.
#include "engine/protocols/mctp/MctpAddressTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vqplugin {
struct DecodeParams;
}

namespace mctp {

enum DeviceType : uint32_t {
    kDevControl = 0,
    kDevPldm = 1,
    kDevNcsi = 2,
    kDevEthernet = 3,
    kDevNvme = 4,
    kDevSpdm = 5,
    kDevVendorPci = 6,
    kDevVendorIana = 7,
    kDevReserved = 8
};

struct AddressTypeEntry {
    uint32_t address; // 8 bits
    uint32_t type;
    bool operator==(const AddressTypeEntry& o) const { return address == o.address && type == o.type; }
};
typedef std::vector<AddressTypeEntry> AddressList;

// The entry per address 0x00-0x7F, later entries winning; -1 where none.
struct AddressTypeIndex {
    AddressList list;
    int entry[128];
    explicit AddressTypeIndex(const AddressList& l = AddressList());
    // The type of an address's entry; kDevReserved without one (and above 0x7F).
    uint32_t typeOf(uint32_t address) const;
};

const char* deviceTypeName(uint32_t type);
uint32_t deviceTypeFromName(const QString& name); // whole text, case-sensitive
AddressList defaultDeviceTypes();                 // 128 entries, 0x00-0x7F

void storeDeviceTypesInSettings(vqplugin::DecodeParams* params, const AddressList& list);
// False when no table is stored (all 16 words 0).
bool loadDeviceTypesFromSettings(const vqplugin::DecodeParams* params, AddressList* list);

// Bounds of the file a reader accepts; longer lines are skipped, lines past
// the count are not read.
constexpr int kAddressFileMaxLine = 256;
constexpr int kAddressFileMaxLines = 4096;

// The file's path in the working directory the host sent; empty without one.
QString addressFilePath();
// Reads the file's entries in file order into `list`: lines without ",", with
// an address that does not read as hexadecimal, or longer than the bound are
// skipped. False (with the reason in `error`) when it cannot be opened.
bool readAddressFile(const QString& path, AddressList* list, QString* error = nullptr);
// Writes 128 lines "0xAA,NAME" with CR LF, replacing the file only when all
// was written. False with the reason in `error`.
bool writeAddressFile(const QString& path, const AddressTypeIndex& index, QString* error = nullptr);
// Stores the list in the settings and writes the file; false (with the
// reason in `error`) when the file could not be written.
bool saveAddressConfiguration(vqplugin::DecodeParams* params, const AddressList& list, QString* error);
// The settings dialog's working list: the settings' table, else the file in
// file order, else the built-in list; entries of type 8 left out.
AddressList fillAddressListForDialog(const vqplugin::DecodeParams* params);
// The first fault of a list, in its order: an address above 0x7F, an address
// seen before, a type outside 0-8. True for a list without fault.
bool validateAddressList(const AddressList& list, QString* error);

} // namespace mctp

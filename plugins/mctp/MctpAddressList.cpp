/*
 * Converts the address list between the settings words, a text file of address and name lines, and
 * a built-in default. Saving stores the settings first and then writes the file; filling the
 * dialog tries settings, then file, then default. Both stores hold one type per address below
 * 0x80, the last entry winning, whereas reading the file keeps file order and duplicates, which
 * validateAddressList can then report.
 */
#include "plugins/mctp/MctpAddressList.h"

#include "engine/foundation/HexDigit.h"
#include "engine/foundation/ReportFile.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/protocols/mctp/MctpAddressTypes.h"
#include "plugins/mctp/MctpSettingsView.h"

#include <QFile>

namespace mctp {

// The settings and the file store the type as its word index.
static_assert(kDevControl == 0 && kDevVendorIana == 7 && kDevReserved == kAddressTypeReserved, "type words");

namespace {
// Hexadecimal number with leading blanks and an optional 0x; false when no
// digit follows.
bool readHex(const QByteArray& text, uint32_t* value) {
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // A bare "0x" passes this test and then fails for want of digits; a lone "0" is read as the
    // number zero.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    uint32_t v = 0;
    int digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const int d = hexDigitValue(text[i]);
        // The first other character ends the number without an error, so "1D " gives 0x1D.
        if (d < 0)
            break;
        v = (v << 4) | uint32_t(d);
    }
    *value = v;
    return digits > 0;
}
} // namespace

AddressTypeIndex::AddressTypeIndex(const AddressList& l) : list(l) {
    for (int& e : entry)
        e = -1;
    // Walking upward lets a later entry overwrite an earlier index for the same address.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].address < 0x80)
            entry[list[i].address] = int(i);
}

uint32_t AddressTypeIndex::typeOf(uint32_t address) const {
    if (address >= 0x80 || entry[address] < 0)
        return kDevReserved;
    return list[size_t(entry[address])].type;
}

const char* deviceTypeName(uint32_t type) {
    return kAddressTypeWords[type < 8 ? type : kAddressTypeReserved];
}

uint32_t deviceTypeFromName(const QString& name) {
    for (uint32_t t = 0; t < 8; ++t)
        if (name == QLatin1String(kAddressTypeWords[t]))
            return t;
    return kDevReserved;
}

AddressList defaultDeviceTypes() {
    AddressList l;
    for (uint32_t a = 0; a < 0x80; ++a)
        l.push_back({a, defaultAddressType(a)});
    return l;
}

void storeDeviceTypesInSettings(vqplugin::DecodeParams* params, const AddressList& list) {
    uint32_t types[128];
    for (uint32_t& t : types)
        t = kDevReserved;
    for (const AddressTypeEntry& e : list)
        if (e.address < 0x80)
            types[e.address] = e.type;
    MctpSettingsView view(params);
    for (int i = 0; i < kAddressTableWords; ++i)
        params->settingWords[kWordAddressTable + i] = 0;
    for (int a = 0; a < 128; ++a) {
        // Moves the type up by one within four bits: type 0 gives nibble 1 and passes on 0, type 8
        // gives 9 and passes on 8, while 15 wraps to 0 and passes on -1.
        const uint32_t nibble = (types[a] + 1) & 15;
        view.setStoredDeviceType(a, int(nibble) - 1);
    }
}

bool loadDeviceTypesFromSettings(const vqplugin::DecodeParams* params, AddressList* list) {
    MctpSettingsView view(const_cast<vqplugin::DecodeParams*>(params));
    // Tested before the clear, so the caller's list keeps its content when no table is stored.
    if (!view.hasAddressTable())
        return false;
    list->clear();
    for (int a = 0; a < 128; ++a) {
        const int t = view.storedDeviceType(a);
        list->push_back({uint32_t(a), t < 0 ? kDevReserved : uint32_t(t)});
    }
    return true;
}

QString addressFilePath() {
    char wd[264] = {};
    // No separator is added before the file name, so the directory text has to end with one.
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd) || !wd[0])
        return QString();
    return QString::fromUtf8(wd) + QLatin1String(kAddressFileName);
}

bool readAddressFile(const QString& path, AddressList* list, QString* error) {
    list->clear();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open mctp_address.txt");
        return false;
    }
    for (int lines = 0; lines < kAddressFileMaxLines && !f.atEnd(); ++lines) {
        // The bound leaves room for 256 characters plus CR LF. A piece that comes back without a
        // line end before the end of the file is therefore the start of an overlong line.
        QByteArray line = f.readLine(kAddressFileMaxLine + 2);
        if (!line.endsWith('\n') && !f.atEnd()) {
            // Longer than any line this file holds: skip the rest of it.
            while (!f.atEnd() && !f.readLine(kAddressFileMaxLine + 2).endsWith('\n')) {
            }
            continue;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const int comma = line.indexOf(',');
        if (line.isEmpty() || comma < 0)
            continue;
        uint32_t address = 0;
        if (!readHex(line.left(comma), &address))
            continue;
        // An unknown name still makes an entry, as kDevReserved; the address keeps its low 8 bits,
        // so 0x80 to 0xFF can reach validateAddressList.
        list->push_back({address & 0xFF, deviceTypeFromName(QString::fromUtf8(line.mid(comma + 1)))});
    }
    return true;
}

bool writeAddressFile(const QString& path, const AddressTypeIndex& index, QString* error) {
    ReportFile f(path);
    if (path.isEmpty() || !f.open()) {
        if (error)
            *error = QStringLiteral("Cannot create mctp_address.txt");
        return false;
    }
    const QByteArray text = QByteArray::fromStdString(
        addressFileText([&index](unsigned a) { return deviceTypeName(index.typeOf(a)); }));
    if (!f.write(text) || !f.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write mctp_address.txt");
        return false;
    }
    return true;
}

bool saveAddressConfiguration(vqplugin::DecodeParams* params, const AddressList& list, QString* error) {
    // Runs first, so the settings hold the new list even when the file write fails.
    storeDeviceTypesInSettings(params, list);
    return writeAddressFile(addressFilePath(), AddressTypeIndex(list), error);
}

AddressList fillAddressListForDialog(const vqplugin::DecodeParams* params) {
    AddressList from;
    // The file is read only without a stored table. One that opens but holds no usable line gives
    // an empty list, not the default.
    if (!loadDeviceTypesFromSettings(params, &from) && !readAddressFile(addressFilePath(), &from))
        from = defaultDeviceTypes();
    AddressList out;
    for (const AddressTypeEntry& e : from)
        if (e.type != kDevReserved)
            out.push_back(e);
    return out;
}

bool validateAddressList(const AddressList& list, QString* error) {
    bool seen[256] = {};
    for (const AddressTypeEntry& e : list) {
        // Checked before the address is used as an index into `seen`. Unlike the file functions,
        // this one needs a non-null `error` for a faulty list.
        if (e.address > 0x7F) {
            *error = QStringLiteral("Address must be in range 0x00..0x7F.");
            return false;
        }
        if (seen[e.address]) {
            *error = QStringLiteral("Duplicate address in the list.");
            return false;
        }
        seen[e.address] = true;
        if (e.type > 8) {
            *error = QStringLiteral("Invalid device type.");
            return false;
        }
    }
    return true;
}

} // namespace mctp

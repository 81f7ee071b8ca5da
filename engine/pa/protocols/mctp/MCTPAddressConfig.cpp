#include "engine/pa/protocols/mctp/MCTPAddressConfig.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"
#include "engine/protocols/mctp/MctpAddressTypes.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <cstring>

namespace {
bool anySet(const quint8 (&map)[16]) {
    for (quint8 b : map)
        if (b)
            return true;
    return false;
}

// The file's lines, LF or CR LF, each trimmed; empty without a file.
QList<QByteArray> fileLines(const QString& folder) {
    QFile f(mctpAddressFilePath(folder));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.read(kMCTPAddressFileReadLimit).split('\n');
    for (QByteArray& l : lines)
        l = l.trimmed();
    return lines;
}

// The hexadecimal address before a line's first comma, -1 when it is none
// of 0-127; the text after the comma in type.
int lineAddress(const QByteArray& line, QByteArray* type, bool commaFirstAllowed) {
    const int comma = line.indexOf(',');
    if (comma < 0 || (!commaFirstAllowed && comma == 0))
        return -1;
    QByteArray number = line.left(comma).trimmed();
    if (number.startsWith("0x") || number.startsWith("0X"))
        number = number.mid(2);
    bool ok = false;
    const int a = number.toInt(&ok, 16);
    if (!ok || number.isEmpty() || a < 0 || a > 127)
        return -1;
    *type = line.mid(comma + 1).trimmed();
    return a;
}
} // namespace

const char* mctpDefaultAddressType(int a) {
    const unsigned t = a < 0 ? mctp::kAddressTypeReserved : mctp::defaultAddressType(unsigned(a));
    return t < mctp::kAddressTypeReserved ? mctp::kAddressTypeWords[t] : nullptr;
}

bool mctpIsMctpAddressType(const QString& type) {
    for (unsigned t = 0; t < mctp::kAddressTypeReserved; ++t)
        if (type == QLatin1String(mctp::kAddressTypeWords[t]))
            return true;
    return false;
}

const char* mctpAddressTypeFor(const MCTPSettings& s, int a) {
    if (mctpMapHas(s.mctpAddrMap, a)) {
        const char* t = mctpDefaultAddressType(a);
        return t ? t : "Control";
    }
    if (mctpMapHas(s.staticI2CAddrMap, a))
        return "StaticI2C";
    if (anySet(s.mctpAddrMap))
        return "Reserved";
    const char* t = mctpDefaultAddressType(a);
    return t ? t : "Reserved";
}

QMutex* mctpAddressLock() {
    static QMutex lock;
    return &lock;
}

QString mctpAddressFilePath(const QString& folder) {
    const QString dir = folder.isEmpty() ? paWorkFolder() : folder;
    return QDir(dir).filePath(QLatin1String(kMCTPAddressFileName));
}

bool mctpWriteAddressFile(const MCTPSettings& s, const QString& folder, QString* error) {
    const QByteArray text = QByteArray::fromStdString(
        mctp::addressFileText([&s](unsigned a) { return mctpAddressTypeFor(s, int(a)); }));
    QSaveFile f(mctpAddressFilePath(folder));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void mctpReadAddressFile(const QString& folder, quint8 (&configured)[256], quint8 (&mctp)[128]) {
    std::memset(configured, 0, sizeof configured);
    std::memset(mctp, 0, sizeof mctp);
    for (const QByteArray& line : fileLines(folder)) {
        QByteArray type;
        const int a = lineAddress(line, &type, true);
        if (a < 0)
            continue;
        const QString t = QString::fromLatin1(type);
        if (mctpIsMctpAddressType(t)) {
            configured[a] = 1;
            mctp[a] = 1;
        } else if (t == QLatin1String("StaticI2C")) {
            configured[a] = 1;
        }
    }
}

bool mctpLoadAddressMaps(MCTPSettings& s, const QString& folder) {
    if (anySet(s.staticI2CAddrMap) || anySet(s.mctpAddrMap))
        return false;
    QFile f(mctpAddressFilePath(folder));
    if (!f.exists())
        return false;
    for (const QByteArray& line : fileLines(folder)) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QByteArray type;
        const int a = lineAddress(line, &type, false);
        if (a < 0 || type.isEmpty() || type == "Reserved")
            continue;
        if (type == "StaticI2C")
            mctpMapSet(s.staticI2CAddrMap, a);
        else
            mctpMapSet(s.mctpAddrMap, a);
    }
    return true;
}

void mctpLoadKnownAddresses(cPAMCTP_FWData* d, const QString& folder) {
    quint8 configured[256], mctp[128];
    mctpReadAddressFile(folder, configured, mctp);
    std::memset(d->customAddrFlags, 0, sizeof d->customAddrFlags);
    for (int a = 0; a < 128; ++a)
        if (configured[a])
            d->customAddrFlags[a] = 1;
}

void mctpLoadMctpAddresses(cPAMCTP_FWData* d, const QString& folder) {
    quint8 configured[256], mctp[128];
    mctpReadAddressFile(folder, configured, mctp);
    std::memset(d->mctpAddress, 0, sizeof d->mctpAddress);
    for (int a = 0; a < 128; ++a)
        if (mctp[a]) {
            d->mctpAddress[a] = 1;
            d->customAddrFlags[a] = 1;
        }
}

void mctpFillAddressKinds(cPAMCTP_FWData* d, const MCTPSettings& s) {
    for (int a = 0; a < 128; ++a) {
        const quint8 o = s.addrKindOverride[a];
        if (o == 1 || o == 2)
            d->addressKind[a] = o;
        else if (mctpMapHas(s.mctpAddrMap, a))
            d->addressKind[a] = s.transportVariant == kMCTPVariantI3C ? 1 : 2;
        else
            d->addressKind[a] = 0;
    }
}

void mctpPrepareAddresses(cPAMCTP_FWData* d, const MCTPSettings& s, const QString& folder) {
    if (!d)
        return;
    QMutexLocker lock(mctpAddressLock());
    mctpWriteAddressFile(s, folder);
    mctpLoadKnownAddresses(d, folder);
    mctpLoadMctpAddresses(d, folder);
    mctpFillAddressKinds(d, s);
}

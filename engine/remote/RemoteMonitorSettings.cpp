#include "engine/remote/RemoteMonitorSettings.h"

#include "engine/foundation/HexDigit.h"
#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SettingsStore.h"

namespace {

const char kHostKey[] = "LA_VQVISA_HOST";
const char kIpKey[] = "LA_VQVISA_IP";
const char kPortKey[] = "LA_VQVISA_PORT";
const char kCountKey[] = "LA_VQVISA_CMD_COUNT";
const char kItemKey[] = "LA_VQVISA_CMD_ITEM";

// More entries than a monitor offers are a damaged or planted count; every
// entry read costs a read of the whole file.
constexpr int kMaxCommands = 4096;

QString itemKey(int k) {
    return QStringLiteral("%1#%2").arg(QLatin1String(kItemKey)).arg(k);
}

// The file ready for use (created when missing unless readOnly); empty when not.
QString prepared(bool readOnly) {
    const QString file = remoteMonitorSettingsPath();
    QString path;
    if (file.isEmpty() || prepareSettingsFile(&path, file, readOnly) != 0)
        return QString();
    return path;
}

bool isEscaped(QChar c) {
    switch (c.unicode()) {
    case '%':
    case ';':
    case '[':
    case '\r':
    case '\n':
    case 0:
        return true;
    default:
        return false;
    }
}

} // namespace

QString remoteMonitorSettingsPath() {
    const QString docs = getDocumentFolder();
    if (docs.isEmpty())
        return QString();
    return toNativeDirPath(docs + QStringLiteral("/Velqor/SXA/UserEnv_LA.vqr"));
}

bool readRemoteHostConfig(int* hostType, QString* ip, ushort* port) {
    const QString path = prepared(true);
    if (path.isEmpty())
        return false;
    QString host;
    const bool hasHost = readSettingString(path, QLatin1String(kHostKey), &host, QString()) == 0;
    if (host == QLatin1String("TCP"))
        *hostType = REMOTE_HOST_TCP;
    else if (host == QLatin1String("gRPC"))
        *hostType = REMOTE_HOST_GRPC;
    const bool hasIp = readSettingString(path, QLatin1String(kIpKey), ip, QString()) == 0;
    int value = 0;
    const bool hasPort = readSettingInt(path, QLatin1String(kPortKey), &value, 0) == 0;
    *port = ushort(value & 0xFFFF);
    return hasHost && hasIp && hasPort;
}

QStringList readRemoteCommandList() {
    QStringList list;
    const QString path = prepared(true);
    if (path.isEmpty())
        return list;
    int count = 0;
    readSettingInt(path, QLatin1String(kCountKey), &count, 0);
    count = qBound(0, count, kMaxCommands);
    for (int k = 1; k <= count; ++k) {
        QString text;
        readSettingString(path, itemKey(k), &text, QString());
        list << decodeStoredCommand(text);
    }
    return list;
}

bool saveRemoteHostConfig(uint hostType, const QString& ip, ushort port) {
    QString host;
    if (hostType == REMOTE_HOST_TCP)
        host = QStringLiteral("TCP");
    else if (hostType == REMOTE_HOST_GRPC)
        host = QStringLiteral("gRPC");
    else
        return false;
    const QString path = prepared(false);
    if (path.isEmpty())
        return false;
    const int portValue = port;
    bool ok = writeSettingString(path, QLatin1String(kHostKey), host);
    ok = writeSettingString(path, QLatin1String(kIpKey), ip) && ok;
    return writeSettingInt(path, QLatin1String(kPortKey), &portValue) && ok;
}

bool saveRemoteCommandList(const QStringList& commands) {
    const QString path = prepared(false);
    if (path.isEmpty())
        return false;
    const int count = commands.size();
    bool ok = writeSettingInt(path, QLatin1String(kCountKey), &count);
    for (int k = 1; k <= count; ++k)
        ok = writeSettingString(path, itemKey(k), encodeStoredCommand(commands.at(k - 1))) && ok;
    return ok;
}

QString encodeStoredCommand(const QString& command) {
    QString out;
    out.reserve(command.size());
    for (const QChar c : command) {
        if (isEscaped(c))
            out += QStringLiteral("%%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString decodeStoredCommand(const QString& stored) {
    QString out;
    out.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const bool escape = stored.at(i) == QLatin1Char('%') && i + 2 < stored.size();
        const int hi = escape ? hexDigitValue(stored.at(i + 1).unicode()) : -1;
        const int lo = hi >= 0 ? hexDigitValue(stored.at(i + 2).unicode()) : -1;
        if (hi >= 0 && lo >= 0 && isEscaped(QChar(hi * 16 + lo))) {
            out += QChar(hi * 16 + lo);
            i += 2;
        } else {
            out += stored.at(i);
        }
    }
    return out;
}

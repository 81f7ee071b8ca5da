#include "engine/foundation/SettingsStore.h"

#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/UserNotice.h"
#include "platform/sys/SysFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <limits>

namespace {

QString g_envConfigFolder;
bool g_documentWarningAllowed = true;

bool validKey(const QString& key) {
    return !key.isEmpty() && !key.contains(QLatin1Char(']')) && !key.contains(QLatin1Char('\r')) &&
           !key.contains(QLatin1Char('\n'));
}

QByteArray tagOf(const QString& key) {
    return '[' + key.toUtf8() + ']';
}

// Whole content of a settings file; false when it cannot be read or is too
// large to be one.
bool loadContent(const QString& path, QByteArray* content) {
    QFile f;
    if (!vqsys::openRegularFile(f, path, QIODevice::ReadOnly))
        return false;
    if (f.size() > kMaxSettingsFileSize)
        return false;
    *content = f.read(kMaxSettingsFileSize + 1);
    return content->size() <= kMaxSettingsFileSize;
}

void cutAtZero(QByteArray* c) {
    const int z = c->indexOf('\0');
    if (z >= 0)
        c->truncate(z);
}

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// An entry starts with "[" at the start of the file or of a line; a "[key]"
// text inside another entry's value is not that key.
int findEntry(const QByteArray& c, const QByteArray& tag) {
    int from = 0;
    for (;;) {
        const int i = c.indexOf(tag, from);
        if (i < 0 || i == 0 || isLineBreak(c[i - 1]))
            return i;
        from = i + 1;
    }
}

// Next "[" at the start of a line at or after from; -1 when none.
int nextEntryStart(const QByteArray& c, int from) {
    for (int i = c.indexOf('[', from); i >= 0; i = c.indexOf('[', i + 1)) {
        if (i > 0 && isLineBreak(c[i - 1]))
            return i;
    }
    return -1;
}

// The value text of key. stringMode skips exactly one character after the key
// before the line breaks (the CR the writer puts there). False when the key is
// missing or its entry has no ";"-ended value before the next entry.
bool findValue(const QByteArray& c, const QString& key, bool stringMode, QByteArray* value) {
    if (!validKey(key))
        return false;
    const QByteArray tag = tagOf(key);
    const int e = findEntry(c, tag);
    if (e < 0)
        return false;
    int p = e + tag.size();
    if (stringMode && p < c.size())
        ++p;
    while (p < c.size() && isLineBreak(c[p]))
        ++p;
    const int semi = c.indexOf(';', p);
    if (semi < 0)
        return false;
    if (p < c.size() && c[p] == '[')
        return false;
    const int next = nextEntryStart(c, p);
    if (next >= 0 && next < semi)
        return false;
    *value = c.mid(p, semi - p);
    return true;
}

// Decimal text: leading blanks, a sign, the digits up to the first other
// character; saturated at the limits; 0 without digits.
qint64 parseWhole(const QByteArray& v, qint64 lo, qint64 hi) {
    int i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    bool neg = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        neg = v[i++] == '-';
    // Accumulate toward the sign so that the minimum itself is reachable.
    qint64 r = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        const int d = v[i] - '0';
        if (neg) {
            if (r < (lo + d) / 10)
                return lo;
            r = r * 10 - d;
        } else {
            if (r > (hi - d) / 10)
                return hi;
            r = r * 10 + d;
        }
    }
    return r;
}

int readWhole(const QString& path, const QString& key, qint64* value, qint64 def, qint64 lo, qint64 hi) {
    QByteArray c;
    if (!loadContent(path, &c))
        return 1;
    cutAtZero(&c);
    QByteArray v;
    if (!findValue(c, key, false, &v)) {
        *value = def;
        return 1;
    }
    *value = parseWhole(v, lo, hi);
    return 0;
}

bool storableString(const QByteArray& v) {
    if (v.contains(';') || v.contains('\0'))
        return false;
    if (!v.isEmpty() && (v[0] == '[' || isLineBreak(v[0])))
        return false;
    return !v.contains("\n[") && !v.contains("\r[");
}

// Replaces the entry of key (or appends it) and writes the file whole.
bool writeEntry(const QString& path, const QString& key, const QByteArray& body) {
    if (!validKey(key))
        return false;
    QByteArray c;
    if (!loadContent(path, &c))
        return false;
    cutAtZero(&c);
    const QByteArray tag = tagOf(key);
    QByteArray entry = tag + "\r\n" + body + ";\r\n";
    const int e = findEntry(c, tag);
    QByteArray out;
    if (e >= 0) {
        // The old entry runs to its ";" (or, without one, to the next entry);
        // what follows up to the next entry is dropped.
        const int after = e + tag.size();
        int next = nextEntryStart(c, after);
        const int semi = c.indexOf(';', after);
        if (semi >= 0 && (next < 0 || semi < next))
            next = nextEntryStart(c, semi + 1);
        out = c.left(e) + entry;
        if (next >= 0)
            out += c.mid(next);
    } else {
        out = c;
        if (!out.isEmpty() && !isLineBreak(out[out.size() - 1]))
            out += "\r\n";
        out += entry;
    }
    // Written beside the old file and renamed over it, so a failed write keeps
    // the old content.
    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString envConfigFolder() {
    if (!g_envConfigFolder.isEmpty())
        return g_envConfigFolder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

// A path stored in "EnvConfig.vqr": "\" read as "/", relative to its folder.
QString configuredPath(const QString& stored) {
    const QString p = toBackslashPath(stored);
    if (p.isEmpty())
        return p;
    return QDir(envConfigFolder()).absoluteFilePath(p);
}

QString stripTrailingSeparators(QString p) {
    while (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

bool readEnvConfig(const QString& key, QString* value) {
    const QString cfg = envConfigPath();
    if (!QFileInfo(cfg).isFile())
        return false;
    QString path;
    if (prepareSettingsFile(&path, cfg, true) != 0)
        return false;
    return readSettingString(path, key, value, QString()) == 0;
}

} // namespace

int prepareSettingsFile(QString* path, const QString& filePath, bool checkOnly) {
    const QString p = toBackslashPath(filePath);
    if (path)
        *path = p;
    if (p.isEmpty())
        return 1;
    {
        QFile f;
        QString why;
        if (vqsys::openRegularFile(f, p, QIODevice::ReadOnly, &why))
            return 0;
        // A pipe or device under the name is no settings file: refused, and
        // its reader goes on with its defaults instead of waiting on it.
        const QFileInfo there(p);
        if (there.exists() && !there.isFile()) {
            qWarning("Settings file refused: %s", qUtf8Printable(why));
            return 1;
        }
    }
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        QDir().mkpath(p.left(slash));
    if (checkOnly)
        return 1;
    if (QFileInfo::exists(p))
        return 1; // there but unreadable: never truncate it
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 1;
    return 0;
}

bool removeSettingsFile(const QString& path) {
    return QFile::remove(toBackslashPath(path));
}

int readSettingInt(const QString& path, const QString& key, int* value, int defaultValue) {
    if (!value)
        return 1;
    qint64 v = *value;
    const int r = readWhole(path, key, &v, defaultValue, std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max());
    *value = static_cast<int>(v);
    return r;
}

int readSettingInt64(const QString& path, const QString& key, qint64* value, qint64 defaultValue) {
    if (!value)
        return 1;
    return readWhole(path, key, value, defaultValue, std::numeric_limits<qint64>::min(),
                     std::numeric_limits<qint64>::max());
}

int readSettingString(const QString& path, const QString& key, QString* value, const QString& defaultValue) {
    if (!value)
        return 1;
    QByteArray c;
    if (!loadContent(path, &c))
        return 1;
    QByteArray v;
    if (!findValue(c, key, true, &v)) {
        *value = defaultValue;
        return 1;
    }
    *value = QString::fromUtf8(v);
    return 0;
}

int readPluginCacheEntry(const QString& path, const QString& key, void* out, int size) {
    if (!out || size < 0)
        return 1;
    QByteArray c;
    if (!loadContent(path, &c))
        return 1;
    cutAtZero(&c);
    QByteArray v;
    if (!findValue(c, key, false, &v))
        return 1;
    QByteArray buf(size, '\0');
    int pos = 0;
    const int n = v.size();
    for (int i = 0; i < size; ++i) {
        while (pos < n && isLineBreak(v[pos]))
            ++pos;
        if (pos >= n)
            break;
        // Three characters: blanks, then hexadecimal digits up to the first other one.
        const int end = qMin(pos + 3, n);
        int k = pos;
        while (k < end && v[k] == ' ')
            ++k;
        unsigned b = 0;
        for (; k < end; ++k) {
            const char ch = v[k];
            int d;
            if (ch >= '0' && ch <= '9')
                d = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                d = ch - 'A' + 10;
            else
                break;
            b = b * 16 + static_cast<unsigned>(d);
        }
        buf[i] = static_cast<char>(b & 0xFF);
        pos += 3;
    }
    if (size > 0)
        std::memcpy(out, buf.constData(), static_cast<size_t>(size));
    return 0;
}

bool writeSettingInt(const QString& path, const QString& key, const int* value) {
    return value && writeEntry(path, key, QByteArray::number(*value));
}

bool writeSettingUInt(const QString& path, const QString& key, const unsigned int* value) {
    return value && writeEntry(path, key, QByteArray::number(*value));
}

bool writeSettingInt64(const QString& path, const QString& key, const qint64* value) {
    return value && writeEntry(path, key, QByteArray::number(*value));
}

bool writeSettingString(const QString& path, const QString& key, const QString& value) {
    const QByteArray v = value.toUtf8();
    return storableString(v) && writeEntry(path, key, v);
}

bool writePluginCacheEntry(const QString& path, const QString& key, const unsigned char* data, int count) {
    if (count < 0 || (count > 0 && !data))
        return false;
    QByteArray body;
    body.reserve(count * 3 + count / 8 + 2);
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < count; ++i) {
        const unsigned b = data[i];
        body += b < 16 ? ' ' : hex[b >> 4];
        body += hex[b & 15];
        body += ' ';
        if ((i + 1) % 16 == 0 && i + 1 < count)
            body += "\r\n";
    }
    return writeEntry(path, key, body);
}

QString getDocumentFolder() {
    QString folder;
    QString stored;
    if (readEnvConfig(QStringLiteral("DocumentFolder"), &stored)) {
        folder = stripTrailingSeparators(toBackslashPath(stored));
        if (!folder.isEmpty()) {
            folder = configuredPath(folder);
            if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
                if (g_documentWarningAllowed)
                    userNotice(
                        NoticeLevel::Warning,
                        QCoreApplication::translate("SettingsStore", "Config File Read Failed!"),
                        QCoreApplication::translate("SettingsStore", "Assigned directory not reachable!!"));
                folder.clear();
            }
        }
    }
    g_documentWarningAllowed = false;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath() + QLatin1String("/Velqor_DocumentFolder");
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
            userNotice(
                NoticeLevel::Warning, QCoreApplication::translate("SettingsStore", "Directory not found"),
                QCoreApplication::translate("SettingsStore", "Unable to access doucment folder, software "
                                                             "environment settings might fail or not working "
                                                             "normally"));
            return QString();
        }
    }
    folder = toBackslashPath(folder);
    if (folder.size() > 1)
        folder = stripTrailingSeparators(folder);
    return folder;
}

QString getSystemLogPath() {
    QString stored;
    if (!readEnvConfig(QStringLiteral("SystemLogFile"), &stored))
        return QString();
    const QString path = configuredPath(stored);
    if (path.isEmpty())
        return QString();
    QFile f;
    QString why;
    if (!vqsys::openRegularFile(f, path, QIODevice::WriteOnly, &why)) {
        qWarning("System log file refused: %s", qUtf8Printable(why));
        return QString();
    }
    f.close();
    return path;
}

void setEnvConfigFolder(const QString& folder) {
    g_envConfigFolder = toBackslashPath(folder);
    g_documentWarningAllowed = true;
}

QString envConfigPath() {
    return envConfigFolder() + QLatin1String("/EnvConfig.vqr");
}

#include "engine/foundation/EnvSettings.h"

#include "engine/foundation/PathHelpers.h"
#include "engine/foundation/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QReadWriteLock>
#include <QVector>

namespace {

const char* const kDisplayTypes[] = {
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Timing Value"),
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Logic Value"), QT_TRANSLATE_NOOP("sxaEnvSettingModel", "None"),
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Timing Value (Without Unit)"), nullptr};
const char* const kExpandedColors[] = {QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Same as origin"),
                                       QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Change by channel"), nullptr};
const char* const kRepeatBehaviours[] = {
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "No Decode and Waveform Display"),
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Apply Decode and Waveform Display (1s Gap)"),
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Apply Decode and Waveform Display (2s Gap)"),
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Apply Decode and Waveform Display (5s Gap)"), nullptr};
const char* const kTimestampInfo[] = {
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Show Timing Info."),
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Show Timing With Date Time Info."),
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Show Sample Count"),
    QT_TRANSLATE_NOOP("sxaEnvSettingModel", "Show Timing Info (Begin at 0s)"), nullptr};
const char* const kByteNumbers[] = {"8", "16", "24", "32", nullptr};
const char* const kDetailBytes[] = {"1024", "2048", "4096", "8192", "16384", "32768", "65536", nullptr};

#define ENV_NAME(s) QT_TRANSLATE_NOOP("sxaEnvSettingModel", s)

const EnvSettingRow kTable[kEnvSettingCount] = {
    {ENV_NAME("Default Label Height"), EnvSlider, 45, 10, 500, nullptr},
    {ENV_NAME("Working Directory"), EnvFolder, 0, 0, 0, nullptr},
    {ENV_NAME("Waveform Display Type"), EnvChoiceList, 0, 0, 0, kDisplayTypes},
    {ENV_NAME("Expanded Waveform Color"), EnvChoiceList, 1, 0, 0, kExpandedColors},
    {ENV_NAME("Load Last Environment on Software Start"), EnvCheckBox, 0, 0, 0, nullptr},
    {ENV_NAME("Save Waveform After Each Acquisition"), EnvCheckBox, 0, 0, 0, nullptr},
    {ENV_NAME("Repeat Acquisition Behavior"), EnvChoiceList, 0, 0, 0, kRepeatBehaviours},
    {ENV_NAME("Display Row Number in LA Decode Report"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Trigger Out Pulse Width (us)"), EnvSlider, -1, -1, 10000000, nullptr},
    {ENV_NAME("Show Waveform Value Tooltip on Cursor Position"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Auto-reconnect device"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Show Channel Information In Waveform Display"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Show Value Information In Waveform Display"), EnvCheckBox, 0, 0, 0, nullptr},
    {ENV_NAME("Show Trigger Information In Waveform Display"), EnvCheckBox, 0, 0, 0, nullptr},
    {ENV_NAME("Show Channel Activity In Waveform Display"), EnvCheckBox, 0, 0, 0, nullptr},
    {ENV_NAME("Use Multicore Processing"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Display Report Timestamp Information"), EnvChoiceList, 1, 0, 0, kTimestampInfo},
    {ENV_NAME("Show Cursor Position In Decode/Transition Report"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Show Cursor Separate Time on Cursor bar"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Cursor Font Size in Report Area"), EnvSlider, 6, 4, 15, nullptr},
    {ENV_NAME("Report Data Display Byte Number"), EnvChoiceList, 0, 0, 0, kByteNumbers},
    {ENV_NAME("Display Waveform Time Scale Dash Line"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Enable Label Combine by Mouse Dragging"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Max. Logic Analyzer Cursor Measurement Tab Count"), EnvSpinBox, 3, 3, 10, nullptr},
    {ENV_NAME("Detail Report Byte Numbers"), EnvChoiceList, 2, 0, 6, kDetailBytes},
    {ENV_NAME("Stop Waveform Conversion When Device Memory Is Full"), EnvCheckBox, 1, 0, 0, nullptr},
    {ENV_NAME("Show Statistic Report on startup"), EnvCheckBox, 1, 0, 0, nullptr},
};

// The cache: filled and written on the GUI thread, read from any thread.
QReadWriteLock g_lock;
QVector<QVariant> g_cache;

int choiceCount(const EnvSettingRow& row) {
    int n = 0;
    while (row.choices && row.choices[n])
        ++n;
    return n;
}

bool isWholeKind(EnvSettingKind k) {
    return k != EnvFont && k != EnvFolder;
}

} // namespace

const EnvSettingRow& envSettingRow(int n) {
    return kTable[n < 0 || n >= kEnvSettingCount ? 0 : n];
}

bool isValidEnvValue(int n, int value) {
    if (n < 0 || n >= kEnvSettingCount)
        return false;
    const EnvSettingRow& row = kTable[n];
    if (row.minimum != row.maximum)
        return value >= row.minimum && value <= row.maximum;
    if (row.kind == EnvChoiceList)
        return value >= 0 && value < choiceCount(row);
    return true;
}

QString normalizeStoredFolder(const QString& folder) {
    QString f = toBackslashPath(folder);
    // Only a drive letter is a name whose case does not matter.
    if (f.size() >= 2 && f.at(1) == QLatin1Char(':') && f.at(0).isLower())
        f[0] = f.at(0).toUpper();
    return f;
}

QString envSettingsFilePath() {
    const QString doc = getDocumentFolder();
    if (doc.isEmpty())
        return QString();
    return doc + QLatin1String("/Velqor/SXA/EnvSettings.vqr");
}

QString defaultWorkingDirectory() {
    const QString file = envSettingsFilePath();
    if (file.isEmpty())
        return QString();
    return file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
}

// Neither a file nor a folder: a pipe, device or socket.
static bool isSpecialFile(const QString& path) {
    const QFileInfo fi(path);
    return fi.exists() && !fi.isFile() && !fi.isDir();
}

QVariant readEnvSettingFromFile(const QString& path, int n) {
    const EnvSettingRow& row = kTable[n];
    if (row.kind == EnvFont) {
        QString s = QStringLiteral("Arial"); // also when the file cannot be read
        readSettingString(path, QString::fromLatin1(row.name), &s, QStringLiteral("Arial"));
        return s;
    }
    if (row.kind == EnvFolder) {
        const QString def = defaultWorkingDirectory();
        QString s = def;
        readSettingString(path, QString::fromLatin1(row.name), &s, def);
        s = normalizeStoredFolder(s);
        if (s.isEmpty() || !QDir::isAbsolutePath(s) || !QFileInfo(s).isDir())
            s = def;
        return s;
    }
    QString text;
    if (readSettingString(path, QString::fromLatin1(row.name), &text, QString()) != 0)
        return row.defaultValue;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return row.defaultValue;
    // A ranged entry is pulled into its range; entries without one keep what
    // was stored.
    if (row.minimum != row.maximum)
        return qBound(row.minimum, v, row.maximum);
    return v;
}

void reloadEnvSettings() {
    QVector<QVariant> values;
    const QString file = envSettingsFilePath();
    QString path;
    // A pipe or device under the file's name was refused: the defaults hold.
    if (!file.isEmpty() && (prepareSettingsFile(&path, file, false) == 0 || isSpecialFile(path))) {
        values.reserve(kEnvSettingCount);
        for (int n = 0; n < kEnvSettingCount; ++n)
            values.append(readEnvSettingFromFile(path, n));
    }
    QWriteLocker lock(&g_lock);
    g_cache.swap(values);
}

QVariant getEnvSetting(int n) {
    if (n < 0 || n >= kEnvSettingCount)
        return false;
    {
        QReadLocker lock(&g_lock);
        if (!g_cache.isEmpty())
            return g_cache.at(n);
    }
    reloadEnvSettings();
    {
        QReadLocker lock(&g_lock);
        if (!g_cache.isEmpty())
            return g_cache.at(n);
    }
    // The file could not be prepared: no document folder gives false, an
    // unusable file an invalid value.
    if (envSettingsFilePath().isEmpty())
        return false;
    return QVariant();
}

bool setEnvSetting(int n, int value) {
    if (n < 0 || n >= kEnvSettingCount || !isWholeKind(kTable[n].kind) || !isValidEnvValue(n, value))
        return false;
    {
        QWriteLocker lock(&g_lock);
        if (!g_cache.isEmpty())
            g_cache[n] = value;
    }
    const QString file = envSettingsFilePath();
    QString path;
    if (file.isEmpty() || prepareSettingsFile(&path, file, false) != 0)
        return false;
    return writeSettingInt(path, QString::fromLatin1(kTable[n].name), &value);
}

QString getWorkingDirectory() {
    const QVariant v = getEnvSetting(ENV_WORKING_DIRECTORY);
    const QString folder = v.type() == QVariant::String ? v.toString() : QString();
    if (folder.isEmpty())
        return QString();
    const QString dir = withTrailingSlash(folder);
    if (!QFileInfo(dir).isDir() && !QDir().mkdir(dir)) {
        qWarning("Working directory %s cannot be created", qUtf8Printable(dir));
        return QString();
    }
    return dir;
}

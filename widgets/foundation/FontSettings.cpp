/*
 * Reads the display fonts from the settings file into one process-wide list and answers lookups
 * from it. The list is either empty or holds one font per position in index order, and the first
 * lookup fills it. Stored texts are checked before Qt parses them, with Arial 9 as the fallback.
 */
#include "widgets/foundation/FontSettings.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"

#include <QStringList>
#include <QVector>

namespace {

const char* const kNames[kFontSettingCount] = {"Period and value display in waveform area", "Channel label",
                                               "User Note"};

QVector<QFont> g_fonts;

} // namespace

QFont defaultSettingFont() {
    return QFont(QStringLiteral("Arial"), 9);
}

QFont fontFromStoredText(const QString& text) {
    // A bare word would pass as a family name, and Qt takes a size that is no
    // number as "unchanged": a description has a family and a usable size.
    const QStringList fields = text.split(QLatin1Char(','));
    bool sizeOk = false;
    // "Arial,9" passes by its point size and "Arial,-1,12" by its pixel size, while "Arial" alone
    // has no size field and yields the default.
    const double points = fields.size() >= 2 ? fields.at(1).trimmed().toDouble(&sizeOk) : 0;
    const int pixels = fields.size() >= 3 ? fields.at(2).trimmed().toInt() : 0;
    QFont f;
    if (!sizeOk || (points <= 0 && pixels <= 0) || fields.at(0).trimmed().isEmpty() || !f.fromString(text))
        return defaultSettingFont();
    return f;
}

const char* fontSettingName(int n) {
    return n >= 0 && n < kFontSettingCount ? kNames[n] : nullptr;
}

void reloadFontSettings() {
    // Cleared before the file is prepared, so a failure leaves no stale fonts behind.
    g_fonts.clear();
    const QString file = envSettingsFilePath();
    QString path;
    if (file.isEmpty() || prepareSettingsFile(&path, file, false) != 0)
        return;
    for (int n = 0; n < kFontSettingCount; ++n) {
        QString text;
        readSettingString(path, QString::fromLatin1(kNames[n]), &text, QString());
        g_fonts.append(fontFromStoredText(text));
    }
}

QFont getFontSetting(int n) {
    if (n < 0 || n >= kFontSettingCount)
        return defaultSettingFont();
    // After a failed load the list is still empty, so the next lookup tries the file again.
    if (g_fonts.isEmpty())
        reloadFontSettings();
    if (g_fonts.size() == kFontSettingCount)
        return g_fonts.at(n);
    return defaultSettingFont();
}

int cachedFontCount() {
    return g_fonts.size();
}

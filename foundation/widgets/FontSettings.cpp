/*
 * Keeps the user's fonts in a list read from the settings file on first use. getFontSetting calls
 * reloadFontSettings while the list is empty, and that clears the list before it reads, so a
 * failed read leaves it empty and the next request tries again.
 */
#include "foundation/widgets/FontSettings.h"

#include "foundation/EnvSettings.h"
#include "foundation/SettingsStore.h"

#include <QVector>

namespace {

// These texts are also the keys in the settings file, so changing one loses the font stored under
// it.
const char* const kNames[kFontSettingCount] = {"Period and value display in waveform area", "Channel label",
                                               "User Note"};

QVector<QFont> g_fonts;

QFont defaultFont() {
    return QFont(QStringLiteral("Arial"), 9);
}

QFont parseStored(const QString& text) {
    // A bare word would pass as a family name; a description has its fields.
    QFont f;
    if (!text.contains(QLatin1Char(',')) || !f.fromString(text))
        return defaultFont();
    return f;
}

} // namespace

const char* fontSettingName(int n) {
    return n >= 0 && n < kFontSettingCount ? kNames[n] : nullptr;
}

void reloadFontSettings() {
    g_fonts.clear();
    const QString file = envSettingsFilePath();
    QString path;
    if (file.isEmpty() || prepareSettingsFile(&path, file, false) != 0)
        return;
    for (int n = 0; n < kFontSettingCount; ++n) {
        QString text;
        readSettingString(path, QString::fromLatin1(kNames[n]), &text, QString());
        g_fonts.append(parseStored(text));
    }
}

QFont getFontSetting(int n) {
    if (n < 0 || n >= kFontSettingCount)
        return defaultFont();
    if (g_fonts.isEmpty())
        reloadFontSettings();
    // The list holds a full set or nothing; after a failed reload the request falls through to the
    // default font.
    if (g_fonts.size() == kFontSettingCount)
        return g_fonts.at(n);
    return defaultFont();
}

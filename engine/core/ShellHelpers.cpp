/*
 * Parses words of remote commands into values and keeps the fixed name lists they are checked
 * against; unknown input gives a fallback such as -1 or false.
 */
#include "engine/core/ShellHelpers.h"

#include "engine/foundation/Formatting.h"

const char* const kInterfaceLanguages[] = {"en", "zh_TW", "zh_CN", ""};

int lookupKeyword(const QString& text, const int values[], const char* const names[], int count) {
    if (!values || !names)
        return -1;
    for (int i = 0; i < count; ++i) {
        if (names[i] && text.compare(QString::fromLatin1(names[i]), Qt::CaseInsensitive) == 0)
            return values[i];
    }
    return -1;
}

int parseCursorName(const QString& text) {
    QChar c;
    if (text.startsWith(QLatin1String("CURSOR"), Qt::CaseInsensitive))
        c = text.size() > 6 ? text.at(6) : QChar();
    else
        c = text.isEmpty() ? QChar() : text.at(0);
    // A missing letter is the null QChar, which fails the range test and gives -1. "CURSORc" gives
    // 2, and so does "c"; characters after the letter are ignored.
    const ushort u = c.toUpper().unicode();
    return (u >= 'A' && u <= 'Z') ? u - 'A' : -1;
}

bool parseTimeWithUnit(const QString& text, double* out) {
    const ParsedNumber r = parseTime(text);
    // The value is stored even when the parse fails, so callers must go by the result.
    if (out)
        *out = r.value;
    return r.ok;
}

bool selectLanguage(const QString& name, int* index, QString* language) {
    // The empty entry ends the loop, so it must stay last; names match with letter case.
    for (int i = 0; *kInterfaceLanguages[i]; ++i) {
        if (name == QLatin1String(kInterfaceLanguages[i])) {
            if (index)
                *index = i;
            if (language)
                *language = name;
            return true;
        }
    }
    return false;
}

const char* busSpeedName(int code) {
    static const char* const names[] = {"Unknown", "USB 1.1", "USB 2.0", "USB 3.0"};
    return code >= 0 && code < 4 ? names[code] : names[0];
}

const QString& mdioInterfaceName() {
    static const QString name = QStringLiteral("MII/RMII");
    return name;
}

/*
 * Quotes a cell when its first special character is met, so plain text is returned unchanged.
 */
#include "engine/foundation/CsvField.h"

QString csvField(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n')) {
            QString q = text;
            // The text a"b becomes "a""b" with its outer quotes.
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + q + QLatin1Char('"');
        }
    }
    return text;
}

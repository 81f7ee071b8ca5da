/*
 * Packs a dotted version text into one number, the form in which capture-file headers carry the
 * software version.
 */
#include "shell/core/SoftwareVersion.h"

#include <QStringList>

quint32 packVersionText(const QString& dotted) {
    quint32 packed = 0;
    // Each field shifts the earlier ones up a byte: 1, then 0x0108, then 0x010839. Text that is
    // not a number counts as 0.
    for (const QString& field : dotted.split(QLatin1Char('.')))
        packed = (packed << 8) | (field.toUInt() & 0xFF);
    return packed;
}

quint32 softwareVersionNumber() {
    return packVersionText(QStringLiteral("1.8.57"));
}

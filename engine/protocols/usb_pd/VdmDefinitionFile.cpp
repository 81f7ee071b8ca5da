/*
 * Puts the built-in definition text into a work folder that has no definition file yet. An empty
 * folder name, a file already in place and an empty built-in text each end the call before
 * anything is opened for writing.
 */
#include "engine/protocols/usb_pd/VdmDefinitionFile.h"

#include "engine/foundation/SafeSaveFile.h"
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"

#include <QDir>
#include <QFileInfo>

namespace {
VdmDefaultCopy fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return VdmDefaultCopy::Failed;
}
} // namespace

QString vdmDefinitionFilePath(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kVdmDefinitionFileName));
}

VdmDefaultCopy writeDefaultVdmDefinitionFile(const QString& folder, QString* error) {
    if (folder.isEmpty())
        return fail(error,
                    QStringLiteral("No work folder for %1").arg(QLatin1String(kVdmDefinitionFileName)));
    const QString path = vdmDefinitionFilePath(folder);
    // Whatever already stands at the path is kept, even an empty file, so the user's edits
    // survive.
    if (QFileInfo::exists(path))
        return VdmDefaultCopy::Present;
    const QByteArray text = defaultVdmDefinitionFile();
    if (text.isEmpty())
        return fail(error, QStringLiteral("Cannot write %1: no built-in definitions").arg(path));
    SafeSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    f.write(text);
    if (!f.commit())
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    return VdmDefaultCopy::Written;
}

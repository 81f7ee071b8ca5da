/*
 * Replaces the two address files and reads the custom one back. Both writers hand their bytes to
 * replaceFile(), which swaps in a finished file or reports why it could not. Reading narrows in
 * two steps, first to values below 0x80, then to the range the decoders take, and a failed open
 * gives an empty list with no reason.
 */
#include "engine/pa/protocols/i3c/I3CStaticAddrFiles.h"

#include "engine/pa/protocols/i3c/cI3CParam.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

const char kI3CCustomStaticAddrFileName[] = "I3C_CustomStaticAddr.bin";
const char kI3CStatAddrFileName[] = "I3C_StatAddr.bin";

namespace {
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Written beside the target and renamed over it, so a failed write never
// leaves a cut file that a later read would take.
bool replaceFile(const QString& folder, const char* name, const QByteArray& bytes, QString* error) {
    if (folder.isEmpty())
        return fail(error, QStringLiteral("No work folder for %1").arg(QLatin1String(name)));
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    if (f.write(bytes) != bytes.size()) {
        // Copied before the cancel, so the message is that of the failed write whatever
        // cancelWriting() does to the error state.
        const QString reason = f.errorString();
        f.cancelWriting();
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    // Only commit() puts the new bytes under the target name; a QSaveFile destroyed without it
    // discards them.
    if (!f.commit())
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    return true;
}
} // namespace

QVector<quint8> i3cReadCustomStaticAddrFile(const QString& folder) {
    QVector<quint8> out;
    if (folder.isEmpty())
        return out;
    QFile f(QDir(folder).filePath(QString::fromLatin1(kI3CCustomStaticAddrFileName)));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray bytes = f.read(kI3CCustomStaticAddrReadLimit);
    for (const char c : bytes)
        if (quint8(c) < 0x80)
            out.append(quint8(c));
    return out;
}

// File bytes 05 08 77 78 90 give 08 and 77: the reader drops 90, this range check 05 and 78.
// Repeated addresses stay repeated.
QVector<quint8> i3cCustomStaticAddresses(const QString& folder) {
    QVector<quint8> out;
    for (const quint8 b : i3cReadCustomStaticAddrFile(folder))
        if (b >= kI3CFirstStaticAddr && b <= kI3CLastStaticAddr)
            out.append(b);
    return out;
}

bool i3cWriteCustomStaticAddrFile(const QString& folder, const QList<int>& addresses, QString* error) {
    QByteArray bytes;
    bytes.reserve(addresses.size());
    for (const int a : addresses)
        bytes.append(char(quint8(a)));
    return replaceFile(folder, kI3CCustomStaticAddrFileName, bytes, error);
}

bool i3cWriteStatAddrFile(const QString& folder, const I3CSettingsBlob& blob, QString* error) {
    const QByteArray bytes(reinterpret_cast<const char*>(blob.staticAddresses),
                           int(sizeof blob.staticAddresses));
    return replaceFile(folder, kI3CStatAddrFileName, bytes, error);
}

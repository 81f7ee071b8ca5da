/*
 * Passes a local file's URL to the desktop, ignoring the result.
 */
#include "installer/PackageOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace setup {

void DesktopOpener::open(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace setup

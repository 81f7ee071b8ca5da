#pragma once
// Opens a file with the desktop's handler for it (the package installer for a
// .deb, the browser for the guide).
#include <QString>

namespace setup {

class PackageOpener {
public:
    virtual ~PackageOpener() = default;
    virtual void open(const QString& path) = 0;
};

// QDesktopServices on the file's URL: never a command line.
class DesktopOpener : public PackageOpener {
public:
    void open(const QString& path) override;
};

} // namespace setup

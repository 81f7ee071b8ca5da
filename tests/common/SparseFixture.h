#pragma once
// Sparse byte fixtures: the byte-exact images of set-ups, blobs and
// descriptors written as "offset: hh hh ..." lines ("#" comments).
#include <QByteArray>
#include <QString>

namespace sxatest {

// The fixture under tests/fixtures as size bytes, zero where the file names
// none; ok (when given) turns false for a missing file, a line without an
// offset or a byte past size.
QByteArray sparseFixtureBytes(const QString& name, int size, bool* ok = nullptr);

} // namespace sxatest

#pragma once
// The file a report is saved to, shared by the LA decode report and the PA
// report exports. It is written beside its final name and renamed over it
// only when every byte went out: a failed or cancelled save leaves no half
// file and keeps an older one intact. Text may be gathered and written out
// in blocks.
#include <QByteArray>
#include "engine/foundation/SafeSaveFile.h"

#include <QString>

class ReportFile {
public:
    enum Error { NoError, CannotOpen, CannotWrite };
    // Gathered text is written out once it exceeds this many bytes.
    static constexpr int kBlockBytes = 4096;

    explicit ReportFile(const QString& fileName);

    // False (CannotOpen) when the file cannot be created.
    bool open();
    // Text gathered for the file; flush() writes it out.
    QByteArray& pending() { return m_pending; }
    // Writes the gathered text when it exceeds a block, or whenever there is
    // some with always.
    void flush(bool always = false);
    // Writes bytes at once, after what was gathered; false (CannotWrite) on a
    // short write. Writers that take a device may write to device() directly.
    bool write(const QByteArray& bytes);
    QIODevice* device() { return &m_file; }
    // Writes the rest and puts the file in place; false (CannotWrite) when a
    // write failed on the way or the file cannot be put in place, and then
    // the target is left as it was.
    bool commit();
    // Drops the file; the target is left as it was.
    void cancel();
    Error error() const { return m_error; }

private:
    SafeSaveFile m_file;
    QByteArray m_pending;
    Error m_error = NoError;
};

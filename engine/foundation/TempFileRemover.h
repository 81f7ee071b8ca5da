#pragma once
// Removes temporary files on a thread of its own. Freeing the blocks of a
// large file is the kernel's work inside the removal and takes a tenth of a
// second and more per swap file: a window that goes need not wait for it.
#include <QString>

namespace tempfileremover {

// Queues the file for removal and returns at once.
void removeLater(const QString& path);
// Returns once every file queued so far is gone (or could not be removed).
// The program calls it on its way out, so that no file is left behind.
// Never called while a Hold lives.
void drain();

// Test aid: while a Hold lives, queued files stay where they are.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

} // namespace tempfileremover

#pragma once
// Path and folder helpers. Paths the program builds use "/" and folders keep a
// trailing "/"; paths stored with "\" (older settings files) are turned into
// the same form.
#include <QString>
#include <cstdio>

// Every "\" replaced by "/": the program's own separator. The historic name is
// kept because the callers' stored paths were written with backslashes.
QString toBackslashPath(const QString& path);
// "\" turned into "/", cleaned ("." and ".." and doubled separators removed);
// one "/" appended when the input ended with a separator.
QString toNativeDirPath(const QString& path);
// The part before the last separator names an existing folder.
bool parentDirExists(const QString& path);
// Drops leading folders ("C:/.../file.sxw") until the path fits maxLength.
QString elidePath(const QString& path, int maxLength);
// Whether "Test.vqr" can be opened for writing in the folder (the empty file stays).
bool isFolderWritable(const QString& folder);
// Removes everything inside the folder; the folder itself stays. False when
// any removal failed (it goes on with the rest).
bool removeDirRecursive(const QString& folder);
// Opens a file named by a UTF-8 path; null when it cannot be opened.
FILE* openFileUtf8(const char* path, const char* mode);
// A folder path with exactly one trailing "/".
QString withTrailingSlash(const QString& folder);

/*
 * Checks the file helpers against real files in temporary folders: creating files exclusively,
 * mapping them, opening regular files only and judging ELF libraries by their headers. Each test
 * first prepares the awkward cases, such as a dangling link, a pipe or a damaged copy of a
 * plug-in, then compares both the result and what is left on disk. The tests share no state, but
 * the rows inside one table may build on each other.
 */
#include "platform/sys/SysFiles.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <elf.h>
#include <sys/stat.h>

using namespace vqsys;

namespace {

// Empties a file that already exists, so a path can be used again with other bytes. The file is
// closed on return, and handing the path back lets the call stand as an argument.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(SysFiles, UniqueFileSkipsTakenNamesAndPlantedLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + "/";
    writeFile(d + "Vq10.tmp", "taken");
    // An existence check follows the link and reports the name as free, and a plain create would
    // then make the file it points to. Only an exclusive create refuses the link itself.
    QFile::link(d + "elsewhere", d + "Vq11.tmp"); // dangling link planted under the next name

    int counter = 0;
    // The counter fills the place of %1, so the names tried are Vq10, Vq11 and Vq12: the first is
    // a file, the second the link, the third is free.
    const QString name = createUniqueFile([&] { return d + QStringLiteral("Vq1%1.tmp").arg(counter++); });
    EXPECT_EQ(name, d + "Vq12.tmp");
    EXPECT_EQ(QFile(name).size(), 0);
    EXPECT_FALSE(QFile::exists(d + "elsewhere")); // the link target was never created
    QFile taken(d + "Vq10.tmp");
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("taken"));
}

TEST(SysFiles, UniqueFileFailsCleanlyInMissingFolder) {
    int calls = 0;
    EXPECT_TRUE(createUniqueFile([&] {
                    ++calls;
                    return QStringLiteral("/no/such/folder/Vq.tmp");
                }).isEmpty());
    // Only a taken name is worth another try. If a missing folder also led to one, the loop would
    // not end, because no name can succeed there.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(createExclusiveFile(QStringLiteral("/no/such/folder/x")));
}

TEST(SysFiles, ExclusiveCreateRefusesExisting) {
    QTemporaryDir dir;
    const QString p = dir.path() + "/a";
    EXPECT_TRUE(createExclusiveFile(p));
    EXPECT_FALSE(createExclusiveFile(p));
}

TEST(SysFiles, MapsWholeFilesReadOnly) {
    QTemporaryDir dir;
    // The length is given because the data starts with a zero byte, which would end it at once as
    // a C string.
    const QByteArray bytes("\x00\x01\x02hello\xff", 9);
    MappedFile m(writeFile(dir.path() + "/data.bin", bytes));
    ASSERT_TRUE(m.isOpen());
    ASSERT_EQ(m.size(), bytes.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m.data()), int(m.size())), bytes);

    // A move hands the mapping over: the source must report itself closed, and the bytes stay
    // readable through the new owner.
    MappedFile moved(std::move(m));
    EXPECT_FALSE(m.isOpen());
    EXPECT_TRUE(moved.isOpen());
    EXPECT_EQ(moved.data()[3], 'h');

    // mmap refuses a length of 0, so an empty file is open without any mapping. Callers must ask
    // isOpen, since a null data pointer does not mean failure.
    MappedFile empty(writeFile(dir.path() + "/empty.bin", QByteArray()));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.data(), nullptr);

    EXPECT_FALSE(MappedFile(dir.path() + "/missing").isOpen());
    EXPECT_FALSE(MappedFile(dir.path()).isOpen()); // a folder is not a file
}

// Only regular files open: a pipe nobody holds the other end of is refused at
// once (a plain open would wait for ever), as are folders; write modes create
// and truncate as QFile does.
TEST(SysFiles, OpensRegularFilesOnly) {
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + "pipe").constData(), 0600), 0);
    writeFile(d + "data", "abcdef");
    // The order of the rows matters. The rows up to "read-write keeps" need the bytes of data,
    // "write empties" removes them, and "new only on existing" needs the file to be still there.
    const struct {
        const char* name;
        QString path;
        QIODevice::OpenMode mode;
        bool opens;
        QByteArray after; // the file's bytes once opened and closed
    } cases[] = {
        {"read", d + "data", QIODevice::ReadOnly, true, "abcdef"},
        {"append", d + "data", QIODevice::WriteOnly | QIODevice::Append, true, "abcdef"},
        {"read-write keeps", d + "data", QIODevice::ReadWrite, true, "abcdef"},
        {"write empties", d + "data", QIODevice::WriteOnly, true, ""},
        {"missing read", d + "missing", QIODevice::ReadOnly, false, {}},
        {"missing write creates", d + "made", QIODevice::WriteOnly, true, ""},
        {"new only on existing", d + "data", QIODevice::WriteOnly | QIODevice::NewOnly, false, {}},
        {"pipe read", d + "pipe", QIODevice::ReadOnly, false, {}},
        {"pipe write", d + "pipe", QIODevice::WriteOnly, false, {}},
        {"pipe append", d + "pipe", QIODevice::WriteOnly | QIODevice::Append, false, {}},
        {"folder", dir.path(), QIODevice::ReadOnly, false, {}},
    };
    for (const auto& c : cases) {
        QFile f;
        QString why;
        EXPECT_EQ(openRegularFile(f, c.path, c.mode, &why), c.opens) << c.name;
        EXPECT_EQ(f.isOpen(), c.opens) << c.name;
        if (!c.opens) {
            EXPECT_FALSE(why.isEmpty()) << c.name;
            continue;
        }
        // Closed before the second look, so the check sees what opening and closing alone did to
        // the file; nothing was written in between.
        f.close();
        QFile check(c.path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(check.readAll(), c.after) << c.name;
    }
    QFile f;
    QString why;
    EXPECT_FALSE(openRegularFile(f, d + "pipe", QIODevice::ReadOnly, &why));
    EXPECT_TRUE(why.contains("not a regular file")) << why.toStdString();
    // What was opened reads and writes as any file.
    QFile w;
    // The table left this file empty, so after appending it must hold exactly "xyz". The reason
    // argument may be left out.
    ASSERT_TRUE(openRegularFile(w, d + "data", QIODevice::WriteOnly | QIODevice::Append));
    w.write("xyz");
    w.close();
    QFile r;
    ASSERT_TRUE(openRegularFile(r, d + "data", QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), QByteArray("xyz"));
}

// A library cut short (or otherwise not whole) is found out from its headers
// before a loader maps it; the real plug-in passes.
TEST(SysFiles, WholeElfLibraryCheck) {
    QFile real(sxatest::binDir() + "/plugin/x64/VqI2C64.so");
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    ASSERT_GT(whole.size(), 4096);
    Elf64_Ehdr eh;
    // Copied out rather than cast, because a byte buffer does not promise the alignment of the
    // structure.
    std::memcpy(&eh, whole.constData(), sizeof eh);
    ASSERT_GT(eh.e_phnum, 0);

    // Where the loaded part of the file ends: a build with debug information
    // keeps much more behind it, which a loader never maps.
    quint64 loadedEnd = 0;
    for (int i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph;
        std::memcpy(&ph, whole.constData() + eh.e_phoff + i * sizeof(Elf64_Phdr), sizeof ph);
        if (ph.p_type == PT_LOAD)
            loadedEnd = qMax<quint64>(loadedEnd, ph.p_offset + ph.p_filesz);
    }
    ASSERT_GT(loadedEnd, 0u);

    // The last loadable segment's file size pushed one byte past the end.
    QByteArray longSegment = whole;
    // Searches from the end and changes the first loadable segment it meets. In a file of 10000
    // bytes with the segment at 8000, the size becomes 2001 and the segment ends at 10001.
    for (int i = eh.e_phnum - 1; i >= 0; --i) {
        auto* ph = reinterpret_cast<Elf64_Phdr*>(longSegment.data() + eh.e_phoff + i * sizeof(Elf64_Phdr));
        if (ph->p_type == PT_LOAD) {
            ph->p_filesz = quint64(whole.size()) - ph->p_offset + 1;
            break;
        }
    }
    // A 64-bit program header takes 56 bytes, so a table that starts 8 bytes before the end cannot
    // hold even one. Writing through data() detaches the copy and leaves the original bytes
    // unchanged.
    QByteArray farTable = whole;
    reinterpret_cast<Elf64_Ehdr*>(farTable.data())->e_phoff = quint64(whole.size()) - 8;
    // The offset becomes 2^64 - 5. Adding a size of 100 wraps to 95, which looks well inside the
    // file, so a check that simply adds the two would accept it.
    QByteArray hugeOffset = whole;
    reinterpret_cast<Elf64_Phdr*>(hugeOffset.data() + eh.e_phoff)->p_offset = ~quint64(0) - 4;
    QByteArray class32 = whole;
    class32[EI_CLASS] = char(ELFCLASS32);

    // "half of it" means half of the loaded part. Half of the whole file could still contain every
    // loaded byte when much debug information follows, and the copy would rightly pass.
    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"the real plug-in", whole, true},
        {"half of it", whole.left(int(loadedEnd / 2)), false},
        {"header only", whole.left(int(sizeof(Elf64_Ehdr))), false},
        {"shorter than a header", whole.left(20), false},
        {"empty", QByteArray(), false},
        {"text", QByteArray("not a library\n"), false},
        {"segment past the end", longSegment, false},
        {"segment offset that wraps", hugeOffset, false},
        {"program headers past the end", farTable, false},
        {"32-bit class", class32, false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = writeFile(dir.path() + "/VqCut64.so", c.bytes);
        QString why;
        EXPECT_EQ(isWholeElfLibrary(path, &why), c.whole) << c.name;
        // The reason is filled exactly when the check fails, so a caller can show it without a
        // further test.
        EXPECT_EQ(why.isEmpty(), c.whole) << c.name << ": " << why.toStdString();
    }
    EXPECT_FALSE(isWholeElfLibrary(dir.path() + "/missing.so"));
}

} // namespace

// The saved label sets: both files byte for byte after saves, an overwrite
// and deletes (against hand-laid bytes, and read back by a python3 struct
// reader), the ten-set limit, crafted files as one table, the lock and the
// rename that replaces a file.
#include "engine/waveform/LabelSetStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int D = 445, DD = 110005, S = 1952;

void put32(QByteArray& b, int at, qint32 v) {
    if (b.size() < at + 4)
        b.resize(at + 4);
    qToLittleEndian<qint32>(v, reinterpret_cast<uchar*>(b.data() + at));
}

struct Dir {
    qint32 offset;
    const char* name;
    qint32 count;
};

// A file of either kind laid out by hand: the directory, then data from D.
QByteArray fileBytes(int dataStart, const std::vector<Dir>& dir, qint32 end) {
    QByteArray f(dataStart, '\0');
    f[0] = 1;
    put32(f, 1, int(dir.size()));
    for (size_t k = 0; k < dir.size(); ++k) {
        put32(f, 5 + 40 * int(k), dir[k].offset);
        std::memcpy(f.data() + 5 + 40 * k + 4, dir[k].name, std::strlen(dir[k].name));
        put32(f, 5 + 40 * int(k) + 36, dir[k].count);
    }
    put32(f, 5 + 40 * int(dir.size()), end);
    return f;
}

// One stored label record and its channels, as the file holds it.
QByteArray recordBytes(const char* name, qint32 type, std::vector<qint32> chans) {
    QByteArray r(160, '\0');
    std::memcpy(r.data(), name, std::strlen(name));
    put32(r, 32, type);
    put32(r, 36, int(chans.size()));
    put32(r, 48, 3);  // colour
    put32(r, 52, 40); // height
    put32(r, 56, -1); // decoder index
    for (qint32 c : chans)
        r += QByteArray(4, '\0'), put32(r, r.size() - 4, c);
    return r;
}

QByteArray settingBytes(qint32 word0) {
    QByteArray s(S, '\0');
    put32(s, 0, S);
    put32(s, 1688, word0);
    return s;
}

struct Rows {
    CHINFO r[3];
    int n = 0;
    Rows(std::initializer_list<std::pair<const char*, std::vector<qint32>>> rows) {
        for (const auto& [name, chans] : rows) {
            CHINFO& x = r[n++];
            zeroChInfo(x);
            setLabelName(x, QString::fromUtf8(name));
            x.iLabelType = chans.size() > 1 ? LABEL_BUS : LABEL_CHANNEL;
            x.iColorIdx = 3;
            x.iHeight = 40;
            x.iDecoderIdx = -1;
            setChannels(x, chans.data(), int(chans.size()));
        }
    }
    ~Rows() {
        for (int i = 0; i < n; ++i)
            freeChInfo(r[i]);
    }
};

class LabelSetStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        folder = tmp.path() + "/";
    }
    QByteArray bytes(const char* file) const {
        QFile f(folder + file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const char* file, const QByteArray& b) const {
        QFile f(folder + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    // The python3 reader's lines for one of the files.
    QStringList oracle(const char* file, const char* kind) const {
        QProcess py;
        py.start("python3", {SXA_LABELSET_ORACLE, folder + file, kind});
        if (!py.waitForFinished(30000) || py.exitCode() != 0) {
            ADD_FAILURE() << py.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir tmp;
    QString folder;
};

} // namespace

TEST_F(LabelSetStoreTest, SavesOverwriteAndDeletesAreByteExact) {
    const QByteArray sdaBus = recordBytes("SDA", 0, {4}) + recordBytes("BUS", 1, {0, 1, 2, 3, 4, 5, 6, 7}) +
                              recordBytes("SCL", 0, {5});
    const QByteArray one = recordBytes("ONE", 0, {9});
    {
        cLabelSetStore store(folder);
        ASSERT_TRUE(store.isLocked());
        EXPECT_EQ(bytes("FileChInfo.bin"), fileBytes(D, {}, D).left(45));
        EXPECT_EQ(bytes("FileDecodeInfo.bin"), fileBytes(DD, {}, DD).left(45));

        Rows a{{"SDA", {4}}, {"BUS", {0, 1, 2, 3, 4, 5, 6, 7}}, {"SCL", {5}}};
        ASSERT_TRUE(store.saveLabelSet("A", a.r, 3));
        // 3 x 160 + 10 x 4 = 520 bytes at 445; the end entry at 965.
        EXPECT_EQ(bytes("FileChInfo.bin"), fileBytes(D, {{D, "A", 3}}, 965) + sdaBus);
        Rows b{{"ONE", {9}}};
        ASSERT_TRUE(store.saveLabelSet("B", b.r, 1));
        ASSERT_TRUE(store.saveDecoderSetting("A", settingBytes(10), 0));
        ASSERT_TRUE(store.saveDecoderSetting("A", settingBytes(12), 2));
        ASSERT_TRUE(store.saveDecoderSetting("B", settingBytes(20), 0));
        EXPECT_EQ(store.readSetNames(), (QStringList{"A", "B"}));
    }
    EXPECT_EQ(bytes("FileChInfo.bin"), fileBytes(D, {{D, "A", 3}, {965, "B", 1}}, 965 + 164) + sdaBus + one);
    EXPECT_EQ(bytes("FileDecodeInfo.bin"),
              fileBytes(DD, {{DD, "A", 0}, {DD + S, "A", 2}, {DD + 2 * S, "B", 0}}, DD + 3 * S) +
                  settingBytes(10) + settingBytes(12) + settingBytes(20));
    EXPECT_EQ(oracle("FileChInfo.bin", "labels"),
              (QStringList{"mark 1 dir 2 end 1129 size 1129",
                           "A 445 3: SDA/0/4 BUS/1/0,1,2,3,4,5,6,7 SCL/0/5", "B 965 1: ONE/0/9"}));

    // Overwriting A: deleted, then saved again, so it comes last. B's records
    // move down to 445; B's decoder block keeps its offset, the end follows it.
    {
        cLabelSetStore store(folder);
        ASSERT_TRUE(store.deleteLabelSet("A"));
        EXPECT_EQ(bytes("FileChInfo.bin"), fileBytes(D, {{D, "B", 1}}, D + 164) + one);
        QByteArray dec =
            fileBytes(DD, {{DD + 2 * S, "B", 0}}, DD + 3 * S) + QByteArray(2 * S, '\0') + settingBytes(20);
        EXPECT_EQ(bytes("FileDecodeInfo.bin"), dec);
        Rows a{{"SDA", {4}}, {"BUS", {0, 1, 2, 3, 4, 5, 6, 7}}, {"SCL", {5}}};
        ASSERT_TRUE(store.saveLabelSet("A", a.r, 3));
        ASSERT_TRUE(store.saveDecoderSetting("A", settingBytes(30), 1));
    }
    EXPECT_EQ(bytes("FileChInfo.bin"),
              fileBytes(D, {{D, "B", 1}, {D + 164, "A", 3}}, D + 164 + 520) + one + sdaBus);
    EXPECT_EQ(
        oracle("FileDecodeInfo.bin", "decoders"),
        (QStringList{"mark 1 dir 2 end 117813 size 117813", "B 113909 0: 1952 20", "A 115861 1: 1952 30"}));

    // A set without decode rows goes; the decoder file's single entry of
    // another set stays. Then the other one: both files hold nothing.
    {
        cLabelSetStore store(folder);
        ASSERT_TRUE(store.deleteLabelSet("A"));
        const QByteArray decB =
            fileBytes(DD, {{DD + 2 * S, "B", 0}}, DD + 3 * S) + QByteArray(2 * S, '\0') + settingBytes(20);
        EXPECT_EQ(bytes("FileDecodeInfo.bin"), decB);
        Rows c{{"C", {1}}};
        ASSERT_TRUE(store.saveLabelSet("C", c.r, 1));
        ASSERT_TRUE(store.deleteLabelSet("C"));
        EXPECT_EQ(bytes("FileDecodeInfo.bin"), decB);
        ASSERT_TRUE(store.deleteLabelSet("B"));
        EXPECT_EQ(bytes("FileChInfo.bin"), fileBytes(D, {}, D).left(45));
        EXPECT_EQ(bytes("FileDecodeInfo.bin"), fileBytes(DD, {}, DD).left(45));
    }
    EXPECT_FALSE(QFile::exists(folder + "FileChInfo.tmp"));
    EXPECT_FALSE(QFile::exists(folder + "FileDecodeInfo.tmp"));
}

TEST_F(LabelSetStoreTest, ReadsTheFirstSetOfANameAndItsRowSettings) {
    cLabelSetStore store(folder);
    Rows a{{"SDA", {4}}, {"BUS", {0, 1, 2}}};
    ASSERT_TRUE(store.saveLabelSet("Set", a.r, 2));
    ASSERT_TRUE(store.saveDecoderSetting("Set", settingBytes(7), 1));
    ASSERT_EQ(store.readLabelSet("Set"), 1);
    ASSERT_EQ(store.recordCount(), 2);
    EXPECT_TRUE(isSameChInfo(store.records()[1], a.r[1]));
    EXPECT_EQ(store.readLabelSet("set"), 0); // names are case-sensitive
    EXPECT_EQ(store.recordCount(), 0);
    QByteArray s;
    EXPECT_FALSE(store.readDecoderSetting("Set", 0, &s));
    ASSERT_TRUE(store.readDecoderSetting("Set", 1, &s));
    EXPECT_EQ(s, settingBytes(7));
    // An empty name saves nothing; a long one is kept cut on a character boundary.
    EXPECT_FALSE(store.saveLabelSet("", a.r, 2));
    const QString longName = QString(30, 'x') + QChar(0x00E9); // 32 bytes
    ASSERT_TRUE(store.saveLabelSet(longName, a.r, 1));
    EXPECT_EQ(store.readSetNames().last(), QString(30, 'x'));
    EXPECT_EQ(store.readLabelSet(longName), 1);
}

TEST_F(LabelSetStoreTest, TenSetsFillTheDirectoryAndAnEleventhIsRefused) {
    cLabelSetStore store(folder);
    Rows a{{"X", {1}}};
    for (int k = 0; k < 10; ++k)
        ASSERT_TRUE(store.saveLabelSet(QString("S%1").arg(k), a.r, 1));
    const QByteArray full = bytes("FileChInfo.bin");
    EXPECT_FALSE(store.saveLabelSet("S10", a.r, 1));
    EXPECT_EQ(bytes("FileChInfo.bin"), full); // nothing over the first data block
    EXPECT_EQ(store.readSetNames().size(), 10);
    ASSERT_EQ(store.readLabelSet("S0"), 1);
    EXPECT_EQ(store.records()[0].piChList[0], 1);
}

TEST_F(LabelSetStoreTest, CraftedFilesAreRefusedAndLeftAsTheyAre) {
    Rows a{{"SDA", {4}}, {"ONE", {9}}};
    const QByteArray set = recordBytes("SDA", 0, {4}) + recordBytes("ONE", 0, {9});
    const QByteArray good = fileBytes(D, {{D, "A", 2}}, D + 328) + set;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> craft;
    };
    const Case cases[] = {
        {"directory count above ten", [](QByteArray& f) { put32(f, 1, 11); }},
        {"negative directory count", [](QByteArray& f) { put32(f, 1, -1); }},
        {"directory count past the file", [](QByteArray& f) { f.resize(60), put32(f, 1, 2); }},
        {"end before the data", [](QByteArray& f) { put32(f, 45, 100); }},
        {"end past the file", [](QByteArray& f) { put32(f, 45, D + 329); }},
        {"entry offset inside the directory", [](QByteArray& f) { put32(f, 5, 40); }},
        {"entry offset past the end", [](QByteArray& f) { put32(f, 5, D + 400); }},
        {"record count above the table", [](QByteArray& f) { put32(f, 41, 251); }},
        {"record count past the end", [](QByteArray& f) { put32(f, 41, 3); }},
        {"channel count past the end", [](QByteArray& f) { put32(f, D + 36, 0x7fffffff); }},
        {"negative channel count", [](QByteArray& f) { put32(f, D + 164 + 36, -2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray f = good;
        c.craft(f);
        write("FileChInfo.bin", f);
        cLabelSetStore store(folder);
        const bool dirBad = store.readSetNames().isEmpty();
        EXPECT_EQ(store.readLabelSet("A"), -1);
        EXPECT_EQ(store.recordCount(), 0);
        EXPECT_FALSE(store.saveLabelSet("B", a.r, 1) && dirBad);
        if (dirBad)
            EXPECT_EQ(bytes("FileChInfo.bin"), f);
    }
    // The untouched file reads; a valid mark of 0 makes it fresh.
    write("FileChInfo.bin", good);
    {
        cLabelSetStore store(folder);
        EXPECT_EQ(store.readLabelSet("A"), 1);
    }
    QByteArray zero = good;
    zero[0] = 0;
    write("FileChInfo.bin", zero);
    {
        cLabelSetStore store(folder);
        EXPECT_TRUE(store.readSetNames().isEmpty());
    }
    EXPECT_EQ(bytes("FileChInfo.bin").size(), 45);

    // Decoder entries: a block past the end, a row index beyond the table.
    const QByteArray dec = fileBytes(DD, {{DD, "A", 0}}, DD + S) + settingBytes(5);
    QByteArray shortBlock = dec;
    put32(shortBlock, 5, DD + 10);
    QByteArray badRow = dec;
    put32(badRow, 41, 250);
    for (const QByteArray& f : {shortBlock, badRow}) {
        write("FileDecodeInfo.bin", f);
        cLabelSetStore store(folder);
        QByteArray s;
        EXPECT_FALSE(store.readDecoderSetting("A", 0, &s));
        EXPECT_FALSE(store.saveDecoderSetting("A", settingBytes(1), 1));
        EXPECT_EQ(bytes("FileDecodeInfo.bin"), f);
    }
}

TEST_F(LabelSetStoreTest, AFileThatCannotBeReadIsLeftAlone) {
    // A folder in the file's place cannot be opened as a file.
    ASSERT_TRUE(QDir(folder).mkdir("FileChInfo.bin"));
    cLabelSetStore store(folder);
    Rows a{{"X", {1}}};
    EXPECT_FALSE(store.saveLabelSet("S", a.r, 1));
    EXPECT_TRUE(QFileInfo(folder + "FileChInfo.bin").isDir());
    EXPECT_EQ(bytes("FileDecodeInfo.bin").size(), 45); // the other file works
}

TEST_F(LabelSetStoreTest, OperationsWaitForTheLockAndReplaceFilesByRename) {
    {
        cLabelSetStore store(folder);
        Rows a{{"X", {1}}};
        ASSERT_TRUE(store.saveLabelSet("S", a.r, 1));
    }
    const QByteArray before = bytes("FileChInfo.bin");
    // Another window's store holds the lock: this one gives up.
    cLabelSetStore::setLockTimeout(0);
    {
        QLockFile other(folder + "FileChInfo.lock");
        ASSERT_TRUE(other.lock());
        cLabelSetStore store(folder);
        EXPECT_FALSE(store.isLocked());
        EXPECT_TRUE(store.readSetNames().isEmpty());
        EXPECT_FALSE(store.deleteLabelSet("S"));
        EXPECT_FALSE(store.clearAllSets());
    }
    cLabelSetStore::setLockTimeout(3000);
    EXPECT_EQ(bytes("FileChInfo.bin"), before);

    // A reader that opened the old file keeps reading it whole: the new file
    // took the name by rename, never by rewriting the old one in place.
    QFile old(folder + "FileChInfo.bin");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    {
        cLabelSetStore store(folder);
        ASSERT_TRUE(store.deleteLabelSet("S"));
    }
    EXPECT_EQ(old.readAll(), before);
    EXPECT_EQ(bytes("FileChInfo.bin").size(), 45);
}

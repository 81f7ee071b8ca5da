// The wave player: what reaches aplay (an argument list, the image on its
// input), silence without it, and the recording hook and VQ_AUDIO=off.
#include "platform/sys/SysSound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace vqsys;

// A stand-in aplay first on PATH that keeps its arguments and its input
// beside itself and ends with the given code.
class FakePlayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_oldPath = qgetenv("PATH");
        m_oldAudio = qgetenv("VQ_AUDIO");
        qunsetenv("VQ_AUDIO");
    }
    void TearDown() override {
        qputenv("PATH", m_oldPath);
        if (m_oldAudio.isNull())
            qunsetenv("VQ_AUDIO");
        else
            qputenv("VQ_AUDIO", m_oldAudio);
        setSoundHook({});
        clearRecordedSounds();
    }
    void installPlayer(int exitCode) {
        const QString bin = m_dir.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile f(bin + "/aplay");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\ncat > \"$0.input\"\nexit ") +
                QByteArray::number(exitCode) + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", bin.toUtf8() + ":" + m_oldPath);
    }
    QByteArray kept(const char* what) {
        QFile f(m_dir.filePath(QStringLiteral("bin/aplay.") + what));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // A 68-byte header of one second at 8000 bytes a second and 4 data bytes.
    static QByteArray image() {
        QByteArray b = QByteArray::fromHex("52494646400000005741564566 6d7420"
                                           "28000000feff0100401f0000401f00000100080016000800"
                                           "000000000100000000001000800000aa00389b71"
                                           "6461746104000000");
        return b + QByteArray::fromHex("80818283");
    }
    QTemporaryDir m_dir;
    QByteArray m_oldPath, m_oldAudio;
};

TEST_F(FakePlayer, FilesAndImagesReachThePlayerAsArguments) {
    installPlayer(0);
    // A name that starts with "-" and holds a blank and a quote stays one name.
    const QString name = m_dir.filePath("-odd 'name'.WAV");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image());
    }
    EXPECT_TRUE(playSound(name.toUtf8().constData(), kSndFilename | kSndNoDefault));
    EXPECT_EQ(kept("args"), "-q\n--\n" + name.toUtf8() + "\n");
    EXPECT_EQ(kept("input"), QByteArray());

    const QByteArray img = image();
    EXPECT_TRUE(playSound(img.constData(), kSndMemory | kSndNoDefault)); // length from its RIFF size
    EXPECT_EQ(kept("args"), "-q\n-\n");
    EXPECT_EQ(kept("input"), img);
    EXPECT_TRUE(playSound(img.constData(), kSndMemory, 70));
    EXPECT_EQ(kept("input"), img.left(70));
}

TEST_F(FakePlayer, SilenceWithoutPlayerOrDevice) {
    const QByteArray img = image();
    installPlayer(1); // aplay's answer when no device opens
    EXPECT_FALSE(playSound(img.constData(), kSndMemory | kSndNoDefault));
    qputenv("PATH", m_dir.filePath("empty").toUtf8());
    EXPECT_FALSE(playSound(img.constData(), kSndMemory | kSndNoDefault));
    EXPECT_FALSE(playSound("/no/such.WAV", kSndFilename | kSndNoDefault));

    // Nothing that could be played.
    EXPECT_FALSE(playSound(nullptr, kSndFilename));
    EXPECT_FALSE(playSound("SystemStart", kSndNoDefault));
    EXPECT_FALSE(playSound("RIFX", kSndMemory));

    // The real player on a machine without a sound device ends at once; an
    // image it no longer reads must not take the process down with it.
    qputenv("PATH", m_oldPath);
    if (QFile::exists("/proc/asound/card0"))
        return; // it would be heard for two minutes
    QByteArray big = img + QByteArray(1 << 20, '\x80');
    big[4] = 0x40; // RIFF and data sizes of the longer image
    big[5] = 0x00;
    big[6] = 0x10;
    big[64] = 0x04;
    big[65] = 0x00;
    big[66] = 0x10;
    playSound(big.constData(), kSndMemory | kSndNoDefault);
}

TEST_F(FakePlayer, HookAndAudioOffRecordInstead) {
    installPlayer(0);
    QList<SoundRequest> seen;
    setSoundHook([&seen](const SoundRequest& r) { seen.append(r); });
    const QByteArray img = image();
    EXPECT_TRUE(playSound("/some/where.WAV", kSndFilename | kSndNoDefault));
    EXPECT_TRUE(playSound(img.constData(), kSndMemory | kSndNoDefault));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].flags, 0x20002u);
    EXPECT_EQ(seen[0].path, "/some/where.WAV");
    EXPECT_EQ(seen[1].flags, 6u);
    EXPECT_EQ(seen[1].image, img);
    setSoundHook({});

    qputenv("VQ_AUDIO", "off");
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(playSound(img.constData(), kSndMemory | kSndNoDefault));
    EXPECT_EQ(recordedSounds().size(), 32); // the last ones
    EXPECT_EQ(kept("args"), "(none)");      // the player never ran
}

} // namespace

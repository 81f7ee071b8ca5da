// The remote-control monitor's transport and command list in "UserEnv_LA.vqr".
#include "engine/remote/RemoteMonitorSettings.h"
#include "tests/engine/foundation/EnvFixture.h"

namespace {

// Checks the settings file that keeps the remote monitor's host and command list, both through the
// save and read functions and as raw bytes. The store helper plants hand-written content, so
// reading can be tested on files that saving would not produce, and the stored helper returns what
// is on disk. An entry is a bracketed name line followed by a value line closed with a semicolon.
class RemoteMonitorSettingsTest : public EnvFixture {
protected:
    // Opening for writing empties an existing file but creates no folder, so the folder must exist
    // by then. A failed ASSERT here leaves only this helper, not the calling test.
    void store(const QByteArray& content) {
        QFile f(docs + "/Velqor/SXA/UserEnv_LA.vqr");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A file that cannot be opened also reads as empty, so an empty result does not tell a missing
    // file from a blank one.
    QByteArray stored() const {
        QFile f(docs + "/Velqor/SXA/UserEnv_LA.vqr");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RemoteMonitorSettingsTest, HostConfigRoundTripAndHostTextCase) {
    int type = 0;
    QString ip;
    ushort port = 1;
    EXPECT_FALSE(readRemoteHostConfig(&type, &ip, &port)); // no file yet

    EXPECT_FALSE(saveRemoteHostConfig(2, "1.2.3.4", 80)); // neither TCP nor gRPC
    EXPECT_TRUE(stored().isEmpty());
    ASSERT_TRUE(saveRemoteHostConfig(REMOTE_HOST_GRPC, "0.0.0.0", 50051));
    ASSERT_TRUE(readRemoteHostConfig(&type, &ip, &port));
    EXPECT_EQ(type, REMOTE_HOST_GRPC);
    EXPECT_EQ(ip, "0.0.0.0");
    EXPECT_EQ(port, 50051);
    EXPECT_TRUE(stored().contains("[LA_VQVISA_HOST]\r\ngRPC;\r\n"));
    ASSERT_TRUE(saveRemoteHostConfig(REMOTE_HOST_TCP, "127.0.0.1", 5025));
    ASSERT_TRUE(readRemoteHostConfig(&type, &ip, &port));
    EXPECT_EQ(type, REMOTE_HOST_TCP);

    // Host texts are compared with their case; the type is then left alone.
    store("[LA_VQVISA_HOST]\r\ntcp;\r\n[LA_VQVISA_IP]\r\n10.0.0.1;\r\n[LA_VQVISA_PORT]\r\n70000;\r\n");
    type = 0;
    EXPECT_TRUE(readRemoteHostConfig(&type, &ip, &port));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(ip, "10.0.0.1");
    // The port is cut to 16 bits instead of being refused: 70000 - 65536 = 4464.
    EXPECT_EQ(port, 70000 & 0xFFFF);

    store("[LA_VQVISA_HOST]\r\nTCP;\r\n[LA_VQVISA_PORT]\r\n1;\r\n"); // no address
    EXPECT_FALSE(readRemoteHostConfig(&type, &ip, &port));
    // The type is already filled in when the missing address makes the read fail, so a false
    // return does not mean unchanged outputs.
    EXPECT_EQ(type, REMOTE_HOST_TCP);
}

TEST_F(RemoteMonitorSettingsTest, CommandsReadBackExactly) {
    const QStringList commands = {
        "*IDN?",
        ":RUN;:STOP",
        "[LA_VQVISA_CMD_COUNT]",
        "line1\r\nline2\n[x];",
        "100%3B done %",
        "",
        "  spaced  ",
        QString("nul") + QChar(0) + "inside",
        "\u4e2d\u6587",
    };
    ASSERT_TRUE(saveRemoteCommandList(commands));
    EXPECT_EQ(readRemoteCommandList(), commands);
    // The other entries of the file are untouched by what the commands hold.
    ASSERT_TRUE(saveRemoteHostConfig(REMOTE_HOST_TCP, "127.0.0.1", 5025));
    EXPECT_EQ(readRemoteCommandList(), commands);
    EXPECT_TRUE(stored().contains("[LA_VQVISA_CMD_ITEM#1]\r\n*IDN?;\r\n"));
}

TEST_F(RemoteMonitorSettingsTest, ShorterListAfterLongerOne) {
    ASSERT_TRUE(saveRemoteCommandList({"a", "b", "c", "d", "e"}));
    ASSERT_TRUE(saveRemoteCommandList({"x", "y"}));
    EXPECT_EQ(readRemoteCommandList(), QStringList({"x", "y"}));
    EXPECT_TRUE(stored().contains("[LA_VQVISA_CMD_COUNT]\r\n2;\r\n"));
    // Item 5 of the longer list is still on disk; the stored count of 2 keeps it out of the list
    // read back.
    EXPECT_TRUE(stored().contains("[LA_VQVISA_CMD_ITEM#5]\r\ne;\r\n"));

    // A count the file does not back gives empty entries; a damaged one is bounded.
    store("[LA_VQVISA_CMD_COUNT]\r\n2;\r\n[LA_VQVISA_CMD_ITEM#1]\r\nonly;\r\n");
    EXPECT_EQ(readRemoteCommandList(), QStringList({"only", ""}));
    store("[LA_VQVISA_CMD_COUNT]\r\n-3;\r\n");
    EXPECT_TRUE(readRemoteCommandList().isEmpty());
}

TEST_F(RemoteMonitorSettingsTest, Escapes) {
    const struct {
        const char* plain;
        const char* stored;
    } cases[] = {
        {"a;b", "a%3Bb"}, {"[k]", "%5Bk]"}, {"\r\n", "%0D%0A"},
        {"50%", "50%25"}, {"%41", "%2541"}, {"plain text", "plain text"},
    };
    for (const auto& c : cases) {
        // The percent sign is escaped too, so a command typed as "%41" is stored as "%2541" and
        // decodes to itself.
        EXPECT_EQ(encodeStoredCommand(c.plain), QString(c.stored)) << c.plain;
        EXPECT_EQ(decodeStoredCommand(c.stored), QString(c.plain)) << c.stored;
    }
    // Texts stored by hand keep a "%" that starts no escape.
    EXPECT_EQ(decodeStoredCommand("100%"), "100%");
    EXPECT_EQ(decodeStoredCommand("%4"), "%4");
    // Not every hex pair counts as an escape: this one stays as typed and does not turn into "A".
    EXPECT_EQ(decodeStoredCommand("%41"), "%41");
}

} // namespace

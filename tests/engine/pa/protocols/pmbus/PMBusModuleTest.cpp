// The PMBus module: the settings blob, capture set-up and LA descriptor
// bytes, blobs from outside, the row's layouts and type names.
#include "tests/common/SparseFixture.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/protocols/pmbus/PMBusCommandNames.h"
#include "engine/pa/protocols/pmbus/PMBusOpsRow.h"
#include "engine/pa/protocols/pmbus/cPMBusParam.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Registers the module's row while globals are set up, so that selectProtocol and the row's
// functions are ready for the first test.
[[maybe_unused]] const bool kPMBusModuleRegistered = (registerPMBusOps(), true);

// Copies the blob's bytes, so a result kept in a variable stays as it was when the blob is changed
// later.
QByteArray blobBytes(const cPMBusParam& p) {
    return QByteArray(reinterpret_cast<const char*>(&p.blob()), int(sizeof(PMBusSettingsBlob)));
}

// A missing or unreadable fixture is reported by name, and the test goes on with whatever came
// back.
QByteArray fixture(const char* name, int size) {
    bool ok = false;
    const QByteArray b = sxatest::sparseFixtureBytes(QStringLiteral("pa/pmbus/") + name, size, &ok);
    EXPECT_TRUE(ok) << name;
    return b;
}

// buildDeviceConfig hands over an array that the caller must free. Its bytes are copied first and
// it is then deleted as the quint8 array, since a void pointer can't be deleted.
QByteArray setupOf(PAProtocolInstance& instance) {
    void* block = nullptr;
    const int n = instance.buildDeviceConfig(&block);
    QByteArray b(static_cast<const char*>(block), n);
    delete[] static_cast<quint8*>(block);
    return b;
}

// The buffer starts out filled with 55h instead of zeros, so a byte the call fails to write shows
// up in the comparison with the fixture.
QByteArray descriptorOf(PAProtocolInstance& instance) {
    QByteArray d(kPMBusDescriptorSize, '\x55');
    EXPECT_EQ(1,
              instance.param->getLADecodeSettings(&instance, d.data(), unsigned(d.size()), nullptr, nullptr));
    return d;
}

TEST(PMBusModule, NewInstanceBlobSetupAndDescriptor) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kPMBusProtocolCode));
    auto* param = static_cast<cPMBusParam*>(instance.param);
    EXPECT_EQ(fixture("blob_default.txt", 160).toHex(' '), blobBytes(*param).toHex(' '));
    EXPECT_EQ(fixture("descriptor_default.txt", 390).toHex(' '), descriptorOf(instance).toHex(' '));

    // A reference to the live blob: the edits below take effect in the next set-up or descriptor
    // built, and stay set for the later ones.
    PMBusSettingsBlob& s = param->blob();
    s.stretchCheck = 1;
    s.timeoutCheck = 1;
    s.timeoutNs = 1000;
    EXPECT_EQ(fixture("setup_stretch.txt", 536).toHex(' '), setupOf(instance).toHex(' '));
    // A time-out beyond the 24-bit field saturates instead of wrapping.
    s.timeoutNs = 0x7FFFFFFF;
    const QByteArray big = setupOf(instance);
    // The time-out field is the three bytes at offsets 113 to 115, and its largest value is
    // FFFFFFh.
    EXPECT_EQ(QByteArray::fromHex("ffffff"), big.mid(113, 3));

    s.header.extPort = 0;
    s.sckChannel = 3;
    s.sdaChannel = 4;
    s.pecCheck = 1;
    s.addressMode = 1;
    EXPECT_EQ(fixture("descriptor_la_pec_8bit.txt", 390).toHex(' '), descriptorOf(instance).toHex(' '));
    const QByteArray la = setupOf(instance);
    // The set-up opens with one bit for each line, low byte first: channel 3 gives 1 << 3 = 08h
    // and channel 4 gives 1 << 4 = 10h.
    EXPECT_EQ(QByteArray::fromHex("08001000"), la.left(4));

    // A buffer without room gets nothing; the name buffer gets "PMBus".
    QByteArray small(389, '\x55');
    char name[8] = {};
    // The call takes the address of an int pointer for the name, so the character buffer is passed
    // through one. The name is written even when the call returns 0 for a buffer one byte short of
    // the 390 needed.
    int* nameOut = reinterpret_cast<int*>(name);
    EXPECT_EQ(0, param->getLADecodeSettings(&instance, small.data(), 389, &nameOut, nullptr));
    EXPECT_EQ(QByteArray(389, '\x55'), small);
    EXPECT_STREQ("PMBus", name);
}

TEST(PMBusModule, BlobsFromOutside) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kPMBusProtocolCode));
    auto* param = static_cast<cPMBusParam*>(instance.param);
    // Taken before anything is changed, to compare with the blob that null brings back at the end.
    const QByteArray defaults = blobBytes(*param);

    // Taken: the 8-bit layout follows its addressing mode.
    PMBusSettingsBlob b = param->blob();
    b.addressMode = 1;
    b.pecCheck = 1;
    ASSERT_TRUE(instance.setParamBlob(&b));
    EXPECT_EQ(1, param->blob().pecCheck);
    // Taking a blob also sets up the columns again, so the caption shows the new addressing mode
    // without a further call.
    EXPECT_STREQ("Address(8b)", instance.mainColumns->entry(2).name);
    EXPECT_STREQ("Extended Command", instance.mainColumns->entry(4).name);
    EXPECT_EQ(11, instance.mainColumns->count());

    // Refused and nothing changed: a larger size, a header longer than the blob.
    const QByteArray before = blobBytes(*param);
    QByteArray big(400, '\0');
    // The start of the large buffer is the blob just accepted, and its size field is then set to
    // the buffer's real length. Only the size is left as a reason to refuse it.
    std::memcpy(big.data(), &b, sizeof b);
    qToLittleEndian<qint32>(400, big.data());
    EXPECT_FALSE(instance.setParamBlob(big.constData()));
    PMBusSettingsBlob bad = b;
    // 200 is more than the whole blob, which is 160 bytes long.
    bad.header.headerLength = 200;
    EXPECT_FALSE(instance.setParamBlob(&bad));
    EXPECT_EQ(before, blobBytes(*param));

    // Null: the defaults again, with the 7-bit layout.
    ASSERT_TRUE(instance.setParamBlob(nullptr));
    EXPECT_EQ(defaults, blobBytes(*param));
    EXPECT_STREQ("Address(7b)", instance.mainColumns->entry(2).name);
}

TEST(PMBusModule, TypeNamesAndCommandNames) {
    const PAProtocolOps row = pmbusOpsRow();
    const char* names[] = {"Start", "Repeat Start", "Rd", "Wr", "", ""};
    // The last two types lie just outside the named range 0 to 3 on either side, and must give an
    // empty name.
    const int types[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QString::fromLatin1(names[i]), row.GetRecordTypeName(nullptr, types[i])) << types[i];
    // The codes are samples from different parts of the table, with C3h and C4h on both sides of
    // the point where the reserved codes give way to the manufacturer's.
    const std::pair<unsigned, const char*> commands[] = {{0x00, "PAGE"},
                                                         {0x09, "Reserved"},
                                                         {0x3A, "FAN_COFIG_1_2"},
                                                         {0x67, "Reserved (Was Used In Rev. 1.0)"},
                                                         {0x8B, "READ_VOUT"},
                                                         {0xB5, "USER_DATA_05"},
                                                         {0xC3, "Reserved"},
                                                         {0xC4, "MFR_SPECIFIC_C4"},
                                                         {0xFE, "MFR_SPECIFIC_COMMAND_EXT"},
                                                         {0xFF, "PMBUS_COMMAND_EXT"}};
    for (const auto& c : commands)
        EXPECT_STREQ(c.second, pmbusCommandName(c.first)) << c.first;
}

} // namespace

// The decoder against independent ones on the same generated traffic: sigrok's
// i2c decoder for the bus items, its edid and hdcp decoders stacked on it for
// the report's fields and registers, and Debian's edid-decode on the block as
// our decoder read it. Skipped where a tool is absent.
#include "DdcTestKit.h"
#include "tests/engine/plugins/display/DdcStream.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>

namespace {

// Sends one generated I2C capture through our decoder and through external command-line tools,
// then compares what each made of it. report() fills m_items and the rows first; the same capture
// then goes to a VCD file for sigrok. Bus items are compared as one ordered list of strings,
// report fields by their labels. The bytes our decoder read are finally handed to edid-decode, so
// that last step also depends on m_items.
class DdcOracle : public DdcDecoderTest {
protected:
    static std::string rowValue(const std::vector<fakehost::ReportRow>& rows, const std::string& label) {
        for (const auto& r : rows)
            if (cell(r, 2) == label)
                return cell(r, 3);
        return "<none>";
    }
    static int labelCount(const std::vector<fakehost::ReportRow>& rows, const std::string& label) {
        int n = 0;
        for (const auto& r : rows)
            n += cell(r, 2) == label;
        return n;
    }
};

// sigrok's annotation texts of one stacked decoder, in order.
std::vector<std::string> ddcSigrok(const QString& tool, const std::string& vcd, const char* stack,
                                   const char* annotations) {
    QProcess p;
    p.start(tool, {"-I", "vcd", "-i", QString::fromStdString(vcd), "-P", stack, "-A", annotations});
    std::vector<std::string> out;
    // A tool that cannot start or runs past 60 seconds gives an empty list, which then fails the
    // comparisons instead of passing unnoticed.
    if (!p.waitForFinished(60000))
        return out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        // Only the first ": " is cut, the one after the decoder's instance name. Texts such as
        // "Address read: 50" hold another one, which must stay.
        const int colon = line.indexOf(": ");
        if (colon >= 0)
            out.push_back(line.mid(colon + 2).trimmed().toStdString());
    }
    return out;
}

// The bus items as sigrok's i2c decoder words them.
std::vector<std::string> ddcOurBus(const std::vector<DdcItem>& items) {
    std::vector<std::string> out;
    // Data items carry no direction of their own, so the last read/write item decides how they are
    // worded.
    bool reading = false;
    char t[32];
    for (size_t k = 0; k < items.size(); ++k) {
        const DdcItem& i = items[k];
        switch (i.type) {
        case ddc::kStart: out.push_back("Start"); break;
        case ddc::kRepeatedStart: out.push_back("Start repeat"); break;
        case ddc::kReadWrite:
            reading = i.value != 0;
            // The address is worded here and not at its own item because sigrok's text includes
            // the direction. This needs the address item directly before the read/write item: 0x50
            // followed by 1 gives "Address read: 50".
            std::snprintf(t, sizeof t, "Address %s: %02X", reading ? "read" : "write", items[k - 1].value);
            out.push_back(t);
            break;
        case ddc::kData:
            std::snprintf(t, sizeof t, "Data %s: %02X", reading ? "read" : "write", i.value);
            out.push_back(t);
            break;
        case ddc::kAck: out.push_back(i.value ? "NACK" : "ACK"); break;
        case ddc::kStop: out.push_back("Stop"); break;
        // Address items land here too and add no line, since the read/write item has already used
        // their value.
        default: break;
        }
    }
    return out;
}

TEST_F(DdcOracle, AgreesWithSigrokAndEdidDecode) {
    const QString tool = QStandardPaths::findExecutable("sigrok-cli");
    if (tool.isEmpty())
        GTEST_SKIP() << "sigrok-cli not installed";
    ddctest::BaseFields f;
    f.maker = "XYZ";
    f.product = 0x4321;
    f.serial = 987654321;
    f.week = 33;
    f.year = 25;
    const std::vector<uint8_t> block = ddctest::baseBlock(f);
    // The fixed seed makes the traffic repeatable, so a mismatch can be reproduced.
    std::mt19937 rng(278);
    I2cBus bus;
    auto transfer = [&](uint8_t address, const std::vector<uint8_t>& bytes, bool read) {
        // The 7-bit address moves up one bit and the direction fills bit 0: 0x50 becomes 0xA1 for
        // a read and 0xA0 for a write.
        bus.start().byte(uint8_t(address << 1 | (read ? 1 : 0)), 0);
        // Only the last byte of a read is NACKed, which is how an I2C master ends it. Written
        // bytes are all acknowledged.
        for (size_t i = 0; i < bytes.size(); ++i)
            bus.byte(bytes[i], read && i + 1 == bytes.size());
    };
    // HDCP: Bksv from port 0, then some traffic to other devices.
    transfer(0x3A, {0x00}, false);
    // No stop comes between the offset write and this read, so it opens with a repeated start and
    // the offset 0 still applies.
    transfer(0x3A, {0xFF, 0xFF, 0x0F, 0x00, 0x00}, true);
    bus.stop().wait(30);
    for (int n = 0; n < 20; ++n) {
        std::vector<uint8_t> bytes(1 + rng() % 4);
        for (uint8_t& b : bytes)
            b = uint8_t(rng());
        // Addresses run from 0x10 to 0x2F, clear of 0x3A and 0x50. The filler can therefore add no
        // HDCP or EDID transfer to the counts checked below.
        transfer(uint8_t(0x10 + rng() % 0x20), bytes, rng() % 2 == 1);
        bus.stop().wait(30);
    }
    // The base block, read last (sigrok's edid decoder takes one block).
    transfer(0x50, {0x00}, false);
    transfer(0x50, block, true);
    bus.stop();
    bus.install();

    const std::vector<fakehost::ReportRow> rows = report();
    ASSERT_FALSE(m_items.empty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string vcd = dir.filePath("ddc.vcd").toStdString();
    ASSERT_TRUE(writeCaptureVcd(vcd));

    std::vector<std::string> theirBus;
    // sigrok also prints the direction as a text of its own. Our list folds it into the address
    // line, so the bare "Read" and "Write" are dropped before comparing.
    for (const std::string& s : ddcSigrok(tool, vcd, "i2c:scl=scl:sda=sda",
                                         "i2c=start:repeat-start:stop:ack:nack:address-read:address-write:"
                                         "data-read:data-write"))
        if (s != "Read" && s != "Write")
            theirBus.push_back(s);
    EXPECT_EQ(ddcOurBus(m_items), theirBus);

    const std::vector<std::string> theirEdid = ddcSigrok(tool, vcd, "i2c:scl=scl:sda=sda,edid", "edid");
    auto has = [&](const std::vector<std::string>& lines, const std::string& s) {
        return std::find(lines.begin(), lines.end(), s) != lines.end();
    };
    EXPECT_EQ(rowValue(rows, "ID Manufacturer Name"), "XYZ");
    EXPECT_TRUE(has(theirEdid, "XYZ"));
    EXPECT_TRUE(has(theirEdid, "Product 0x4321"));
    EXPECT_TRUE(has(theirEdid, "Serial 987654321"));
    EXPECT_TRUE(has(theirEdid, "Manufactured week 33, 2015"));
    EXPECT_EQ(rowValue(rows, "Week and Year of Manufacture or Model Year"), "Manufacture Year = 2015, Weeks 33");

    const std::vector<std::string> theirHdcp = ddcSigrok(tool, vcd, "i2c:scl=scl:sda=sda,hdcp", "hdcp");
    int bksv = 0;
    for (const std::string& s : theirHdcp)
        bksv += s.find("Bksv") != std::string::npos;
    EXPECT_EQ(bksv, 1);
    // Compared with sigrok's count, so a duplicated row on our side fails as well as a missing
    // one.
    EXPECT_EQ(labelCount(rows, "HDCP Receiver KSV(Bksv, Rd)"), bksv);

    // edid-decode on the 128 bytes our decoder read after the block's read address.
    if (QStandardPaths::findExecutable("edid-decode").isEmpty())
        GTEST_SKIP() << "edid-decode not installed";
    std::vector<uint8_t> read;
    // Walks back from the end, because the base block is the last read on the bus. Item k - 1 is
    // looked at only once item k is known to be a read/write item.
    for (size_t k = m_items.size(); k-- > 0;)
        if (m_items[k].type == ddc::kReadWrite && m_items[k].value == 1 && m_items[k - 1].value == 0x50) {
            // Collecting up to the end of the list is enough, as no transfer follows the block.
            for (size_t j = k; j < m_items.size(); ++j)
                if (m_items[j].type == ddc::kData)
                    read.push_back(uint8_t(m_items[j].value));
            break;
        }
    ASSERT_EQ(read, block);
    const auto theirs = ddctest::edidDecodeFields(read);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(theirs.at("Manufacturer"), rowValue(rows, "ID Manufacturer Name"));
    EXPECT_EQ(theirs.at("Made in"), "week 33 of 2015");
    // Compared as numbers, so the way the tool formats the serial does not matter.
    EXPECT_EQ(std::strtoul(theirs.at("Serial Number").c_str(), nullptr, 10), f.serial);
    EXPECT_EQ(rowValue(rows, "CheckSum").find("Error"), std::string::npos);
}

} // namespace

// The I2C record filter: each criterion alone, their order (the 10-bit test
// replaces the 7-bit one, a missing pattern still leaves the later tests),
// and records read back from the decoder's list.
#include "I2CWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/I2CRecords.h"
#include "engine/pa/protocols/i2c/cI2CFilter.h"

#include <functional>
#include <gtest/gtest.h>

using namespace i2ctest;

namespace {

// Address text as shown: "28", "28*", "155"; null for none.
PAReportRecord record(const char* address, int rw, std::vector<quint8> data) {
    // One zero flag per data byte, so the bytes count as acknowledged and the array has the length
    // that dataCount gives.
    std::vector<quint8> flags(data.size(), 0);
    I2CRecordFields f;
    f.kind = quint8(rw);
    f.status = 0;
    if (address) {
        QString a = QString::fromLatin1(address);
        // The star is noted and cut off before the digits are counted: "28*" gives addressNack
        // true, addressDigits 2 and address 0x28.
        f.addressNack = a.endsWith('*');
        if (f.addressNack)
            a.chop(1);
        f.addressDigits = quint8(a.size());
        f.address = a.toInt(nullptr, 16);
    }
    // The cases use 2 for a read and 3 for a write; the same number was stored as the kind above.
    f.rw = rw;
    f.data = data.data();
    f.nacks = flags.data();
    f.dataCount = int(data.size());
    f.ascii = "";
    PAReportRecord r;
    buildI2CRecord(f, r);
    return r;
}

// A record with nothing but information text. The remaining fields keep the defaults of
// I2CRecordFields, which is how the cases get a record with no address and no direction.
PAReportRecord legend() {
    I2CRecordFields f;
    f.info = "* = NACK";
    PAReportRecord r;
    buildI2CRecord(f, r);
    return r;
}

// One row of the table: set edits a blob that is already enabled, tenBit goes to matchRecord as
// its second argument, and keep is the expected answer, true when the record stays visible.
struct FilterCase {
    const char* name;
    std::function<void(I2CFilterBlob&)> set;
    PAReportRecord rec;
    bool tenBit;
    bool keep;
};

TEST(I2CFilter, MatchOrder) {
    const FilterCase cases[] = {
        {"disabled keeps everything",
         [](I2CFilterBlob& b) {
             // Undoes the enable that the loop sets first, so a 7-bit match that would otherwise
             // hide the record has no effect.
             b.header.enable = 0;
             b.address7On = 1;
             b.address7 = 0x28;
         },
         record("28", 3, {}), false, true},
        {"7-bit address hides a NACKed match",
         [](I2CFilterBlob& b) {
             // The record's star is not part of the comparison: "28*" is still address 0x28 and is
             // hidden.
             b.address7On = 1;
             b.address7 = 0x28;
         },
         record("28*", 3, {}), false, false},
        {"7-bit address keeps another",
         [](I2CFilterBlob& b) {
             b.address7On = 1;
             b.address7 = 0x28;
         },
         record("29", 3, {}), false, true},
        {"inverted 7-bit keeps the match",
         [](I2CFilterBlob& b) {
             b.address7On = 1;
             b.address7 = 0x28;
             // The Not flag swaps the result: address 0x28 now stays and other addresses are
             // hidden, as the next case shows with 0x29.
             b.address7Not = 1;
         },
         record("28", 3, {}), false, true},
        {"inverted 7-bit hides another",
         [](I2CFilterBlob& b) {
             b.address7On = 1;
             b.address7 = 0x28;
             b.address7Not = 1;
         },
         record("29", 3, {}), false, false},
        {"10-bit on: the 7-bit test is not made",
         [](I2CFilterBlob& b) {
             // Alone, this 7-bit criterion would hide the record. With address10On also set it is
             // skipped, and the record stays.
             b.address7On = 1;
             b.address7 = 0x28;
             b.address10On = 1;
             b.address10 = 0x155;
         },
         record("28", 3, {}), false, true},
        {"10-bit hides its address after a 10-bit record",
         [](I2CFilterBlob& b) {
             // The address equals the criterion and tenBit is true, so the record is hidden. The
             // next case differs in tenBit alone and keeps it.
             b.address10On = 1;
             b.address10 = 0x155;
         },
         record("155", 3, {}), true, false},
        {"10-bit test waits for a 10-bit record",
         [](I2CFilterBlob& b) {
             b.address10On = 1;
             b.address10 = 0x155;
         },
         record("155", 3, {}), false, true},
        {"data pattern found is hidden",
         [](I2CFilterBlob& b) {
             // The pattern 01 41 sits at the start of the data 01 41 07. A match with bytes left
             // over still counts as found.
             b.dataOn = 1;
             b.dataCount = 2;
             b.dataValues[0] = 0x01;
             b.dataValues[1] = 0x41;
         },
         record("28", 3, {0x01, 0x41, 0x07}), false, false},
        {"pattern longer than the data is not found",
         [](I2CFilterBlob& b) {
             // Two pattern bytes against one data byte: the equal first byte is not enough, so
             // nothing is found and the record stays.
             b.dataOn = 1;
             b.dataCount = 2;
             b.dataValues[0] = 0x01;
             b.dataValues[1] = 0x41;
         },
         record("28", 3, {0x01}), false, true},
        {"not found, then the direction test still hides",
         [](I2CFilterBlob& b) {
             b.dataOn = 1;
             b.dataCount = 2;
             b.dataValues[0] = 0x01;
             b.dataValues[1] = 0x41;
             // Same unmatched pattern as in the case before, but the missing match does not end
             // the tests. The direction value 3 equals the record's rw, and that hides it.
             b.hideWrite = 3;
         },
         record("28", 3, {0x01}), false, false},
        {"inverted pattern hides a record without data",
         [](I2CFilterBlob& b) {
             b.dataOn = 1;
             // Inverted, the criterion hides what lacks the pattern. A record with no bytes cannot
             // contain the value 5, so it is hidden too.
             b.dataNot = 1;
             b.dataCount = 1;
             b.dataValues[0] = 5;
         },
         record("28", 3, {}), false, false},
        {"hide reads", [](I2CFilterBlob& b) { b.hideRead = 2; }, record("28", 2, {1}), false, false},
        {"hide reads keeps writes", [](I2CFilterBlob& b) { b.hideRead = 2; }, record("28", 3, {1}), false,
         true},
        {"hide reads hides a continuation", [](I2CFilterBlob& b) { b.hideRead = 2; }, record(nullptr, 2, {1}),
         false, false},
        {"hide acknowledged addresses", [](I2CFilterBlob& b) { b.hideAddressAcked = 1; }, record("28", 3, {}),
         false, false},
        {"hide acknowledged keeps NACKed", [](I2CFilterBlob& b) { b.hideAddressAcked = 1; },
         record("28*", 3, {}), false, true},
        {"hide NACKed addresses", [](I2CFilterBlob& b) { b.hideAddressNacked = 1; }, record("28*", 3, {}),
         false, false},
        {"the legend has no direction and no address",
         [](I2CFilterBlob& b) {
             // Both address states are hidden here, yet the legend stays because it has no address
             // to be acknowledged or not.
             b.hideAddressAcked = 1;
             b.hideAddressNacked = 1;
         },
         legend(), false, true},
        {"nothing in use keeps the legend", [](I2CFilterBlob&) {}, legend(), false, true},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new filter per case keeps the criteria of one case out of the next. Enable is set
        // before c.set runs, so that a case can switch it off again.
        cI2CFilter filter(nullptr, nullptr);
        filter.blob().header.enable = 1;
        c.set(filter.blob());
        EXPECT_EQ(c.keep, filter.matchRecord(c.rec, c.tenBit));
    }
}

// Takes the filter through the protocol-level calls: store and read back the blob, decode two
// transfers into an attached list, then ask for the answer by row number.
TEST(I2CFilter, BlobAndRecordsFromTheDecoder) {
    PAProtocolInstance instance;
    createI2C(instance);
    I2CFilterBlob blob{};
    blob.header.size = 124;
    blob.header.enable = 1;
    blob.address7On = 1;
    blob.address7 = 0x28;
    blob.dataCount = 1000; // out of range in a stored blob: no pattern
    EXPECT_TRUE(protocolSetFilterBlob(&instance, &blob, 0));
    quint8 out[200] = {};
    // A buffer one byte short of the 124-byte blob gets 0 back; the full size is returned once the
    // buffer can hold it.
    EXPECT_EQ(0, protocolGetFilterBlob(&instance, out, 123, 0));
    ASSERT_EQ(124, protocolGetFilterBlob(&instance, out, sizeof out, 0));
    EXPECT_EQ(0x28, out[40]);
    EXPECT_EQ(0, out[120]);

    vQListRAM<PAReportRecord> list;
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    // The address byte carries the direction in its lowest bit: 0x50 is 0x28 shifted left by one
    // with write, and 0x52 is 0x29. With the legend in row 0 that makes three records.
    const Words w = {S(), B(0x50), P(), S(), B(0x52), P()};
    i2cProcessData(&instance, w.data(), int(w.size() * 4), 3);
    ASSERT_EQ(3u, list.size());
    EXPECT_TRUE(protocolPrepareFilter(&instance, 0));
    EXPECT_TRUE(protocolMatchRecord(&instance, 0, 0));  // legend
    EXPECT_FALSE(protocolMatchRecord(&instance, 1, 0)); // 28
    EXPECT_TRUE(protocolMatchRecord(&instance, 2, 0));  // 29
    EXPECT_TRUE(protocolMatchRecord(&instance, 3, 0));  // past the end
    // Row numbers outside the list, on either side, answer "keep".
    EXPECT_TRUE(protocolMatchRecord(&instance, -1, 0));

    // A null blob clears the filter; a blob of another size is refused.
    EXPECT_TRUE(protocolSetFilterBlob(&instance, nullptr, 0));
    // Row 1 was hidden a moment ago and shows again, so the address criterion is gone.
    EXPECT_TRUE(protocolMatchRecord(&instance, 1, 0));
    blob.header.size = 100;
    EXPECT_FALSE(protocolSetFilterBlob(&instance, &blob, 0));
}

// The address as the display text parsed back: a "*" anywhere drops the last
// character, and what does not parse reads as 0.
TEST(I2CFilter, TypedAddressReadsAsTheTextParsedBack) {
    // "2*8" loses its 8, leaving "2*", which does not parse: address 0 with NACK set. "055*"
    // becomes 055 and reads as 0x55, and "*" becomes empty and reads as 0.
    const char* const texts[] = {"28",  "28*", "055*",    "3FF",      "a5", "0",       "*",
                                 "2*8", "zz",  "1234567", "12345678", "",   "2\u00fc", "\u00fc*"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        PAReportRecord r;
        // The text goes straight into the address cell, so forms that are not a plain address can
        // be tried as well.
        r.cells.setText(kI2CCellAddress, text);
        QString hex = text;
        const bool star = text.contains('*');
        if (star)
            hex.chop(1);
        bool ok = false;
        const int expected = hex.toInt(&ok, 16);
        int address = -1;
        bool nack = false;
        // The return value tells whether the cell holds text, not whether it parses: "zz" returns
        // true with address 0.
        EXPECT_EQ(!text.isEmpty(), i2cRecordAddress(r, &address, &nack));
        EXPECT_EQ(ok ? expected : 0, address);
        EXPECT_EQ(star, nack);
    }
    PAReportRecord none;
    int address = -1;
    // The start values -1 and true are the opposite of what is expected, so outputs left unwritten
    // would fail the checks.
    bool nack = true;
    EXPECT_FALSE(i2cRecordAddress(none, &address, &nack));
    EXPECT_EQ(0, address);
    EXPECT_FALSE(nack);
}

// Records judged in place, as the hide worker hands them over, get the
// answer the row test gives: short and long transfers (past what a record
// holds inline), NACKed addresses, each criterion.
TEST(I2CFilter, ListedRecordsJudgedAsTheRowTestJudgesThem) {
    PAProtocolInstance instance;
    createI2C(instance);
    vQListRAM<PAReportRecord> list;
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    Words w;
    for (int t = 0; t < 24; ++t) {
        w.push_back(S());
        // Addresses cycle through 0x28, 0x29 and 0x2A, odd transfers are reads, and transfers 4,
        // 9, 14 and 19 have their address NACKed.
        w.push_back(B(((0x28 + t % 3) << 1) | (t & 1), t % 5 == 4));
        // Lengths run 0, 1, 2 and then a long one: 27 bytes for t = 3, up to 47 for t = 23.
        const int n = t % 4 == 3 ? 24 + t : t % 4; // some past the inline cells
        for (int k = 0; k < n; ++k)
            w.push_back(B(k == 0 ? 0x01 : (k == 1 ? 0x41 : k), k == n - 1));
        w.push_back(P());
    }
    i2cProcessData(&instance, w.data(), int(w.size() * 4), 3);
    ASSERT_GT(list.size(), 24u);
    // Confirms that the data does include records whose cells left the inline storage; without
    // one, the comparison below would miss that path.
    bool spilled = false;
    for (quint64 i = 0; i < list.size(); ++i)
        spilled = spilled || list.at(i)->cells.isSpilled();
    EXPECT_TRUE(spilled);

    auto* filter = static_cast<cI2CFilter*>(instance.filter);
    // Judging in place is accepted for the list attached to the instance and refused for a
    // different one.
    EXPECT_TRUE(filter->canMatchListed(&list, 0));
    vQListRAM<PAReportRecord> other;
    EXPECT_FALSE(filter->canMatchListed(&other, 0));
    const std::function<void(I2CFilterBlob&)> settings[] = {
        [](I2CFilterBlob&) {},
        [](I2CFilterBlob& b) { b.address7On = 1, b.address7 = 0x29; },
        [](I2CFilterBlob& b) { b.address7On = 1, b.address7 = 0x29, b.address7Not = 1; },
        [](I2CFilterBlob& b) { b.address10On = 1, b.address10 = 0x28; },
        [](I2CFilterBlob& b) { b.hideRead = 2; },
        [](I2CFilterBlob& b) { b.hideWrite = 3, b.hideAddressNacked = 1; },
        [](I2CFilterBlob& b) { b.hideAddressAcked = 1; },
        [](I2CFilterBlob& b) { b.dataOn = 1, b.dataCount = 2, b.dataValues[0] = 1, b.dataValues[1] = 0x41; },
        [](I2CFilterBlob& b) { b.dataOn = 1, b.dataCount = 1, b.dataValues[0] = 1, b.dataNot = 1; },
    };
    for (size_t k = 0; k < std::size(settings); ++k) {
        SCOPED_TRACE(k);
        // Clears the criteria of the previous round. Enable is set afterwards because clearing
        // would reset it.
        filter->setFilter(nullptr, 0);
        filter->blob().header.enable = 1;
        settings[k](filter->blob());
        int hidden = 0;
        for (quint64 i = 0; i < list.size(); ++i) {
            const bool keep = protocolMatchRecord(&instance, int(i), 0);
            hidden += !keep;
            // The answer by row number is the reference, and the answer for the record itself must
            // equal it.
            ASSERT_EQ(keep, filter->matchListed(*list.at(i), 0)) << i;
        }
        // Guards against two paths that agree just because both keep everything: the remaining
        // settings must hide at least one record, as address 0x29 does with transfer 1.
        if (k > 0 && k != 3) // 7-bit transfers: the 10-bit test is not made
            EXPECT_GT(hidden, 0);
        // The criteria are still in the blob; switching enable off alone must bring record 1 back.
        filter->blob().header.enable = 0;
        EXPECT_TRUE(filter->matchListed(*list.at(1), 0));
    }
}

} // namespace

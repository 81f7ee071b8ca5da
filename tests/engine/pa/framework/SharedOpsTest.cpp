// The row operations that protocol modules share: each reaches the right
// part of the instance (the secondary one for two-report rows), answers a
// missing instance safely, and registering a module row keeps the slots an
// earlier registration filled.
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <gtest/gtest.h>

class QWidget;
#include <cstring>

namespace {

struct Blob {
    PAParamHeader header;
    quint8 fields[8];
};
class cPortParam : public cProtocolParam {
public:
    // extPort is set after initBlobHeader, which initialises the header and could overwrite it.
    // The 1 is what the port selection test expects in its first byte.
    cPortParam() : cProtocolParam(&blob) {
        initBlobHeader(&blob, sizeof blob, true);
        blob.header.extPort = 1;
    }
    // Notes the instance and answers len + 1, so the test can see that both arguments were passed
    // on and the result came back.
    int getLADecodeSettings(PAProtocolInstance* in, void*, unsigned len, int**, void*) override {
        seen = in;
        return int(len) + 1;
    }
    Blob blob;
    PAProtocolInstance* seen = nullptr;
};

struct FilterBlob {
    PAFilterHeader header;
    qint32 condition;
};
class cCountingFilter : public cProtocolFilter {
public:
    explicit cCountingFilter(PAProtocolInstance* in) : cProtocolFilter(in, &blob) { setFilter(nullptr, 0); }
    // Null resets the blob to an empty filter of full size; the constructor uses this path to get
    // a valid header. Other sources go to the base, which checks them.
    bool setFilter(const void* src, int which) override {
        if (src)
            return cProtocolFilter::setFilter(src, which);
        resetBlob(sizeof blob);
        return true;
    }
    bool prepare(int) override {
        ++prepared;
        return true;
    }
    // Keeps even indexes only, so a refusal of index 3 proves that this filter was really asked.
    bool match(int index, int) override { return index % 2 == 0; }
    FilterBlob blob;
    int prepared = 0;
};

class cCountingStat : public cProtocolStat {
public:
    using cProtocolStat::cProtocolStat;
    // Only counts; a reset is expected to call it once on each of the two statistics.
    void rebuild() override { ++rebuilt; }
    void finishCapture() override {}
    int rebuilt = 0;
};

// The word handlers do nothing, as the test uses only the list of marked records that the base
// keeps.
class cPendingDecoder : public cPAFWData {
public:
    using cPAFWData::cPAFWData;
    void processWord() override {}
    void emitRecord() override {}
};

// Every part is held twice: through the base pointer the shared operations go by, and through a
// typed pointer that lets the test read its counters and blob.
struct TwoReportInstance : PAProtocolInstance {
    TwoReportInstance() {
        param = p = new cPortParam;
        filter = f1 = new cCountingFilter(this);
        filter2 = f2 = new cCountingFilter(this);
        stat = s1 = new cCountingStat(this);
        stat2 = s2 = new cCountingStat(this);
        decoder = d = new cPendingDecoder(this);
    }
    cPortParam* p;
    cCountingFilter* f1;
    cCountingFilter* f2;
    cCountingStat* s1;
    cCountingStat* s2;
    cPendingDecoder* d;
};

} // namespace

TEST(SharedOps, ReachTheInstancePartsAndPickTheReport) {
    TwoReportInstance in;
    // One-report entries ignore which; the pair entries take report 1 apart.
    EXPECT_EQ(protocolGetStatList(&in, 1), protocolGetStatList(&in, 0));
    EXPECT_EQ(pairGetStatList(&in, 0), protocolGetStatList(&in, 0));
    // Compares list pointers, so it relies on snapshot giving the same list again when nothing has
    // changed in between.
    EXPECT_EQ(pairGetStatList(&in, 1), in.s2->snapshot(&in));
    EXPECT_NE(pairGetStatList(&in, 1), pairGetStatList(&in, 0));

    // Goes to report 1 alone: the second filter takes condition 7 while the first stays disabled.
    FilterBlob on = {{int(sizeof(FilterBlob)), 1}, 7};
    ASSERT_TRUE(pairSetFilterBlob(&in, &on, 1));
    EXPECT_EQ(in.f2->blob.condition, 7);
    EXPECT_EQ(in.f1->blob.header.enable, 0);
    FilterBlob out = {};
    EXPECT_EQ(pairGetFilterBlob(&in, &out, sizeof out, 1), int(sizeof out));
    EXPECT_EQ(out.condition, 7);
    // One byte too few copies nothing and answers 0 instead of a truncated blob.
    EXPECT_EQ(pairGetFilterBlob(&in, &out, sizeof out - 1, 1), 0);
    EXPECT_TRUE(pairPrepareFilter(&in, 1));
    EXPECT_EQ(in.f2->prepared, 1);
    EXPECT_EQ(in.f1->prepared, 0);
    EXPECT_FALSE(pairMatchRecord(&in, 3, 1));

    // A blob of another size changes nothing; null empties the filter.
    struct {
        PAFilterHeader header;
    } small = {{8, 1}};
    EXPECT_FALSE(protocolSetFilterBlob(&in, &small, 0));
    ASSERT_TRUE(protocolSetFilterBlob(&in, &on, 0));
    EXPECT_EQ(in.f1->blob.header.enable, 1);
    EXPECT_TRUE(protocolSetFilterBlob(&in, nullptr, 0));
    // The emptied filter is off but keeps its full size in the header, so it remains a well-formed
    // blob.
    EXPECT_EQ(in.f1->blob.header.enable, 0);
    EXPECT_EQ(in.f1->blob.header.size, int(sizeof(FilterBlob)));

    // Filled with 9 so that bytes left unwritten would show: the call must write extPort, 1, into
    // the first byte and zero the other three. A buffer of one byte is refused below.
    char port[4] = {9, 9, 9, 9};
    EXPECT_TRUE(protocolGetPortSelection(&in, port, sizeof port));
    // The length is given because the zero bytes would otherwise end the string after the first
    // character.
    EXPECT_EQ(QByteArray(port, 4), QByteArray("\x01\0\0\0", 4));
    EXPECT_FALSE(protocolGetPortSelection(&in, port, 1));

    EXPECT_EQ(protocolGetLADecodeSettings(&in, nullptr, 389, nullptr, nullptr), 390);
    EXPECT_EQ(in.p->seen, &in);
    EXPECT_EQ(protocolGetParamData(&in), static_cast<void*>(&in.p->blob));
    EXPECT_EQ(protocolGetFWData(&in), in.d);

    // Gives the reset something to drop; without a marked record the empty list below would prove
    // nothing.
    in.d->addMarkedRecord(4);
    protocolResetInstance(&in);
    EXPECT_TRUE(in.d->markedRecords(0).isEmpty());
    EXPECT_EQ(in.s1->rebuilt, 1);
    EXPECT_EQ(in.s2->rebuilt, 1);
}

TEST(SharedOps, MissingInstanceAnswersNothingThere) {
    // Starts at 5 because the port selection has to clear the buffer even when it answers false
    // for a null instance.
    char port[2] = {5, 5};
    int blob = 0;
    EXPECT_EQ(protocolGetParamBlob(nullptr, &blob, 4), 0);
    EXPECT_FALSE(protocolSetParamBlob(nullptr, &blob));
    EXPECT_EQ(protocolGetParamData(nullptr), nullptr);
    EXPECT_FALSE(protocolGetPortSelection(nullptr, port, 2));
    EXPECT_EQ(port[0], 0);
    EXPECT_EQ(protocolGetStatList(nullptr, 0), nullptr);
    EXPECT_EQ(pairGetStatList(nullptr, 1), nullptr);
    EXPECT_EQ(pairGetFilterBlob(nullptr, &blob, 4, 1), 0);
    // Matching is the exception among the null answers: without an instance there is no filter, so
    // the record is kept.
    EXPECT_TRUE(protocolMatchRecord(nullptr, 0, 0));
    EXPECT_TRUE(pairMatchRecord(nullptr, 0, 1));
    EXPECT_EQ(protocolGetLADecodeSettings(nullptr, nullptr, 0, nullptr, nullptr), 0);
    // These two return nothing; the check is that null passes through them without a crash.
    protocolAttachOutputs(nullptr, nullptr, nullptr, nullptr, nullptr);
    protocolResetInstance(nullptr);
}

namespace {
// Never called here. Only its address matters, to recognise the slot after the second
// registration.
QWidget* settingsPage(PAProtocolInstance*) {
    return nullptr;
}
int create(PAProtocolInstance*, int) {
    return 1;
}
} // namespace

TEST(SharedOps, RegisteringKeepsSlotsFilledEarlier) {
    constexpr int kCode = 116; // a row no module of this program fills yet
    // A copy, not a reference: the registrations below change the row itself, and the old contents
    // are needed to put it back at the end.
    const PAProtocolOps before = *paBuiltinProtocolRow(kCode);
    PAProtocolOps widgets = before;
    widgets.CreateSettingDlg = settingsPage;
    ASSERT_TRUE(paRegisterProtocolOps(widgets));

    // The shared row brings the common operations but not the settings page registered above, so
    // the module registration must fill in its own slots without emptying that one.
    PAProtocolOps row = paSharedOpsRow(kCode);
    row.CreateInstance = create;
    ASSERT_TRUE(paRegisterModuleOps(row));
    const PAProtocolOps* now = paBuiltinProtocolRow(kCode);
    EXPECT_EQ(now->CreateSettingDlg, &settingsPage);
    EXPECT_EQ(now->CreateInstance, &create);
    EXPECT_EQ(now->GetFilterBlob, &protocolGetFilterBlob);
    EXPECT_EQ(now->GetRecordTypeName, &protocolEmptyTypeName);
    // No row exists for this code, so the registration is refused and adds nothing.
    EXPECT_FALSE(paRegisterModuleOps(paSharedOpsRow(12345)));
    // The table outlives this test, so the copied row goes back for the tests that follow.
    paRegisterProtocolOps(before);
}

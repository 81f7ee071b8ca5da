// A dialog that lays out its own frame over a declaration: its controls
// found by their names (a channel's "CH n" label, radio buttons of a choice,
// a radio button standing for its own bit), the record or the defaults shown
// with the values handed to the hook, Default storing nothing, Cancel leaving
// every byte and OK storing through the declaration with the hook's values.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DeclaredFrameDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

using namespace vqplugin;

// Drives the declared dialog base through a small subclass whose widgets are built by hand. The
// rows say where each setting lives in the record, FrameDlg creates controls whose object names
// match the row and choice names, and bindDeclared ties the two together. Values then travel as
// one vector indexed by row: shown receives it when the dialog opens or takes its defaults, and
// adjustStored changes it on the way to the record. The fixture owns that record, so the tests
// read it back after accept or reject.
const SettingChoice kFrameModes[] = {{"Slow", "slow"}, {"Fast", "fast"}};
// These index the value vector passed to shown and adjustStored, so they must keep the order of
// kFrameRows. The fixed role count row comes last and has no enumerator.
enum { kFrameRowChannel, kFrameRowInvert, kFrameRowMode, kFrameRowHigh, kFrameRowLow, kFrameRowRate };
const Setting kFrameRows[] = {
    channelSetting("channel", "Data", 0, 1),
    checkSetting("invert", "Invert", wordBits(0, 0, 1), false),
    radioSetting("Mode", wordBits(0, 4, 2), 1, kFrameModes, 2),
    // Each edge keeps a bit of its own.
    checkSetting("high", "High", wordBits(0, 8, 1), false),
    checkSetting("low", "Low", wordBits(0, 9, 1), true),
    // An entry of the dialog's own.
    numberSetting(nullptr, "Rate", wordBits(1), 9600, 1, 1000000, nullptr),
    fixedSetting(roleCountBits(), 1),
};
const SettingsDeclaration kFrameSettings = {
    "Frame", kFrameRows, int(std::size(kFrameRows)), 0, 1, 0x3u, flagBits(0), 1, {0, 1, 2, 3}, nullptr};

class FrameDlg : public DeclaredFrameDlg {
public:
    // Every control must exist, and rate must be assigned, before bindDeclared runs: it looks the
    // controls up by name and leads to shown, which writes into rate.
    explicit FrameDlg(DecodeDataSetting* c) : DeclaredFrameDlg(c, kFrameSettings, nullptr) {
        auto* top = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 named(new QSpinBox(this), QStringLiteral("channel")),
                 named(new QLabel(this), QStringLiteral("channelText")),
                 named(new QCheckBox(this), QStringLiteral("invert")),
                 named(new QRadioButton(this), QStringLiteral("slow")),
                 named(new QRadioButton(this), QStringLiteral("fast")),
                 rate = named(new QLineEdit(this), QStringLiteral("rate"))})
            top->addWidget(w);
        // Qt makes radio buttons with the same parent exclusive. A parent of their own keeps high
        // and low apart from slow and fast; otherwise checking low would uncheck fast.
        auto* edges = new QWidget(this);
        auto* edgeRow = new QVBoxLayout(edges);
        edgeRow->addWidget(named(new QRadioButton(edges), QStringLiteral("high")));
        edgeRow->addWidget(named(new QRadioButton(edges), QStringLiteral("low")));
        top->addWidget(edges);
        bindDeclared();
    }
    // Searches nested children too, so it finds the buttons inside edges. It gives null when the
    // name or the type does not match.
    template <class T> T* get(const char* name) const { return findChild<T*>(QLatin1String(name)); }

    QLineEdit* rate = nullptr;
    std::vector<int32_t> lastShown;
    bool lastFromRecord = false;

protected:
    void shown(const std::vector<int32_t>& values, bool record) override {
        lastShown = values;
        lastFromRecord = record;
        rate->setText(QString::number(values[kFrameRowRate]));
    }
    // The rate row has no control name, so the text has to be copied into its slot here. toInt
    // gives 0 for text that is not a number.
    void adjustStored(std::vector<int32_t>& values) const override {
        values[kFrameRowRate] = rate->text().toInt();
    }
};

class DeclaredFrame : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        // Eight channels make 7 the highest one that can be shown, which is why a stored 20 opens
        // as 7.
        m_ctx.channelCount = 8;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(DeclaredFrame, OpensOnTheRecordOrTheDefaults) {
    const struct {
        const char* name;
        uint16_t flags;
        int channel;
        int shownChannel;
        const char* label;
        bool invert, fast, high, low, fromRecord;
        int rate;
    } kCases[] = {
        {"no stored settings: the defaults", 0, 5, 1, " CH 1", false, true, false, true, false, 9600},
        {"stored: its channel (past the last: the last), bits and entry", 1, 20, 7, " CH 7", true, false, true,
         false, true, 1234},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_ctx.settingsFlags = c.flags;
        m_ctx.roleChannels[0] = c.channel;
        // The words are filled in both cases. With flag bit 0 clear they must be ignored, so the
        // first case still shows fast, low and 9600.
        m_ctx.settingWords[0] = 0x101; // invert, mode 0 (slow), high edge only
        m_ctx.settingWords[1] = 1234;
        FrameDlg d(&m_ctx);
        EXPECT_EQ(d.get<QSpinBox>("channel")->value(), c.shownChannel);
        EXPECT_EQ(d.get<QLabel>("channelText")->text().toStdString(), c.label);
        EXPECT_EQ(d.get<QCheckBox>("invert")->isChecked(), c.invert);
        EXPECT_EQ(d.get<QRadioButton>("fast")->isChecked(), c.fast);
        EXPECT_EQ(d.get<QRadioButton>("slow")->isChecked(), !c.fast);
        EXPECT_EQ(d.get<QRadioButton>("high")->isChecked(), c.high);
        EXPECT_EQ(d.get<QRadioButton>("low")->isChecked(), c.low);
        EXPECT_EQ(d.lastFromRecord, c.fromRecord);
        EXPECT_EQ(d.rate->text().toInt(), c.rate);
    }
}

TEST_F(DeclaredFrame, DefaultStoresNothingCancelKeepsEveryByteOkStores) {
    m_ctx.settingsFlags = 1;
    m_ctx.roleChannels[0] = 3;
    m_ctx.settingWords[0] = 0x101;
    m_ctx.settingWords[1] = 50;
    m_ctx.settingWords[2] = 77; // not the declaration's
    m_ctx.dialogResult = 0;
    // Taken after all fields are set, so the byte comparisons below cover the whole record.
    const DecodeDataSetting before = m_ctx;
    {
        FrameDlg d(&m_ctx);
        d.onDefault();
        EXPECT_FALSE(d.lastFromRecord);
        EXPECT_EQ(d.get<QSpinBox>("channel")->value(), 1);
        EXPECT_TRUE(d.get<QRadioButton>("low")->isChecked());
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0) << "Default stores nothing";
        d.reject();
        EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
        // Cancel reports through dialogResult, so that field is put back before comparing; any
        // other difference would be a stored value.
        m_ctx.dialogResult = 0;
        EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0);
    }
    FrameDlg d(&m_ctx);
    d.get<QSpinBox>("channel")->setValue(6);
    EXPECT_EQ(d.get<QLabel>("channelText")->text(), QStringLiteral(" CH 6"));
    // The record opened with high checked. Checking low clears high through their shared parent,
    // so bit 8 goes off as bit 9 goes on.
    d.get<QRadioButton>("low")->setChecked(true);
    d.get<QRadioButton>("fast")->setChecked(true);
    d.rate->setText(QStringLiteral("4800"));
    d.accept();
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 6);
    // Bit 0 is invert, mode 1 at bit 4 adds 0x10 and low at bit 9 adds 0x200, giving 0x211.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x211u); // invert, fast, low edge only
    EXPECT_EQ(m_ctx.settingWords[1], 4800);
    EXPECT_EQ(m_ctx.settingWords[2], 77);
}

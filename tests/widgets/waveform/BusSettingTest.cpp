// The bus dialog on a record: defaults, Quick Setup from an MSB channel with
// wrap-around, swapping, growing and shrinking, and what OK writes.
#include "widgets/waveform/LaBusSetting.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Copies the channels out of the record, so the result stays valid after freeChInfo().
QVector<int> list(const CHINFO& r) {
    return QVector<int>(r.piChList, r.piChList + r.iChCount);
}

// Goes from button 0 up to the last visible one. Unswapped, that runs from the least to the most
// significant channel.
QVector<int> shown(const LaBusSetting& d) {
    QVector<int> v;
    for (int i = 0; i < d.signalCount(); ++i)
        v << d.channelAt(i);
    return v;
}

TEST(BusSetting, DefaultIsEightChannelsFromZero) {
    CHINFO r{};
    r.dwFlags = CHF_EXPANDED | CHF_INVERSE;
    // The record has no channels and no CHF_CUSTOM_CHANNELS, which gives the eight defaults and
    // Quick Setup.
    LaBusSetting d(&r, 16, nullptr);
    EXPECT_TRUE(d.quickSetup());
    EXPECT_EQ(shown(d), (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(d.channelButton(7)->isEnabled()); // only the MSB in Quick Setup
    EXPECT_FALSE(d.channelButton(6)->isEnabled());
    d.on_pbOK_clicked();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(list(r), (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(r.dwFlags, 0u); // flags rebuilt: the expanded state goes
    freeChInfo(r);
}

TEST(BusSetting, QuickSetupFollowsTheMsbAndWraps) {
    CHINFO r{};
    LaBusSetting d(&r, 16, nullptr);
    QAction* two = d.channelMenu(7)->actions().at(2);
    // Emitted by hand in place of opening the menu. With channel 2 as MSB of eight signals, the
    // lowest is 2 - 7 = -5, which wraps to 11 among 16 channels.
    emit d.channelMenu(7)->triggered(two);
    EXPECT_EQ(shown(d), (QVector<int>{11, 12, 13, 14, 15, 0, 1, 2}));
    d.on_bnAddSignal_clicked(); // the next channel above the old MSB
    EXPECT_EQ(d.channelAt(8), 3);
    d.on_bnDelSignal_clicked();
    d.on_bnBusHLSwap_clicked();
    EXPECT_TRUE(d.swapped());
    EXPECT_EQ(shown(d), (QVector<int>{2, 1, 0, 15, 14, 13, 12, 11}));
    d.on_bnAddSignal_clicked(); // swapped: one below the old MSB
    EXPECT_EQ(d.channelAt(8), 10);
    // Nine signals are left at this point, so 20 deletions run well past the lower limit of two.
    for (int k = 0; k < 20; ++k)
        d.on_bnDelSignal_clicked();
    EXPECT_EQ(d.signalCount(), 2);
    d.on_pbOK_clicked();
    EXPECT_EQ(r.iChCount, 2);
    EXPECT_EQ(r.dwFlags, quint32(CHF_SWAP_MSB_LSB));
    freeChInfo(r);
}

TEST(BusSetting, UserDefinedKeepsAndReversesTheVisibleChannels) {
    CHINFO r{};
    const qint32 ch[] = {5, 9, 1};
    setChannels(r, ch, 3);
    r.dwFlags = CHF_CUSTOM_CHANNELS;
    LaBusSetting d(&r, 16, nullptr);
    EXPECT_FALSE(d.quickSetup());
    EXPECT_EQ(shown(d), (QVector<int>{5, 9, 1}));
    EXPECT_EQ(d.channelAt(3), 2); // continuation above the list
    EXPECT_TRUE(d.channelButton(0)->isEnabled());
    d.on_bnBusHLSwap_clicked();
    EXPECT_EQ(shown(d), (QVector<int>{1, 9, 5}));
    // Only the three visible entries are reversed. The hidden fourth keeps the 2 it got as 1 + 1
    // and is not derived again from the new last channel, 5.
    EXPECT_EQ(d.channelAt(3), 2);
    d.on_pbCancel_clicked();
    EXPECT_EQ(list(r), (QVector<int>{5, 9, 1})); // untouched without OK
    // Cancel leaves the dialog's own state alone, so calling the OK slot afterwards still writes
    // the swapped list.
    d.on_pbOK_clicked();
    EXPECT_EQ(list(r), (QVector<int>{1, 9, 5}));
    EXPECT_EQ(r.dwFlags, quint32(CHF_CUSTOM_CHANNELS | CHF_SWAP_MSB_LSB));
    freeChInfo(r);
}

TEST(BusSetting, RecordWiderThanTheButtonsIsCut) {
    CHINFO r{};
    QVector<qint32> ch(100);
    for (int i = 0; i < 100; ++i)
        ch[i] = i;
    setChannels(r, ch.constData(), ch.size());
    r.dwFlags = CHF_CUSTOM_CHANNELS;
    // With 128 channels on offer, the cut to 64 comes from the number of buttons and not from the
    // channel range.
    LaBusSetting d(&r, 128, nullptr);
    EXPECT_EQ(d.signalCount(), 64);
    d.on_bnAddSignal_clicked();
    EXPECT_EQ(d.signalCount(), 64);
    freeChInfo(r);
}

} // namespace

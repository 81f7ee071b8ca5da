// The Address Configuration dialog offscreen: filled from the default file,
// edited, accepted into the settings and the file; addresses its box cannot
// show kept; a failed write reported.
#include "widgets/foundation/vQMessageBox.h"
#include "engine/pa/protocols/mctp/MCTPAddressConfig.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "widgets/pa/protocols/mctp/MCTPAddressDlg.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Drives the address dialog through its table, buttons and accept(), then checks where the result
// lands. The rows come from the settings or, when those are empty, from the address file in the
// given folder; accept() puts them back into the same settings object and writes the file. The
// settings therefore have to outlive the dialog. Both tests start from settings whose bytes are
// all zero but for transportVariant.
MCTPSettings emptySettings() {
    MCTPSettings s;
    std::memset(&s, 0, sizeof s);
    s.transportVariant = 1;
    return s;
}

TEST(MCTPAddressDlg, DefaultFileEditedAndAccepted) {
    QTemporaryDir dir;
    MCTPSettings s = emptySettings();
    ASSERT_TRUE(mctpWriteAddressFile(s, dir.path())); // the default ranges
    MCTPAddressDlg dlg(s, dir.path());
    EXPECT_EQ(QStringLiteral("Address Configuration"), dlg.windowTitle());
    // Addresses 2Ch to 4Bh give 32 rows and 7Ch to 7Fh four more, in rising order, so row 34 is
    // 7Eh and row 35, removed below, is 7Fh.
    ASSERT_EQ(36, dlg.table()->rowCount());
    EXPECT_EQ(QStringLiteral("36 device(s) configured."), dlg.statusLabel()->text());
    EXPECT_EQ(0x2C, dlg.rowAddress(0));
    EXPECT_EQ(1, dlg.rowType(0));
    EXPECT_EQ(0x7E, dlg.rowAddress(34)); // beyond the box's range, shown as it is
    // Type 2 keeps the address an endpoint and becomes its override; type 0 moves it to the static
    // map.
    dlg.setRowType(0, 2);
    dlg.setRowType(1, 0);
    dlg.table()->setCurrentCell(35, 0);
    dlg.removeButton()->click();
    EXPECT_EQ(35, dlg.table()->rowCount());
    dlg.accept();
    EXPECT_EQ(QDialog::Accepted, dlg.result());

    EXPECT_TRUE(mctpMapHas(s.mctpAddrMap, 0x2C));
    EXPECT_EQ(2, s.addrKindOverride[0x2C]);
    EXPECT_TRUE(mctpMapHas(s.staticI2CAddrMap, 0x2D));
    EXPECT_FALSE(mctpMapHas(s.mctpAddrMap, 0x2D));
    EXPECT_EQ(1, s.addrKindOverride[0x30]);
    EXPECT_TRUE(mctpMapHas(s.mctpAddrMap, 0x7E)); // kept, not clamped to 77h
    EXPECT_FALSE(mctpMapHas(s.mctpAddrMap, 0x7F));
    EXPECT_FALSE(mctpMapHas(s.mctpAddrMap, 0x77));
    QFile f(dir.filePath("mctp_address.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("0x2D,StaticI2C\r\n"));
    EXPECT_TRUE(text.contains("0x7F,Reserved\r\n"));
    EXPECT_TRUE(text.contains("0x7E,VENDOR_IANA\r\n"));
}

TEST(MCTPAddressDlg, AddRemoveStatusAndFailedWrite) {
    QTemporaryDir dir;
    MCTPSettings s = emptySettings();
    const QString missing = dir.filePath("missing");
    MCTPAddressDlg dlg(s, missing);
    EXPECT_EQ(0, dlg.table()->rowCount());
    EXPECT_EQ(QStringLiteral("No devices configured \u2014 decoder uses MCTP spec defaults."),
              dlg.statusLabel()->text());
    dlg.addButton()->click();
    dlg.addButton()->click();
    ASSERT_EQ(2, dlg.table()->rowCount());
    EXPECT_EQ(0x08, dlg.rowAddress(0));
    EXPECT_EQ(0x09, dlg.rowAddress(1));
    EXPECT_EQ(1, dlg.rowType(1));
    EXPECT_EQ(QStringLiteral("2 device(s) configured."), dlg.statusLabel()->text());
    QString shown;
    // The hook holds a reference to the local shown and would outlive it, hence the empty hook set
    // after accept().
    vQMessageBox::setTestHook([&shown](QMessageBox& box) {
        shown = box.text();
        return vQMessageBox::answerDefault(box);
    });
    dlg.accept();
    vQMessageBox::setTestHook({});
    EXPECT_TRUE(shown.contains(QStringLiteral("mctp_address.txt"))) << shown.toStdString();
    // The settings take the rows even though the file could not be written.
    EXPECT_TRUE(mctpMapHas(s.mctpAddrMap, 0x08));
    EXPECT_TRUE(mctpMapHas(s.mctpAddrMap, 0x09));

    // Every address of the box's range taken: a new row takes 30h.
    MCTPSettings full = emptySettings();
    // Static entries block an address just as endpoints do, so nothing from 08h to 77h is free.
    for (int a = 0x08; a <= 0x77; ++a)
        mctpMapSet(full.staticI2CAddrMap, a);
    MCTPAddressDlg all(full, dir.path());
    all.addButton()->click();
    EXPECT_EQ(0x30, all.rowAddress(all.table()->rowCount() - 1));
}

} // namespace

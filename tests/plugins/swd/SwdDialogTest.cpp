// The settings dialog through its object: defaults, the AP page's rules, the
// filter page and the words OK writes; Cancel through the ConfigDialog export.
#include "SwdPlugin.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/swd/cVqDlgSWD.h"
#include "widgets/plugins/CColorPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <cstring>

namespace {

class SwdDialogTest : public SwdPluginTest {
protected:
    template <class T> static T* child(QWidget* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QListWidgetItem* item(cVqDlgSWD& d, const QString& text) {
        const auto found = d.filterPage()->list()->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_F(SwdDialogTest, DefaultButtonAndOkWords) {
    m_ctx.settingsFlags = 0; // nothing stored: the dialog opens on its defaults
    memset(m_ctx.settingWords, 0x55, 12);
    const DecodeDataSetting before = m_ctx;
    cVqDlgSWD d(&m_ctx);
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof m_ctx), 0) << "opening changes nothing";
    EXPECT_EQ(d.windowTitle(), QStringLiteral("SWD Parameter Settings"));
    const QSize hint = d.sizeHint();
    
    EXPECT_LE(hint.width(), 1024);
    EXPECT_LE(hint.height(), 768);
    child<QCheckBox>(&d, "glitchFilter")->setChecked(true);
    d.accept();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x02820000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x3765210Bu);
    // DATA PARITY takes Parity's colour; the mask's bits 0-1 name the AP type
    // its checks belong to (Other), every register is shown.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0xFFFFE584u);
    EXPECT_EQ(m_ctx.settingsFlags, 3u);
    EXPECT_EQ(m_ctx.roleCount, 2u);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(SwdDialogTest, ControlsLoadAndStoreEveryOption) {
    m_ctx.settingsFlags = 3;
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[1] = 9;
    // Cursor A to B, MSB first, CtrlSel 1, bank 6 known, DP bits, MEM-AP,
    // little, AP bits, TAR packed, 16 bits, byte lanes, filter bit 20.
    const uint32_t option = 0x32u | 1u << 8 | 1u << 9 | 6u << 10 | 1u << 14 | 1u << 15 | 0u << 16 | 1u << 18 |
                            1u << 19 | 2u << 20 | 1u << 22 | 1u << 24 | 1u << 25;
    m_ctx.settingWords[0] = int32_t(option);
    m_ctx.settingWords[1] = int32_t(0x01234567u);
    m_ctx.settingWords[2] = int32_t(0xABCDE000u | 0x99Au);
    cVqDlgSWD d(&m_ctx);
    EXPECT_EQ(child<QLabel>(&d, "bankLabel")->text(), QStringLiteral("Bank 6"));
    EXPECT_EQ(child<QLabel>(&d, "ctrlSelLabel")->text(), QStringLiteral("CtrlSel 1"));
    EXPECT_EQ(child<QLabel>(&d, "clockLabel")->text(), QStringLiteral(" CH 5"));
    EXPECT_TRUE(child<QComboBox>(&d, "endian")->isEnabled());
    m_ctx.settingsFlags = 1; // the glitch box was checked: unchecking switches it off
    child<QCheckBox>(&d, "glitchFilter")->setChecked(false);
    d.accept();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), option);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x01234567u);
    // Kind 10 follows the Parity picker (kind 4 = 3).
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0xABCDE000u | 0x39Au);
    EXPECT_EQ(m_ctx.roleChannels[0], 5);
    EXPECT_EQ(m_ctx.roleChannels[1], 9);
    EXPECT_EQ(m_ctx.settingsFlags & 2u, 0u);
}

TEST_F(SwdDialogTest, ApPageRules) {
    cVqDlgSWD d(&m_ctx);
    CSWDAPSetting* ap = d.apPage();
    ap->setApType(2);
    EXPECT_FALSE(ap->m_apBits->isEnabled());
    ap->m_memAp->setChecked(true);
    EXPECT_TRUE(ap->m_apBits->isEnabled());
    EXPECT_FALSE(ap->m_tar->isEnabled());
    ap->m_apBits->setChecked(true);
    EXPECT_TRUE(ap->m_tar->isEnabled());
    EXPECT_TRUE(ap->m_size->isEnabled());
    EXPECT_FALSE(ap->m_endian->isEnabled());
    ap->m_lanes->setChecked(true);
    EXPECT_TRUE(ap->m_endian->isEnabled());
    ap->m_jtagAp->setChecked(true);
    EXPECT_TRUE(ap->m_apBits->isEnabled());
    EXPECT_FALSE(ap->m_tar->isEnabled());
    EXPECT_FALSE(ap->m_endian->isEnabled());
}

TEST_F(SwdDialogTest, ApTypeChangeWithoutTheFilterTabShowsEveryRegister) {
    m_ctx.settingWords[2] = int32_t(0x00000A98u); // every register hidden
    m_ctx.settingWords[0] = int32_t(0x00820000u); // AP type Other, mask bit 20 clear
    cVqDlgSWD d(&m_ctx);
    d.apPage()->m_memAp->setChecked(true);
    d.accept();
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]) >> 12, 0xFFFFFu);
    EXPECT_TRUE(uint32_t(m_ctx.settingWords[0]) & (1u << 25));
    EXPECT_EQ((uint32_t(m_ctx.settingWords[0]) >> 16) & 3, 0u);
}

TEST_F(SwdDialogTest, FilterTabChecksAndMask) {
    // MEM-AP with checks stored for MEM-AP: the stored checks show.
    const uint32_t mask = (0x1FFFFFu & ~(1u << 9) & ~3u) | 0u; // RDBUFF hidden, type MEM-AP
    m_ctx.settingWords[0] = int32_t(0x02800000u);
    m_ctx.settingWords[2] = int32_t(0xA98u | (mask & 0xFFFFF) << 12);
    cVqDlgSWD d(&m_ctx);
    d.tabs()->setCurrentIndex(1);
    QListWidget* list = d.filterPage()->list();
    ASSERT_EQ(list->count(), 8 + 11);
    EXPECT_EQ(list->item(8)->text(), QStringLiteral("AP - CSW Register"));
    ASSERT_NE(item(d, "DP - RDBUFF Register"), nullptr);
    EXPECT_EQ(item(d, "DP - RDBUFF Register")->checkState(), Qt::Unchecked);
    EXPECT_EQ(item(d, "DP - IDCODE Register")->checkState(), Qt::Checked);
    item(d, "DP - IDCODE Register")->setCheckState(Qt::Unchecked);
    d.tabs()->setCurrentIndex(0);
    d.accept();
    EXPECT_EQ((uint32_t(m_ctx.settingWords[2]) >> 12) & (1u << 3 | 1u << 9), 0u);
    EXPECT_TRUE((uint32_t(m_ctx.settingWords[2]) >> 12) & (1u << 4));

    // The AP type changed on the page: the list is rebuilt for it, every item checked.
    cVqDlgSWD e(&m_ctx);
    e.apPage()->m_jtagAp->setChecked(true);
    e.tabs()->setCurrentIndex(1);
    ASSERT_EQ(e.filterPage()->list()->count(), 8 + 9);
    for (int i = 0; i < e.filterPage()->list()->count(); ++i)
        EXPECT_EQ(e.filterPage()->list()->item(i)->checkState(), Qt::Checked) << i;
    item(e, "DP - RDBUFF Register")->setCheckState(Qt::Unchecked);
    e.accept(); // OK on the filter tab reads its checks
    const uint32_t stored = (uint32_t(m_ctx.settingWords[2]) >> 12) | (uint32_t(m_ctx.settingWords[0]) >> 25 & 1) << 20;
    EXPECT_EQ(stored & 3u, 1u); // the checks belong to JTAG-AP
    EXPECT_EQ(stored & (1u << 9), 0u);

    // Other: one AP item.
    cVqDlgSWD f(&m_ctx);
    f.apPage()->m_other->setChecked(true);
    f.tabs()->setCurrentIndex(1);
    ASSERT_EQ(f.filterPage()->list()->count(), 9);
    EXPECT_EQ(f.filterPage()->list()->item(8)->text(), QStringLiteral("AP - Reserved"));
}

TEST_F(SwdDialogTest, CancelThroughTheExportKeepsTheColours) {
    const DecodeDataSetting before = m_ctx;
    bool acted = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        acted = true;
        vqplugin::selectIndex(child<CColorPicker>(d, "colourData"), 9);
        d->reject();
    });
    configDialog(&m_ctx);
    EXPECT_TRUE(acted);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
    EXPECT_EQ(memcmp(m_ctx.settingWords, before.settingWords, sizeof before.settingWords), 0);
    EXPECT_EQ(m_ctx.settingsFlags, before.settingsFlags);
}

} // namespace

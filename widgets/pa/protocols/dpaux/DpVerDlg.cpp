/*
 * Keeps two radio buttons and three combo boxes consistent while a DP or eDP version is chosen.
 * Loading and defaults set the boxes with signals blocked and then call updateControls once; user
 * edits reach it through the slots. An eDP choice also moves the DP box through a table, so a
 * matching DP version is at hand. storeBlock reads the result from the widgets, not from m_block.
 */
#include "widgets/pa/protocols/dpaux/DpVerDlg.h"

#include "ui_DpVerDlg.h"

#include <QSignalBlocker>
#include <cstring>

// Entry 5 pairs eDP "1.5" with DP index 7, "2.0"; both are the first versions that allow a link
// coding choice.
const int eDpToDpVersion[kEdpVersionCount] = {2, 2, 3, 4, 4, 7};

namespace {
constexpr int kFirstCodingDpVersion = 7;  // "2.0"
constexpr int kFirstCodingEdpVersion = 5; // "1.5"

// Also turns down -1, the index of a combo box with no selection.
bool inList(qint32 index, int count) {
    return index >= 0 && index < count;
}
} // namespace

DpVerDlg::DpVerDlg(const DpVersionBlock* block, bool hideCoding, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::DpVerDlg) {
    m_ui->setupUi(this);
    // Copied, so the caller's block need not outlive the constructor.
    if (block)
        m_block = *block;
    else
        std::memset(&m_block, 0, sizeof m_block);
    loadBlock(m_block);
    // Comes after loadBlock, which may have selected another coding from the stored block.
    if (hideCoding) {
        m_ui->cbDpcd00108->setCurrentIndex(0);
        m_ui->cbDpcd00108->hide();
        m_ui->lbDpcd00108->hide();
    }
}

// Defined here, where the Ui type is complete, because the unique_ptr member has to delete it.
DpVerDlg::~DpVerDlg() = default;

void DpVerDlg::loadBlock(const DpVersionBlock& b) {
    if (!b.valid || !inList(b.dpVersionIndex, kDpVersionCount) ||
        !inList(b.edpVersionIndex, kEdpVersionCount) || !inList(b.linkCodingIndex, kLinkCodingCount)) {
        applyDefaults();
        return;
    }
    {
        // The stored indexes as they are: the slots would carry one box
        // into another while they are set.
        const QSignalBlocker b1(m_ui->rbDpVer), b2(m_ui->rbEdpVer), b3(m_ui->cbDpVer), b4(m_ui->cbEdpVer);
        if (b.edpChosen == 1)
            m_ui->rbEdpVer->setChecked(true);
        else
            m_ui->rbDpVer->setChecked(true);
        m_ui->cbDpVer->setCurrentIndex(b.dpVersionIndex);
        m_ui->cbEdpVer->setCurrentIndex(b.edpVersionIndex);
        m_ui->cbDpcd00108->setCurrentIndex(b.linkCodingIndex);
    }
    // May still change the coding: a block with DP index 4 and coding 1 ends up showing coding 0.
    updateControls();
}

void DpVerDlg::applyDefaults() {
    {
        // Unblocked, resetting the eDP box to 0 would run its slot and pull the DP box to index 2,
        // losing the default.
        const QSignalBlocker b1(m_ui->rbDpVer), b2(m_ui->rbEdpVer), b3(m_ui->cbDpVer), b4(m_ui->cbEdpVer);
        m_ui->rbDpVer->setChecked(true);
        m_ui->rbEdpVer->setChecked(false);
        m_ui->cbDpVer->setCurrentIndex(kDefaultDpVersionIndex);
        m_ui->cbEdpVer->setCurrentIndex(0);
        m_ui->cbDpcd00108->setCurrentIndex(0);
    }
    updateControls();
}

void DpVerDlg::updateControls() {
    const bool dp = m_ui->rbDpVer->isChecked();
    // With neither button checked there is no side to follow, so nothing changes and no signal is
    // sent.
    if (!dp && !m_ui->rbEdpVer->isChecked())
        return;
    m_ui->cbDpVer->setEnabled(dp);
    m_ui->cbEdpVer->setEnabled(!dp);
    // DP index 6 disables the coding box and 7 or above enables it; on the eDP side only index 5
    // does.
    const bool coding = dp ? m_ui->cbDpVer->currentIndex() >= kFirstCodingDpVersion
                           : m_ui->cbEdpVer->currentIndex() == kFirstCodingEdpVersion;
    m_ui->cbDpcd00108->setEnabled(coding);
    if (!coding)
        m_ui->cbDpcd00108->setCurrentIndex(0);
    emit sig_SelectDpEdp(dp);
}

void DpVerDlg::storeBlock(DpVersionBlock* block) const {
    block->valid = 1;
    block->edpChosen = m_ui->rbEdpVer->isChecked() ? 1 : 0;
    // An empty selection, -1, is stored as 0, so the indexes are never negative.
    block->dpVersionIndex = qMax(0, m_ui->cbDpVer->currentIndex());
    block->edpVersionIndex = qMax(0, m_ui->cbEdpVer->currentIndex());
    block->linkCodingIndex = qMax(0, m_ui->cbDpcd00108->currentIndex());
}

// Runs on checking and unchecking alike. If the eDP box stood at 5, resetting it runs its own
// slot, which sets the DP box to index 2.
void DpVerDlg::on_rbDpVer_toggled(bool) {
    m_ui->cbEdpVer->setCurrentIndex(0);
    updateControls();
}

void DpVerDlg::on_rbEdpVer_toggled(bool) {
    m_ui->cbDpcd00108->setCurrentIndex(0);
    const int edp = m_ui->cbEdpVer->currentIndex();
    if (inList(edp, kEdpVersionCount))
        m_ui->cbDpVer->setCurrentIndex(eDpToDpVersion[edp]);
    updateControls();
}

void DpVerDlg::on_cbDpVer_currentIndexChanged(int) {
    updateControls();
}

void DpVerDlg::on_cbEdpVer_currentIndexChanged(int index) {
    if (inList(index, kEdpVersionCount))
        m_ui->cbDpVer->setCurrentIndex(eDpToDpVersion[index]);
    updateControls();
}

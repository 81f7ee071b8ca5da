/*
 * Lets the user assign logic channels to the bits of a bus, working on m_aiCh, where index 0 is
 * the least significant bit. In quick setup the channel of the top bit determines all the others
 * through fillFromMsb; in user-defined mode each bit is picked from its own menu. Slots first
 * change the channels or the count and then call updateSignalButtons, which brings visibility and
 * enabled state in line. The record is read once by loadChInfo and written by on_pbOK_clicked.
 */
#include "widgets/waveform/LaBusSetting.h"

#include "widgets/foundation/NamedObject.h"
#include "engine/foundation/Formatting.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Both counts are at least 1, so the modulo in wrap never divides by zero. There are no more
// usable buttons than channels, and at most kMaxButtons.
LaBusSetting::LaBusSetting(LPCHINFO lpChInfo, int iChCount, QWidget* parent)
    : QDialog(parent), m_lpChInfo(lpChInfo), m_iChCount(qMax(1, iChCount)),
      m_iBtnCount(qMin(qMax(1, iChCount), int(kMaxButtons))) {
    setObjectName(QStringLiteral("LaBusSetting"));
    setWindowTitle(tr("Bus Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icon/res/VAV_Option.png")));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(370, 201);
    setSizeGripEnabled(false);

    auto* main = newNamed<QVBoxLayout>("verticalLayout_2", this);
    // The dialog takes its size from the layout, so it follows the number of visible buttons.
    main->setSizeConstraint(QLayout::SetFixedSize);
    auto* modes = new QHBoxLayout;
    m_raQuickSetup = newNamed<QRadioButton>("raQuickSetup", tr("Quick Setup"), this);
    m_raUserDefined = newNamed<QRadioButton>("raUserDefined", tr("User Defined"), this);
    modes->addWidget(m_raQuickSetup);
    modes->addWidget(m_raUserDefined);
    modes->addStretch();
    main->addLayout(modes);

    auto* body = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    auto tool = [this](const char* name, const char* icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setFixedSize(32, 32);
        b->setFont(QFont(QStringLiteral("Arial"), 10));
        return b;
    };
    m_bnAddSignal = tool("bnAddSignal", ":/icon/res/AddCross.png");
    m_bnDelSignal = tool("bnDelSignal", ":/icon/res/VAV_Close.png");
    side->addWidget(m_bnAddSignal);
    side->addWidget(m_bnDelSignal);
    body->addLayout(side);
    auto* group = newNamed<QGroupBox>("verticalGroupBox", this);
    group->setFont(QFont(QStringLiteral("Arial"), 10));
    auto* chGroup = new QVBoxLayout(group);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(tr("MSB"), group));
    ends->addStretch();
    QToolButton* swap = tool("bnBusHLSwap", ":/icon/res/BUS_Swap.png");
    swap->setParent(group);
    swap->setToolTip(tr("Swap MSB/LSB order"));
    ends->addWidget(swap);
    ends->addStretch();
    ends->addWidget(new QLabel(tr("LSB"), group));
    chGroup->addLayout(ends);
    m_grid = newNamed<QGridLayout>("gridLayout");
    chGroup->addLayout(m_grid);
    body->addWidget(group);
    main->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok =
        newNamed<QPushButton>("pbOK", QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")), tr("OK"), this);
    auto* cancel =
        new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")), tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    ok->setMinimumWidth(80);
    cancel->setMinimumWidth(80);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);

    // All kMaxButtons buttons and menus are created so that no array entry is null. Those from
    // m_iBtnCount on stay hidden, outside the grid and with empty menus.
    for (int k = 0; k < kMaxButtons; ++k) {
        m_apBtn[k] = new QPushButton(group);
        m_apBtn[k]->setFont(font());
        m_apBtn[k]->hide();
        m_apMenu[k] = new QMenu(this);
        if (k < m_iBtnCount) {
            for (int c = 0; c < m_iChCount; ++c)
                m_apMenu[k]->addAction(QStringLiteral("%1").arg(c))->setData(c);
            m_apBtn[k]->setMenu(m_apMenu[k]);
            // Bits run from the highest at the top left to bit 0 at the end, 16 to a row. With 20
            // buttons, bit 19 is in row 0, column 0 and bit 0 in row 1, column 3.
            const int cell = m_iBtnCount - 1 - k;
            m_grid->addWidget(m_apBtn[k], cell / 16, cell % 16);
        }
        connect(m_apMenu[k], &QMenu::triggered, this, &LaBusSetting::on_ChBtnMenuClicked);
    }
    connect(m_bnAddSignal, &QToolButton::clicked, this, &LaBusSetting::on_bnAddSignal_clicked);
    connect(m_bnDelSignal, &QToolButton::clicked, this, &LaBusSetting::on_bnDelSignal_clicked);
    connect(swap, &QToolButton::clicked, this, &LaBusSetting::on_bnBusHLSwap_clicked);
    connect(m_raQuickSetup, &QRadioButton::clicked, this, &LaBusSetting::on_raQuickSetup_clicked);
    connect(m_raUserDefined, &QRadioButton::clicked, this, &LaBusSetting::on_raUserDefined_clicked);
    connect(ok, &QPushButton::clicked, this, &LaBusSetting::on_pbOK_clicked);
    connect(cancel, &QPushButton::clicked, this, &LaBusSetting::on_pbCancel_clicked);
    // Comes last because it writes captions and states into the buttons made above.
    loadChInfo();
}

// Adding the count once more brings negative remainders into range: with 16 channels, -1 becomes
// 15 and 16 becomes 0.
int LaBusSetting::wrap(int ch) const {
    return ((ch % m_iChCount) + m_iChCount) % m_iChCount;
}

// Keeps the stored channel and the button caption in step. The channel is taken as given, so
// callers wrap it where needed.
void LaBusSetting::setChannel(int pos, int ch) {
    if (pos < 0 || pos >= kMaxButtons)
        return;
    m_aiCh[pos] = ch;
    m_apBtn[pos]->setText(channelName(ch));
}

// A record with fewer than two channels, or none at all, starts as a quick setup of up to eight
// channels counting up from 0.
void LaBusSetting::loadChInfo() {
    if (m_lpChInfo && m_lpChInfo->iChCount > 1 && m_lpChInfo->piChList) {
        // More channels than buttons are cut to the buttons.
        m_iSigCount = qMin(m_lpChInfo->iChCount, m_iBtnCount);
        m_fQuickSetup = !(m_lpChInfo->dwFlags & CHF_CUSTOM_CHANNELS);
        m_fSwap = (m_lpChInfo->dwFlags & CHF_SWAP_MSB_LSB) != 0;
        if (m_fQuickSetup) {
            // Only the last entry of the list, the top bit, is used here; the bits below are
            // recomputed from it.
            fillFromMsb(wrap(m_lpChInfo->piChList[m_lpChInfo->iChCount - 1]));
        } else {
            // Positions past the stored list continue upwards from the one before, which is why
            // the loop must ascend. The list 3, 9, 4 on 16 channels is followed by 5, 6 and so on.
            for (int i = 0; i < m_iBtnCount; ++i)
                setChannel(i, i < m_iSigCount ? int(m_lpChInfo->piChList[i]) : wrap(m_aiCh[i - 1] + 1));
        }
    } else {
        m_iSigCount = qMin(8, m_iBtnCount);
        m_fQuickSetup = true;
        m_fSwap = false;
        for (int i = 0; i < m_iBtnCount; ++i)
            setChannel(i, wrap(i));
    }
    // setChecked doesn't emit clicked, so the mode slots don't run and the loaded channels stay.
    m_raQuickSetup->setChecked(m_fQuickSetup);
    m_raUserDefined->setChecked(!m_fQuickSetup);
    updateSignalButtons();
}

// m is the channel of the top bit. With m = 7, eight signals and 16 channels, bits 7 to 0 get
// channels 7 to 0, or 7 to 14 when swapped. Positions above the top bit continue the other way,
// bit 8 getting 8, or 6 when swapped, so that adding a signal reveals a fitting channel.
void LaBusSetting::fillFromMsb(int m) {
    const int down = m_fSwap ? 1 : -1; // step from the MSB towards position 0
    for (int k = 0; k < m_iSigCount; ++k)
        setChannel(m_iSigCount - 1 - k, wrap(m + down * k));
    for (int k = m_iSigCount; k < m_iBtnCount; ++k)
        setChannel(k, wrap(m - down * (k - m_iSigCount + 1)));
}

// Exchanges the bits in use from both ends inwards. The middle bit of an odd count stays, and so
// do the spare positions.
void LaBusSetting::reverseBits() {
    for (int i = 0; i < m_iSigCount / 2; ++i) {
        const int a = m_aiCh[i], b = m_aiCh[m_iSigCount - 1 - i];
        setChannel(i, b);
        setChannel(m_iSigCount - 1 - i, a);
    }
}

void LaBusSetting::updateSignalButtons() {
    for (int k = 0; k < m_iBtnCount; ++k) {
        m_apBtn[k]->setVisible(k < m_iSigCount);
        // In quick setup only the top bit can be chosen, as the others follow from it.
        m_apBtn[k]->setEnabled(!m_fQuickSetup || k == m_iSigCount - 1);
    }
    m_bnAddSignal->setEnabled(m_iSigCount < m_iBtnCount);
    m_bnDelSignal->setEnabled(m_iSigCount > 2);
    // Before the first show the width is left to the layout; later the width is refitted when
    // buttons appear or vanish.
    if (m_fShown) {
        QRect g = geometry();
        g.setWidth(sizeHint().width());
        setGeometry(g);
    }
}

void LaBusSetting::showEvent(QShowEvent* event) {
    m_fShown = true;
    QDialog::showEvent(event);
}

// No channel needs assigning here, since the position revealed was already filled in.
void LaBusSetting::on_bnAddSignal_clicked() {
    if (m_iSigCount >= m_iChCount || m_iSigCount >= m_iBtnCount)
        return;
    ++m_iSigCount;
    updateSignalButtons();
}

void LaBusSetting::on_bnDelSignal_clicked() {
    if (m_iSigCount <= 2)
        return;
    --m_iSigCount;
    updateSignalButtons();
}

// Keeps the channel of the top bit and recomputes the others, so a custom assignment below it is
// lost.
void LaBusSetting::on_raQuickSetup_clicked() {
    m_fQuickSetup = true;
    fillFromMsb(m_aiCh[m_iSigCount - 1]);
    updateSignalButtons();
}

void LaBusSetting::on_raUserDefined_clicked() {
    m_fQuickSetup = false;
    updateSignalButtons();
}

void LaBusSetting::on_ChBtnMenuClicked(QAction* pAction) {
    int pos = -1;
    // The menus share this slot, so the sending menu tells which bit was changed.
    for (int k = 0; k < m_iBtnCount; ++k)
        if (sender() == m_apMenu[k])
            pos = k;
    if (pos < 0 || !pAction)
        return;
    setChannel(pos, pAction->data().toInt());
    if (m_fQuickSetup)
        fillFromMsb(m_aiCh[pos]);
    updateSignalButtons();
}

void LaBusSetting::on_bnBusHLSwap_clicked() {
    m_fSwap = !m_fSwap;
    // The former lowest bit becomes the top one. From 7 to 0, channel 0 moves to bit 7, and with
    // the new direction bit 0 gets channel 7. Unlike reverseBits, this also refills the spare
    // positions.
    if (m_fQuickSetup)
        fillFromMsb(m_aiCh[0]);
    else
        reverseBits();
    updateSignalButtons();
}

void LaBusSetting::on_pbOK_clicked() {
    if (m_lpChInfo) {
        // Writes only the bits in use, lowest first; spare positions are dropped.
        QVector<qint32> ch(m_aiCh, m_aiCh + m_iSigCount);
        setChannels(*m_lpChInfo, ch.constData(), ch.size());
        m_lpChInfo->dwFlags =
            (m_fQuickSetup ? 0u : quint32(CHF_CUSTOM_CHANNELS)) | (m_fSwap ? quint32(CHF_SWAP_MSB_LSB) : 0u);
    }
    accept();
}

void LaBusSetting::on_pbCancel_clicked() {
    reject();
}

// Renews the captions from the current channel names without changing the assignment. Channels
// outside the range, which a custom list can hold, keep their caption.
void LaBusSetting::on_raPodAB_clicked() {
    for (int k = 0; k < m_iBtnCount; ++k)
        if (m_aiCh[k] >= 0 && m_aiCh[k] < m_iChCount)
            m_apBtn[k]->setText(channelName(m_aiCh[k]));
}

void LaBusSetting::on_raPodCD_clicked() {
    on_raPodAB_clicked();
}

// The tool bar's capture settings (sample rate, trigger, clock mode, memory),
// its model- and device-dependent state with the quick-set menu, and the
// captions of the filter and scope controls. The tool bar only shows and
// proposes: every choice leaves as a signal, and the window reports the
// settings it took back through on_LaCaptureInfoUpdate.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/Formatting.h"
#include "widgets/foundation/MyWidgetAction.h"
#include "engine/foundation/TriggerTypes.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "widgets/waveform/MySeparateAction.h"
#include "subwindow/LaPopupScrollBar.h"
#include "subwindow/LaQuickSetTable.h"
#include "subwindow/LaToolBar.h"
#include "subwindow/VirtualSubWindow.h"
#include "engine/triggerblock/TriggerBlock.h"
#include "ui_LaToolBar.h"

#include <QMenu>
#include <QVector>
#include <algorithm>

namespace {

// Runs from the highest rate down and ends with 0, which the loops use as their stop mark.
// m_iSampleRateIdx is a position in this table, so the order of the rates and the closing 0 must
// both be kept when a rate is added.
const qint64 kRateTable[] = {800000000, 400000000, 200000000, 100000000, 50000000, 20000000,
                             10000000,  5000000,   2000000,   1000000,   500000,   200000,
                             100000,    50000,     20000,     10000,     0};
// Stands in for the remembered rate until there is a menu and a valid index, and for the upper
// limit when the owner is not a VirtualSubWindow.
constexpr qint64 kDefaultRate = 200000000;
// In hertz; highestSampleRate applies it for the connection codes 1 and 2.
constexpr qint64 kUsb2RateLimit = 50000000;

// Gives -1 for a rate that is not in the table, 0 included, since the loop stops at the closing 0
// before comparing it.
int rateTableIndex(qint64 rate) {
    for (int i = 0; kRateTable[i]; ++i)
        if (kRateTable[i] == rate)
            return i;
    return -1;
}

// The capture keeps 8 channels from 800 MHz on (its data width is then one
// byte), so every caption names 8 channels from there.
QString rateText(qint64 rate) {
    return QLatin1String(rate >= 800000000 ? "8CH@" : "16CH@") + formatFrequency(double(rate), 1);
}

// 1e12 divided by hertz is the period in picoseconds: 200000000 gives 5000. The rate must not be
// 0; callers take it from the table or test it first.
QString periodText(qint64 rate) {
    return QLatin1Char('(') + formatTime(1e12 / double(rate), 3, true) + QLatin1Char(')');
}

// The mode is the position of the entry in the clock mode menu, so moving entries there changes
// what counts as synchronous.
bool isSyncClockMode(int mode) {
    return mode >= 3 && mode <= 6;
}

// Parallel Clause, Width, Timeout and every protocol trigger: not in
// synchronous clock modes.
bool needsAsyncClock(int type) {
    // Types 4, 5 and 6 match here although the trigger menu greys entries from code 8 on only.
    // They can thus be chosen in a synchronous mode, and choosing one moves the clock back to mode
    // 0.
    return type > 3 && type != 7;
}

// Sort key of the trigger menu, higher ranks first. Rank 0 is shared by the remaining types, which
// are then ordered by name, and rebuildTriggerMenu takes the first listed entry of rank 0 as the
// start of the protocol group.
int triggerRank(int type) {
    switch (type) {
    case 0:
        return 11;
    case 2:
        return 10;
    case 3:
        return 9;
    case 4:
        return 8;
    case 5:
        return 7;
    case 6:
        return 6;
    case 42:
        return 5;
    case 7:
        return 4;
    case 1:
        return 3;
    case 41:
        return 2;
    case 43:
        return 1;
    default:
        return 0;
    }
}

// Trigger and quick-set entries carry their code as data; captioned
// separators carry none.
bool hasCode(const QAction* a) {
    // Tests for the presence of data, not for its value, because 0 is a real trigger and quick-set
    // code.
    return a && a->data().isValid();
}

// Both bounds belong to the range, and the lower one must come first, also for negative codes:
// {-133, -130} matches -131, the reverse would match nothing.
bool inRanges(int code, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& r : ranges)
        if (code >= r.first && code <= r.second)
            return true;
    return false;
}

// What a menu rebuild puts into a menu, entry by entry. A menu that already
// holds entries of the same kinds, texts and data keeps its actions and only
// takes over their states: the tool bars of all windows are asked to rebuild
// on every change of the window list, and new widget entries (labels, style
// sheets) are what makes that slow.
struct MenuEntry {
    // The kind decides which action class is built and which of the fields below are compared with
    // an existing action.
    enum Kind { Plain, Caption, TwoTexts, Submenu };
    Kind kind = Plain;
    QString text; // entry text, caption or submenu title; the value of a two-text entry
    QString note; // the second text of a two-text entry
    QVariant data;
    // The three states are left out of the comparison in holdsEntry, so a changed check mark or
    // enabling alone does not rebuild a menu.
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    QVector<MenuEntry> children;
};

// Declared ahead because holdsEntry and holdsEntries call each other for submenus.
bool holdsEntries(const QMenu* menu, const QVector<MenuEntry>& want);

bool holdsEntry(QAction* a, const MenuEntry& e) {
    switch (e.kind) {
    case MenuEntry::Caption: {
        auto* c = qobject_cast<MySeparateAction*>(a);
        return c && c->caption() == e.text;
    }
    case MenuEntry::TwoTexts: {
        auto* w = qobject_cast<MyWidgetAction*>(a);
        return w && w->kind() == MyWidgetAction::TwoTexts && w->mainText() == e.text &&
               w->secondText() == e.note && a->data() == e.data;
    }
    case MenuEntry::Submenu:
        return a->menu() && a->text() == e.text && holdsEntries(a->menu(), e.children);
    case MenuEntry::Plain:
        // Widget entries, submenus and separators are refused even when their text and data agree,
        // so a change of kind at this position forces a rebuild.
        return !qobject_cast<QWidgetAction*>(a) && !a->menu() && !a->isSeparator() && a->text() == e.text &&
               a->data() == e.data;
    }
    return false;
}

bool holdsEntries(const QMenu* menu, const QVector<MenuEntry>& want) {
    const QList<QAction*> have = menu->actions();
    // The comparison goes position by position; the same entries in another order count as a
    // different menu.
    if (have.size() != want.size())
        return false;
    for (int i = 0; i < have.size(); ++i)
        if (!holdsEntry(have[i], want[i]))
            return false;
    return true;
}

// A fresh action's states, so that a kept entry reads as a rebuilt one.
void applyStates(QMenu* menu, const QVector<MenuEntry>& want) {
    const QList<QAction*> have = menu->actions();
    for (int i = 0; i < have.size() && i < want.size(); ++i) {
        QAction* a = have[i];
        const MenuEntry& e = want[i];
        // A submenu gets the states of its children first and then its own through the setters
        // below; a caption has none to take over.
        if (e.kind == MenuEntry::Submenu)
            applyStates(a->menu(), e.children);
        else if (e.kind == MenuEntry::Caption)
            continue;
        // Checkable goes first, as a check mark counts only on a checkable action. Setting these
        // states does not emit the menu's triggered signal, so a rebuild is not taken for a choice
        // by the user.
        a->setCheckable(e.checkable);
        a->setChecked(e.checked);
        a->setEnabled(e.enabled);
    }
}

void clearMenu(QMenu* menu) {
    // A submenu's own action is not the menu's to delete: without this each
    // rebuild would leave the old submenus behind.
    QList<QMenu*> submenus;
    // The submenus are collected before clear(), which empties the action list they are found
    // through. The parent test leaves alone a menu that was only attached here and belongs to
    // something else.
    for (QAction* a : menu->actions())
        if (a->menu() && a->menu()->parent() == menu)
            submenus << a->menu();
    menu->clear();
    // Deletion waits for the event loop, so a submenu whose signal is still being handled is not
    // destroyed under its caller.
    for (QMenu* m : qAsConst(submenus))
        m->deleteLater();
}

// Builds kinds, texts and data but no states; syncMenu sets those afterwards for new and kept
// entries alike.
void addEntries(QMenu* menu, const QVector<MenuEntry>& want) {
    for (const MenuEntry& e : want) {
        switch (e.kind) {
        case MenuEntry::Caption:
            menu->addAction(new MySeparateAction(e.text, menu));
            break;
        case MenuEntry::TwoTexts: {
            auto* a = new MyWidgetAction(e.text, e.note, menu);
            a->setData(e.data);
            menu->addAction(a);
            break;
        }
        case MenuEntry::Submenu:
            // addMenu makes the given menu the parent of the new submenu, which is what clearMenu
            // looks for when it removes it.
            addEntries(menu->addMenu(e.text), e.children);
            break;
        case MenuEntry::Plain:
            menu->addAction(e.text)->setData(e.data);
            break;
        }
    }
}

// Brings a menu to the wanted content, replacing its actions only if something other than a state
// differs. Action pointers taken before the call may be gone after it, so callers fetch actions()
// again.
void syncMenu(QMenu* menu, const QVector<MenuEntry>& want) {
    if (!holdsEntries(menu, want)) {
        clearMenu(menu);
        addEntries(menu, want);
    }
    applyStates(menu, want);
}

} // namespace

// Copies the table without its closing 0; limits of the device and the connection are not applied
// here.
QList<qint64> LaToolBar::sampleRateTable() {
    QList<qint64> rates;
    for (int i = 0; kRateTable[i]; ++i)
        rates << kRateTable[i];
    return rates;
}

// ---- sample rate ----

void LaToolBar::rebuildSampleRateMenu() {
    qint64 remembered = kDefaultRate;
    if (!m_pSampleRateMenu) {
        m_pSampleRateMenu = new QMenu(this);
        ui->bnSampleRate->setMenu(m_pSampleRateMenu);
        // Connected only when the menu is created, since later rebuilds keep the same QMenu and a
        // second connection would run the slot twice per choice.
        connect(m_pSampleRateMenu, &QMenu::triggered, this, &LaToolBar::onbnSampleRateMenu_clicked);
    } else if (m_iSampleRateIdx >= 0 && m_iSampleRateIdx < int(sizeof kRateTable / sizeof *kRateTable) - 1) {
        // The bound leaves out the closing 0, so the remembered rate is a real one.
        remembered = kRateTable[m_iSampleRateIdx];
    }

    auto* owner = qobject_cast<VirtualSubWindow*>(m_pOwner);
    const qint64 upper = highestSampleRate();
    // Without a usable owner the menu reaches down to 10 kHz in PA mode and to 10 MHz in LA mode.
    const qint64 lower = owner ? owner->minSampleRate() : (m_fPAMode ? 10000 : 10000000);
    // A new rate is picked only when the remembered one has left the limits or no index is known.
    // Otherwise the rebuild changes neither caption nor index and emits nothing.
    const bool select = remembered > upper || remembered < lower || m_iSampleRateIdx == -1;

    QVector<MenuEntry> want;
    for (int i = 0; kRateTable[i]; ++i) {
        const qint64 r = kRateTable[i];
        if (r < lower || r > upper)
            continue;
        MenuEntry e;
        e.kind = MenuEntry::TwoTexts;
        e.text = rateText(r);
        e.note = periodText(r);
        e.data = r;
        want << e;
    }
    syncMenu(m_pSampleRateMenu, want);

    const QList<QAction*> entries = m_pSampleRateMenu->actions();
    if (select && !entries.isEmpty()) {
        // Searching from the low end finds the lowest entry that is not below the remembered rate.
        // With 10 kHz remembered and a menu of 200 to 10 MHz, 10 MHz is taken. With 200 MHz
        // remembered and a top entry of 50 MHz nothing matches, and the first entry, 50 MHz, stays
        // chosen.
        QAction* chosen = entries.first();
        for (int i = entries.size() - 1; i >= 0; --i) {
            if (entries[i]->data().toLongLong() >= remembered) {
                chosen = entries[i];
                break;
            }
        }
        // Taking the path of a user's choice tells the owner through sig_SampleRateChanged, so a
        // rebuild can change the capture rate. The index it stores keeps the next rebuild with the
        // same limits quiet.
        onbnSampleRateMenu_clicked(chosen);
    }
    m_lstSampleRates.clear();
    for (QAction* a : entries)
        m_lstSampleRates << a->data().toLongLong();
}

// Combines the owner's limit with that of the connection: 200 MHz becomes 50 MHz for speed code 1
// or 2, while a device limit of 20 MHz stays as it is.
qint64 LaToolBar::highestSampleRate() {
    auto* owner = qobject_cast<VirtualSubWindow*>(m_pOwner);
    qint64 upper = owner ? owner->getDeviceMaxSampleRate(0) : kDefaultRate;
    if (upper >= kUsb2RateLimit && (m_iUsbSpeed == 1 || m_iUsbSpeed == 2))
        upper = kUsb2RateLimit;
    return upper;
}

// Emits no signal, unlike a choice from the menu. Rates of 0 or less are ignored, which also
// protects the division in periodText.
void LaToolBar::showSampleRate(qint64 rate) {
    if (rate <= 0)
        return;
    ui->bnSampleRate->setText(rateText(rate) + QLatin1Char(' ') + periodText(rate));
    // A rate off the menu keeps the remembered entry, so that rebuilding the
    // menu does not pick another rate behind the user's back.
    const int idx = rateTableIndex(rate);
    if (idx >= 0)
        m_iSampleRateIdx = idx;
}

// Without fRebuild this is the list of the last rebuild, empty before the first one. With it, the
// call can emit sig_SampleRateChanged, as any rebuild can.
QList<qint64> LaToolBar::sampleRateList(bool fRebuild) {
    if (fRebuild)
        rebuildSampleRateMenu();
    return m_lstSampleRates;
}

void LaToolBar::onbnSampleRateMenu_clicked(QAction* pAction) {
    if (!pAction)
        return;
    const qint64 rate = pAction->data().toLongLong();
    if (auto* w = qobject_cast<MyWidgetAction*>(pAction))
        ui->bnSampleRate->setText(w->mainText() + QLatin1Char(' ') + w->secondText());
    else if (rate > 0)
        ui->bnSampleRate->setText(rateText(rate) + QLatin1Char(' ') + periodText(rate));
    // The index is stored after the signal, so the chosen entry wins over an index that a directly
    // connected slot sets through showSampleRate or on_LaCaptureInfoUpdate.
    emit sig_SampleRateChanged(rate);
    m_iSampleRateIdx = rateTableIndex(rate);
}

// ---- memory ----

void LaToolBar::on_LaRecLengthUpdate(QString strMemory, QString strCh, QString strIcon) {
    m_strMemory = strMemory;
    m_strCh = strCh;
    // An empty memory text is shown as "Logger", and the channel part appears only when given:
    // "2Mb" and "16" make a second line of "2Mb - 16CH".
    QString caption = s_strMemory + QLatin1Char('\n') + (strMemory.isEmpty() ? tr("Logger") : strMemory);
    if (!strCh.isEmpty())
        caption += QStringLiteral(" - %1CH").arg(strCh);
    // An empty icon path keeps the icon shown so far.
    if (!strIcon.isEmpty())
        ui->bnLaMemory->setIcon(QIcon(strIcon));
    ui->bnLaMemory->setText(caption);
    ui->bnLaMemory->adjustSize();
}

// ---- trigger ----

void LaToolBar::setTriggerCaption(const QString& strName) {
    ui->bnTrigger->setText(tr("Trigger") + QLatin1Char('\n') + strName);
}

void LaToolBar::rebuildTriggerMenu() {
    auto* owner = qobject_cast<VirtualSubWindow*>(m_pOwner);
    if (!owner || !m_pTrigMenu)
        return;
    const QList<int> triggerCodes = getDeviceTriggerCodeList(owner, 0);
    const QList<int> protocols = getDeviceProtocolList(owner, m_fPAMode, 0);
    // Without trigger codes or protocols from the device, the present menu and caption are kept
    // instead of being emptied.
    if (triggerCodes.isEmpty() || protocols.isEmpty())
        return;

    const QStringList names = getTriggerTypeNames();
    QVector<int> order(kTriggerTypeCount);
    for (int t = 0; t < kTriggerTypeCount; ++t)
        order[t] = t;
    // Type 0 has the highest rank and so leads the menu. The rank 0 types end up together at its
    // end, sorted by name, which lets one caption cover them.
    std::stable_sort(order.begin(), order.end(), [&names](int a, int b) {
        const int ra = triggerRank(a), rb = triggerRank(b);
        if (ra != rb)
            return ra > rb;
        return names.value(a) < names.value(b);
    });

    const QList<QAction*> old = m_pTrigMenu->actions();
    // m_iTrigSel is a position in the old menu, so it is turned into a type code before syncMenu
    // may delete these actions. A missing entry, or a caption without data, gives type 0.
    const int current = old.isEmpty() ? 0 : old.value(m_iTrigSel) ? old.value(m_iTrigSel)->data().toInt() : 0;
    // Remains the button's text if the current type is not listed any more; no entry is checked
    // then.
    QString remembered = names.value(order.first());

    QVector<MenuEntry> want;
    const bool multi = owner->deviceCount > 1;
    // Protocol triggers stay off while a synchronous clock mode is checked.
    bool sync = false;
    if (m_pClkModeMenu) {
        const QList<QAction*> modes = m_pClkModeMenu->actions();
        for (int i = 0; i < modes.size(); ++i)
            sync = sync || (isSyncClockMode(i) && modes[i]->isChecked());
    }
    bool protocolCaption = false;
    for (int type : qAsConst(order)) {
        // With more than one device the menu is cut down to types 0, 2, 7 and 41.
        if (multi && type != 0 && type != 2 && type != 7 && type != 41)
            continue;
        bool listed = isTriggerTypeSupported(triggerCodes, type);
        bool enabled = isTriggerTypeSupported(protocols, type);
        // The trigger codes decide whether a type is shown, the protocol list whether it can be
        // chosen. Type 51 is kept out whatever the device reports; 49 and 50 are let in past both
        // lists, though a synchronous mode still greys them.
        if (type == 51)
            listed = false;
        if (type == 49 || type == 50)
            listed = enabled = true;
        if (!listed)
            continue;
        // A caption only over entries that follow it.
        MenuEntry caption;
        caption.kind = MenuEntry::Caption;
        // Type 43 ranks directly below 41 and therefore comes to stand under this caption as well.
        if (type == 41) {
            caption.text = tr("Analog");
            want << caption;
        }
        if (triggerRank(type) == 0 && !protocolCaption) {
            caption.text = tr("Protocol");
            want << caption;
            protocolCaption = true;
        }
        MenuEntry e;
        e.text = names.value(type);
        e.data = type;
        e.checkable = true;
        if (type == current) {
            e.checked = true;
            remembered = e.text;
        }
        // Every code from 8 up is greyed in a synchronous mode, which includes 41, 42 and 43 and
        // not just the protocols.
        e.enabled = enabled && !(sync && type >= 8);
        want << e;
    }
    syncMenu(m_pTrigMenu, want);
    setTriggerCaption(remembered);
}

void LaToolBar::on_bnTrigger_clicked() {
    if (!m_pTrigMenu)
        return;
    QToolButton* b = ui->bnTrigger;
    // Up to 10 entries, captions counted, open below the button; a longer menu opens at its right
    // edge, level with its top.
    const QPoint at =
        m_pTrigMenu->actions().size() < 11 ? QPoint(0, b->height() - 1) : QPoint(b->width() - 1, 0);
    m_pTrigMenu->popup(b->mapToGlobal(at));
}

void LaToolBar::on_TrigMenuClicked(QAction* pAction) {
    if (!pAction || !m_pTrigMenu)
        return;
    // Read before the signals below: a slot may answer with on_LaCaptureInfoUpdate, whose rebuild
    // can delete the action.
    const int type = pAction->data().toInt();
    const QList<QAction*> entries = m_pTrigMenu->actions();
    // The entries form no action group, so the single check mark is kept by hand; captions carry
    // no code and are passed over.
    for (QAction* a : entries)
        if (hasCode(a))
            a->setChecked(false);
    pAction->setChecked(true);
    // The position counts captions too, matching how rebuildTriggerMenu looks it up. An action
    // from elsewhere gives 0.
    m_iTrigSel = qMax(0, entries.indexOf(pAction));
    setTriggerCaption(pAction->text());

    if (needsAsyncClock(type) && m_pClkModeMenu) {
        const QList<QAction*> modes = m_pClkModeMenu->actions();
        bool sync = false;
        for (int i = 3; i < modes.size(); ++i)
            sync = sync || modes[i]->isChecked();
        if (sync) {
            // Null selects mode 0. That call leaves the triggers alone, so it does not come back
            // here, and it emits the new clock mode before the trigger type below is reported.
            on_ClkModeSelected(nullptr);
            emit sig_ShowMsgHintOnWfmArea(
                tr("Sync. Mode doesn't support current trigger function, changed to Async. Mode") +
                QLatin1Char('!'));
        }
    }
    emit sig_TrigTypeSelected(type);
    // Done after the signal, so that the owner is asked for its rate limits with the new trigger
    // already reported.
    rebuildSampleRateMenu();
}

// ---- clock mode ----

void LaToolBar::setClockModeIcon(bool fSync) {
    ui->pbExtClkMode->setIcon(
        QIcon(QLatin1String(fSync ? ":/icon/res/VAV_CLK_EXT.png" : ":/icon/res/VAV_CLK_INT.png")));
}

void LaToolBar::on_ClkModeSelected(QAction* pAction) {
    const QList<QAction*> modes = m_pClkModeMenu ? m_pClkModeMenu->actions() : QList<QAction*>();
    // A null action means mode 0. An action that is not in the menu gives -1, which leaves the
    // caption and the check marks as they are.
    const int mode = pAction ? modes.indexOf(pAction) : 0;
    if ((!pAction || mode >= 0) && mode < s_lstClkModeButtonText.size())
        ui->pbExtClkMode->setText(s_lstClkModeButtonText.value(mode));
    const bool sync = isSyncClockMode(mode);
    setClockModeIcon(sync);

    bool protocolChecked = false;
    const QList<QAction*> triggers = m_pTrigMenu ? m_pTrigMenu->actions() : QList<QAction*>();
    QAction* first = nullptr;
    for (QAction* a : triggers) {
        if (!hasCode(a))
            continue;
        if (!first)
            first = a;
        if (a->data().toInt() < 8)
            continue;
        // Enabled or greyed in place, as no trigger menu rebuild follows in this method. The limit
        // of 8 must stay equal to the one in rebuildTriggerMenu, or the two would disagree.
        a->setEnabled(!sync);
        protocolChecked = protocolChecked || (sync && a->isChecked());
    }
    if (mode >= 0)
        for (int i = 0; i < modes.size(); ++i)
            modes[i]->setChecked(i == mode);

    // The controller takes the mode before any trigger change below, so that
    // its report of the new trigger carries the new mode.
    emit sig_UpdateClkMode(mode);
    bool switched = false;
    if (sync && first && pAction) {
        QAction* checked = nullptr;
        for (QAction* a : triggers)
            if (hasCode(a) && a->isChecked())
                checked = a;
        // Choosing mode 3 with type 4 checked moves the trigger to the first coded entry, although
        // entry 4 is not greyed; with type 7 checked the trigger stays.
        if (checked && needsAsyncClock(checked->data().toInt())) {
            on_TrigMenuClicked(first);
            switched = true;
            emit sig_ShowMsgHintOnWfmArea(tr("Previous selected Trigger function doesn't supported in Sync. "
                                             "Mode, Trigger function will now changed to Free Run") +
                                          QLatin1Char('!'));
        }
    }
    // Already on "Free Run" when the hint above switched it.
    if (protocolChecked && first && !switched)
        on_TrigMenuClicked(first);
    rebuildSampleRateMenu();
}

// ---- what the window took ----

void LaToolBar::on_LaCaptureInfoUpdate(LPTRIG lpTrig, uint iUniqueID, qint32* piThreshold, int i32ClkMode,
                                       int iChMode, bool fSchimitt, bool fThresByTip) {
    Q_UNUSED(iUniqueID)
    Q_UNUSED(iChMode)
    rebuildTriggerMenu();
    if (lpTrig && lpTrig->triggerType >= 0 && m_pTrigMenu) {
        // The rebuild above makes sure that the reported type is looked up in current entries. If
        // it is not listed, position 0 remains.
        m_iTrigSel = 0;
        const QList<QAction*> entries = m_pTrigMenu->actions();
        for (int i = 0; i < entries.size(); ++i) {
            QAction* a = entries[i];
            if (!hasCode(a))
                continue;
            const bool match = a->data().toInt() == lpTrig->triggerType;
            a->setChecked(match);
            if (match) {
                setTriggerCaption(a->text());
                m_iTrigSel = i;
            }
        }
    }
    const qint64 rate = lpTrig ? qint64(lpTrig->sampleRate) : 0;
    // With the top bit of the record's byte 4 set, or a rate of 0, the caption and the remembered
    // index stay unchanged.
    if (rate > 0 && !(reinterpret_cast<const quint8*>(lpTrig)[4] & 0x80)) {
        // Only shown, without sig_SampleRateChanged, because this rate comes from the window and
        // would otherwise be sent straight back to it.
        ui->bnSampleRate->setText(rateText(rate) + QLatin1Char(' ') + periodText(rate));
        const int idx = rateTableIndex(rate);
        if (idx >= 0)
            m_iSampleRateIdx = idx;
    }
    m_fSchmitt = fSchimitt;
    m_fThresByTip = fThresByTip;
    ui->bnLaThreshold->setIcon(QIcon(
        QLatin1String(fSchimitt ? ":/icon/res/VAV_Threshold_Schmitt.png" : ":/icon/res/VAV_Threshold.png")));
    // The array must hold two values, one per pod, in millivolts; null keeps the thresholds known
    // so far.
    if (piThreshold) {
        m_iThreshold_mv[0] = piThreshold[0];
        m_iThreshold_mv[1] = piThreshold[1];
    }
    setThresholdCaption();

    if (m_pClkModeMenu) {
        // A mode outside the text list is shown with the text of mode 0, while the loop below
        // compares the reported value and then checks no entry.
        const int mode = i32ClkMode >= 0 && i32ClkMode < s_lstClkModeButtonText.size() ? i32ClkMode : 0;
        ui->pbExtClkMode->setText(s_lstClkModeButtonText.value(mode));
        const QList<QAction*> modes = m_pClkModeMenu->actions();
        for (int i = 0; i < modes.size(); ++i) {
            modes[i]->setChecked(i == i32ClkMode);
            modes[i]->setEnabled(true);
        }
        setClockModeIcon(isSyncClockMode(i32ClkMode));
    }
    updateQuickSetEnabling();
    // A second pass is needed because the enabled states depend on the clock mode's check marks
    // and the checked entry on m_iTrigSel, both of which were set after the first pass.
    rebuildTriggerMenu();
}

// ---- model and device ----

void LaToolBar::applyModelCode(bool fAttached, int iModelCode, bool fNoSerial) {
    ui->bnNewPA->setEnabled(fAttached);
    ui->bnNewLA->setEnabled(fAttached);
    ui->bnOpenFile->setEnabled(fAttached);
    m_iModelCode = iModelCode;
    m_fNoSerial = fNoSerial;

    auto* owner = qobject_cast<VirtualSubWindow*>(m_pOwner);
    const bool multi = owner && owner->deviceCount > 1;
    // Scope stacking needs a device with a serial number that is the only one in the window; the
    // model codes below can still rule it out.
    bool scope = !fNoSerial && !multi;
    bool importAllowed = false, batchAllowed = false, autoThreshold = false;
    const int c = iModelCode;
    if (c == 100 || c == 120 || c == -100 || c == -101 || c == -112 || c == -120 || c == -121)
        scope = false;
    // Code 271 lies in 270 to 273 and allows import and batch conversion; 410 allows both and
    // shows the automatic threshold button; 323 allows batch conversion but hides import.
    if (inRanges(c, {{200, 201},
                     {210, 211},
                     {220, 222},
                     {225, 227},
                     {270, 273},
                     {275, 278},
                     {280, 285},
                     {290, 295},
                     {300, 305},
                     {311, 313}})) {
        importAllowed = batchAllowed = true;
    } else if (inRanges(c, {{320, 322}, {331, 332}})) {
        ui->bnImport->hide();
    } else if (c == 323 || c == 333) {
        ui->bnImport->hide();
        batchAllowed = true;
    } else if (inRanges(
                   c, {{400, 404}, {406, 407}, {410, 411}, {415, 416}, {420, 422}, {432, 434}, {443, 443}})) {
        importAllowed = batchAllowed = autoThreshold = true;
    }

    // Both conditions must hold: the conversion state kept in m_fCvtToLaEnabled and a model that
    // permits a scope.
    ui->bnStackDSO->setEnabled(m_fCvtToLaEnabled && scope);
    ui->bnStackDSO2->setEnabled(m_fCvtToLaEnabled && scope);
    for (QWidget* w : {static_cast<QWidget*>(ui->pbConnectDSO), static_cast<QWidget*>(ui->pbPhaseDelay),
                       static_cast<QWidget*>(ui->lbDSO_SN), static_cast<QWidget*>(ui->lbPhaseDelay)})
        w->setEnabled(scope);
    m_fDsoStackAllowed = scope;
    // The models with timing checks are the extended models.
    ui->bnTimingCheck->setEnabled(isExtendedModel(c));
    ui->bnAutoThres->setVisible(autoThreshold);
    ui->bnAutoThres->setEnabled(!multi);
    if (m_pThresPopup)
        m_pThresPopup->setSecondPodVisible(inRanges(c, {{130, 133}, {140, 143}, {-133, -130}, {-143, -140}}));
    ui->bnImport->setEnabled(importAllowed && !fNoSerial);
    ui->bnBatchCvt->setEnabled(batchAllowed && !fNoSerial);

    updateQuickSetEnabling();
    rebuildTriggerMenu();
    // May emit sig_SampleRateChanged, if the limits now reported by the owner exclude the
    // remembered rate.
    rebuildSampleRateMenu();
    rebuildQuickSetMenu();
}

void LaToolBar::refreshForDevice(int iUsbSpeed, bool fForce) {
    if (iUsbSpeed == m_iUsbSpeed && !fForce)
        return;
    updateQuickSetEnabling();
    rebuildTriggerMenu();
    auto slowBus = [](int speed) { return speed == 1 || speed == 2; };
    // Compared before the new code is stored. Going from 3 to 2 crosses the limit, going from 1 to
    // 2 does not.
    const bool limitChanged = slowBus(iUsbSpeed) != slowBus(m_iUsbSpeed);
    // Must be stored before the rebuild below, since highestSampleRate reads it.
    m_iUsbSpeed = iUsbSpeed;
    // A move across the USB 2.0 rate limit changes the rates the device can
    // take, so the menu follows it as well.
    auto* owner = qobject_cast<VirtualSubWindow*>(m_pOwner);
    if (!owner || owner->getDeviceMemoryBytes(0) == 0 || limitChanged)
        rebuildSampleRateMenu();
}

// ---- quick-set menu ----

void LaToolBar::rebuildQuickSetMenu() {
    if (!m_pQuickSetMenu)
        return;
    QVector<MenuEntry> want;
    // The returned pointer goes into the vector and is valid until the next entry is appended to
    // the same vector. Filling the children of a submenu entry does not move the entry itself.
    auto add = [](QVector<MenuEntry>& to, MenuEntry::Kind kind, const QString& text, QVariant data = {}) {
        MenuEntry e;
        e.kind = kind;
        e.text = text;
        e.data = std::move(data);
        to << e;
        return &to.last();
    };
    const unsigned family = currentModelFamily();
    if (family >= 2 && family <= 4) {
        add(want, MenuEntry::Plain, tr("Default (LA)"), 0);
        const QStringList names = decoderPluginLists().displayNames;
        ushort last = 64;
        for (int i = 0; i < names.size(); ++i) {
            const QString& name = names[i];
            if (name.isEmpty())
                continue;
            const QChar first = name.at(0).toUpper();
            if (first.unicode() > last) {
                add(want, MenuEntry::Caption, QString(first));
                last = first.unicode();
            }
            // The index counts skipped empty names as well, so that 512 subtracted from the code
            // leads back to the same place in the list.
            add(want, MenuEntry::Plain, name, 512 + i);
        }
    } else {
        // The table has no length; a row with code -1 ends it.
        for (const LaQuickSetRow* r = laQuickSetTable(); r->code != -1; ++r) {
            const QString name = QString::fromUtf8(r->name);
            if (r->portFlags != 0) {
                MenuEntry* sub = add(want, MenuEntry::Submenu, name);
                const bool rs485 = r->triggerType == 15 || r->triggerType == 31 || r->triggerType == 33;
                // Adding 256 sets bit 8 to mark the dedicated port: a row code of 5 gives 261 here
                // and 5 for the LA port. updateQuickSetEnabling splits the value again, so row
                // codes must stay below 256.
                add(sub->children, MenuEntry::Plain,
                    rs485 ? QStringLiteral("RS485 Port") : name + QStringLiteral(" Port"), r->code + 256);
                add(sub->children, MenuEntry::Plain, QStringLiteral("LA Port"), r->code);
            } else if (!name.isEmpty()) {
                add(want, MenuEntry::Plain, name, r->code);
            } else {
                add(want, MenuEntry::Plain, tr("Default (LA)"), r->code);
            }
        }
    }
    // Kept entries start enabled as new ones do, whatever the last enabling left.
    syncMenu(m_pQuickSetMenu, want);
}

void LaToolBar::updateQuickSetEnabling() {
    const unsigned family = currentModelFamily();
    auto* owner = qobject_cast<VirtualSubWindow*>(m_pOwner);
    // Families 2 to 4 list decoder names with codes from 512 up, which the row lookup below does
    // not cover; their entries are left as they are.
    if ((family >= 2 && family <= 4) || !owner || !m_pQuickSetMenu)
        return;
    const QList<int> protocols = getDeviceProtocolList(owner, m_fPAMode, 0);
    const int options = owner->getDeviceOptionFlags(0);

    auto apply = [&](QAction* a) {
        if (!hasCode(a))
            return;
        const int v = a->data().toInt();
        // Undoes the coding of the rebuild: 261 gives bit 8 set and row 5, while 5 gives the same
        // row without the bit.
        const bool dedicated = (v >> 8) & 1;
        const LaQuickSetRow* row = findLaQuickSetRow(v & 0xFF);
        const int type = row ? row->triggerType : -1;
        bool on;
        switch (type) {
        case 8:
            on = options & 0x2;
            break;
        case 13:
        case 15:
        case 33:
            // The LA port entry of these types is available in any case; the dedicated port needs
            // its option bit, here 0x1 and in the next group 0x4.
            on = !dedicated || (options & 0x1);
            break;
        case 9:
        case 27:
        case 28:
        case 29:
        case 32:
        case 49:
        case 50:
            on = !dedicated || (options & 0x4);
            break;
        // Also the result of a code without a table row, which is therefore greyed.
        case -1:
            on = false;
            break;
        default:
            on = isTriggerTypeSupported(protocols, type);
            break;
        }
        // Option bit 0x40 enables these two types even if the protocol list does not name them.
        if (type == 34 || type == 48)
            on = on || (options & 0x40);
        a->setEnabled(on);
    };
    for (QAction* a : m_pQuickSetMenu->actions()) {
        // Only the children of a submenu are switched; its own entry stays as it is, so it can
        // still be opened with both ports greyed.
        if (QMenu* sub = a->menu()) {
            for (QAction* s : sub->actions())
                apply(s);
        } else {
            apply(a);
        }
    }
}

// ---- filter and scope captions ----

void LaToolBar::on_UpdateGlitchFilter(QString strText, bool fDisabled) {
    // A disabled filter shows its text without the "< " sign.
    ui->bnGlitchFilter->setText(tr("Glitch Filter") + QLatin1Char('\n') +
                                (fDisabled ? QString() : QStringLiteral("< ")) + strText);
}

void LaToolBar::onSWFilterDisplayUpdate(QString strText) {
    ui->bnSWGlitchFilter->setIcon(QIcon(QStringLiteral(":/icon/res/SPA/SPA_GlitchFilter.png")));
    QString digits;
    // Keeps digits and dots so that the value can be tested without its unit: "5 ns" becomes 5 and
    // is shown as "< 5 ns". "0 ns", a text without digits or an unreadable number gives 0.0 and is
    // shown as "OFF".
    for (const QChar ch : strText)
        if (ch.isDigit() || ch == QLatin1Char('.'))
            digits += ch;
    if (digits.toDouble() != 0.0)
        ui->bnSWGlitchFilter->setText(QStringLiteral("%1\n< %2").arg(tr("SWFilter"), strText));
    else
        ui->bnSWGlitchFilter->setText(QStringLiteral("%1\n").arg(tr("SWFilter")) + tr("OFF"));
}

void LaToolBar::on_DsoDataUpdate(QString strSN, int iChNum) {
    // An empty serial number is plain demo. A serial number with channels counts as connected and
    // also brings the capture tab to the front. One without channels is demo with the number in
    // brackets, unless it is just blanks.
    if (strSN.isEmpty()) {
        ui->pbConnectDSO->setChecked(false);
        ui->lbDSO_SN->setText(tr("Demo"));
    } else if (iChNum != 0) {
        ui->tabWidget->setCurrentWidget(ui->tbLACapture);
        // setChecked does not emit clicked, so showing the state does not run
        // on_pbConnectDSO_clicked.
        ui->pbConnectDSO->setChecked(true);
        ui->lbDSO_SN->setText(strSN);
    } else {
        ui->pbConnectDSO->setChecked(false);
        QString text = tr("Demo");
        if (!strSN.trimmed().isEmpty())
            text += QLatin1Char('(') + strSN + QLatin1Char(')');
        ui->lbDSO_SN->setText(text);
    }
}

void LaToolBar::on_DsoStackInfoUpdate(qlonglong i64StackDelay) {
    ui->pbPhaseDelay->setText(QStringLiteral("%1 ps").arg(i64StackDelay));
}

void LaToolBar::on_PhaseDelayMenuClicked(QAction* pAction) {
    // Only the first entry resets the delay. An empty menu yields null here, which cannot equal
    // the tested action.
    if (!pAction || !m_pPhaseDelayMenu || m_pPhaseDelayMenu->actions().value(0) != pAction)
        return;
    ui->pbPhaseDelay->setText(QStringLiteral("0 ps"));
    emit sigResetDsoPhase();
}

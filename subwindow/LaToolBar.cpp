/*
 * Drives the tool bar that LA and PA sub-windows share. The constructor prepares the widgets of
 * both kinds, and setWindowKind() then cuts the bar down to one kind and adds the menus that kind
 * needs. User actions mostly leave as signals for the owner, while the owner's setters change what
 * is enabled, visible or captioned. setCaptureRunning() combines the running state with stored
 * permissions, so the individual setters have to agree with it. A language change passes through
 * changeEvent() to retranslateTexts(), which must preserve state shown inside captions.
 */
#include "subwindow/LaToolBar.h"

#include "widgets/foundation/MyWidgetAction.h"
#include "widgets/la/decode/LaCursorMove.h"
#include "engine/foundation/PathHelpers.h"
#include "widgets/foundation/WidgetHelpers.h"
#include "widgets/resources/CaptureResources.h"
#include "subwindow/LaPopupScrollBar.h"
#include "widgets/resources/MainIcons.h"
#include "widgets/resources/Pictures.h"
#include "widgets/resources/ToolBarIcons.h"
#include "widgets/resources/ViewIcons.h"
#include "widgets/resources/WindowIcons.h"
#include "engine/capturefiles/CaptureFileHeader.h"
#include "engine/core/SysEnv.h"
#include "subwindow/VirtualSubWindow.h"
#include "subwindow/VqAbout.h"
#include "ui_LaToolBar.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QIntValidator>
#include <QMenu>
#include <QSignalBlocker>
#include <cstring>

// Outside any namespace, as Qt requires.
static void initWaveformPictures() {
    Q_INIT_RESOURCE(waveform);
}

namespace {

void initToolBarPictures() {
    // The initializer of a function-local static runs once per process, so later tool bars skip
    // the registration.
    static const bool once = [] {
        initToolBarIconResources();
        initMainIconResources();
        initWindowIconResources();
        initViewIconResources();
        initPictureResources();
        initCaptureResources();
        initWaveformPictures();
        return true;
    }();
    (void)once;
}

const char kPageStyle[] = "font-family: Arial;font-style: normal;font-size: 9pt";

} // namespace

// These texts are shared by all tool bars of the process. They are filled at run time because tr()
// needs the translator that is then installed.
QString LaToolBar::s_strThreshold;
QString LaToolBar::s_strMemory;
QStringList LaToolBar::s_lstClkModeMenuText;
QStringList LaToolBar::s_lstClkModeButtonText;

LaToolBar::LaToolBar(QWidget* pOwner) : QWidget(pOwner), ui(new Ui::LaToolBar), m_pOwner(pOwner) {
    // The pictures must be registered before setupUi() and the icon code below look up their ":/"
    // paths.
    initToolBarPictures();
    std::memset(&m_CursorInfo, 0, sizeof(m_CursorInfo));
    for (int k = 0; k < kCursorCount; ++k) {
        m_CursorInfo.fShown[k] = k < 5 ? 1 : 0;
        // The first five cursors start out shown. Widening k before the multiplication matters:
        // cursor 5 would stand at 2,500,000,000, beyond a 32-bit int.
        m_CursorInfo.i64Pos[k] = qint64(k) * 500000000;
    }
    // setupUi() also connects slots named on_<object>_<signal> to the form's widgets. Renaming
    // such a slot or its widget therefore breaks the connection without a compile error.
    ui->setupUi(this);
    // Both words must be set before the captions below are composed from them.
    s_strThreshold = tr("Threshold");
    s_strMemory = tr("Memory");

    setThresholdCaption();
    ui->bnLaMemory->setText(QStringLiteral("%1\n%2 MB").arg(s_strMemory).arg(250));
    ui->bnMsoConfig->hide();
    ui->bnAutoThres->hide();

    m_pThresPopup = new LaPopupScrollBar(this);
    // The popup flag turns this child into a window of its own that closes on a click outside,
    // while the tool bar remains its parent.
    m_pThresPopup->setWindowFlags(Qt::Popup);
    m_pThresPopup->hide();
    connect(m_pThresPopup, &LaPopupScrollBar::sig_sliderMoved, this, &LaToolBar::on_LAThresSliderCtrlMoved);

    m_pOpenFileMenu = new QMenu(this);
    buildOpenFileMenu();
    connect(m_pOpenFileMenu, &QMenu::triggered, this, &LaToolBar::on_OpenFileMenuClicked);

    m_pTrigMenu = new QMenu(this);
    connect(m_pTrigMenu, &QMenu::triggered, this, &LaToolBar::on_TrigMenuClicked);
    rebuildTriggerMenu();

    m_pMoveToMenu = new QMenu(this);
    rebuildMoveToMenu();
    ui->bnMoveTo->setMenu(m_pMoveToMenu);
    connect(m_pMoveToMenu, &QMenu::triggered, this, &LaToolBar::sig_MoveToAction);

    m_pDelCursorMenu = new QMenu(this);
    ui->bnDelCursor->setMenu(m_pDelCursorMenu);
    connect(m_pDelCursorMenu, &QMenu::triggered, this, &LaToolBar::onbnDelCursorMenu_clicked);

    m_pLanguageMenu = new QMenu(this);
    ui->pbLanguage->setMenu(m_pLanguageMenu);
    auto* tw = new MyWidgetAction(QPixmap(QStringLiteral(":/image/res/tw.png")), 85, 22, m_pLanguageMenu);
    auto* cn = new MyWidgetAction(QPixmap(QStringLiteral(":/image/res/cn.png")), 85, 22, m_pLanguageMenu);
    auto* en =
        new MyWidgetAction(QPixmap(QStringLiteral(":/image/res/english.png")), 85, 22, m_pLanguageMenu);
    // The order English, zh_TW, zh_CN is fixed: onbnLanguageMenu_clicked() turns the entry's
    // position into a language code.
    m_pLanguageMenu->addAction(en);
    m_pLanguageMenu->addAction(tw);
    m_pLanguageMenu->addAction(cn);
    connect(m_pLanguageMenu, &QMenu::triggered, this, &LaToolBar::onbnLanguageMenu_clicked);

    ui->bnPaSearchEdit->setFrame(false);
    ui->bnPaSearchEdit->setPlaceholderText(tr("Search"));
    ui->bnPaSearchEdit->setStyleSheet(QStringLiteral("background-color: white;"));

    ui->toolButton_3->hide();
    ui->bnCvtToLA->setEnabled(false);
    ui->bnStackDSO->setEnabled(false);
    ui->bnStackDSO2->setEnabled(false);

    updateLanguageIcon();
    setCaptureRunning(false);

    const QIcon dso(QStringLiteral(":/icon/res/OtherDSO.png"));
    ui->bnStackDSO->setIcon(dso);
    ui->pbConnectDSO->setIcon(dso);
    ui->bnStackDSO2->setIcon(dso);

    ui->tbTunningTest->hide();
    connect(ui->bnBatchCvt, &QToolButton::clicked, this, &LaToolBar::sig_bnBatchCvt_Clicked);

    rebuildTriggerMenu();
    connect(this, &LaToolBar::sig_setSearchFocus, this, &LaToolBar::on_setSearchFocus);
    ui->bnPaSearchEdit->installEventFilter(this);

    ui->bnImport->hide();
    ui->bnBatchCvt->hide();
    ui->bnTimingCheck->hide();
    connect(ui->bnImport, &QToolButton::clicked, this, &LaToolBar::sig_bnImportClicked);
    ui->bnPhaseSet->hide();

    ui->bnPaLine->setValidator(new QIntValidator(ui->bnPaLine));
    // QFontMetrics is no QObject and has no parent to free it, so the destructor deletes it.
    m_pPacketMetrics = new QFontMetrics(QFont(QStringLiteral("Arial"), 9));
    ui->bnPaLine->setEnabled(false);
    ui->bnPaTotalLine->setEnabled(false);
    ui->bnPaLine->setToolTip(tr("Current Packet"));
    connect(ui->bnPaLine, &QLineEdit::textEdited, this, &LaToolBar::on_TextEdited);
    // The box and its total take their widths now, not at the first click.
    resizePacketBox();
    setPacketCount(0);

    connect(ui->bnSaveRpt, &QToolButton::clicked, this, &LaToolBar::sig_bnSaveRptClicked);

    ui->cbExtClkSpeed->addItem(QStringLiteral("Hz"));
    ui->cbExtClkSpeed->addItem(QStringLiteral("KHz"));
    ui->cbExtClkSpeed->addItem(QStringLiteral("MHz"));
    ui->cbExtClkSpeed->setCurrentIndex(2);
    // The range must be set before the value: a new spin box stops at 99.99 and would cut 200
    // down. The signals are connected only afterwards, so these defaults are not reported as user
    // changes.
    applyExtClkSpeedRange();
    ui->spExtClkSpeed->setValue(200);
    connect(ui->cbExtClkSpeed, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LaToolBar::on_ExtClkSpeedUnitChanged);
    connect(ui->spExtClkSpeed, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &LaToolBar::on_ExtClkSpeedValueChanged);
    ui->wdExtClkSpeed->hide();
}

LaToolBar::~LaToolBar() {
    delete ui;
    if (m_pThresPopup) {
        // The pop-up is also a child; deleting it here takes it out of the child list, so the base
        // class does not delete it again.
        m_pThresPopup->close();
        delete m_pThresPopup;
    }
    delete m_pPacketMetrics;
    // The menus and the remaining widgets are children and go with the base.
}

// ---- variants ----

void LaToolBar::setWindowKind(bool fPA) {
    // A removed tab is taken out of the bar but its page is not deleted, so the ui pointers used
    // by the setters stay valid. Nothing here puts a tab back, so a tool bar cannot switch to the
    // other kind later.
    QTabWidget* tabs = ui->tabWidget;
    if (fPA) {
        // Counting down keeps the remaining indices valid: removing tab 1 moves tab 2 into its
        // place, and an upward loop would skip it.
        for (int i = tabs->count() - 1; i >= 0; --i) {
            QWidget* page = tabs->widget(i);
            if (page == ui->tbLACapture || page == ui->AdvCaptureTab)
                tabs->removeTab(i);
            else
                page->setStyleSheet(QLatin1String(kPageStyle));
        }
        tabs->setCurrentWidget(ui->tbPACapture);
        ui->bnSaveAsKTV->hide();
        ui->bnImport->hide();
        ui->bnSaveRpt->hide();
        ui->bnBatchCvt->hide();
        ui->wdExtClkSpeed->hide();
        ui->bnSaveAnalog->hide();
        rebuildWaveformMenu();
        // The menus specific to a kind are created on the first call only; a repeated call would
        // otherwise add a second menu and a second connection.
        if (!m_pWindowMenu) {
            m_pWindowMenu = new QMenu(this);
            m_pWindowMenu->setFont(QFont(QStringLiteral("Arial"), 9));
            m_pWindowMenu->setStyleSheet(QStringLiteral(
                "QMenu::item:checked{   selection-color: black;   selection-background-color: "
                "rgb(100, 160, 160);   background: rgb(141, 201, 201);}QMenu::item:selected{   "
                "background-color: rgb(144, 185, 183);}"));
            ui->bnWindow->setMenu(m_pWindowMenu);
            fillWindowMenu();
            connect(m_pWindowMenu, &QMenu::triggered, this, &LaToolBar::on_WindowMenuSelected);
        }
        m_fPAMode = true;
    } else {
        ui->bnImport->hide();
        ui->bnBatchCvt->hide();
        const int pa = tabs->indexOf(ui->tbPACapture);
        // On a repeated call the page is already gone and indexOf() gives -1.
        if (pa >= 0)
            tabs->removeTab(pa);
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setStyleSheet(QLatin1String(kPageStyle));
        tabs->setCurrentWidget(ui->tbLACapture);
        ui->bnCvtToLA->hide();
        ui->bnStackDSO->hide();
        ui->bnSaveAnalog->hide();
        m_fPAMode = false;
        if (!m_pPhaseDelayMenu) {
            m_pPhaseDelayMenu = new QMenu(this);
            m_pPhaseDelayMenu->addAction(tr("Reset Phase"));
            ui->pbPhaseDelay->setMenu(m_pPhaseDelayMenu);
            connect(m_pPhaseDelayMenu, &QMenu::triggered, this, &LaToolBar::on_PhaseDelayMenuClicked);
        }
        if (!m_pClkModeMenu) {
            // The texts must exist before the loop, which makes one action per text; an action's
            // position is therefore also its index in the button texts.
            fillClockModeTexts();
            m_pClkModeMenu = new QMenu(this);
            for (const QString& text : qAsConst(s_lstClkModeMenuText))
                m_pClkModeMenu->addAction(text)->setCheckable(true);
            m_pClkModeMenu->actions().first()->setChecked(true);
            ui->pbExtClkMode->setMenu(m_pClkModeMenu);
            connect(m_pClkModeMenu, &QMenu::triggered, this, &LaToolBar::on_ClkModeSelected);
            ui->pbExtClkMode->setText(s_lstClkModeButtonText.value(0));
        }
        if (!m_pZoomWndMenu) {
            m_pZoomWndMenu = new QMenu(this);
            // A null text stands for a separator. Separators count as actions too, so
            // retranslateTexts() addresses these entries by positions that skip 1 and 7; a change
            // of order here must be repeated there.
            const struct {
                const char* text;
                int data;
            } entries[] = {{QT_TR_NOOP("Disable"), -1},
                           {nullptr, 0},
                           {QT_TR_NOOP("1 Label"), 1},
                           {QT_TR_NOOP("2 Labels"), 2},
                           {QT_TR_NOOP("3 Labels"), 3},
                           {QT_TR_NOOP("4 Labels"), 4},
                           {QT_TR_NOOP("Selected Labels"), 0},
                           {nullptr, 0},
                           {QT_TR_NOOP("Overlapped All Waveform"), -2}};
            for (const auto& e : entries) {
                if (!e.text) {
                    m_pZoomWndMenu->addSeparator();
                    continue;
                }
                QAction* a = m_pZoomWndMenu->addAction(tr(e.text));
                a->setData(e.data);
                a->setCheckable(true);
                // "4 Labels" starts out ticked. The actions belong to no exclusive group, so Qt
                // does not clear the other ticks when one is chosen.
                a->setChecked(e.data == 4);
            }
            ui->tbZoomWnd->setMenu(m_pZoomWndMenu);
            connect(m_pZoomWndMenu, &QMenu::triggered, this, &LaToolBar::on_ZoomWndMenuSelected);
        }
        if (!m_pCursorMove) {
            m_pCursorMove = new LaCursorMove(ui->tbTag);
            ui->vboxCursorMove->addWidget(m_pCursorMove);
        }
        if (!m_pQuickSetMenu) {
            m_pQuickSetMenu = new QMenu(this);
            rebuildQuickSetMenu();
            connect(m_pQuickSetMenu, &QMenu::triggered, this, &LaToolBar::on_QuickSetSelected);
            ui->bnQuickEnv->setMenu(m_pQuickSetMenu);
        }
        // This connection has no first-call guard around it; the unique flag keeps a repeated call
        // from sending the signal twice per click.
        connect(ui->bnSaveAsKTV, &QToolButton::clicked, this, &LaToolBar::sig_bnSaveAsKTVFile_Clicked,
                Qt::UniqueConnection);
    }
    rebuildSampleRateMenu();
    rebuildMoveToMenu();
}

// ---- open-file menu ----

void LaToolBar::buildOpenFileMenu() {
    // Without an owner inside a main window the menu is left as it was.
    if (!m_pOwner || !findMainWindow(m_pOwner))
        return;
    QStringList files;
    loadRecentFilesFromSystemEnv(&files);
    m_pOpenFileMenu->clear();
    m_pOpenFileMenu->addAction(tr("Open File..."));
    if (!files.isEmpty()) {
        QMenu* recent = m_pOpenFileMenu->addMenu(tr("Recent Files"));
        for (const QString& path : qAsConst(files)) {
            QString prefix;
            QIcon icon;
            // The kind is read from the file itself, so building the menu opens each recent file.
            // One that is missing or refused gives 0 and stays listed as unknown.
            switch (probeCaptureFile(path)) {
            case 1:
                prefix = QStringLiteral("[LA] ");
                icon = QIcon(QStringLiteral(":/icon/res/VAV_LARpt.png"));
                break;
            case 2:
                prefix = QStringLiteral("[PA] ");
                icon = QIcon(QStringLiteral(":/icon/res/VAV_PARpt.png"));
                break;
            default:
                prefix = QStringLiteral("[Unknown] ");
                break;
            }
            QAction* a = recent->addAction(icon, prefix + elidePath(path, 32));
            a->setToolTip(path);
            // The visible text is shortened, so the full path travels as the action's data. Having
            // data also tells a recent file from the "Open File..." entry.
            a->setData(path);
        }
        recent->setToolTipsVisible(true);
    }
    m_pOpenFileMenu->setToolTipsVisible(true);
}

void LaToolBar::on_bnOpenFile_clicked() {
    // Rebuilt at each click, so new recent files and changed file kinds show up.
    buildOpenFileMenu();
    m_pOpenFileMenu->popup(ui->bnOpenFile->mapToGlobal(QPoint(0, ui->bnOpenFile->height() - 1)));
}

void LaToolBar::on_OpenFileMenuClicked(QAction* pAction) {
    if (!pAction)
        return;
    // A parent menu's triggered signal also covers its submenus, so recent files arrive here as
    // well. An entry without data is "Open File...".
    if (!pAction->data().isValid())
        emit sig_bnOpenFile_clicked();
    else
        emit sig_bnOpenSelFile(pAction->data().toString());
}

// ---- language ----

void LaToolBar::onbnLanguageMenu_clicked(QAction* pAction) {
    static const char* const codes[] = {"en", "zh_TW", "zh_CN"};
    // An action not in the menu gives -1 and is ignored; the other bound keeps the index inside
    // the table.
    const int i = m_pLanguageMenu->actions().indexOf(pAction);
    if (i < 0 || i > 2)
        return;
    QString code = QLatin1String(codes[i]);
    emit sig_bnCh2Language(code);
}

void LaToolBar::updateLanguageIcon() {
    // The main window keeps its language index in the property "m_iLanguage"
    // (0 "en", 1 "zh_TW", 2 "zh_CN").
    QWidget* main = findMainWindow(this);
    // Outside a main window the icon stays as it is.
    if (!main)
        return;
    // A property that was never set converts to 0, which selects the English picture.
    const int lang = main->property("m_iLanguage").toInt();
    const char* path = lang == 1   ? ":/image/res/tw.png"
                       : lang == 2 ? ":/image/res/cn.png"
                                   : ":/image/res/english.png";
    ui->pbLanguage->setIcon(QIcon(QLatin1String(path)));
}

// ---- retranslation ----

void LaToolBar::fillClockModeTexts() {
    // The two lists run in parallel: entry i of the menu and entry i of the button describe the
    // same mode, so they must keep the same order and length.
    s_lstClkModeMenuText = QStringList{
        tr("Async. Mode (Default)"),
        tr("Async. Mode (Record When Clock = 1)"),
        tr("Async. Mode (Record When Clock = 0)"),
        tr("Sync. Mode (Latch on Clock Rising)"),
        tr("Sync. Mode (Latch on Clock Falling)"),
        tr("Sync. Mode (Latch on Clock Changing)"),
    };
    s_lstClkModeButtonText = QStringList{
        tr("Async. Mode\n(Default) "), tr("Async. Mode\n(Clock = 1) "), tr("Async. Mode\n(Clock = 0) "),
        tr("Sync. Mode\n(Rising) "),   tr("Sync. Mode\n(Falling) "),    tr("Sync. Mode\n(Changing) "),
    };
}

void LaToolBar::retranslateTexts() {
    // These captions are saved first because retranslateUi() overwrites them with the form's own
    // texts.
    const QString glitch = ui->bnGlitchFilter->text();
    const QString swGlitch = ui->bnSWGlitchFilter->text();
    ui->retranslateUi(this);
    if (m_pCursorMove)
        m_pCursorMove->retranslate();
    // Only the caption line is translated; a state line under it stays.
    auto keepSecondLine = [](const QString& caption, const QString& old) {
        // For an old text "Filter\nOn" the break is at 6, so mid(7) keeps "On" under the new
        // caption. Without a break the second line is left empty.
        const int nl = old.indexOf(QLatin1Char('\n'));
        return caption + QLatin1Char('\n') + (nl >= 0 ? old.mid(nl + 1) : QString());
    };
    ui->bnGlitchFilter->setText(keepSecondLine(tr("Glitch Filter"), glitch));
    ui->bnSWGlitchFilter->setText(keepSecondLine(tr("SWFilter"), swGlitch));
    s_strThreshold = tr("Threshold");
    s_strMemory = tr("Memory");
    setThresholdCaption();
    if (m_fPAMode)
        fillWindowMenu();
    retranslateViewControls();
    if (m_pClkModeMenu) {
        fillClockModeTexts();
        const QList<QAction*> acts = m_pClkModeMenu->actions();
        // If no mode is ticked, the button falls back to the first one.
        int checked = 0;
        for (int i = 0; i < acts.size(); ++i) {
            acts[i]->setText(s_lstClkModeMenuText.value(i));
            if (acts[i]->isChecked())
                checked = i;
        }
        ui->pbExtClkMode->setText(s_lstClkModeButtonText.value(checked));
    }
    if (m_pTrigMenu)
        rebuildTriggerMenu();
    if (m_pZoomWndMenu) {
        const QList<QAction*> acts = m_pZoomWndMenu->actions();
        // Positions count the separators: setWindowKind() puts them at 1 and 7, hence the gaps.
        // The texts must match the entries made there.
        const struct {
            int pos;
            const char* text;
        } texts[] = {{0, QT_TR_NOOP("Disable")},
                     {2, QT_TR_NOOP("1 Label")},
                     {3, QT_TR_NOOP("2 Labels")},
                     {4, QT_TR_NOOP("3 Labels")},
                     {5, QT_TR_NOOP("4 Labels")},
                     {6, QT_TR_NOOP("Selected Labels")},
                     {8, QT_TR_NOOP("Overlapped All Waveform")}};
        for (const auto& t : texts)
            if (t.pos < acts.size())
                acts[t.pos]->setText(tr(t.text));
    }
    updateLanguageIcon();
}

void LaToolBar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Qt sends this event when a translator is installed or removed; other changes need only the
    // base class.
    if (e->type() != QEvent::LanguageChange)
        return;
    ui->bnPaSearchEdit->setPlaceholderText(tr("Search"));
    // Only the first entry is the tool bar's own text; the fields added behind it keep the names
    // they were given.
    if (ui->bnPaSearchSelect->count() > 0 && !ui->bnPaSearchSelect->itemText(0).isEmpty())
        ui->bnPaSearchSelect->setItemText(0, tr("Search All Field  "));
    retranslateTexts();
}

// ---- setters ----

void LaToolBar::setCurrentTab(int iIndex) {
    ui->tabWidget->setCurrentIndex(iIndex);
}

void LaToolBar::setConvertToLaEnabled(bool fEnable) {
    // The permission is stored because setCaptureRunning() needs it again when it enables the DSO
    // buttons after a run.
    m_fCvtToLaEnabled = fEnable;
    ui->bnCvtToLA->setEnabled(fEnable);
    ui->bnStackDSO->setEnabled(fEnable && m_fDsoStackAllowed);
    ui->bnStackDSO2->setEnabled(fEnable && m_fDsoStackAllowed);
}

void LaToolBar::setSaveCsvEnabled(bool fEnable) {
    // The wish is not stored: during a run the call has no effect, and the end of the run enables
    // the button by itself.
    if (!m_fCaptureRunning)
        ui->bnPaSaveCSV->setEnabled(fEnable);
}

void LaToolBar::setPcapSupported(bool fSupported) {
    // Stored even during a run, so that setCaptureRunning(false) can bring the button back in the
    // right state.
    m_fPcapSupported = fSupported;
    ui->bnPaSavePCAP->setEnabled(fSupported && !m_fCaptureRunning);
}

void LaToolBar::setStopEnabled(bool fEnable) {
    ui->bnPaStop->setEnabled(fEnable);
    ui->bnLaStop->setEnabled(fEnable);
}

void LaToolBar::setVisibleStopEnabled(bool fEnable) {
    // "Visible" as the tool bar shows it: not hidden by the running state,
    // whether or not the window is on screen.
    if (!ui->bnLaStop->isHidden())
        ui->bnLaStop->setEnabled(fEnable);
    if (!ui->bnPaStop->isHidden())
        ui->bnPaStop->setEnabled(fEnable);
}

void LaToolBar::setCaptureRunning(bool fRunning) {
    const bool idle = !fRunning;
    const bool wasRunning = m_fCaptureRunning;
    m_fCaptureRunning = fRunning;
    // The tab is noted only on the change from idle to running. A second call with true would
    // otherwise record the tab forced below instead of the user's.
    if (fRunning && !wasRunning)
        m_iTabBeforeRun = ui->tabWidget->currentIndex();
    ui->bnPaStop->setEnabled(fRunning);
    ui->bnLaStop->setEnabled(fRunning);
    for (QWidget* w : {static_cast<QWidget*>(ui->bnPaStart), static_cast<QWidget*>(ui->bnPaProtocol),
                       static_cast<QWidget*>(ui->bnPaMemory), static_cast<QWidget*>(ui->bnLaStart),
                       static_cast<QWidget*>(ui->bnLaRepeatStart), static_cast<QWidget*>(ui->bnSampleRate),
                       static_cast<QWidget*>(ui->bnLaMemory), static_cast<QWidget*>(ui->bnMsoConfig)})
        w->setEnabled(idle);
    // An owner of another class counts as one device. Automatic threshold is offered only while
    // fewer than two devices are in use.
    int devCount = 1;
    if (auto* owner = qobject_cast<VirtualSubWindow*>(m_pOwner))
        devCount = owner->deviceCount;
    ui->bnAutoThres->setEnabled(idle && devCount < 2);
    for (QWidget* w : {static_cast<QWidget*>(ui->bnTrigger), static_cast<QWidget*>(ui->bnLaThreshold),
                       static_cast<QWidget*>(ui->bnQuickEnv), static_cast<QWidget*>(ui->bnPaWaveform),
                       static_cast<QWidget*>(ui->bnConnectDevLa), static_cast<QWidget*>(ui->bnConnectDevPa)})
        w->setEnabled(idle);
    // DSO controls need both an idle bar and the stacking permission; the two stack buttons
    // further need conversion to be enabled.
    const bool dso = idle && m_fDsoStackAllowed;
    ui->lbDSO_SN->setEnabled(dso);
    ui->pbConnectDSO->setEnabled(dso);
    ui->lbPhaseDelay->setEnabled(dso);
    ui->pbPhaseDelay->setEnabled(dso);
    ui->lbSampleRate->setEnabled(idle);
    ui->bnStackDSO->setEnabled(dso && m_fCvtToLaEnabled);
    ui->bnStackDSO2->setEnabled(dso && m_fCvtToLaEnabled);
    ui->bnPaSaveCSV->setEnabled(idle);
    ui->bnPaSavePCAP->setEnabled(idle && m_fPcapSupported);
    ui->pbExtClkMode->setEnabled(idle);
    ui->tbZoomWnd->setEnabled(idle);
    ui->bnGlitchFilter->setEnabled(idle);
    QTabWidget* tabs = ui->tabWidget;
    // Tab 1 is selected before the others are disabled, because Qt moves off a current tab that
    // becomes disabled and would choose the next one itself.
    if (fRunning && tabs->count() > 1)
        tabs->setCurrentIndex(1);
    for (int i = 0; i < tabs->count(); ++i)
        if (i != 1)
            tabs->setTabEnabled(i, idle);
    // A save or export runs as a capture does; the user's tab comes back after.
    if (idle && wasRunning && m_iTabBeforeRun >= 0 && m_iTabBeforeRun < tabs->count())
        tabs->setCurrentIndex(m_iTabBeforeRun);
    ui->bnPaStart->setVisible(idle);
    ui->bnLaStart->setVisible(idle);
    ui->bnLaRepeatStart->setVisible(idle);
    // Start and stop buttons take turns being shown; setVisibleStopEnabled() relies on the hidden
    // state set here.
    ui->bnPaStop->setVisible(fRunning);
    ui->bnLaStop->setVisible(fRunning);
}

void LaToolBar::addSearchField(const QString& strField) {
    // An empty name is the reset: it clears the list and switches the search controls off. The
    // next real name switches them on again.
    if (strField.isEmpty())
        ui->bnPaSearchSelect->clear();
    else
        ui->bnPaSearchSelect->addItem(strField);
    const bool on = !strField.isEmpty();
    ui->bnPaSearchSelect->setEnabled(on);
    ui->bnPaSearchEdit->setEnabled(on);
    ui->bnPaSearchDown->setEnabled(on);
    ui->bnPaSearchUp->setEnabled(on);
}

void LaToolBar::setSearchState(const QString& strText, int iField) {
    // The field first and silently: the text's change then sends one search
    // with both, not a second one with the old text.
    {
        const QSignalBlocker quiet(ui->bnPaSearchSelect);
        ui->bnPaSearchSelect->setCurrentIndex(iField);
    }
    // setText() signals only a real change, so a new field with the same text sends no search from
    // here.
    ui->bnPaSearchEdit->setText(strText);
}

void LaToolBar::handleEnterKey() {
    // On the cursor page Enter runs the cursor-move tool's step.
    if (m_pCursorMove && ui->tabWidget->currentWidget() == ui->tbTag) {
        m_pCursorMove->on_LeftRightClicked();
        return;
    }
    if (ui->tabWidget->currentWidget() == ui->tbLACapture)
        emit sig_bnStartCapture_clicked();
}

// ---- forwarding slots ----

void LaToolBar::on_bnNewLA_clicked() {
    emit sig_bnAddLA_clicked();
}
void LaToolBar::on_bnNewPA_clicked() {
    emit sig_bnAddPA_clicked();
}
void LaToolBar::on_bnSaveFile_clicked() {
    emit sig_bnSaveFile_clicked();
}
void LaToolBar::on_bnSaveAsFile_clicked() {
    emit sig_bnSaveAsFile_clicked();
}
void LaToolBar::on_bnSaveAllFile_clicked() {
    emit sig_bnSaveAllFile_clicked();
}
void LaToolBar::on_bnCvtToLA_clicked() {
    // The flag separates the two uses of this signal: false for plain conversion, true from the
    // DSO stack buttons.
    emit sig_bnCvtToLa_clicked(false);
}
void LaToolBar::on_bnStackDSO_clicked() {
    emit sig_bnCvtToLa_clicked(true);
}
void LaToolBar::on_bnStackDSO2_clicked() {
    emit sig_bnCvtToLa_clicked(true);
}
void LaToolBar::on_bnEnvSetting_clicked() {
    emit sig_bnEnvSettingClicked();
}
void LaToolBar::on_bnFontSetting_clicked() {
    emit sig_bnFontSettingClicked();
}
void LaToolBar::on_bnVISAMonitor_clicked() {
    emit sig_bnVISAMonitorClicked();
}
void LaToolBar::on_bnAbout_clicked() {
    // exec() keeps this slot waiting until the box is closed, so a local object is enough.
    VqAbout box(this);
    box.exec();
}
void LaToolBar::on_bnSaveAnalog_clicked() {
    emit sig_bnSaveAnalogClicked();
}
void LaToolBar::on_bnConnectDevPa_clicked() {
    emit sig_bnConnectDevice_clicked();
}
void LaToolBar::on_bnConnectDevLa_clicked() {
    emit sig_bnConnectDevice_clicked();
}
void LaToolBar::on_bnPaProtocol_clicked() {
    emit sig_bnPaProtocol_clicked();
}
void LaToolBar::on_bnPaMemory_clicked() {
    emit sig_bnPaMemory_clicked();
}
void LaToolBar::on_bnPaStart_clicked() {
    emit sig_bnStartCapture_clicked();
}
void LaToolBar::on_bnLaStart_clicked() {
    emit sig_bnStartCapture_clicked();
}
void LaToolBar::on_bnPaStop_clicked() {
    emit sig_bnStopCapture_clicked(false);
}
void LaToolBar::on_bnLaStop_clicked() {
    emit sig_bnStopCapture_clicked(false);
}
void LaToolBar::on_bnLaRepeatStart_clicked() {
    emit sig_bnRepeatCapture_clicked();
}
void LaToolBar::on_bnPaSavePCAP_clicked() {
    emit sig_bnSavePCAP_clicked();
}
void LaToolBar::on_bnPaSaveCSV_clicked() {
    emit sig_bnSaveCSV_clicked();
}
void LaToolBar::on_bnPaShowLatest_clicked() {
    emit sig_bnShowLatest_clicked();
}
void LaToolBar::on_bnAddCursor_clicked() {
    emit sigAddCursor_clicked();
}
void LaToolBar::on_bnGlitchFilter_clicked() {
    emit sig_GlitchFilter_clicked(this);
}
void LaToolBar::on_bnSWGlitchFilter_clicked() {
    emit sig_SWGlitchFilter_clicked(this);
}
void LaToolBar::on_bnPhaseSet_clicked() {
    emit sig_PhaseSet_clicked(this);
}
void LaToolBar::on_bnTimingCheck_clicked() {
    emit sig_bnTimingCheckClicked();
}
void LaToolBar::on_bnAutoThres_clicked() {
    emit sig_bnAutoThresClicked();
}
void LaToolBar::on_tbHide_clicked() {
    emit sig_bnHideToolBar();
}
void LaToolBar::on_tbHide_2_clicked() {
    emit sig_bnHideToolBar();
}
void LaToolBar::on_tbHide_3_clicked() {
    emit sig_bnHideToolBar();
}
void LaToolBar::on_tbHide_4_clicked() {
    emit sig_bnHideToolBar();
}
void LaToolBar::on_tbHide_5_clicked() {
    emit sig_bnHideToolBar();
}
void LaToolBar::on_pbConnectDSO_clicked() {
    if (!m_fPAMode)
        emit sigConnectDSO_Clicked();
}
void LaToolBar::on_bnPaSearchUp_clicked() {
    emit sig_bnSearchNext(false);
}
void LaToolBar::on_bnPaSearchDown_clicked() {
    emit sig_bnSearchNext(true);
}
void LaToolBar::on_bnPaSearchEdit_textChanged(QString arg1) {
    emit sig_bnSearchChange(arg1, nullptr, ui->bnPaSearchSelect->currentIndex());
}
void LaToolBar::on_tabWidget_tabBarClicked(int index) {
    // Only a click on the tab bar arrives here. Switches made by code leave the stored index
    // alone, and a click beside the tabs gives -1.
    m_iCurrentTab = index;
}
void LaToolBar::on_setSearchFocus() {
    ui->bnPaSearchEdit->setFocus(Qt::OtherFocusReason);
}
void LaToolBar::on_QuickSetSelected(QAction* pAction) {
    if (!pAction)
        return;
    const int v = pAction->data().toInt();
    // Decoder entries (512 + i) name a decoder, not a row of the protocol
    // table: their low byte would pick an unrelated protocol.
    if (v & 0x200) {
        emit sig_QuickEnvSelectLA(pAction->text());
        return;
    }
    // The low byte is the quick-set index and bit 8 a separate flag: 0x107 sends 7 and 1, while
    // 0x007 sends 7 and 0.
    emit sig_QuickEnvSelect(v & 0xFF, (v >> 8) & 1);
}
void LaToolBar::on_LaCaptureInfoPicUpdate(QPixmap pixmap) {
    ui->bnMsoConfig->setIcon(QIcon(pixmap));
    ui->bnMsoConfig->setIconSize(pixmap.size());
    ui->bnMsoConfig->setMinimumSize(ui->bnMsoConfig->sizeHint());
}
void LaToolBar::on_bnLaMemory_clicked() {
    emit sig_bnLaMemory_clicked(this);
    // Directly connected receivers have finished by now, so the menu is rebuilt after any change
    // they made.
    rebuildSampleRateMenu();
}

// ---- external clock speed ----

void LaToolBar::applyExtClkSpeedRange() {
    // An empty selection, index -1, is treated as Hz.
    const int u = qBound(0, ui->cbExtClkSpeed->currentIndex(), 2);
    // The limit is 500 MHz expressed in the chosen unit: 500000000 Hz, 500000 KHz or 500 MHz.
    double top = 500000000.0;
    for (int i = 0; i < u; ++i)
        top /= 1000.0;
    // Decimals first: the spin box rounds its range to them.
    ui->spExtClkSpeed->setDecimals(u == 0 ? 0 : 3);
    ui->spExtClkSpeed->setRange(u == 0 ? 1.0 : 0.001, top);
}

void LaToolBar::on_ExtClkSpeedUnitChanged(int iIdx) {
    // The number is kept, not converted: 200 MHz switched to KHz becomes 200 KHz. If it exceeds
    // the new range the spin box cuts it, so 200000 KHz switched to MHz becomes 500, and the value
    // read below is the one after the cut.
    applyExtClkSpeedRange();
    emit sig_ExtClkSpeedChanged(ui->spExtClkSpeed->value(), ui->cbExtClkSpeed->currentIndex());
}

void LaToolBar::on_ExtClkSpeedValueChanged(double dbValue) {
    emit sig_ExtClkSpeedChanged(dbValue, ui->cbExtClkSpeed->currentIndex());
}

void LaToolBar::on_ExtClkUpdated(double dbValue, int iUnit) {
    // The unit comes before the value so that the right range applies: 200000 KHz would be cut to
    // 500 under the MHz range. A changed unit also runs on_ExtClkSpeedUnitChanged(), which emits
    // before the new value is set.
    ui->cbExtClkSpeed->setCurrentIndex(iUnit);
    applyExtClkSpeedRange();
    ui->spExtClkSpeed->setValue(dbValue);
}

// ---- thresholds ----

void LaToolBar::setThresholdCaption() {
    // With one pod, 1600 mV reads "1.6 V" under the caption; the divisor is a double so that the
    // fraction survives. With any other pod count the word stands alone until a slider moves.
    if (m_iPodCount == 1)
        ui->bnLaThreshold->setText(
            QStringLiteral("%1\n%2 V").arg(s_strThreshold).arg(m_iThreshold_mv[0] / 1000.0));
    else
        ui->bnLaThreshold->setText(s_strThreshold);
}

void LaToolBar::on_bnLaThreshold_clicked() {
    // The pop-up is set up afresh at each opening, because the stored thresholds are the reference
    // and can have changed while it was hidden. Its signals are blocked during setup, so opening
    // it alone reports no new threshold.
    m_pThresPopup->move(ui->bnLaThreshold->mapToGlobal(QPoint(0, ui->bnLaThreshold->height() - 1)));
    if (QApplication::keyboardModifiers() & Qt::ControlModifier)
        m_pThresPopup->setup(10.255, 10.0, 0.001, m_iThreshold_mv[0], m_iThresholdLast_mv[0], -1,
                             QStringLiteral("%1"), QStringLiteral("PWM"));
    else
        m_pThresPopup->setup(6.0, -6.0, 0.01, m_iThreshold_mv[0] / 1000.0, m_iThreshold_mv[1] / 1000.0, -1,
                             QStringLiteral("%1"), QStringLiteral("V"));
    m_pThresPopup->adjustSize();
    m_pThresPopup->show();
}

void LaToolBar::on_LAThresSliderCtrlMoved() {
    const double v1 = m_pThresPopup->value1();
    const double v2 = m_pThresPopup->value2();
    // Both values are stored before either signal goes out, so a receiver of the first one already
    // finds the second up to date. Both pods are reported whichever slider moved.
    m_iThreshold_mv[0] = int(v1 * 1000);
    m_iThreshold_mv[1] = int(v2 * 1000);
    emit sig_ThresholdChanged(m_iThreshold_mv[0], 0);
    emit sig_ThresholdChanged(m_iThreshold_mv[1], 1);
    const QString t1 = QString::number(v1, 'g', 6);
    // The comparison uses the stored millivolts, so two pods at the same threshold show one
    // voltage and different ones show both.
    if (m_iThreshold_mv[0] == m_iThreshold_mv[1])
        ui->bnLaThreshold->setText(QStringLiteral("%1\n%2 V").arg(s_strThreshold, t1));
    else
        ui->bnLaThreshold->setText(
            QStringLiteral("%1\n%2 V, %3 V").arg(s_strThreshold, t1, QString::number(v2, 'g', 6)));
}

void LaToolBar::on_DeviceTypeChanged(int iMaxCh, int iPodCount) {
    m_iMaxCh = iMaxCh;
    m_iPodCount = iPodCount;
    // The caption depends on the pod count, so it is composed again once the new count is stored.
    setThresholdCaption();
}

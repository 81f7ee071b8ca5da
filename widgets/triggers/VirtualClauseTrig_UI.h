#pragma once
// The base of every protocol trigger dialog. It owns the state graph, in
// which the user builds the state machine out of buttons (states, counters,
// the two timers, the trigger target), and the condition area, which shows
// the editors of the current button's trigger objects in tabs. A protocol
// dialog adds its form, creates its clause model, calls buildClauseView and
// implements the protocol operations below; the capture controller drives it
// through the clause editor interface.
#include "engine/triggers/TriggerEditor.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>
#include <QHash>
#include <QPoint>
#include <QRect>

#include <memory>
#include <type_traits>

class cClauseObjBtn;
class cClauseTrig_Virtual;
class cTrigObjEditor;
class cVqClosableBtn;
class cVqTabCtrl;
class ClauseAdvSetting;
class QPainter;

class VirtualClauseTrig_UI : public QDialog, public ClauseTriggerEditor {
    Q_OBJECT
public:
    static constexpr int kStateButtons = 10;
    static constexpr int kGraphButtons = 12;    // the state buttons, then the two timers
    static constexpr quint64 kTriggerItem = 12; // sig_CollectUIData's item for "Trigger"

    VirtualClauseTrig_UI(TRIG* block, QWidget* parent);
    ~VirtualClauseTrig_UI() override;

    // ---- the protocol's operations ----
    virtual void setFlag(quint8 flag) { m_ui8Flag = flag; }
    virtual void setContext(void* context) { m_pContext = context; }
    // true: controls into the model, encoded and copied to the caller's
    // block; false: the model into the controls.
    virtual bool syncBlock(bool toBlock) = 0;
    virtual void writeChannelDefaults(TRIG* block, const int* channels, int count);
    virtual void recomputeTiming() = 0;
    virtual void resetClause();
    virtual bool mappingEnabled() = 0;
    virtual int mappingBegin() = 0;
    virtual void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                                   const quint8* paSettings, int paSettingsLength) = 0;

    // ---- the clause editor interface, for the capture controller ----
    bool runEditor() override { return exec() == QDialog::Accepted; }
    void setEditorTitle(const QString& title) override { setWindowTitle(title); }
    void transferBlock(bool toBlock) override { syncBlock(toBlock); }
    void recomputeBitTiming() override { recomputeTiming(); }
    void resetClauseModel() override { resetClause(); }
    void opened() override;
    bool mappingFlag() override { return mappingEnabled(); }
    int channelMapBegin() override { return mappingBegin(); }
    void writeDefaultsFromParameters(TRIG* block, const qint16* channelList, quint32 channelWord,
                                     bool portFlag, const quint8* paSettings, int paSettingsLength) override {
        writeDefaultsFrom(block, channelList, channelWord, portFlag, paSettings, paSettingsLength);
    }

    // Registers Dialog as the clause editor of a trigger type; a dialog
    // that can use a dedicated port is told whether the model has one.
    template <class Dialog> static void installAs(int type) {
        registerClauseTriggerEditor(
            type, [](TRIG* block, int channelCount, bool portFlag, QObject* parent) -> ClauseTriggerEditor* {
                QWidget* w = qobject_cast<QWidget*>(parent);
                if constexpr (std::is_constructible_v<Dialog, TRIG*, int, int, bool, QWidget*>)
                    return new Dialog(block, 0, channelCount, portFlag, w);
                else
                    return new Dialog(block, 0, channelCount, w);
            });
    }

    // Builds the graph on panel (once, from the subclass constructor).
    void buildClauseView(QWidget* graphPanel, int maxEvents, QPoint editorOrigin, int reserved);
    // The OK path: the graph's button records, then syncBlock (true).
    void collectStates();
    // OK's work: nothing while okButton is held disabled, else the states
    // collected and the dialog accepted.
    void acceptFrom(const QWidget* okButton);
    // true: the graph into the model; false: the model's graph into the buttons.
    void applyClauseView(bool toModel);
    // false: the block's sample rate copy (+232) := its rate (+32).
    void copySampleClock(bool fromBlock, TRIG* block);
    // The last steps of writing the controls into the caller's block.
    bool storeModel(cClauseTrig_Virtual& model);
    // The button kept disabled while a watched edit is invalid.
    void setOkButton(QWidget* button);
    // Whether a state offers the Logic AND / Logic OR choice (it does unless
    // the protocol says otherwise).
    void setAndOrChoice(bool offered) { m_fAndOrChoice = offered; }
    QList<int> channelList() const { return m_channels; }

    // ---- the graph, as a user (or a test) sees it ----
    cClauseObjBtn* graphButton(int i) const { return i >= 0 && i < kGraphButtons ? m_pBtns[i] : nullptr; }
    cVqClosableBtn* triggerButton() const { return m_pTrigBtn; }
    QPushButton* addStateButton() const { return m_pAddState; }
    QPushButton* addCounterButton() const { return m_pAddCounter; }
    QPushButton* cornerButton() const { return m_pCornerBtn; }
    QPushButton* advancedButton() const { return m_pAdvBtn; }
    ClauseAdvSetting* advancedPanel() const { return m_pAdvPanel; }
    QGroupBox* conditionGroup() const { return m_pCondGroup; }
    cVqTabCtrl* tabs() const { return m_pTabs; }
    QRadioButton* andRadio() const { return m_pRbAnd; }
    QRadioButton* orRadio() const { return m_pRbOr; }
    QWidget* editorHost() const { return m_pEditorHost; }
    int buttonsInUse() const { return m_iBtnsInUse; }
    int currentButton() const { return m_iCurrent; }
    int linkSource() const { return m_iLinkSource; }
    int eventsUsed() const { return m_iEventsUsed; }
    int countersUsed() const { return m_iCountersUsed; }
    quint8 flag() const { return m_ui8Flag; }
    void* context() const { return m_pContext; }
    cClauseTrig_Virtual* clauseModel() const { return m_pClause; }

signals:
    void sig_CollectUIData(quint64 ui64Item);

public slots:
    void on_BtnTouch(QWidget* pWidget);
    void on_BtnClicked(QWidget* pWidget);
    void on_BtnCrossClick(QWidget* pWidget);
    void OnBnClickedBnAddstate();
    void OnBnClickedBnAddcnter();
    void OnBnClickedBnAddevent();
    void OnBnClickedBnDelete();
    void OnBnClickedClear();
    void OnBnClickedTrigger();
    void onTabClickCloseEvent();
    void onBnClickedAndORCondition();
    void onBnClickedAdvSetting();
    void onAdvSettingUpdate(int iTimer1Cond, int iTimer2Cond, int iResetCond);
    void onEditValueErr(QObject* pEdit, bool fErr);

protected:
    // The subclass creates its model after this base and deletes it in its
    // own destructor (setting it back to null first).
    void setClauseModel(cClauseTrig_Virtual* model) { m_pClause = model; }
    // The editor of the model's object i, null where there is none.
    cTrigObjEditor* objectEditor(int i) const;
    TRIG* callerBlock() const { return m_pTrig; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintGraph(QPainter& painter);

private:
    bool addButton(int kind, int object, int state);
    void afterGraphChange(int item);
    void deleteButton(int i);
    void updateAddButtons();
    void refreshConditionArea();
    void clearTabs();
    void showCurrentEditor();
    void placeEditorHost();
    int indexOf(const QWidget* w) const;
    int buttonOfState(int state) const;
    void setButtonText(int i);

    cClauseTrig_Virtual* m_pClause = nullptr;
    TRIG* m_pTrig;
    QWidget* m_pEditorHost = nullptr;
    quint8 m_ui8Flag = 0;
    void* m_pContext = nullptr;
    QWidget* m_pOkButton = nullptr;
    // Every edit that reported its state, with its error flag.
    QHash<QObject*, bool> m_editErrors;
    QPoint m_editorOrigin;
    QRect m_timerColumn;
    QWidget* m_pGraphPanel = nullptr;
    QGroupBox* m_pCondGroup = nullptr;
    cVqTabCtrl* m_pTabs = nullptr;
    cClauseObjBtn* m_pBtns[kGraphButtons] = {};
    cVqClosableBtn* m_pTrigBtn = nullptr;
    QPushButton* m_pAddState = nullptr;
    QPushButton* m_pAddCounter = nullptr;
    QPushButton* m_pCornerBtn = nullptr;
    QLabel* m_pRunLabel = nullptr;
    QRadioButton* m_pRbAnd = nullptr;
    QRadioButton* m_pRbOr = nullptr;
    QPushButton* m_pAdvBtn = nullptr;
    ClauseAdvSetting* m_pAdvPanel = nullptr;
    int m_iBtnsInUse = 0;
    bool m_fQuiet = true;
    int m_iLinkSource = -1;
    int m_iLinkTarget = -1;
    bool m_fOverTrigger = false;
    int m_iEventsUsed = 0;
    int m_iCountersUsed = 0;
    int m_iUsedObjects = 0;
    int m_iUsedStates = 0;
    int m_kinds[kStateButtons] = {};
    int m_iCurrent = -1;
    int m_iMaxEvents = 0;
    bool m_fAdvCreated = false;
    bool m_fAdvExpanded = false;
    bool m_fDying = false;
    bool m_fAndOrChoice = true;
    // A block a dialog wrote at the rate it still has, as it was opened, and
    // what OK would make of it without an edit (both null otherwise).
    std::unique_ptr<TRIG> m_pOpened;
    std::unique_ptr<TRIG> m_pUnedited;
};

/*
 * Declares a form that keeps one channel record by value and shows it through public child
 * controls. Edits enter through the slots, one for each kind of control, and leave as a record
 * pointer in a signal, while record() gives direct read access. Two further signals and slots
 * pairs cover protocol settings and closing, with the close timer and state flags held as public
 * members.
 */
#pragma once
// The label setting pop-up: a frameless panel beside a row label that edits
// a private copy of the row's record and reports it after every change. It
// closes itself once the mouse and the focus have left it.
#include "engine/waveform/ChInfo.h"
#include "widgets/foundation/FormControls.h"

#include <QWidget>

class QAction;
class QMenu;
class QTimer;

class LaChannelSetting : public QWidget {
    Q_OBJECT
public:
    LaChannelSetting(LPCHINFO lpChInfo, LPCHINFO lpBackup, int iLaChCount, bool fDsoNumbering,
                     QWidget* parent);
    ~LaChannelSetting() override;

    void setChannelMenuNames(bool fMapping, QStringList strName, int iChMapBegin);
    // Returns a reference into the pop-up itself, so it reflects later edits and dies with the
    // widget; copy it to keep a snapshot.
    const CHINFO& record() const { return m_ChInfo; }
    // The volt/div ladder (21 values, microvolts per division).
    static qint64 voltDivStep(int i);
    static QString offsetCaption(int iTenths);

    // The form's controls, for the view and for tests.
    QLineEdit* enLabelName = nullptr;
    QPushButton *bnLabelColor = nullptr, *bnValueType = nullptr, *bnSignalChannel = nullptr;
    QPushButton *bnVoltDiv = nullptr, *bnVoltOfs = nullptr, *bnVDivL = nullptr, *bnVDivS = nullptr;
    QToolButton *bnBusSetting = nullptr, *bnProtocolSetting = nullptr;
    QRadioButton *raSignal = nullptr, *raParaBus = nullptr, *raDecode = nullptr;
    QComboBox* cbDecode = nullptr;
    QCheckBox *ckInverseDisplay = nullptr, *ckSuspendDecode = nullptr, *ckSyncHwSetting = nullptr;
    QLabel* lbInverse = nullptr;
    QWidget* wdDSOCtrl = nullptr;
    QWidget* wdSyncHwSetting = nullptr;
    QMenu *m_pColorMenu = nullptr, *m_pChannelMenu = nullptr, *m_pValueTypeMenu = nullptr;
    QMenu *m_pVoltDivMenu = nullptr, *m_pVoltOfsMenu = nullptr;
    QTimer* m_pCloseTimer = nullptr;
    bool m_fBusy = false;
    bool m_fNoFinalEmit = false;
    bool m_fMouseInside = false;

signals:
    // Carries a pointer, not a copy. A receiver on a queued connection would read the record
    // later, when it may have changed or gone.
    void sig_OnChInfoChanged(LPCHINFO lpChInfo);
    void sig_bnLaProtocolSetting_clicked();

public slots:
    void on_ForceClose();
    void on_CloseTimer();
    void onLabelNameChanged();
    // Without the on_ prefix, Qt's connectSlotsByName passes this slot by, so it needs an explicit
    // connect.
    void onbnColorMenu_clicked(QAction* pAction);
    void onbnChannelMenu_clicked(QAction* pAction);
    // Qt emits currentIndexChanged for changes made by code too, unlike the clicked signals of the
    // radio buttons and check boxes, so filling or presetting the combo box can reach a slot
    // connected to it.
    void on_cbDecode_currentIndexChanged(int index);
    void on_bnProtocolSetting_clicked();
    void on_bnBusSetting_clicked();
    void on_raSignal_clicked();
    void on_raParaBus_clicked();
    void on_raDecode_clicked();
    void on_enLabelName_editingFinished();
    void on_enLabelName_returnPressed();
    void onbnVoltDivMenu_clicked(QAction* pAction);
    void onbnVoltOfsMenu_clicked(QAction* pAction);
    void on_ValueTypeChanged(QAction* pAction);
    void on_ckInverseDisplay_clicked();
    void on_ckSuspendDecode_clicked();
    void on_bnVDivL_clicked();
    void on_bnVDivS_clicked();
    void on_ckSyncHwSetting_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void presentRecord(LPCHINFO lpChInfo);
    void changeLabelType(int iType);
    void emitRecord();
    void setVoltDiv(qint64 v);
    void setVoltOffset(int tenths);
    void showScopePanel(bool f);
    QString channelCaption(int id) const;

    CHINFO m_ChInfo{};
    // A bare pointer, unlike m_ChInfo beside it: the record it points to must outlive its use
    // here.
    LPCHINFO m_lpBackup;
    int m_iLaChCount;
    bool m_fDsoNumbering;
};

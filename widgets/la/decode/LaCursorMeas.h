#pragma once
// The cursor measurement bar of a window's status bar: ten rows, each a pair
// of waveform cursors and the time difference, frequency or sample count
// between them. It only reads the view's cursor record.
#include "engine/capturefiles/LaBodyItems.h"
#include "engine/waveform/CursorInfo.h"

#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class vQDataStream;

// One pair of the bar.
class LaCursorMeas_Unit : public QWidget {
    Q_OBJECT
public:
    // Row 0 measures A to B, row 1 B to C, the others C to D.
    explicit LaCursorMeas_Unit(int iRow, QWidget* parent = nullptr);

    void setCursorInfo(LPCURSOR_INFO pCursorInfo);
    void setSampleRate(quint64 i64SampleRate);
    void setViewMode(int iView);
    void setCursorPair(int iCursorA, int iCursorB);
    QPair<int, int> cursorPair() const { return qMakePair(m_iCursorA, m_iCursorB); }
    void refreshValue();

    QString valueText() const;
    QMenu* cursorMenu() const { return m_pMenu; }

    // "background-color: …; color: …;" of a cursor's button.
    static QString cursorButtonStyle(int iCursor);

public slots:
    void on_pbCursorA_clicked();
    void on_pbCursorB_clicked();
    void onCursorMenuASelected(QAction* pAction);
    void onCursorMenuBSelected(QAction* pAction);

private:
    void openMenu(int iFor);
    void onMenuTriggered(QAction* pAction);
    void updateCursorButtons();

    QToolButton* m_pbCursorA;
    QToolButton* m_pbCursorB;
    QLabel* m_lbValue;
    QMenu* m_pMenu;
    LPCURSOR_INFO m_pCursorInfo = nullptr;
    int m_iCursorA = 0;
    int m_iCursorB = 1;
    int m_iView = 1;
    quint64 m_i64SampleRate = 200000000;
    int m_iMenuFor = 0; // 1 cursor A, 2 cursor B while the menu is open
};

class LaCursorMeas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = LaCursorMeasBlock::kPairs;

    explicit LaCursorMeas(QWidget* parent = nullptr);

    // The capture-file block: the view and all ten pairs, hidden rows too.
    void saveSettings(vQDataStream& s) const;
    // Reads the block and keeps it pending until applyLoadedSettings; false,
    // with why, on a block cut short.
    bool loadSettings(vQDataStream& s, QString* why = nullptr);
    // The same through the window's copy of the block.
    LaCursorMeasBlock settingsBlock() const;
    void loadSettingsBlock(const LaCursorMeasBlock& block, int iPairs = kRows);
    void applyLoadedSettings();
    // Shows as many rows as the environment setting asks (3 to 10).
    void applyRowCountSetting();

    int viewMode() const { return m_iView; }
    bool isPending() const { return m_fPending; }
    LaCursorMeas_Unit* row(int i) const { return i >= 0 && i < kRows ? m_rows[i] : nullptr; }

public slots:
    void onCursorUpdate(LPCURSOR_INFO pCursorInfo);
    void onCursorMoved();
    void SampleRateChanged(qulonglong i64SampleRate);
    void on_pbTime_clicked();
    void on_pbFreq_clicked();
    void on_pbTrans_clicked();

private:
    void setView(int iView);
    void checkViewButton(int iView);

    QFrame* m_frCursorMeas;
    QToolButton* m_pbTime;
    QToolButton* m_pbFreq;
    QToolButton* m_pbTrans;
    LaCursorMeas_Unit* m_rows[kRows];
    int m_iView = 1;
    bool m_fPending = false;
    int m_iLoadedView = 1;
    quint32 m_uLoadedCount = 0;
    qint32 m_loadedPairs[kRows][2] = {};
};

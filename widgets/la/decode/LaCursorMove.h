#pragma once
// The cursor move tool of the LA tool bar: moves the selected cursor, or a
// group of consecutive cursors, to the next edges, time steps, values or
// pulses. It only gathers the parameters and sends one request to the
// waveform view, which walks the samples and places the cursors.
#include "widgets/foundation/FormControls.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class WaveformArea;
class WaveformCursorSearch;
struct CHINFO;
typedef CHINFO* LPCHINFO;

class LaCursorMove : public QWidget {
    Q_OBJECT
public:
    explicit LaCursorMove(QWidget* parent = nullptr);

    QSize sizeHint() const override { return minimumSizeHint(); }

    // Binds the tool to a view (a null view changes nothing).
    void setWaveformArea(WaveformArea* view);
    // Sends one request from reference cursor iRefCursor for iCount cursors;
    // iDirection -1: the pressed button decides, 0 right, other values left.
    void runMove(int iRefCursor, int iCount, int iDirection);

    // Set-up operations of the remote cursor-search commands; false (and
    // nothing changed) when an item, count, label or cursor range is not
    // found or not valid.
    bool startSearch(int iLeft, int iCursor, int iCount);
    bool setSearchByEdge(const QString& strChannel, int iEdgeCount, int iEdgeType);
    bool setSearchByTime(qint64 i64Time_ps);
    bool setSearchByValueMatch(const QString& strLabel, const QString& strValue);
    bool setSearchPulseWidth(const QString& strLabel, int iPulseType, int iCondition, qint64 i64T1_ps,
                             qint64 i64T2_ps);
    void retranslate();

    int selectedCursor() const { return m_iSelectedCursor; }
    bool restartGroup() const { return m_fRestartGroup; }
    QMenu* cursorMenu() const { return m_pCursorMenu; }

    // A typed time (C locale, fraction and exponent allowed) times the unit
    // factor of unit index 0..4 (ps .. s); false when it is not a number or
    // does not fit 64-bit picoseconds.
    static bool readTime(const QString& strText, int iUnit, qint64* pi64Ps);
    // Value and mask of a pattern text for a label of iBits channels (1..64):
    // the last pattern character is bit 0, the label's first channel. A text
    // the pattern reader rejects gives mask 0.
    static void patternValueMask(const QString& strText, int iBits, quint64* pi64Value, quint64* pi64Mask);

signals:
    void sig_CursorMoveByEdge(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iChannel,
                              int iEdgeCount, int iEdgeType);
    void sig_CursorMoveByTime(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                              qulonglong i64Time_ps);
    void sig_CursorMoveByValueMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                    int iLabel, qulonglong i64Value, qulonglong i64Mask);
    void sig_CursorMoveByTextMatch(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight, int iLabel,
                                   QString strText);
    void sig_CursorMoveSearchPulseWidth(int iRefCursor, int iCursor, int iCursorCount, bool fMoveRight,
                                        int iLabel, int iPulseType, int iCondition, qlonglong iT1_ps,
                                        qlonglong iT2_ps);

public slots:
    void on_LeftRightClicked();
    void on_LeftRightMultipleClicked();
    void on_cbMoveType_currentIndexChanged(int index);
    void on_cbTimeCondition_currentIndexChanged(int index);
    void on_LabelChanged(LPCHINFO lpChInfo, int iLabelCount, LPCHINFO lpChBackup);
    void on_CursorSelect(QAction* pAction);
    void on_CursorMoved(int iCursorIdx);

private:
    void buildForm();
    void fillTranslatedItems();
    void rebuildLabelLists();
    void showMoveType();
    void selectCursor(int iCursor);
    static void setReducedTime(qint64 i64Ps, QLineEdit* pEdit, QComboBox* pUnit);
    static void setRed(QLineEdit* pEdit, bool fRed);

    WaveformArea* m_pView = nullptr;
    QPointer<WaveformCursorSearch> m_pSearch; // the view's, which takes the searches
    QMenu* m_pCursorMenu = nullptr;
    bool m_fRestartGroup = true;
    int m_iSelectedCursor = 1;

    QComboBox* m_cbMoveType;
    QWidget* m_wdByEdgeItem;
    QComboBox* m_cbChannel;
    QComboBox* m_cbEdgeCount;
    QComboBox* m_cbEdgeSelect;
    QWidget* m_wdByTimeItem;
    QLineEdit* m_edTimePeriod;
    QComboBox* m_cbTimeUnit;
    QWidget* m_wdByValueMathItem;
    QComboBox* m_cbLabel;
    QLineEdit* m_edValueMatch;
    QWidget* m_wdByPulseWidth;
    QComboBox* m_cbLabel_Pulse;
    QComboBox* m_cbPulseType;
    QComboBox* m_cbTimeCondition;
    QLabel* m_lbConditionText;
    QLineEdit* m_edPulseTime;
    QComboBox* m_cbPulseT1Unit;
    QLabel* m_lbConditionText2;
    QLineEdit* m_edPulseTime2;
    QComboBox* m_cbPulseT2Unit;
    QToolButton* m_bnLeft;
    QToolButton* m_bnCursorSel;
    QToolButton* m_bnRight;
    QFrame* m_frame;
    QSpinBox* m_spCursorCount;
    QToolButton* m_bnMultiLeft;
    QToolButton* m_bnMultiRight;
};

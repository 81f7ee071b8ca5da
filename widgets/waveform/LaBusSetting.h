/*
 * Holds a working copy of the bit assignment, so the mode, swap and count can change freely while
 * the dialog is open.
 */
#pragma once
// "Bus Settings": the channels of a parallel-bus label and their bit order.
// Edits the record's channel list and flags in place, and only on OK.
#include "engine/waveform/ChInfo.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>

class QAction;
class QMenu;

class LaBusSetting : public QDialog {
    Q_OBJECT
public:
    // Fixed size of the channel, menu and button arrays.
    static constexpr int kMaxButtons = 64;

    LaBusSetting(LPCHINFO lpChInfo, int iChCount, QWidget* parent);

    int signalCount() const { return m_iSigCount; }
    bool quickSetup() const { return m_fQuickSetup; }
    bool swapped() const { return m_fSwap; }
    // Channel of bit position i (0 the least significant bit).
    int channelAt(int i) const { return i >= 0 && i < kMaxButtons ? m_aiCh[i] : -1; }
    // Not null for a valid index, even when that button is hidden.
    QPushButton* channelButton(int i) const { return i >= 0 && i < kMaxButtons ? m_apBtn[i] : nullptr; }
    QMenu* channelMenu(int i) const { return i >= 0 && i < kMaxButtons ? m_apMenu[i] : nullptr; }

public slots:
    void on_bnAddSignal_clicked();
    void on_bnDelSignal_clicked();
    void on_raUserDefined_clicked();
    void on_raQuickSetup_clicked();
    void on_ChBtnMenuClicked(QAction* pAction);
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_raPodAB_clicked();
    void on_raPodCD_clicked();
    void on_bnBusHLSwap_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadChInfo();
    // m is the channel of the most significant bit in use.
    void fillFromMsb(int m);
    void reverseBits();
    void updateSignalButtons();
    void setChannel(int pos, int ch);
    int wrap(int ch) const;

    // Not owned, and must outlive the dialog. May be null: defaults are shown and OK writes
    // nothing.
    LPCHINFO m_lpChInfo;
    int m_iChCount;
    int m_iBtnCount;
    // Bits in use, from position 0 up; at most m_iBtnCount.
    int m_iSigCount = 8;
    // Entries from m_iSigCount up to m_iBtnCount are channels held ready for added signals.
    int m_aiCh[kMaxButtons] = {};
    bool m_fQuickSetup = true;
    bool m_fSwap = false;
    // Set by the first show; until then updateSignalButtons leaves the geometry alone.
    bool m_fShown = false;
    QMenu* m_apMenu[kMaxButtons] = {};
    QPushButton* m_apBtn[kMaxButtons] = {};
    QRadioButton* m_raQuickSetup = nullptr;
    QRadioButton* m_raUserDefined = nullptr;
    QToolButton* m_bnAddSignal = nullptr;
    QToolButton* m_bnDelSignal = nullptr;
    QGridLayout* m_grid = nullptr;
};

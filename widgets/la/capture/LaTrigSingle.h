#pragma once
// The single-level trigger dialog: one condition per channel for stage 0,
// entered per channel (Channel page, a row of channel buttons) or per label
// (Label page, the label table). Its saved state is the page index.
#include "widgets/foundation/FormControls.h"
#include "widgets/la/capture/VirtualMultiTrig_UI.h"

#include <QModelIndex>

class LaChannelTrigger;
class LaLabelModel;
class LaLabelModelItemDelegate;
class QTabWidget;

class LaTrigSingle : public VirtualMultiTrig_UI {
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    // flag: handed to the channel row and the label model; has no effect.
    LaTrigSingle(TRIG* block, int channelCount, bool flag, QWidget* parent);
    ~LaTrigSingle() override;

    void setTriggerSetting(const LA_TRIG_SETTING* setting) override;
    LA_TRIG_SETTING* triggerSetting(LA_TRIG_SETTING* out) override;
    void setWaveformArea(WaveformArea* view) override;
    void setDialogState(quint8* area) override;

    LaChannelTrigger* channelRow(int i = 0) const { return i >= 0 && i < kRows ? m_rows[i] : nullptr; }
    LaLabelModel* labelModel() const { return m_labelModel; }
    QTabWidget* pages() const { return m_tabs; }
    QTableView* labelTable() const { return m_table; }
    QSpinBox* passCountBox() const { return m_passCount; }

    // Registers the dialog as the editor of the single-level trigger type.
    static void install();

public slots:
    void on_bnCancel_clicked();
    void on_bnOK_clicked();
    void on_bnDefault_clicked();
    void on_tbSelectType_currentChanged(int index);
    void on_tbLabelSetting_clicked(const QModelIndex& index);
    void on_SelEdgeTrig();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void fitChannelRows();

    QTabWidget* m_tabs = nullptr;
    QWidget* m_channelPage = nullptr;
    QTableView* m_table = nullptr;
    QSpinBox* m_passCount = nullptr;
    QLabel* m_passLabel = nullptr;
    LaChannelTrigger* m_rows[kRows] = {};
    LaLabelModel* m_labelModel = nullptr;
    LaLabelModelItemDelegate* m_labelDelegate = nullptr;
    bool m_rowFlag = false;
    bool m_restoring = false;
};

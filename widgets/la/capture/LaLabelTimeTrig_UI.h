#pragma once
// The base of the LA dialogs that trigger on how long the channels of one
// label hold a value (timeout and width): the label and its value, the time
// entry with its unit button, the preview, the pass count and the button
// row. A dialog derives from it and keeps its own time conditions, state
// record and program.
#include "widgets/foundation/FormControls.h"
#include "widgets/la/capture/VirtualMultiTrig_UI.h"

#include <QFont>
#include <QString>
#include <QVector>
#include <cstring>

struct LaLabelRow;
namespace latrig {
struct Preview;
}

class LaLabelTimeTrig_UI : public VirtualMultiTrig_UI {
    Q_OBJECT
public:
    ~LaLabelTimeTrig_UI() override;

    void setTriggerSetting(const LA_TRIG_SETTING* setting) override;
    LA_TRIG_SETTING* triggerSetting(LA_TRIG_SETTING* out) override;
    void setWaveformArea(WaveformArea* view) override;

    QString labelName() const { return m_labelName; }
    qint64 value() const { return m_value; }
    int labelWidth() const { return m_labelWidth; }

public slots:
    void on_cbChLabelSel_currentIndexChanged(int index);
    void on_cbChValue_currentIndexChanged(int index);
    void on_edChValue_textChanged(const QString& arg1);
    void on_edTimeValue_textChanged(const QString& arg1);
    void on_bnCancel_clicked();

protected:
    static constexpr int kMaxPassCount = 16777215;

    LaLabelTimeTrig_UI(TRIG* block, QWidget* parent);
    void showEvent(QShowEvent* event) override;

    // The controls into the dialog's values (not while it restores them),
    // and back: the label part here, the times in collectTimes and
    // refreshTimes; the preview follows both.
    void collectControls();
    void refreshControls();
    virtual void collectTimes() = 0;
    virtual void refreshTimes() = 0;
    virtual void updatePreview() = 0;
    // The unit buttons' texts from the dialog's units.
    virtual void updateUnitTexts() = 0;
    // The dialog's own values that Default shows (its times and units).
    virtual void defaultTimes() = 0;
    // What a reset clears besides the label, the value and the times.
    virtual void resetOptions() {}

    // The values Default shows: value 0, the default times, width 1.
    void defaultValues();
    // No label, the default values and pass count 0, shown.
    void resetState();
    // The dialog's values from a stored state record at `area` (the value
    // and label here, the rest through take(state)); a label the view no
    // longer has resets the dialog. Then the controls show them.
    template <class State, class Take> void restoreLabelState(quint8* area, Take take) {
        VirtualMultiTrig_UI::setDialogState(area);
        if (area) {
            State s;
            std::memcpy(&s, area, sizeof s);
            m_value = s.value;
            take(s);
            restoreLabel(s.label);
        }
        refreshControls();
        updateUnitTexts();
    }

    // Registers Dialog as the basic trigger editor of type.
    template <class Dialog> static void installAs(int type) {
        registerBasicTriggerEditor(type, [](TRIG* block, int, QObject* parent) -> BasicTriggerEditor* {
            QWidget* w = qobject_cast<QWidget*>(parent);
            return new Dialog(block, w ? w->window() : nullptr);
        });
    }

    // A control of the form: its name and the form's font.
    template <class W> W* named(W* w, const char* name) {
        nameControl(w, name);
        return w;
    }
    // The form's layout with the label row (row 0 of the returned grid);
    // the dialog puts its match control at (1, 0), then adds the value row
    // beside it.
    QGridLayout* beginLabelForm(QVBoxLayout** column);
    // The value list ("0", "1") and the value edit beside the match control.
    void addValueRow(QGridLayout* grid);
    // A time edit (at most 30 characters) and its unit button showing
    // unitText, in columns 1 and 2 of row.
    void addTimeEntry(QGridLayout* grid, int row, QLineEdit** edit, const char* editName, QPushButton** unit,
                      const char* unitName, const QString& unitText);
    // The preview picture under the form.
    void addPreview(QVBoxLayout* column);
    // The preview drawn for the dialog's label width and value.
    void showPreview(latrig::Preview p);
    // The pass count (0 to kMaxPassCount), a line and the button row; then
    // the slots by name.
    void endLabelForm(QVBoxLayout* column);

    void lookUpWidth();
    // The channel pattern of the chosen label and value.
    void labelPattern(quint64* value, quint64* mask) const;
    // The pass count into the block, then the dialog closes accepted.
    void acceptWithPassCount();

    QVector<LaLabelRow>* m_rows;
    QString m_labelName;
    qint64 m_value = 0;
    int m_labelWidth = 1;
    bool m_restoring = false;

    QComboBox* m_cbLabel = nullptr;
    QComboBox* m_cbValue = nullptr;
    QLineEdit* m_edValue = nullptr;
    QLineEdit* m_edTime = nullptr;
    QPushButton* m_pbUnit = nullptr;
    QLabel* m_preview = nullptr;
    QSpinBox* m_passCount = nullptr;
    QPushButton* m_bnOK = nullptr;

private:
    void nameControl(QWidget* w, const char* name);
    // The label of a stored state; one the view no longer has resets the dialog.
    void restoreLabel(const char* field);
};

// The public declarations every label-time dialog writes: its constructor on
// the trigger block, the state restore and its registration as the editor of
// its trigger type (install()).
#define LA_LABEL_TIME_TRIG_DIALOG(Dialog)                                                                    \
    Dialog(TRIG* block, QWidget* parent);                                                                    \
    void setDialogState(quint8* area) override;                                                              \
    static void install()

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

struct LaLabelRow;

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
};

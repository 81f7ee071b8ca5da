#pragma once
// The base of a first-generation plug-in's settings dialog over one
// DecodeDataSetting: its title without the help button, and Cancel and
// closing writing the cancelled result into the record. The dialog writes
// the record itself on OK.
#include "widgets/plugins/PluginDialogControls.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class PluginRecordDlg : public QDialog {
public:
    void reject() override;
    // Whether `context` is a record of the layout this interface knows.
    static bool recordFits(const DecodeDataSetting* context);
    // `context` where it fits, else null: nothing of a record of another
    // layout is read or written.
    static DecodeDataSetting* fittingRecord(DecodeDataSetting* context) {
        return recordFits(context) ? context : nullptr;
    }

protected:
    PluginRecordDlg(DecodeDataSetting* context, const QString& title, QWidget* parent);
    // QDialog::exec() where `fits`; otherwise "Plugin Version Incompatible!"
    // under `caption` and cancelled, the record left as it is.
    int execIfFits(bool fits, const QString& caption = QString());
    // The "CH n" text beside a channel up-down, in the record's display form.
    void updateChannelLabel(QSpinBox* spin, QLabel* label);

    template <class T> static T* named(T* w, const QString& name) {
        w->setObjectName(name);
        return w;
    }
    // A section of the dialog: its icon ("icon<4014 + index>") and caption
    // ("caption<captionId>") in a row, over the indented grid returned.
    QGridLayout* addSection(QVBoxLayout* top, int index, QWidget*& icon, QLabel*& caption,
                            const QString& text, int captionId);
    // Default, OK (the default button) and Cancel in a row at the foot,
    // `spacing` below what stands above them and named "default", "ok" and
    // "cancel" followed by `nameSuffix`; Default runs `onDefault`, OK
    // accepts, Cancel rejects.
    void addButtons(QVBoxLayout* top, QPushButton*& defaults, QPushButton*& ok, QPushButton*& cancel,
                    const std::function<QString(const char*)>& text, std::function<void()> onDefault,
                    const char* nameSuffix = "", int spacing = 12);
    // The labels of channels 0 to count - 1 in the record's display form
    // (`displayFlags`) as the items of `box`, their spaces trimmed where asked.
    static void addChannelItems(QComboBox* box, uint32_t displayFlags, int count, bool trimmed = false);
    // The range's ends: the buffer's head (or tail), the trigger and cursors A to E.
    static void fillRangeEnds(QComboBox* start, QComboBox* end,
                              const std::function<QString(const char*)>& text);

    DecodeDataSetting* m_context;
};

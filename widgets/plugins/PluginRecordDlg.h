#pragma once
// The base of a first-generation plug-in's settings dialog over one
// DecodeDataSetting: its title without the help button, and Cancel and
// closing writing the cancelled result into the record. The dialog writes
// the record itself on OK.
#include <QDialog>

class QLabel;
class QSpinBox;
struct DecodeDataSetting;

class PluginRecordDlg : public QDialog {
public:
    void reject() override;

protected:
    PluginRecordDlg(DecodeDataSetting* context, const QString& title, QWidget* parent);
    // The "CH n" text beside a channel up-down, in the record's display form.
    void updateChannelLabel(QSpinBox* spin, QLabel* label);

    DecodeDataSetting* m_context;
};

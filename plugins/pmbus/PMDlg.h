#pragma once
// The settings dialog of the PMBus plug-in: edits the DecoderSettings of one
// DecodeDataSetting. Only OK, Cancel and closing write the record.
#include <QDialog>

class CColorPicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class cDoubleInputEdit;
struct DecodeDataSetting;

class PMDlg : public QDialog {
public:
    explicit PMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void onDefault();
    void accept() override;
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void onStretchingClicked();
    void onTimeoutClicked();
    void updateOk();
    void updateChannelLabel(QSpinBox* spin, QLabel* label);

    DecodeDataSetting* m_context;
    QSpinBox* m_sck;
    QSpinBox* m_sda;
    QLabel* m_sckLabel;
    QLabel* m_sdaLabel;
    QCheckBox* m_pec;
    QCheckBox* m_eightBit;
    QCheckBox* m_stretching;
    QCheckBox* m_timeoutCheck;
    cDoubleInputEdit* m_timeout;
    QLabel* m_timeoutUnit;
    QCheckBox* m_glitch;
    QSpinBox* m_filter;
    QLabel* m_filterValue;
    QComboBox* m_from;
    QComboBox* m_to;
    CColorPicker* m_start;
    CColorPicker* m_address;
    CColorPicker* m_write;
    CColorPicker* m_read;
    CColorPicker* m_command;
    CColorPicker* m_data;
    CColorPicker* m_ack;
    CColorPicker* m_stop;
    CColorPicker* m_pecColour;
    QWidget* m_icons[3];
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

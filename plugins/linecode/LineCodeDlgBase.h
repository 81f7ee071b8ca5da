#pragma once
// What the line-code decoder's and encoder's settings dialogs share: the code
// list with a picture of its waveform, Auto-Detect with the data rate, the
// data channel with its text, the decode range, OK and Cancel, the range,
// mode and rate words loaded from the record and written back on OK. Each
// dialog adds its own controls and mode bits.
#include "widgets/plugins/PluginRecordDlg.h"

#include <functional>
#include <vector>

class LineCodeDlgBase : public PluginRecordDlg {
public:
    void accept() override;

protected:
    // `codeMask` is the mode word's code field, `manualRate` its Auto-Detect-off bit.
    LineCodeDlgBase(DecodeDataSetting* context, const QString& title, uint32_t codeMask, uint32_t manualRate,
                    QWidget* parent);

    // The dialog's fixed texts; the English ones unless a dialog translates.
    virtual QString text(const char* english) const;
    virtual QPixmap codePicture(int code) const = 0;
    // The dialog's own settings: read from the mode word, and on OK
    // the mode bits it adds (it may set the display flags too).
    virtual void loadMode(uint32_t mode);
    virtual uint32_t acceptMode(DecodeDataSetting& context) = 0;

    // The group titled `title` with `note` over the code list `listName`
    // (its `count` items `codes`) and the picture right of rows 1-3; the
    // caller fills the grid from row 2.
    QGridLayout* addCodeGroup(QVBoxLayout* top, const char* title, const char* note, const char* listName,
                              const char* const* codes, int count);
    // Auto-Detect in `row` of the grid, the data rate in the row below.
    void addRateRows(QGridLayout* grid, int row);
    // The "Channel" and "Range" groups, OK and Cancel `spacing` below them;
    // then the controls are wired and the record loaded.
    void finish(QVBoxLayout* top, int spacing);

    // The levels drawn `step` pixels apart, a dotted line every `perBit`
    // levels, each at the height `yOf` gives.
    static QPixmap levelPicture(const std::vector<int>& levels, int step, int perBit,
                                const std::function<int(int)>& yOf);

    QComboBox* m_code = nullptr;
    QLabel* m_channelLabel = nullptr;
    QPushButton* m_cancel = nullptr;

private:
    void load();
    void showPicture();
    void showChannel();
    void refreshOk();

    const uint32_t m_codeMask;
    const uint32_t m_manualRate;
    QLabel* m_picture = nullptr;
    QCheckBox* m_autoDetect = nullptr;
    QLineEdit* m_rate = nullptr;
    QSpinBox* m_channel = nullptr;
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QPushButton* m_ok = nullptr;
};

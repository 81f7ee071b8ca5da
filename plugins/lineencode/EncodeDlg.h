#pragma once
// The settings dialog of the line-code encoder: the output code with a
// picture of its waveform, the data rate or its automatic detection, the data
// channel and the decode range. OK writes the record; Cancel and closing
// leave it as it was, with the result word set.
#include "widgets/plugins/PluginRecordDlg.h"

#include <vector>

class EncodeDlg : public PluginRecordDlg {
public:
    explicit EncodeDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void accept() override;

    // The levels of the picture's bits 0 1 1 0 1 0 0 1 in an output code,
    // four a bit: 0 and 1 for the two-level codes, 0 zero, 1 positive and 2
    // negative for the three-level ones.
    static std::vector<int> pictureLevels(int outputCode);
    static QPixmap picture(int outputCode);
    // The number a channel label's text gives the mode word (bits 16-23).
    static uint32_t labelNumber(const QString& label);

private:
    void load();
    void showPicture();
    void showChannel();
    void refreshOk();
    static QTranslator* translator();
    QString text(const char* english) const;

    QComboBox* m_code;
    QLabel* m_picture;
    QCheckBox* m_autoDetect;
    QLineEdit* m_rate;
    QLabel* m_channelLabel;
    QSpinBox* m_channel;
    QComboBox* m_from;
    QComboBox* m_to;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

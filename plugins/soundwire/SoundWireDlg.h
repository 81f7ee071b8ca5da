#pragma once
// "SoundWire Settings": the clock and data channels and the SoundWire
// settings words (frame shapes, range, report options, the payload port, its
// audio display, playback and files), laid out by its own code and loaded
// and stored through soundwire::kSettings. Building it writes the default
// words into a record never saved; only OK writes the rest.
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginRecordDlg.h"

#include <QSpinBox>

// An up-down whose arrows follow a rule of its own (even column counts, the
// bounded steps of the manual-port numbers).
class SoundWireSpin : public QSpinBox {
public:
    typedef int (*Step)(int value, int steps);
    SoundWireSpin(QWidget* parent, Step step) : QSpinBox(parent), m_step(step) {}
    void stepBy(int steps) override;

private:
    Step m_step;
};

class SoundWireDlg : public PluginRecordDlg {
public:
    explicit SoundWireDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void accept() override;
    void onDefault();
    void updateControls();

    // The arrows' rules: +1 up, -1 down.
    static int stepColumn(int value, int steps);
    static int stepRow(int value, int steps);
    static int stepWordLength(int value, int steps);
    static int stepInterval(int value, int steps);
    static int stepOffset(int value, int steps);

    // Whether every number fits its field (OK is enabled only then).
    bool entriesValid() const;

private:
    void build();
    void load();
    void updateOk();
    QSpinBox* number(const char* name, SoundWireSpin::Step step = nullptr);
    QComboBox* list(const char* name, const QStringList& items = {});
    QCheckBox* check(const char* name, QWidget* parent);

    DeclaredControls m_values;
    QLineEdit* m_roleEdit[2] = {};
    QSpinBox* m_roleSpin[2] = {};
    QComboBox *m_start = nullptr, *m_end = nullptr;
    QCheckBox *m_packetTable = nullptr, *m_ignoreFrameCtrl = nullptr, *m_hidePing = nullptr;
    QCheckBox* m_payload = nullptr;
    QSpinBox* m_delay = nullptr;
    QRadioButton *m_bank0 = nullptr, *m_bank1 = nullptr;
    QSpinBox *m_columns[2] = {}, *m_rows[2] = {};
    QComboBox *m_type = nullptr, *m_audioBank = nullptr, *m_device = nullptr, *m_port = nullptr;
    QComboBox *m_hStart = nullptr, *m_hStop = nullptr, *m_packing = nullptr, *m_flow = nullptr;
    QSpinBox *m_interval = nullptr, *m_offset1 = nullptr, *m_offset2 = nullptr, *m_wordLength = nullptr;
    QCheckBox* m_ch[8] = {};
    QSpinBox *m_audioRate = nullptr, *m_pdmRate = nullptr;
    QCheckBox *m_saveWav = nullptr, *m_saveTxt = nullptr, *m_display = nullptr, *m_playback = nullptr;
    QRadioButton *m_fileFull = nullptr, *m_fileOriginal = nullptr;
    QRadioButton *m_displayFull = nullptr, *m_displayOriginal = nullptr;
    QRadioButton *m_all = nullptr, *m_five = nullptr, *m_three = nullptr;
    QWidget* m_pdmGroup[3] = {};
    QWidget* m_audioGroup[8] = {};
    QWidget* m_manualGroup[8] = {};
    QLabel* m_manualLabels[8] = {};
    QPushButton *m_default = nullptr, *m_ok = nullptr, *m_cancel = nullptr;
};

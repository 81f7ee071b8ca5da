#pragma once
// "3-Wire (HOLTEK) Settings": the application (LED driver, LCD driver or
// EEPROM) and its chip, the four channels with the optional RD line, the
// chip-select and data edges, five item colours and the decode range.
#include "widgets/plugins/DeclaredFrameDlg.h"

class QCheckBox;
class QRadioButton;

class Vq3WireDlg : public DeclaredFrameDlg {
public:
    explicit Vq3WireDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size is refused before the dialog shows.
    int exec() override;
    // The "Default" button: the defaults into the record (not the role
    // count), then shown.
    void onDefault();
    // The defaults into the record, without the dialog's controls (not the
    // role count).
    void loadDefaults();
    // The controls of the chosen application and of the RD box.
    void applyApplication(int application);
    void applyRdLine();
    bool recordAccepted() const { return m_recordOk; }

    enum { kRoleCs = 0, kRoleClock = 1, kRoleData = 2, kRoleRd = 3 };
    QSpinBox* channel(int role) const { return m_spins[role]; }
    QLabel* channelText(int role) const { return m_channelTexts[role]; }
    QLabel* rowLabel(int role) const { return m_rowLabels[role]; }
    QCheckBox* rdLine() const { return m_rd; }
    QRadioButton* application(int i) const { return m_apps[i]; }
    QComboBox* lcdChip() const { return m_lcdChip; }
    QComboBox* eepromChip() const { return m_eepromChip; }
    QComboBox* organisation() const { return m_organisation; }
    QRadioButton* activeHigh() const { return m_activeHigh; }
    QRadioButton* activeLow() const { return m_activeLow; }
    QRadioButton* rising() const { return m_rising; }
    QRadioButton* falling() const { return m_falling; }
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QComboBox* start() const { return m_start; }
    QComboBox* end() const { return m_end; }

protected:
    // The record, filled with the defaults where it held none, is what opens.
    bool showsRecord() const override { return true; }
    void shown(const std::vector<int32_t>& values, bool record) override;
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;

    bool m_recordOk;
    QSpinBox* m_spins[4];
    QLabel* m_channelTexts[4];
    QLabel* m_rowLabels[4];
    QCheckBox* m_rd;
    QRadioButton* m_apps[3];
    QComboBox* m_lcdChip;
    QComboBox* m_eepromChip;
    QComboBox* m_organisation;
    QRadioButton* m_activeHigh;
    QRadioButton* m_activeLow;
    QRadioButton* m_rising;
    QRadioButton* m_falling;
    CColorPicker* m_colours[5];
    QComboBox* m_start;
    QComboBox* m_end;
};

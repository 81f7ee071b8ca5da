#pragma once
// The smart-card settings dialog: the CLK, DATA and RST lines, the baud rate
// ("AUTO" or a number), the interpreter's initial state, the idle timeout in
// ETU with its time at a 3.5712 MHz clock, "MSB First" and "Invert Bits",
// the five item colours and the decode range. Only OK writes the record; OK
// stays disabled while the baud or the timeout is not a number.
#include "widgets/plugins/DeclaredFrameDlg.h"

class SmartCardDlg : public DeclaredFrameDlg {
public:
    explicit SmartCardDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // Refused while the baud or the timeout is no number (OK is disabled then).
    void accept() override;

    // The timeout as a time: "(disabled)", "= 1.000 s  @ 3.58 MHz", ...
    static QString timeoutText(int etu);

    QCheckBox* clkUsed() const { return m_clkUsed; }
    QCheckBox* rstUsed() const { return m_rstUsed; }
    QSpinBox* clkChannel() const { return m_clk; }
    QSpinBox* dataChannel() const { return m_data; }
    QSpinBox* rstChannel() const { return m_rst; }
    QComboBox* baud() const { return m_baud; }
    QComboBox* initState() const { return m_initState; }
    QLineEdit* timeout() const { return m_timeout; }
    QLabel* timeoutTime() const { return m_timeoutTime; }
    QCheckBox* msbFirst() const { return m_msbFirst; }
    QCheckBox* invertBits() const { return m_invert; }
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A block of any version but 0.
    bool showsRecord() const override;
    void shown(const std::vector<int32_t>& values, bool record) override;
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    void linesChanged();
    void timeoutEdited();
    void updateOk();
    // The baud of the entry: 0 for "AUTO", -1 when it is no number.
    long baudValue() const;

    QCheckBox* m_clkUsed;
    QCheckBox* m_rstUsed;
    QSpinBox* m_clk;
    QSpinBox* m_data;
    QSpinBox* m_rst;
    QComboBox* m_baud;
    QComboBox* m_initState;
    QLineEdit* m_timeout;
    QLabel* m_timeoutTime;
    QCheckBox* m_msbFirst;
    QCheckBox* m_invert;
    CColorPicker* m_colours[5];
    QComboBox* m_from;
    QComboBox* m_to;
};

#pragma once
// The settings dialog of the UART plug-in: edits the DecoderSettings of one
// DecodeDataSetting (channels, frame format, report and range options). Only
// OK, Cancel and closing write the record ("Default" sets its result word).
#include "widgets/plugins/PluginRecordDlg.h"

class CUartDlg : public PluginRecordDlg {
public:
    explicit CUartDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // Fills the controls from the record; false (after the message box) when
    // the record is not of this interface's size.
    bool onInitDialog();
    // Runs onInitDialog, then the dialog modally; a record of another size
    // cancels at once and is left as it was.
    int exec() override;

    void onDefault();
    void accept() override;
    void reject() override;

    // The enabling rules of the check boxes and lists.
    void updateAutoDetect();
    void updateDataBitsText();
    void updateRx();
    void updateLineWrap();
    void updateSecondPattern();

    // The number at the start of a baud text; 0 when it has no digits there.
    static uint32_t baudFromText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_recordOk = false;
    QSpinBox* m_txSpin;
    QSpinBox* m_rxSpin;
    QLabel* m_txLabel;
    QLabel* m_rxLabel;
    CColorPicker* m_txColour;
    CColorPicker* m_rxColour;
    CColorPicker* m_patternColour;
    QCheckBox* m_rx;
    QCheckBox* m_autoDetect;
    QComboBox* m_baud;
    QComboBox* m_polarity;
    QComboBox* m_parity;
    QComboBox* m_dataBits;
    QComboBox* m_stopBits;
    QLabel* m_bitNumbers;
    QWidget* m_picture;
    QCheckBox* m_msbFirst;
    QCheckBox* m_invert;
    QCheckBox* m_showSP;
    QCheckBox* m_showScale;
    QComboBox* m_decode;
    QComboBox* m_reportSize;
    QCheckBox* m_idleWrap;
    QCheckBox* m_asciiOnly;
    QCheckBox* m_lineWrap;
    QLabel* m_firstPatternLabel;
    QLineEdit* m_firstPattern;
    QCheckBox* m_secondPatternOn;
    QLineEdit* m_secondPattern;
    QComboBox* m_from;
    QComboBox* m_to;
    QWidget* m_icons[2];
    QLabel* m_titles[4];
};

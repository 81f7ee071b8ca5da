#pragma once
// "HDLC Settings", the dialog of hdlc::kSettings: the Data channel, the line code, polarity and baud rate,
// the field sizes and bit order, eight item colours and the decode range of
// one DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/DeclaredFrameDlg.h"

class HDLCDlg : public DeclaredFrameDlg {
public:
    explicit HDLCDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings export: the defaults straight into the record
    // (a block of version 0, which the decode migrates).
    static void loadDefaults(DecodeDataSetting* context);
    // Refused while the baud rate is no number (OK is disabled then).
    void accept() override;

    // The baud rate the text gives, 0 where it is no number the 20-bit field
    // holds (OK stays disabled then).
    static int baudOfText(const QString& text);

    enum Colour { kFlag, kAddress, kControl, kIFrame, kSFrame, kUFrame, kInformation, kFcs };
    QComboBox* data() const { return m_data; }
    QComboBox* mode() const { return m_mode; }
    QComboBox* parity() const { return m_parity; }
    QComboBox* baud() const { return m_baud; }
    QComboBox* addressBits() const { return m_addressBits; }
    QComboBox* controlBits() const { return m_controlBits; }
    QComboBox* fcsBits() const { return m_fcsBits; }
    QComboBox* order() const { return m_order; }
    CColorPicker* colour(int i) const { return m_colours[i]; }
    QComboBox* start() const { return m_start; }
    QComboBox* end() const { return m_end; }

protected:
    // A block of version 1 or 2 is shown, one of version 0 opens on the defaults.
    bool showsRecord() const override;
    void shown(const std::vector<int32_t>& values, bool record) override;
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    void updateOk();

    QComboBox* m_data;
    QComboBox* m_mode;
    QComboBox* m_parity;
    QComboBox* m_baud;
    QComboBox* m_addressBits;
    QComboBox* m_controlBits;
    QComboBox* m_fcsBits;
    QComboBox* m_order;
    CColorPicker* m_colours[8];
    QComboBox* m_start;
    QComboBox* m_end;
};

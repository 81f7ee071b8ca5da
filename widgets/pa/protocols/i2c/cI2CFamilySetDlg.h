#pragma once
// What the I2C, SMBus and PMBus settings pages share: the SCK and SDA
// channels or the dedicated I2C port on the channel panel, the address mode,
// the threshold and clock stretching with its settings dialog, over blob
// fields each protocol keeps under its own names.
#include "widgets/foundation/FormControls.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"

#include <QString>
#include <functional>

class cProtocolParam;
class cSetClkStretchingDlg;

// The page's blob fields behind the common header.
struct I2CFamilyPageFields {
    qint32* sckChannel;
    qint32* sdaChannel;
    qint32* addressMode;
    quint8* clockStretching;
    quint8* stretchCheck;
    quint8* timeoutCheck;
    qint32* timeoutNs;
    quint8* violationCheck;
    qint32* samplePeriodNs;
};

// The controls every designer form of the family names alike.
struct I2CFamilyPageControls {
    QGridLayout* channelGrid;
    QComboBox* addressMode;
    QGridLayout* thresholdGrid;
    QCheckBox* clkStretching;
    QToolButton* clkStretchingMore;
};

template <class Form> I2CFamilyPageControls i2cFamilyPageControls(Form* ui) {
    return {ui->m_ChannelGridLayout, ui->m_CB_AddrMode, ui->m_ThresGridLayout, ui->ckClkStretching,
            ui->bnClkStretching};
}

class cI2CFamilySetDlg : public cCommonSetDlg {
    Q_OBJECT
public:
    // Runs the clock-stretching dialog; exec() unless a test answers it.
    std::function<int(cSetClkStretchingDlg*)> runClkDialog;

public slots:
    void on_ckClkStretching_clicked(bool checked);
    void on_bnClkStretching_clicked();

protected:
    // How a protocol's page differs from the family's.
    struct Page {
        int protocolCode; // for the channel count
        int portKind;     // the channel panel's port kind
        QString versionText;
        int clkDialogMode; // the clock-stretching dialog's mode (0 I2C, 1 SMBus, 2 PMBus)
        bool portChannels; // OK stores channels 14 and 15 while the port is chosen
    };

    cI2CFamilySetDlg(cProtocolParam* param, QWidget* parent);
    // After the subclass set its form and own controls up: the form shows
    // the blob, and every input control is watched.
    void setUpPage(const I2CFamilyPageControls& controls, const I2CFamilyPageFields& fields,
                   const Page& page);
    // OK's shared part: the port, channels and mask, the address mode, the
    // sample rate and period, the thresholds and clock stretching.
    void storePage(quint64 sampleRate);
    // Default's shared part: the port, channels 0 and 1, 7-bit addressing,
    // 1600 mV and clock stretching off with its options cleared.
    void defaultPage();

private:
    // The page's texts translate under the protocol page's own class name.
    QString pageTr(const char* text) const;
    void clearStretchOptions();

    cProtocolParam* m_pParam;
    Page m_page{};
    I2CFamilyPageControls m_controls{};
    I2CFamilyPageFields m_fields{};
};

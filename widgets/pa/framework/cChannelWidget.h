#pragma once
// The channel panel of a protocol settings page: signal rows with their LA
// channels, LA inputs or the protocol's dedicated port, the connector
// picture and the data-rate row with its live measurement.
#include "widgets/foundation/FormControls.h"

#include <QWidget>
#include <initializer_list>

class QGraphicsScene;
class QGraphicsView;
class QTimer;
class cThresWidget;
class cDetectDataRate;

class cPortPicture {
public:
    cPortPicture(QWidget* panel, QGraphicsView* view, int firstUnusablePin);
    ~cPortPicture();
    void show(int kind);
    void placePin(const QString& image, int pin);

    QGraphicsScene* scene;
    QGraphicsView* view;
    int firstUnusablePin;
};

class cChannelWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 16;

    explicit cChannelWidget(QWidget* parent = nullptr);
    ~cChannelWidget() override;

    void setupChannels(int channelCount, int rowCount, int portKind, cThresWidget* thres, bool extSelected,
                       bool compact);
    void setExtPortName(const QString& text, bool keepThresholdOnExtPort, bool extPortIsI2C);
    void setVersionText(const QString& text);
    void setChannelName(int row, const QString& name);
    struct Row {
        QString name;
        int channel;
    };
    // Names the rows from the first on, then shows each one's stored channel.
    void setChannelRows(std::initializer_list<Row> rows);
    int channel(int row) const;
    void setChannel(int row, int ch);
    void setChannelEnabled(int row, bool on);
    void setChannelChecked(int row, bool on);
    void setOptionalRowCount(int n);
    bool optionalChannelsChecked() const;
    bool isExtPortSelected() const;
    void setExtPortSelected(bool on);
    void showDataRate(const QString& caption, bool freeEdit, int unitMode);
    void addDataRateItem(const QString& text);
    void setDataRate(int bps);
    int dataRate() const;
    void startRateDetection(int channel, bool onExtPort);
    bool stopRateDetection();
    void restartRateDetection();

    // The detection running in the program, if any.
    static cDetectDataRate* runningDetection();
    // Stops and joins the detection running in the program; false when none.
    static bool stopRunningDetection();
    // The measured-rate text of m_Freq for rate r (r >= 1).
    QString rateText(int r) const;
    int rowCount() const { return m_rowCount; }
    int portKind() const { return m_portKind; }
    cPortPicture* portPicture() const { return m_picture; }

    QGridLayout* gridLayout;
    QGroupBox* Channel_Box;
    QGraphicsView* m_ConnectorObj;
    QRadioButton* m_ExtnedPort_Btn;
    QRadioButton* m_LA_Port_Btn;
    QGraphicsView* m_DetectDataRateWft;
    QLabel* m_DataRateName;
    QLineEdit* m_DataRateEdit;
    QLabel* m_DataRateNameUnit;
    QFrame* line;
    QLabel* m_ChName;
    QLabel* m_Freq;
    QPushButton* m_GetBitrateBtn;
    QComboBox* m_DataRateCombo;
    QLabel* m_Version;

    // The protocol kind the page hands to the data-rate detection.
    int rateDetectKind = 32;

    QCheckBox* m_check[kMaxRows] = {};
    QLabel* m_label[kMaxRows] = {};
    QSpinBox* m_spin[kMaxRows] = {};

signals:
    void sig_LAPortSelect();
    void sig_ExtPortSelect();
    void sig_ResetDetect();
    void sig_ChUpdate();

public slots:
    void UpdateUI();
    void onTimeOut();
    void On_UpdateWaveformUI();
    void on_m_LA_Port_Btn_clicked(bool checked);
    void on_m_ExtnedPort_Btn_clicked(bool checked);
    void on_m_GetBitrateBtn_clicked();
    void on_ThresChange();
    void on_SpinValueChanged(int iValue);
    void on_CheckStateChanged(bool fChecked);

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    void layPortColumn();
    void startOnSelection();
    int extChannel() const;
    int extPinCode() const;

    int m_rowCount = 0;
    int m_optionalRowCount = 0;
    int m_portKind = 0;
    bool m_compact = false;
    // How far the controls right of the port buttons moved for a long port text.
    int m_portColumnShift = 0;
    cPortPicture* m_picture = nullptr;
    cThresWidget* m_thres = nullptr;
    QTimer* m_timer = nullptr;
    int m_unitMode = 0;
    bool m_keepThresholdOnExtPort = false;
    bool m_extPortIsI2C = false;
};

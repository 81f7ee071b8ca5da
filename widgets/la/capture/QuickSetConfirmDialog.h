#pragma once
// The confirmation of a quick set: for each capture setting the recommended
// and the current value side by side, one of the two chosen. "Apply" reports
// row by row whether the recommended value was chosen.
#include "widgets/foundation/FormControls.h"

#include <QDialog>
#include <QList>

// One set of quick-set capture settings.
struct QuickSetParam {
    qint64 i64SampleRate = 0;     // hertz; 0: the device's maximum
    qint64 i64MaxAnalogRate = 0;  // highest rate with analog channel recording
    qint64 i64Threshold[16] = {}; // millivolts per LA port
    qint32 iTrigType = 0;
    quint8 fExtPort = 0; // the protocol comes in on the device's own port
};

class QuickSetConfirmDialog : public QDialog {
    Q_OBJECT
public:
    // Result flags.
    enum : quint32 {
        kRate = 0x1,
        kThreshold = 0x2,
        kPort = 0x4,
        kTrigger = 0x8,
        kOverwrite = 0x100,
        kTransitional = 0x200,
        kAnalog = 0x400,
    };

    QuickSetConfirmDialog(const QString& strName, const QuickSetParam& recommended,
                          const QuickSetParam& current, int iPortCount, QWidget* parent);
    quint32 resultFlags() const { return uFlags; }
    // Rows: trigger type, sampling rate, voltage threshold, slot, channel settings.
    QPushButton* optionButton(int iRow, bool fRecommended) const {
        return (fRecommended ? recButtons : curButtons).value(iRow);
    }

    // The texts a column shows for a set.
    static QString rateText(qint64 rate);
    static QString thresholdText(const qint64* thresholds, int iPortCount);

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_OptionBtnClicked();
    void on_ckAnalogCh_clicked();

private:
    void fillColumn(const QuickSetParam& p, const QList<QPushButton*>& column);
    void updateIcons();

    QList<QPushButton*> recButtons;
    QList<QPushButton*> curButtons;
    QLabel* m_pPortSelCaption = nullptr;
    QCheckBox* m_pTransMode = nullptr;
    QCheckBox* m_pAnalogCh = nullptr;
    QGroupBox* m_pCaptureSetting = nullptr;
    qint32 iPortCount = 0;
    const QuickSetParam* pRecommended = nullptr;
    quint32 uFlags = 0;
};

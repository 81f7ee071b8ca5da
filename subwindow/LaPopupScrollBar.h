#pragma once
// The threshold pop-up of the tool bar: one slider per input pod, each with
// its value and unit. The tool bar reads the values when a slider moves.
#include <QWidget>

namespace Ui {
class LaPopupScrollBar;
}

class LaPopupScrollBar : public QWidget {
    Q_OBJECT
public:
    explicit LaPopupScrollBar(QWidget* parent = nullptr);
    ~LaPopupScrollBar() override;

    // Ranges both sliders over min..max in steps and places them at the two
    // values; reports nothing through sig_sliderMoved.
    void setup(double dbMax, double dbMin, double dbStep, double dbValue1, double dbValue2, int iPrecision,
               const QString& strFormat, const QString& strUnit);
    double value1() const;
    double value2() const;
    void setSecondPodVisible(bool fVisible);
    // The value as the fields show it (also used for the tool bar's caption).
    QString valueText(double dbValue) const;

signals:
    void sig_sliderMoved();

private slots:
    void on_slSlider_sliderMoved(int position);
    void on_slSlider_valueChanged(int value);
    void on_slSlider2_sliderMoved(int position);
    void on_slSlider2_valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double valueAt(int position) const;
    int positionOf(double dbValue) const;
    void updateMask();

    Ui::LaPopupScrollBar* ui;
    double m_dbMax = 6.0;
    double m_dbMin = -6.0;
    double m_dbStep = 0.01;
    int m_iPrecision = -1;
    QString m_strUnit;
    QString m_strFormat = QStringLiteral("%1");
};

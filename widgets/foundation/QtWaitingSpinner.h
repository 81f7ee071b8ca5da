#pragma once
// A self-drawn busy indicator: radial lines whose brightness trails behind a
// rotating head line.
#include <QColor>
#include <QWidget>

class QTimer;

class QtWaitingSpinner : public QWidget {
    Q_OBJECT
public:
    explicit QtWaitingSpinner(QWidget* parent);

    void setColor(const QColor& color);
    void setRoundness(double roundness); // percent, clamped to 0-100
    void setMinimumTrailOpacity(double percent);
    void setTrailFadePercentage(double percent);
    void setRevolutionsPerSecond(int revolutions); // at least 1
    void setNumberOfLines(int lines);              // at least 1
    void setLineLength(int length);
    void setLineWidth(int width);
    void setInnerRadius(int radius);

    QColor color() const { return m_color; }
    double roundness() const { return m_roundness; }
    double minimumTrailOpacity() const { return m_minimumTrailOpacity; }
    double trailFadePercentage() const { return m_trailFadePercentage; }
    int revolutionsPerSecond() const { return m_revolutionsPerSecond; }
    int numberOfLines() const { return m_numberOfLines; }
    int lineLength() const { return m_lineLength; }
    int lineWidth() const { return m_lineWidth; }
    int innerRadius() const { return m_innerRadius; }
    int currentCounter() const { return m_currentCounter; }
    bool isSpinning() const { return m_isSpinning; }
    // The step interval of the rotation in ms.
    int interval() const;

    // Colour of the line at distance behind the head (0 is the head) among
    // lines lines, with the trail fading over fadePercent of them down to
    // minOpacityPercent.
    static QColor lineColor(int distance, int lines, double fadePercent, double minOpacityPercent,
                            const QColor& color);

public slots:
    void start();
    void stop();
    void rotate();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();
    void updateTimer();

    QColor m_color = Qt::black;
    double m_roundness = 70;
    double m_minimumTrailOpacity = 15;
    double m_trailFadePercentage = 70;
    int m_revolutionsPerSecond = 1;
    int m_numberOfLines = 12;
    int m_lineLength = 15;
    int m_lineWidth = 5;
    int m_innerRadius = 10;
    QTimer* m_timer = nullptr;
    QWidget* m_parentWidget = nullptr;
    bool m_centerOnParent = false;
    int m_currentCounter = 0;
    bool m_isSpinning = false;
};

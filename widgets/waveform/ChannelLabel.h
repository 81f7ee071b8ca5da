#pragma once
// The small widget at the left end of a waveform row: name, decoder name,
// background by kind, expand arrow, settings icon and glitch-filter mark.
// The view writes its state and asks it two hit tests; it takes no input.
#include <QRect>
#include <QString>
#include <QWidget>

namespace Ui {
class ChannelLabel;
}

class ChannelLabel : public QWidget {
    Q_OBJECT
public:
    explicit ChannelLabel(QWidget* parent);
    ~ChannelLabel() override;

    void setTexts(const QString& label, const QString& decode);
    // Points in the parent's coordinates.
    bool hitExpandArrow(const QPoint& pos) const;
    bool hitSettingsIcon(const QPoint& pos) const;

    // The background of the current state.
    QColor backgroundColor() const;
    // Side of the settings icon's square for the current height.
    int settingsIconSize() const;
    // Where the decoder name starts in the text area of the given width:
    // right-aligned when it fits, else from the left edge.
    static int decodeTextLeft(int areaLeft, int areaWidth, int textWidth);
    // The box of the decoder name of that width: the text area less the
    // settings icon's column when the icon is shown.
    QRect decodeTextRect(int textWidth) const;
    // The square the scope picture is drawn into: 90 % of the height against
    // the right edge, never larger than the picture.
    static QRect scopePictureRect(const QSize& widget, const QSize& picture);
    // Left edge of the text area: right of the arrow when there is one.
    int textAreaLeft() const { return m_fExpandable ? 21 : 0; }

    QString m_strLabel = QStringLiteral("Label");
    QString m_strDecode = QStringLiteral("Decode");
    bool m_fSelected = false;
    int m_iLabelType = 0;
    bool m_fExpandable = false;
    bool m_fExpanded = false;
    bool m_fGlitchMark = false;
    bool m_fSettingsIcon = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::ChannelLabel* ui;
};

/*
 * Makes the controls that bus settings dialogs share and blinks the note among them. The helpers
 * create named widgets and place them in a grid passed in, or in a new one handed back for the
 * derived dialog to place. addDsoNote() must have run before blink() or stopBlinking(), since both
 * write to the note. The constructor gives the timer its interval and handler but does not start
 * it.
 */
#include "widgets/plugins/BusSourceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QStringList>

namespace vqplugin {

void startWiringPicture(QPainter* p, int x, const QString& label) {
    // Render hint, font and pen stay set on the painter, so the caller's further drawing matches
    // the box.
    p->setRenderHint(QPainter::Antialiasing);
    QFont f = p->font();
    f.setPixelSize(10);
    p->setFont(f);
    p->setPen(QPen(Qt::black, 1));
    p->drawRect(x, 14, 44, 36);
    p->drawText(QRect(x, 14, 44, 36), Qt::AlignCenter, label);
}

} // namespace vqplugin

BusSourceDlg::BusSourceDlg(DecodeDataSetting* context, const QString& title,
                           const std::array<int, 4>& iconColours, int picture, QPalette::ColorRole blinkRole,
                           int blinkInterval, QWidget* parent)
    : PluginSettingsDlg(context, title, iconColours, parent), m_timer(this), m_picture(picture),
      m_blinkRole(blinkRole) {
    m_timer.setObjectName(QStringLiteral("blinkTimer"));
    m_timer.setInterval(blinkInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { blink(); });
}

void BusSourceDlg::addPairRows(QGridLayout* grid, int first, const char* captionName, QLabel* captions[2],
                               QLabel* texts[2], QSpinBox* spins[2]) {
    // The grid must already be installed in a widget's layout, since parentWidget() is null before
    // that.
    QWidget* parent = grid->parentWidget();
    for (int i = 0; i < 2; ++i) {
        captions[i] = new QLabel(parent);
        // Names count from 1 while the arrays count from 0, so captions[0] goes with "channel1".
        captions[i]->setObjectName(QString::fromUtf8(captionName) + QString::number(i + 1));
        texts[i] = new QLabel(parent);
        texts[i]->setObjectName(QStringLiteral("channelText%1").arg(i + 1));
        spins[i] = new QSpinBox(parent);
        spins[i]->setObjectName(QStringLiteral("channel%1").arg(i + 1));
        grid->addWidget(captions[i], first + i, 0);
        grid->addWidget(texts[i], first + i, 1);
        grid->addWidget(spins[i], first + i, 2);
    }
}

void BusSourceDlg::addDsoNote(QGridLayout* grid, int row) {
    QWidget* parent = grid->parentWidget();
    m_note = new QLabel(parent);
    m_note->setObjectName(QStringLiteral("dsoNote"));
    // Without this a label does not fill its background, and a blinking background role would not
    // show.
    m_note->setAutoFillBackground(true);
    grid->addWidget(m_note, row, 0, 1, 3);
    m_wiring = new QLabel(parent);
    m_wiring->setObjectName(QStringLiteral("wiringPicture"));
    // The picture starts at row 0 and spans row + 1 rows: with the note in row 5 it covers rows 0
    // to 5.
    grid->addWidget(m_wiring, 0, 3, row + 1, 1);
}

QGridLayout* BusSourceDlg::autoRateGrid(const QStringList& rates, const char* unit, const char* range,
                                        QLabel** hint) {
    auto* grid = new QGridLayout;
    // The new grid has no parent widget yet, so the controls get the dialog as parent.
    m_auto = new QCheckBox(QStringLiteral("Auto detect Data Rate"), this);
    m_auto->setObjectName(QStringLiteral("autoRate"));
    m_rate = new QComboBox(this);
    m_rate->setObjectName(QStringLiteral("rate"));
    m_rate->setEditable(true);
    m_rate->addItems(rates);
    grid->addWidget(m_auto, 0, 0, 1, 3);
    grid->addWidget(m_rate, 1, 0);
    grid->addWidget(new QLabel(QString::fromUtf8(unit), this), 1, 1);
    *hint = new QLabel(QString::fromUtf8(range), this);
    grid->addWidget(*hint, 1, 2);
    return grid;
}

QCheckBox* BusSourceDlg::makeScaleBox() {
    m_scale = new QCheckBox(QStringLiteral("Show scale in the waveform"), this);
    m_scale->setObjectName(QStringLiteral("showScale"));
    return m_scale;
}

void BusSourceDlg::blink() {
    m_blink = !m_blink;
    // Each tick starts from the dialog's own palette, so the dark phase needs no saved colour.
    QPalette pal = palette();
    if (m_blink)
        pal.setColor(m_blinkRole, QColor(0xFF, 0x80, 0x80));
    m_note->setPalette(pal);
    m_note->update();
}

void BusSourceDlg::stopBlinking() {
    m_timer.stop();
    // The next blink() then starts with the highlight.
    m_blink = false;
    m_note->setPalette(palette());
}

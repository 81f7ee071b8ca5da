/*
 * Adds UART behaviour to a dialog whose controls the base class builds from kSettings. exec() has
 * onInitDialog() check the record's size before the modal loop starts, and the flag it leaves in
 * m_recordOk decides in accept(), reject() and onDefault() whether the record may be touched.
 * storeHook() turns the Tx, Rx and decode values into role channels. controlsChanged() brings the
 * dependent widgets in line and requests a repaint, in which paintEvent() reads the lists directly
 * to draw the frame picture.
 */
#include "plugins/uart/CUartDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/uart/VkUart.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

using namespace uart;

CUartDlg::CUartDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredBoxesDlg(context, kSettings, kSettingsLayout, parent) {
    QGridLayout* format = boxGrid(2);
    QWidget* box = format->parentWidget();
    m_bitNumbers = named(new QLabel(QStringLiteral("0-7"), box), QStringLiteral("bitNumbers"));
    m_picture = named(new QWidget(box), QStringLiteral("framePicture"));
    m_picture->setFixedSize(285, 50);
    const int below = rowOf(kUartSetStopBits) + 1;
    format->addWidget(m_bitNumbers, below, 0, 1, 2);
    format->addWidget(m_picture, below + 1, 0, 1, 2);
    // The second pattern's own index is its check box, so its text field is the index after it.
    // The cast is unchecked and relies on both indices being line edits.
    for (int index : {int(kUartSetFirstPattern), kUartSetSecondPattern + 1}) {
        auto* e = static_cast<QLineEdit*>(control(index));
        e->setMaxLength(2);
        // Up to two hex digits pass, and so does an empty field. The edit owns its validator.
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), e));
        e->setFixedWidth(40);
    }
    for (int index : {int(kUartSetDataBits), int(kUartSetParity), int(kUartSetPolarity)})
        connect(list(index), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this] { refreshControls(); });
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press Default or
    // Cancel.
    for (QPushButton* b : {defaultButton(), cancelButton()})
        b->setAutoDefault(false);
}

// The cast is unchecked: the index must belong to a combo box.
QComboBox* CUartDlg::list(int index) const {
    return static_cast<QComboBox*>(control(index));
}

QCheckBox* CUartDlg::check(int index) const {
    return static_cast<QCheckBox*>(control(index));
}

int CUartDlg::exec() {
    if (!onInitDialog()) {
        // The qualified call sets the result without running an override of done().
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

bool CUartDlg::onInitDialog() {
    m_recordOk = recordFits(m_context);
    if (!m_recordOk) {
        vqplugin::messageBox(this, QString(), QStringLiteral("Plugin Version Incompatible!"));
        return false;
    }
    showRecord();
    return true;
}

void CUartDlg::onDefault() {
    DeclaredBoxesDlg::onDefault();
    if (m_recordOk)
        m_context->dialogResult = VQ_DIALOG_ACCEPTED;
}

uint32_t CUartDlg::baudFromText(const QString& text) {
    // The temporary UTF-8 bytes live until the call returns, so the pointer must not be kept
    // beyond it.
    return uart::baudFromText(text.toUtf8().constData());
}

void CUartDlg::accept() {
    if (m_recordOk)
        DeclaredBoxesDlg::accept();
    else
        QDialog::accept(); // a record of another size is left untouched
}

void CUartDlg::reject() {
    // A record of another size is left untouched.
    if (m_recordOk)
        PluginRecordDlg::reject();
    else
        QDialog::reject();
}

// Role 0 is the decoded direction. With Tx on channel 3 and Rx on 5, decode choice 1 gives roles 5
// and 3, another choice gives 3 and 5. With Rx off the decode choice is ignored, role 0 is 3, role
// 1 keeps its old channel and the count is 1.
void CUartDlg::storeHook(const std::vector<int32_t>& values) {
    const bool rx = values[size_t(kUartSetRx)] != 0;
    const bool rxShown = rx && values[size_t(kUartSetDecode)] == 1;
    const int32_t tx = values[size_t(kUartSetTx)], rxChannel = values[size_t(kUartSetRx + 1)];
    m_context->roleChannels[0] = rxShown ? rxChannel : tx;
    if (rx)
        m_context->roleChannels[1] = rxShown ? tx : rxChannel;
    m_context->roleCount = rx ? 2 : 1;
}

void CUartDlg::controlsChanged() {
    if (!m_bitNumbers)
        return; // still being built
    // Line Wrap off clears the second pattern.
    QCheckBox* second = check(kUartSetSecondPattern);
    if (!check(kUartSetLineWrap)->isChecked() && second->isChecked()) {
        second->setChecked(false);
        return; // refreshed again by the change
    }
    // The last bit number is the list index plus 3: index 4 reads 0-7. Under auto-detection the
    // label stays empty.
    if (check(kUartSetAutoDetect)->isChecked())
        m_bitNumbers->clear();
    else
        m_bitNumbers->setText(QStringLiteral("0-%1").arg(list(kUartSetDataBits)->currentIndex() + 3));
    channelText(kUartSetRx + 1)->setEnabled(check(kUartSetRx)->isChecked());
    if (auto* caption = boxGrid(4)->itemAtPosition(rowOf(kUartSetFirstPattern), 0))
        if (caption->widget())
            caption->widget()->setEnabled(check(kUartSetLineWrap)->isChecked());
    update();
}

void CUartDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    // Etched lines under the section titles.
    for (int id = 1; id <= 4; ++id)
        if (auto* t = findChild<QLabel*>(QStringLiteral("caption%1").arg(id))) {
            const QRect g = t->geometry();
            vqplugin::drawEtchedLine(&p, g.left(), g.left() + 200, g.bottom() + 2);
        }
    // Section icons: a serial frame and a range bracket.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x40, 0x90), 2));
    const char* const icons[2] = {"icon4014", "icon4017"};
    for (int i = 0; i < 2; ++i) {
        auto* icon = findChild<QWidget*>(QLatin1String(icons[i]));
        if (!icon)
            continue;
        // The painter works in dialog coordinates, so the child's origin is mapped first.
        const QRect r(icon->mapTo(this, QPoint(0, 0)), QSize(32, 32));
        if (i == 0) {
            const QPoint pts[] = {{2, 10},  {8, 10},  {8, 22},  {14, 22},
                                  {14, 10}, {20, 10}, {20, 22}, {30, 22}};
            QPolygon wave;
            for (const QPoint& q : pts)
                wave << r.topLeft() + q;
            p.drawPolyline(wave);
        } else {
            p.drawLine(r.left() + 4, r.top() + 6, r.left() + 4, r.top() + 26);
            p.drawLine(r.left() + 28, r.top() + 6, r.left() + 28, r.top() + 26);
            p.drawLine(r.left() + 4, r.top() + 16, r.left() + 28, r.top() + 16);
        }
    }
    if (check(kUartSetAutoDetect)->isChecked())
        return;
    // The frame illustration: idle, start, data, parity (when any) and stop,
    // drawn for the chosen polarity.
    const QRect r(m_picture->mapTo(this, QPoint(0, 0)), m_picture->size());
    const bool idleLow = list(kUartSetPolarity)->currentIndex() == 1;
    const int parityChoice = list(kUartSetParity)->currentIndex();
    const bool parity = parityChoice == 1 || parityChoice == 2;
    const int high = r.top() + 10, low = r.bottom() - 10;
    // True means the idle level, not a high line: with idle low, step(true) draws at the bottom.
    auto y = [&](bool level) { return level != idleLow ? high : low; };
    // Idle, start, eight data cells and two closing cells make 12, parity 13. One spare cell keeps
    // the line inside the picture: 285 / 13 gives 21 pixels a cell, 285 / 14 gives 20.
    const int steps = 12 + (parity ? 1 : 0);
    const int w = r.width() / (steps + 1);
    p.setPen(QPen(Qt::black, 1));
    QPolygon line;
    int x = r.left();
    // Each cell adds both its ends, so a level change between neighbours becomes a vertical edge.
    auto step = [&](bool level) {
        line << QPoint(x, y(level));
        x += w;
        line << QPoint(x, y(level));
    };
    step(true);
    step(false);
    // The eight alternating cells are fixed, whatever data bits are chosen.
    for (int i = 0; i < 8; ++i)
        step(i & 1);
    if (parity)
        step(true);
    step(true);
    step(true);
    p.drawPolyline(line);
    // Cell 0 is idle, 1 the start bit and 2 to 9 the data, which puts parity in cell 10.
    p.drawText(QRect(r.left() + w, r.top(), w, 10), Qt::AlignCenter, QStringLiteral("S"));
    if (parity)
        p.drawText(QRect(r.left() + 10 * w, r.top(), w, 10), Qt::AlignCenter, QStringLiteral("P"));
}

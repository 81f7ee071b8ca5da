/*
 * Keeps a channel number the same in a text edit and a spin box. bind() sets the range and the
 * text format and must come first; after that set() and upDown() write both controls, while get()
 * reads the edit and falls back on the spin box. Changes made here block the spin box's signals,
 * so only its own arrows go through the connection.
 */
#include "widgets/plugins/ChannelEntry.h"

#include "widgets/plugins/VqChCEdit.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
constexpr uint32_t kGroupsFromB = 1u << 11;
constexpr uint32_t kGroupLetters = 1u << 12;
} // namespace

void ChannelEntry::bind(QLineEdit* edit, QSpinBox* upDown, int channels, uint32_t displayFlags) {
    m_edit = edit;
    m_upDown = upDown;
    m_flags = displayFlags;
    m_highest = channels < 1 ? 255 : channels - 1;
    if (auto* ch = qobject_cast<VqChCEdit*>(edit)) {
        ch->setLimit(channels);
        ch->setLetterMode(displayFlags & kGroupLetters);
        // One letter stands for 32 channels, rounded up and at least two: 68 channels give (67 +
        // 32) / 32 = 3.
        ch->setLetterRange((displayFlags & kGroupsFromB) ? 'B' : 'A', qMax(2, (m_highest + 32) / 32));
    }
    // A second bind() would otherwise leave the earlier spin box writing to its edit with the old
    // flags.
    QObject::disconnect(m_follow);
    if (m_upDown) {
        QSignalBlocker quiet(m_upDown);
        m_upDown->setRange(0, m_highest);
        // Arrows of the spin box show their channel in the edit.
        if (m_edit) {
            QLineEdit* e = m_edit;
            // The edit and the flags are captured by value and the edit is the context object, so
            // the connection does not depend on this object and ends with the edit.
            m_follow = QObject::connect(m_upDown, QOverload<int>::of(&QSpinBox::valueChanged), e,
                                        [e, displayFlags](int n) { e->setText(text(n, displayFlags)); });
        }
    }
}

QString ChannelEntry::text(int channel, uint32_t flags) {
    if (!(flags & kGroupLetters))
        return QString::number(channel);
    // Channel 35 is "B3", or "C3" when the letters start at B.
    const char letter = char('A' + channel / 32 + ((flags & kGroupsFromB) ? 1 : 0));
    return QString(QLatin1Char(letter)) + QString::number(channel % 32);
}

bool ChannelEntry::parse(int* channel) const {
    if (!m_edit)
        return false;
    const QString all = m_edit->text().left(31);
    int i = 0;
    while (i < all.size() && (all.at(i) == QLatin1Char(' ') || all.at(i) == QLatin1Char('\t')))
        ++i;
    qint64 value = 0;
    if (letterMode()) {
        if (i >= all.size() || !all.at(i).isLetter() || all.at(i).unicode() > 0x7F)
            return false;
        const char base = (m_flags & kGroupsFromB) ? 'B' : 'A';
        // A letter before the base gives a negative start, clamped below: "A5" with base B is -32
        // + 5 = -27, so channel 0.
        value = qint64(all.at(i).toUpper().toLatin1() - base) * 32;
        ++i;
    }
    if (i >= all.size() || !all.at(i).isDigit() || all.at(i).unicode() > 0x7F)
        return false;
    qint64 n = 0;
    // The cap keeps long digit strings from overflowing. Reading stops at the first other
    // character, so "12x" is 12.
    for (; i < all.size() && all.at(i).isDigit() && all.at(i).unicode() <= 0x7F; ++i)
        n = qMin<qint64>(n * 10 + all.at(i).digitValue(), 1000000000);
    value += n;
    if (channel)
        *channel = int(qBound<qint64>(0, value, m_highest));
    return true;
}

void ChannelEntry::set(int channel) {
    // The cut to 16 bits turns -1 into 65535, which then becomes the highest channel.
    int n = int(uint16_t(channel));
    if (n > m_highest)
        n = m_highest;
    if (m_upDown) {
        QSignalBlocker quiet(m_upDown);
        m_upDown->setValue(n);
    }
    if (m_edit)
        m_edit->setText(text(n));
}

int ChannelEntry::get() const {
    int n = 0;
    if (!parse(&n))
        n = m_upDown ? m_upDown->value() : 0;
    return qBound(0, n, m_highest);
}

bool ChannelEntry::upDown(QObject* control, int step, int* result) {
    if (!control || control != m_upDown)
        return false;
    // The step counts from the typed text, not from the spin box's older value.
    const int n = qBound(m_upDown->minimum(), get() + step, m_upDown->maximum());
    {
        QSignalBlocker quiet(m_upDown);
        m_upDown->setValue(n);
    }
    if (m_edit)
        m_edit->setText(text(n));
    if (result)
        *result = 1;
    return true;
}

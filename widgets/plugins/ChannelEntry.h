#pragma once
// A channel number entered in an edit with an up-down control beside it (a
// spin box here): the two stay in step, and in letter mode the text names the
// channel by group letter and index ("B3" = 35).
#include <QMetaObject>
#include <QString>
#include <cstdint>

class QLineEdit;
class QSpinBox;
class QObject;

class ChannelEntry {
public:
    // highest = channels - 1 (255 when channels < 1); a VqChCEdit gets the
    // limit and the letter mode of the display flags (bit 12; bit 11 starts the
    // letters at "B").
    void bind(QLineEdit* edit, QSpinBox* upDown, int channels, uint32_t displayFlags);

    QString text(int channel) const { return text(channel, m_flags); }
    static QString text(int channel, uint32_t displayFlags);
    // The edit's channel; false when the text names none.
    bool parse(int* channel) const;
    void set(int channel);
    // The parsed channel, else the up-down control's, within 0 .. highest.
    int get() const;
    // The up-down control stepped by `step`: true (result 1) for its own
    // control only.
    bool upDown(QObject* control, int step, int* result);

    int highest() const { return m_highest; }
    bool letterMode() const { return m_flags & (1u << 12); }

private:
    QLineEdit* m_edit = nullptr;
    QSpinBox* m_upDown = nullptr;
    int m_highest = 255;
    uint32_t m_flags = 0;
    QMetaObject::Connection m_follow;
};

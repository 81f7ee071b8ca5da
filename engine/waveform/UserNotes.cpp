/*
 * Converts user notes between memory and their fixed little-endian record, and manages the slots
 * that hold them. fromRecords parses and mends each record through noteFromBytes, then stores the
 * original bytes beside the note's form as taken in. toRecords and changedSinceRead compare the
 * current form with that stored one, so an untouched note goes back byte for byte even if it was
 * mended on reading. Records that cannot be taken are kept aside and written after the notes.
 */
#include "engine/waveform/UserNotes.h"
#include "engine/waveform/WaveformTr.h"

#include "engine/foundation/TextFields.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cstring>

namespace {

const quint32 kPalette[16] = {0xffffff, 0x9b9b9b, 0xed1c24, 0xff7f27, 0xfff200, 0x18ea02, 0x00a2e8, 0xff3c97,
                              0xa349a4, 0xffaec9, 0xffc90e, 0xefe4b0, 0xb5e61d, 0x99d9ea, 0x7092be, 0xc8bfe7};

// Window size limits for records read from files: keeps a damaged record from
// asking for a window the screen cannot hold.
constexpr int kMinWindowSide = 40;
constexpr int kMaxWindowSide = 4096;

template <typename T> void put(char* p, int off, T v) {
    qToLittleEndian<T>(v, p + off);
}
template <typename T> T get(const char* p, int off) {
    return qFromLittleEndian<T>(p + off);
}

using waveformtext::tr;

} // namespace

quint32 noteColor(int k) {
    // The second modulo brings negative remainders into range: -1 gives -1 + 16 = 15.
    return kPalette[((k % 16) + 16) % 16];
}

QString COMMENT_INFO::title() const {
    return utf8Field(szTitle, kNoteTitleSize);
}

void COMMENT_INFO::setTitle(const QString& text) {
    setUtf8Field(szTitle, kNoteTitleSize, text.left(31));
}

QString COMMENT_INFO::description() const {
    return iType == NOTE_TEXT ? utf8Field(data.constData(), data.size()) : QString();
}

// Replaces the data with a full zero-filled text buffer whatever iType is, so it suits text notes
// only.
void COMMENT_INFO::setDescription(const QString& text) {
    QByteArray buf(kNoteTextSize, '\0');
    setUtf8Field(buf.data(), kNoteTextSize, text.left(kNoteTextSize - 1));
    setData(buf);
}

void COMMENT_INFO::setData(const QByteArray& bytes) {
    data = bytes;
    iDataSize = data.size();
}

QByteArray noteRecordBytes(const COMMENT_INFO& n) {
    // The zero fill gives bytes that no field covers a fixed value. Without it, noteForm could
    // differ between two calls for the same note.
    char p[kNoteRecordSize] = {};
    put<qint32>(p, 0, kNoteRecordSize);
    put<qint32>(p, 4, n.fPinned);
    put<quint64>(p, 8, n.i64StartTS);
    put<quint64>(p, 16, n.i64EndTS);
    put<qint32>(p, 24, n.iAreaTop);
    put<qint32>(p, 28, n.iAreaHeight);
    put<quint64>(p, 32, n.i64AnchorTS);
    put<qint32>(p, 40, n.iX);
    put<qint32>(p, 44, n.iY);
    put<qint32>(p, 48, n.iWidth);
    put<qint32>(p, 52, n.iHeight);
    put<qint32>(p, 56, n.iType);
    put<qint32>(p, 60, n.iColorIdx);
    put<qint32>(p, 64, n.iShow);
    // Leaves the title's last byte, at offset 103, zero, so the written title always has a
    // terminator.
    std::memcpy(p + 72, n.szTitle, kNoteTitleSize - 1);
    // The length comes from the data itself, not from iDataSize.
    put<qint32>(p, 120, n.data.size());
    return QByteArray(p, kNoteRecordSize);
}

QByteArray noteForm(const COMMENT_INFO& n) {
    return noteRecordBytes(n) + n.data;
}

// On failure *out is left untouched, because the note is built in a local and copied only at the
// end. The stored record size and data length are not consulted; the lengths of the two byte
// arrays count instead.
bool noteFromBytes(const QByteArray& record, const QByteArray& payload, COMMENT_INFO* out, QString* warning) {
    QStringList told;
    auto finish = [&](bool ok) {
        if (warning)
            *warning = told.join(QLatin1Char(' '));
        return ok;
    };
    if (record.size() != kNoteRecordSize) {
        told << tr("The note record holds %1 bytes.").arg(record.size());
        return finish(false);
    }
    const char* p = record.constData();
    COMMENT_INFO n;
    n.iType = get<qint32>(p, 56);
    if (n.iType != NOTE_TEXT && n.iType != NOTE_PICTURE) {
        told << tr("The note is of unknown type %1.").arg(n.iType);
        return finish(false);
    }
    n.fPinned = get<qint32>(p, 4) ? 1 : 0;
    n.i64StartTS = get<quint64>(p, 8);
    n.i64EndTS = get<quint64>(p, 16);
    if (n.i64EndTS < n.i64StartTS)
        std::swap(n.i64StartTS, n.i64EndTS);
    n.iAreaTop = get<qint32>(p, 24);
    n.iAreaHeight = qMax(0, get<qint32>(p, 28));
    n.i64AnchorTS = get<quint64>(p, 32);
    n.iX = get<qint32>(p, 40);
    n.iY = get<qint32>(p, 44);
    n.iWidth = get<qint32>(p, 48);
    n.iHeight = get<qint32>(p, 52);
    // The warning needs the sizes as read, so the bounded ones go into separate variables first.
    const int w = qBound(kMinWindowSide, n.iWidth, kMaxWindowSide);
    const int h = qBound(kMinWindowSide, n.iHeight, kMaxWindowSide);
    if (w != n.iWidth || h != n.iHeight)
        told << tr("The note window's size %1 x %2 was set to %3 x %4.")
                    .arg(n.iWidth)
                    .arg(n.iHeight)
                    .arg(w)
                    .arg(h);
    n.iWidth = w;
    n.iHeight = h;
    n.iColorIdx = get<qint32>(p, 60);
    if (n.iColorIdx < 0 || n.iColorIdx > 15) {
        told << tr("The note colour %1 is outside the palette.").arg(n.iColorIdx);
        n.iColorIdx = ((n.iColorIdx % 16) + 16) % 16;
    }
    n.iShow = get<qint32>(p, 64) ? kNoteShown : 0;
    std::memcpy(n.szTitle, p + 72, kNoteTitleSize);
    if (!std::memchr(n.szTitle, 0, kNoteTitleSize))
        told << tr("The note title has no end.");
    // Re-cut on a character boundary: the last byte may split a character.
    n.setTitle(utf8Field(n.szTitle, kNoteTitleSize));
    if (n.iType == NOTE_TEXT) {
        // Text data is brought to exactly kNoteTextSize bytes: a longer payload is cut, a shorter
        // one padded with zeros. The missing terminator is checked before padding, which would
        // otherwise hide it.
        QByteArray buf = payload.left(kNoteTextSize);
        if (!buf.contains('\0'))
            told << tr("The note description has no end.");
        buf.append(QByteArray(kNoteTextSize - buf.size(), '\0'));
        n.setData(buf);
        // A payload that fills the buffer gets no padding, so the text is written anew through
        // setDescription, which limits its length.
        n.setDescription(n.description());
    } else {
        n.setData(payload);
    }
    *out = n;
    return finish(true);
}

int cNoteList::indexOf(const COMMENT_INFO* n) const {
    for (int i = 0; i < m_count; ++i)
        if (m_notes[i].get() == n)
            return i;
    return -1;
}

quint64 cNoteList::timeAtPixel(double x, quint64 viewLeft, quint64 span, int W, int areaLeft) {
    if (W <= 0)
        return viewLeft;
    // With viewLeft 1000, span 500, W 100 and areaLeft 20, pixel 70 gives 1250 and pixel 0, left
    // of the area, gives 900.
    const double t = double(viewLeft) + double(span) / W * (x - areaLeft);
    return t <= 0 ? 0 : quint64(t);
}

std::unique_ptr<COMMENT_INFO> cNoteList::makeNote(int kind, QPoint p1, QPoint p2, quint64 viewLeft,
                                                  quint64 span, int W, int areaLeft, int vScroll,
                                                  QRect* windowRect) const {
    // The note is only created here; the list changes when the caller passes it to add.
    if (!canAdd())
        return nullptr;
    const int left = qMin(p1.x(), p2.x()), right = qMax(p1.x(), p2.x());
    const int top = qMin(p1.y(), p2.y()), bottom = qMax(p1.y(), p2.y());
    auto n = std::make_unique<COMMENT_INFO>();
    n->i64StartTS = timeAtPixel(left, viewLeft, span, W, areaLeft);
    n->i64EndTS = timeAtPixel(right, viewLeft, span, W, areaLeft);
    // Adding the scroll offset ties the area to the rows rather than to their present place on
    // screen. The window position below stays in view coordinates.
    n->iAreaTop = top + vScroll;
    n->iAreaHeight = bottom - top;
    n->iType = kind == NOTE_PICTURE ? NOTE_PICTURE : NOTE_TEXT;
    n->iColorIdx = m_count % 16;
    n->iShow = kNoteShown;
    // The window opens 375 pixels left of the area and 100 below it, so a drag with left 400 and
    // bottom 50 puts it at (25, 150). x may be negative; the anchor time is then still computed
    // from it, but not below 0.
    const QRect rc(int(left - 375.0), bottom + 100, 250, 200);
    n->i64AnchorTS = timeAtPixel(rc.x(), viewLeft, span, W, areaLeft);
    n->iX = rc.x();
    n->iY = rc.y();
    n->iWidth = rc.width();
    n->iHeight = rc.height();
    if (n->iType == NOTE_TEXT) {
        n->setData(QByteArray(kNoteTextSize, '\0'));
        // The number follows the present count, not a running counter: with three notes, removing
        // one makes the next "Note 3" again.
        setLatin1Field(n->szTitle, kNoteTitleSize, QStringLiteral("Note %1").arg(m_count + 1));
    } else {
        setLatin1Field(n->szTitle, kNoteTitleSize, QStringLiteral("Picture %1").arg(m_count + 1));
    }
    if (windowRect)
        *windowRect = rc;
    return n;
}

// Takes ownership even when it fails: a note refused because the list is full is destroyed on
// return.
int cNoteList::add(std::unique_ptr<COMMENT_INFO> note) {
    if (!note || !canAdd())
        return -1;
    m_notes[m_count] = std::move(note);
    m_fSetChanged = true;
    return m_count++;
}

bool cNoteList::remove(int slot) {
    if (slot < 0 || slot >= m_count)
        return false;
    m_notes[slot].reset();
    // Slots 0 to m_count - 1 must stay filled, since the loops here dereference them unchecked.
    // Moving the last note changes its slot number, but pointers to it stay valid because only the
    // owning pointer moves.
    if (slot != m_count - 1)
        m_notes[slot] = std::move(m_notes[m_count - 1]);
    --m_count;
    m_fSetChanged = true;
    return true;
}

void cNoteList::clear() {
    for (auto& n : m_notes)
        n.reset();
    m_count = 0;
    m_unread.clear();
    m_fSetChanged = true;
}

QVector<QPair<QByteArray, QByteArray>> cNoteList::toRecords() const {
    QVector<QPair<QByteArray, QByteArray>> out;
    for (int i = 0; i < m_count; ++i) {
        const COMMENT_INFO& n = *m_notes[i];
        // An empty readForm marks a note made in the view, which has no original bytes to give
        // back.
        if (!n.readForm.isEmpty() && noteForm(n) == n.readForm)
            out.append({n.readRecord, n.readPayload});
        else
            out.append({noteRecordBytes(n), n.data});
    }
    return out + m_unread;
}

// Must run before the user can edit: toRecords would otherwise take an edited note as unchanged
// and write its old bytes. New notes are passed over and still count as changed.
void cNoteList::takeCurrentAsRead() {
    for (int i = 0; i < m_count; ++i)
        if (!m_notes[i]->readForm.isEmpty())
            m_notes[i]->readForm = noteForm(*m_notes[i]);
}

bool cNoteList::changedSinceRead() const {
    // The flag is not cleared by undoing a change: adding a note and removing it again still
    // reports true.
    if (m_fSetChanged)
        return true;
    for (int i = 0; i < m_count; ++i)
        if (m_notes[i]->readForm.isEmpty() || noteForm(*m_notes[i]) != m_notes[i]->readForm)
            return true;
    return false;
}

void cNoteList::fromRecords(const QVector<QPair<QByteArray, QByteArray>>& records, QStringList* warnings) {
    clear();
    for (int i = 0; i < records.size(); ++i) {
        if (!canAdd()) {
            if (warnings)
                *warnings << tr("The file holds %1 notes; the first %2 are kept.")
                                 .arg(records.size())
                                 .arg(kMaxNotes);
            // This record and all later ones are kept unparsed, so toRecords can still write them.
            m_unread += records.mid(i);
            break;
        }
        auto n = std::make_unique<COMMENT_INFO>();
        QString w;
        const bool ok = noteFromBytes(records[i].first, records[i].second, n.get(), &w);
        if (!w.isEmpty() && warnings)
            *warnings << tr("Note %1: %2").arg(i + 1).arg(w);
        if (ok) {
            // These must be set after noteFromBytes, which overwrites the whole note. The form is
            // taken from the mended note, so mending alone does not count as an edit.
            n->readRecord = records[i].first;
            n->readPayload = records[i].second;
            n->readForm = noteForm(*n);
            add(std::move(n));
        } else {
            m_unread.append(records[i]);
        }
    }
    // clear and add both set the flag, so it can only be reset once all the records are in.
    m_fSetChanged = false;
}

#pragma once
// User notes of the waveform view: the 136-byte note record that capture
// files carry, the note palette, and the ten note slots with their rules for
// adding, numbering, colouring and removing. Qt Core only; the note windows
// live in the view's folder.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

constexpr int kMaxNotes = 10;
constexpr int kNoteRecordSize = 136;
constexpr int kNoteTextSize = 1024;
constexpr int kNoteTitleSize = 32;
constexpr int kNoteShown = 100;
enum { NOTE_TEXT = 0, NOTE_PICTURE = 1 };

// The record in memory. The file form is laid out byte by byte by
// noteRecordBytes; the data the file's pointer field stood for is held here
// as an owned byte array (iDataSize follows its size).
struct COMMENT_INFO {
    qint32 iSize = kNoteRecordSize;
    qint32 fPinned = 0;
    quint64 i64StartTS = 0;
    quint64 i64EndTS = 0;
    qint32 iAreaTop = 0;
    qint32 iAreaHeight = 0;
    quint64 i64AnchorTS = 0;
    qint32 iX = 0;
    qint32 iY = 0;
    qint32 iWidth = 0;
    qint32 iHeight = 0;
    qint32 iType = NOTE_TEXT;
    qint32 iColorIdx = 0;
    qint32 iShow = kNoteShown;
    char szTitle[kNoteTitleSize] = {};
    qint32 iDataSize = 0;
    QByteArray data; // text: kNoteTextSize bytes, NUL-terminated; picture: PNG bytes or empty
    // A note read from a file keeps the bytes it came from, and its form as
    // taken in: as long as it still has that form it is written back as read.
    QByteArray readRecord, readPayload, readForm;

    QString title() const;
    // Cut on a character boundary, at most 31 characters, NUL-terminated.
    void setTitle(const QString& text);
    QString description() const;
    void setDescription(const QString& text);
    void setData(const QByteArray& bytes);
};
typedef COMMENT_INFO* LPCOMMENT_INFO;

// Note palette entry k as 0xRRGGBB; an index outside 0..15 wraps.
quint32 noteColor(int k);

QByteArray noteRecordBytes(const COMMENT_INFO& n);
// The record and its data as one run: what tells an edited note from the one read.
QByteArray noteForm(const COMMENT_INFO& n);
// A note from a record and its data as read from a file. Damage that leaves a
// usable note is mended and told in *warning; a note that cannot be shown
// (short record, unknown type) gives false and the reason in *warning.
bool noteFromBytes(const QByteArray& record, const QByteArray& payload, COMMENT_INFO* out, QString* warning);

// What a drag over the waveform gives: the record's area and the window's
// rectangle in view coordinates.
struct NoteGeometry {
    int fromX; // pixel of the area's left edge in the view
    int top;
    int bottom;
};

class cNoteList {
public:
    int count() const { return m_count; }
    bool canAdd() const { return m_count < kMaxNotes; }
    COMMENT_INFO* at(int slot) const { return slot >= 0 && slot < m_count ? m_notes[slot].get() : nullptr; }
    int indexOf(const COMMENT_INFO* n) const;

    // A new note of kind from the corners p1, p2 of a drag (any order) over a
    // waveform area starting at areaLeft and W pixels wide that shows span ps
    // from viewLeft; rows scrolled by vScroll pixels. *windowRect receives
    // the note window's rectangle in view coordinates. Null when full.
    std::unique_ptr<COMMENT_INFO> makeNote(int kind, QPoint p1, QPoint p2, quint64 viewLeft, quint64 span,
                                           int W, int areaLeft, int vScroll, QRect* windowRect) const;
    // Takes the note into the next slot; returns the slot, or -1 when full.
    int add(std::unique_ptr<COMMENT_INFO> note);
    // Removes the note in slot; the last note moves into the hole.
    bool remove(int slot);
    void clear();

    // The file form: one record and its data per note, in slot order; a note
    // unchanged since it was read gives the bytes it was read from. Records
    // that were read but could not be taken follow as read.
    QVector<QPair<QByteArray, QByteArray>> toRecords() const;
    // Replaces the notes; beyond the ten slots, and damaged notes, are skipped
    // and told in *warnings (and kept aside for toRecords).
    void fromRecords(const QVector<QPair<QByteArray, QByteArray>>& records, QStringList* warnings);
    // The notes' present form counts as the one read (after their windows
    // have taken them in).
    void takeCurrentAsRead();
    // False while the notes are those last read and none of them was edited,
    // placed or removed.
    bool changedSinceRead() const;

    // The time at view pixel x (may lie left of the area; clamped at 0).
    static quint64 timeAtPixel(double x, quint64 viewLeft, quint64 span, int W, int areaLeft);

private:
    std::unique_ptr<COMMENT_INFO> m_notes[kMaxNotes];
    int m_count = 0;
    bool m_fSetChanged = false;
    QVector<QPair<QByteArray, QByteArray>> m_unread;
};

// The information columns between the label column and the waveform:
// channel names, the value at the active cursor, the trigger condition and
// the channel activity of the last capture.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "widgets/waveform/LabelColorTable.h"
#include "engine/waveform/PixelIndex.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformScopeRows.h"
#include "widgets/waveform/WaveformInfoColumns.h"
#include "widgets/waveform/WaveformHost.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// Built on first use and shared by drawing and measuring, so the height tests in the draw methods
// match the text that is painted.
const QFont& columnFont() {
    static const QFont f(QStringLiteral("Courier New"), 9);
    return f;
}

// Copies the bytes instead of casting the pointer, so the offset needs no alignment. The offset is
// in bytes and unchecked; both bytes must lie inside the trigger block.
quint16 trigWord(const TRIG* t, int offset) {
    quint16 w;
    std::memcpy(&w, reinterpret_cast<const char*>(t) + offset, 2);
    return w;
}

qint32 trigType(const TRIG* t) {
    qint32 v;
    std::memcpy(&v, reinterpret_cast<const char*>(t) + 28, 4);
    return v;
}

} // namespace

WaveformInfoColumns::WaveformInfoColumns(WaveformArea* pView)
    : m_pView(pView), m_port(*pView), m_session(pView->session()), m_state(pView->viewState()), m_map(pView->mapping()) {}

// Must run before a scope row's value is asked for, because valueColumnText uses this pointer
// directly.
void WaveformInfoColumns::bindLaterParts(WaveformScopeRows& scopeRows) {
    m_pScopeRows = &scopeRows;
}

QString WaveformInfoColumns::channelColumnText(int iRow) const {
    if (!m_session.labels().isValidRow(iRow))
        return QString();
    const CHINFO& r = m_session.labels().row(iRow);
    int n = 0;
    const qint32* ch = m_session.labels().rowChannels(iRow, &n);
    if (!ch || n <= 0)
        return QString();
    auto nameOf = [&](int id) {
        if ((r.dwFlags & CHF_MAPPED_PORT) && !m_session.labels().mappedPortNames().isEmpty() &&
            m_session.labels().isMappedChannel(id)) {
            // An id outside the name list falls through to the numbering below, so the list may be
            // shorter than the mapped channels.
            const int k = id - m_session.labels().mappedPortBegin();
            if (k >= 0 && k < m_session.labels().mappedPortNames().size())
                return m_session.labels().mappedPortNames().at(k);
        }
        if (id >= kStackedScopeChannelBase && m_state.fStackedScopeNumbering)
            return channelName(id + 1);
        return channelName(id);
    };
    // Neighbouring channels collapse to a range, last one first. Channels 0 to 7 have step 1
    // throughout and give the name of 7, a colon and the name of 0; a falling list counts as a run
    // too. Channels 0, 1, 3 break the step at the third entry and are listed singly below.
    if ((r.iLabelType == LABEL_BUS || r.iLabelType == LABEL_PROTOCOL) && n > 1) {
        const int step = ch[1] - ch[0];
        bool run = step == 1 || step == -1;
        for (int k = 2; k < n && run; ++k)
            run = ch[k] - ch[k - 1] == step;
        if (run)
            return QStringLiteral("%1:%2").arg(channelName(ch[n - 1]), channelName(ch[0]));
    }
    // Listed from the last channel to the first, since channel k of the row carries bit k of its
    // value: the highest bit stands on the left.
    QStringList names;
    for (int k = n - 1; k >= 0; --k)
        names << nameOf(ch[k]);
    return names.join(QLatin1Char(','));
}

QString WaveformInfoColumns::valueColumnText(int iRow) const {
    if (!m_session.labels().isValidRow(iRow) || m_map.fFrozen || m_session.sampleCount() <= 0)
        return QString();
    const CHINFO& r = m_session.labels().row(iRow);
    const int c = qBound(0, m_state.iSelectedCursor, kCursorCount - 1);
    // A cursor before time zero is read at zero, as the cast to unsigned would otherwise turn it
    // into a huge time.
    const quint64 t = quint64(qMax<qint64>(0, m_session.cursorInfo.i64Pos[c]));
    if (r.iLabelType == LABEL_PROTOCOL) {
        // Decoded items at exactly the cursor time come with the decode rows'
        // item walk; a row without results shows nothing.
        return QString();
    }
    if (isScopeKind(r.iLabelType)) {
        if (r.iChCount <= 0 || !r.piChList)
            return QString();
        double v = 0;
        quint64 ts = 0;
        bool cur = false, invalid = false;
        if (!m_pScopeRows->scopeValueAt(r.piChList[0], t, &v, &ts, &cur, &invalid) || invalid)
            return QString();
        // Stacked scope values are scaled down by 1000 before formatting: 2500 is passed on as
        // 2.5, while the other scope kinds go through unchanged.
        const double div = r.iLabelType == LABEL_STACKED_SCOPE ? 1000.0 : 1.0;
        return cur ? formatCurrent(v / div, 0) : formatVoltage(v / div, 0);
    }
    const qint64 count = m_session.sampleCount();
    const SampleLocator loc(*m_session.sampleStore(), nullptr);
    qint64 i = loc.findSampleIndex(0, count - 1, t);
    if (i < 0)
        return QString();
    // A sample holds its level until the next one. If the search lands on a sample with another
    // time than the cursor's, the one before it is taken: with samples at 100 and 200 and the
    // cursor at 150, landing on 200 steps back to the level set at 100. The first sample has none
    // before it and is kept.
    if (i > 0 && loc.timeAt(i) != t)
        --i;
    int n = 0;
    const qint32* ch = m_session.labels().rowChannels(iRow, &n);
    if (!ch || n <= 0)
        return QString();
    // Channel k of the row becomes bit k, so levels 1, 0, 1 give 5. The limit of 64 keeps the
    // shift within the width of v; further channels do not count.
    quint64 v = 0;
    for (int k = 0; k < n && k < 64; ++k)
        if (m_session.sampleBit(i, ch[k]))
            v |= quint64(1) << k;
    return rowValueText(v, r.iValueDisplayType, qMin(n, 64));
}

int WaveformInfoColumns::triggerConditionCode(int n) const {
    // Without a trigger block, or for a negative channel, the answer is "don't care".
    if (!m_pTrig || n < 0)
        return 2;
    // Each condition word has 16 bits, so a remainder of 16 or more reads as clear in all of them
    // and ends as code 2. Channel 70 has remainder 6 and reads bit 6.
    const int bit = n % 64;
    auto at = [&](int off) { return bit < 16 && ((trigWord(m_pTrig, off) >> bit) & 1); };
    // The word at 400 marks a level condition, and the one at 368 then tells high from low. Only
    // without that mark do the words at 432 and 464 count: the first alone gives 3, the second
    // alone 4, both 5 and neither 2.
    if (at(400))
        return at(368) ? 1 : 0;
    return 2 + (at(432) ? 1 : 0) + (at(464) ? 2 : 0);
}

QString WaveformInfoColumns::triggerColumnText(int iRow) const {
    if (!m_session.labels().isValidRow(iRow) || !m_pTrig)
        return QString();
    const CHINFO& r = m_session.labels().row(iRow);
    if (isScopeKind(r.iLabelType))
        return QString();
    int n = 0;
    const qint32* ch = m_session.labels().rowChannels(iRow, &n);
    if (!ch || n <= 0)
        return QString();
    bool edge = false, dontCare = false;
    quint64 v = 0;
    QString bits;
    for (int k = 0; k < n; ++k) {
        if (ch[k] < 0)
            return QString();
        const int code = triggerConditionCode(ch[k]);
        // An edge adds a '0' to bits as well, which does no harm because the text is dropped below
        // once edge is set.
        edge = edge || code >= 3;
        dontCare = dontCare || code == 2;
        bits += code == 2 ? QLatin1Char('X') : code == 1 ? QLatin1Char('1') : QLatin1Char('0');
        if (code == 1 && k < 64)
            v |= quint64(1) << k;
    }
    // Must be tested before dontCare: one edge is enough to have the entire row drawn as icons,
    // and the empty text is what sends drawTriggerColumn there.
    if (edge)
        return QString(); // icons
    // A number cannot express an X, so the row is spelled out per channel. A single channel shows
    // "X", two show "XXb".
    if (dontCare)
        return n > 1 ? bits + QLatin1Char('b') : bits;
    // Only plain levels are left here, so v is complete for the first 64 channels: codes 1, 0, 1
    // give 5.
    return rowValueText(v, r.iValueDisplayType, qMin(n, 64));
}

QString WaveformInfoColumns::activityText(int ch, int iWidth, const QFontMetrics& fm, bool* pIcon) {
    *pIcon = false;
    const bool operating = m_session.isChannelPresent(ch);
    const bool connected = m_port.isChannelEnabled(ch);
    if (operating && connected) {
        // The activity masks are two 64-bit words, hence the limit of 128. With pod B mapping,
        // channel 3 becomes 35, which is bit 35 of word 0.
        const int c = ch + (m_session.labels().podBMapping() ? 32 : 0);
        if (c < 0 || c >= 128)
            return QString();
        const bool one = (m_session.i64ChActOne[c / 64] >> (c % 64)) & 1;
        const bool zero = (m_session.i64ChActZero[c / 64] >> (c % 64)) & 1;
        if (one && zero) {
            *pIcon = true;
            return QString();
        }
        return one ? QStringLiteral("1") : QStringLiteral("0");
    }
    const QString full =
        operating ? WaveformArea::tr("Not Connected") : WaveformArea::tr("Not Included in Setting");
    // The full text needs more than 3 pixels to spare, otherwise the short form is used. In a
    // column 40 pixels wide, a text of 36 is shown in full and one of 37 is shortened.
    if (fm.horizontalAdvance(full) < iWidth - 3)
        return full;
    return operating ? QStringLiteral("NC") : QStringLiteral("N");
}

void WaveformInfoColumns::openTriggerSettings() {
    if (m_session.isEmbedded() || !dynamic_cast<WaveformHost*>(WaveformArea::findParentSubWindow(m_pView)) ||
        !m_pTrig)
        return;
    const int type = trigType(m_pTrig);
    // Type 0 is passed on as 2, in line with drawTriggerColumn, which treats the two alike.
    m_port.notifyOpenTrigSettingDlg(type == 0 ? 2 : type);
}

namespace {

// Walks the rows as the frame painter does; f(row, top, height).
template <class F> void forEachVisibleRow(LaLabelTable& t, int y0, int offset, int bandBottom, F f) {
    // Heights differ from row to row, so the walk starts at the first row even when it is scrolled
    // away. With y0 20, offset 50 and rows 30 high, row 0 spans -30 to -1 and is skipped; row 1
    // starts at 1, one pixel of gap later, and is handed on because it reaches 30. A partly hidden
    // row thus gets a top above the band, and the callers' clipping cuts it.
    int y = y0 - offset;
    for (int i = 0; i < t.count() && y < bandBottom; ++i) {
        const int h = t.row(i).iHeight;
        if (y + h - 1 >= y0)
            f(i, y, h);
        y += h + 1;
    }
}

// Member sub-rows: member k of n in a row at top with height h.
QRect memberRect(const QRect& col, int top, int h, int n, int k) {
    // Divides the height into n + 1 equal strips, the topmost left for the row itself. With h 50
    // and n 3, a strip is 12 high and the members start at 12, 24 and 36 below top, ending 2
    // pixels above the row's lower edge. Pixels lost in the division stay at the top.
    const int m = (h - 2) / (n + 1);
    return QRect(col.left() + 2, top + h - n * m - 2 + k * m, col.width(), m);
}

} // namespace

void WaveformInfoColumns::drawChannelColumn(QPainter*, QPainter* pOv) {
    if (!m_map.fInfoShown[0] || !m_map.rcInfo[0].isValid())
        return;
    const QRect col = m_map.rcInfo[0];
    pOv->save();
    // The text boxes start 2 pixels in but are as wide as the column, so the clip is what keeps
    // long names out of the next column.
    pOv->setClipRect(col);
    pOv->setFont(columnFont());
    const int fh = QFontMetrics(columnFont()).height();
    forEachVisibleRow(m_session.labels(), m_map.rcWave.top(), m_map.iVScrollOffset, m_map.rcRowBand.bottom(),
                      [&](int i, int top, int h) {
                          const CHINFO& r = m_session.labels().row(i);
                          pOv->setPen(labelColor(r.iColorIdx));
                          int n = 0;
                          const qint32* ch = m_session.labels().rowChannels(i, &n);
                          const bool expanded = (r.dwFlags & CHF_EXPANDED) &&
                                                (r.iLabelType == LABEL_BUS || r.iLabelType == LABEL_PROTOCOL);
                          // Members get their own lines only if a strip is higher than the font;
                          // in a lower row the whole-row text takes their place.
                          if (expanded && ch && n > 0 && (h - 2) / (n + 1) > fh) {
                              for (int k = 0; k < n; ++k)
                                  pOv->drawText(memberRect(col, top, h, n, k),
                                                Qt::AlignLeft | Qt::AlignVCenter, channelName(ch[k]));
                              return;
                          }
                          pOv->drawText(QRect(col.left() + 2, top, col.width(), h),
                                        Qt::AlignLeft | Qt::AlignVCenter, channelColumnText(i));
                      });
    pOv->restore();
}

void WaveformInfoColumns::drawValueColumn(QPainter*, QPainter* pOv) {
    if (!m_map.fInfoShown[1] || !m_map.rcInfo[1].isValid() || m_map.fFrozen || m_session.sampleCount() <= 0)
        return;
    const QRect col = m_map.rcInfo[1];
    pOv->save();
    pOv->setClipRect(col);
    pOv->setFont(columnFont());
    // The pen takes the selected cursor's colour, which ties the values to the cursor they were
    // read at.
    pOv->setPen(labelColor(CURSOR_COLOR[qBound(0, m_state.iSelectedCursor, kCursorCount - 1)]));
    forEachVisibleRow(m_session.labels(), m_map.rcWave.top(), m_map.iVScrollOffset, m_map.rcRowBand.bottom(),
                      [&](int i, int top, int h) {
                          int n = 0;
                          const qint32* ch = m_session.labels().rowChannels(i, &n);
                          bool allConnected = true;
                          // One disabled channel blanks the entire row, as its bit would enter the
                          // value with the others. Channels from kExtScopeChannelBase up are
                          // exempt from the test.
                          for (int k = 0; k < n && ch; ++k)
                              allConnected = allConnected && (ch[k] >= kExtScopeChannelBase ||
                                                              m_port.isChannelEnabled(ch[k]));
                          if (allConnected)
                              pOv->drawText(QRect(col.left() + 2, top, col.width(), h),
                                            Qt::AlignLeft | Qt::AlignVCenter, valueColumnText(i));
                      });
    pOv->restore();
}

void WaveformInfoColumns::drawTriggerColumn(QPainter*, QPainter* pOv) {
    if (!m_map.fInfoShown[2] || !m_map.rcInfo[2].isValid() || m_session.isEmbedded() || !m_pTrig)
        return;
    const QRect col = m_map.rcInfo[2];
    pOv->save();
    pOv->setClipRect(col);
    pOv->setPen(Qt::white);
    const int type = trigType(m_pTrig);
    // Only types 0 and 2 are shown channel by channel. For others the type number is centred over
    // the column, and the painter has to be restored before this early return.
    if (type != 0 && type != 2) {
        pOv->setFont(QFont(QStringLiteral("Arial"), 9));
        pOv->drawText(col, Qt::AlignCenter, QString::number(type));
        pOv->restore();
        return;
    }
    pOv->setFont(columnFont());
    const QFontMetrics fm(columnFont());
    // Loaded once, at the first draw that gets this far. If the picture cannot be loaded, the null
    // test below leaves the icons out.
    static const QPixmap sheet(QStringLiteral(":/image/res/Trig.bmp"));
    forEachVisibleRow(m_session.labels(), m_map.rcWave.top(), m_map.iVScrollOffset, m_map.rcRowBand.bottom(),
                      [&](int i, int top, int h) {
                          const QString text = triggerColumnText(i);
                          if (!text.isEmpty()) {
                              // This drawText overload takes the baseline, not the top, so the
                              // text is moved down by half the font height from the row's middle.
                              pOv->drawText(col.left() + 2, top + h / 2 + fm.height() / 2, text);
                              return;
                          }
                          int n = 0;
                          const qint32* ch = m_session.labels().rowChannels(i, &n);
                          // An empty text does not always mean edges: scope rows and rows without
                          // channels give one too, and are sorted out here.
                          if (isScopeKind(m_session.labels().row(i).iLabelType) || !ch)
                              return;
                          for (int k = 0; k < n; ++k) {
                              const int code = triggerConditionCode(ch[k]);
                              // Codes 3 to 5 select the pictures at x 36, 48 and 60 of the sheet.
                              // Each channel keeps its 12 pixel slot, so a level channel between
                              // two edges leaves a gap.
                              if (code >= 3 && !sheet.isNull())
                                  pOv->drawPixmap(col.left() + 2 + 12 * k, top + h / 2 - 8, sheet, code * 12,
                                                  48, 12, 16);
                          }
                      });
    pOv->restore();
}

void WaveformInfoColumns::drawActivityColumn(QPainter*, QPainter* pOv) {
    // With all four mask words zero no activity has been recorded, and the column stays empty
    // instead of showing a level for each channel.
    if (!m_map.fInfoShown[3] || !m_map.rcInfo[3].isValid() || m_map.fFrozen ||
        !(m_session.i64ChActZero[0] | m_session.i64ChActZero[1] | m_session.i64ChActOne[0] |
          m_session.i64ChActOne[1]))
        return;
    const QRect col = m_map.rcInfo[3];
    pOv->save();
    pOv->setClipRect(col);
    pOv->setFont(columnFont());
    const QFontMetrics fm(columnFont());
    static const QPixmap sheet(QStringLiteral(":/image/res/Trig.bmp"));
    auto entry = [&](int ch, const QRect& rc) {
        // Entries too low for a line of text are left out, icons included.
        if (rc.height() <= fm.height())
            return;
        bool icon = false;
        const QString text = activityText(ch, col.width(), fm, &icon);
        if (icon) {
            // Source x 60 is the same picture the trigger column uses for code 5.
            if (!sheet.isNull())
                pOv->drawPixmap(col.left() + 2, rc.top() + (rc.height() - 16) / 2, sheet, 60, 48, 12, 16);
            return;
        }
        pOv->drawText(QRect(QPoint(col.left() + 2, rc.top()), QPoint(col.right() - 2, rc.bottom())),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    forEachVisibleRow(
        m_session.labels(), m_map.rcWave.top(), m_map.iVScrollOffset, m_map.rcRowBand.bottom(),
        [&](int i, int top, int h) {
            const CHINFO& r = m_session.labels().row(i);
            int n = 0;
            const qint32* ch = m_session.labels().rowChannels(i, &n);
            if (!ch || n <= 0)
                return;
            // A channel row uses its full height for one entry. Bus and decode rows have entries
            // only when expanded, one per member, placed by memberRect so that they line up with
            // the names in the channel column. Other kinds of row stay empty.
            if (r.iLabelType == LABEL_CHANNEL) {
                pOv->setPen(labelColor(r.iColorIdx));
                entry(ch[0], QRect(col.left(), top, col.width(), h));
            } else if ((r.iLabelType == LABEL_BUS || r.iLabelType == LABEL_PROTOCOL) &&
                       (r.dwFlags & CHF_EXPANDED)) {
                pOv->setPen(labelColor(CURSOR_COLOR[qBound(0, m_state.iSelectedCursor, kCursorCount - 1)]));
                for (int k = 0; k < n; ++k)
                    entry(ch[k], memberRect(col, top, h, n, k));
            }
        });
    pOv->restore();
}

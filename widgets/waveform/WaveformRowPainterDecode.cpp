// Painting of decode rows (items, state boxes, the plug-in's own drawing),
// their expanded form and rows without displayable data.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeItems.h"
#include "widgets/waveform/LabelColorTable.h"
#include "widgets/waveform/VqGReplay.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformRowPainter.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Paints a decoder's results as labelled hexagons joined by idle lines, or one box telling why
// there are none. The row painter first settles the state (busy, suspended, no results, plug-in
// drawing) and only then walks the result groups, merging those too close to tell apart on screen.
// The expanded form shrinks that row and stacks the decoder's role channels below it, each as a
// channel trace or, if it has no data to show, as a hatched row with the reason. Colour numbers
// hold red in the low byte, then green, then blue.
QColor winColour(qint32 c) {
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// xE is the first column not covered. The painter's pen is left changed, so callers wrap this in
// save and restore.
void stateBox(QPainter* p, int x0, int top, int xE, int h, const QColor& fill, const QString& text) {
    const QRect box(QPoint(x0, top), QPoint(xE - 1, top + h - 1));
    p->fillRect(box, fill);
    if (!text.isEmpty()) {
        p->setPen(QColor(255, 255, 0));
        p->drawText(box, Qt::AlignCenter, text);
    }
}

// A merged range of many groups is taken as holding a busy one without
// reading every byte of it.
constexpr qint64 kIdleScanLimit = 256;

} // namespace

// The states are tested in order of precedence, and each early return after save() needs its own
// restore().
void WaveformRowPainter::drawDecodeRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W, int h,
                                 int iRow) {
    Q_UNUSED(pBg);
    if (W <= 0 || h <= 0)
        return;
    LaDecodeHandler* host = m_session.labels().isValidRow(iRow) ? m_session.labels().decoder(iRow) : nullptr;
    // An empty span counts as 1, because it is a divisor below.
    const quint64 tL = m_map.i64ViewLeft, tS = m_map.i64ViewSpan ? m_map.i64ViewSpan : 1;
    const QColor rowColour = labelColor(r.iColorIdx);
    auto xOf = [&](quint64 t) {
        // The all-ones time stands for "no end known" and lands on the right edge, like any time
        // past the view.
        if (t == ~quint64(0) || t > tL + tS)
            return x0 + W;
        if (t < tL)
            return x0;
        const double x = x0 + double(t - tL) * W / double(tS);
        return std::isfinite(x) ? int(x) : x0 + W;
    };
    const int xE = qMin(xOf(qMin(m_session.lastSampleTime(), tL + tS)), x0 + W);

    pOv->save();
    // One pixel more than h, since the outlines and edge strokes below reach down to top + h.
    pOv->setClipRect(QRect(x0, top, W, h + 1), Qt::IntersectClip);
    pOv->setPen(Qt::black);
    pOv->setBackgroundMode(Qt::TransparentMode);
    pOv->setBackground(rowColour);

    if (host && host->isBusy()) {
        stateBox(pOv, x0, top, xE, h, QColor(0, 138, 198), WaveformArea::tr("Analyzing..."));
        pOv->restore();
        return;
    }
    if (r.dwFlags & CHF_SUSPEND_DECODE) {
        stateBox(pOv, x0, top, xE, h, QColor(112, 112, 112), WaveformArea::tr("Decoder suspended by user"));
        pOv->restore();
        return;
    }
    // The preset range is empty, so a failed lookup counts as no items. From the end of this check
    // on, host is known to be non-null.
    qint32 first = 0, last = -1;
    const bool items = host && r.iDecoderIdx != -1 && host->hasResults() &&
                       host->itemRange(tL, tL + tS, &first, &last) && last >= first;
    if (!items) {
        QString text;
        if (r.iDecoderIdx != -1)
            text = m_session.sampleCount() < 4 ? WaveformArea::tr("No Waveform!!")
                                               : WaveformArea::tr("Analysis Error!!");
        stateBox(pOv, x0, top, x0 + qMax(0, xE - x0), h, QColor(128, 0, 0), text);
        pOv->restore();
        return;
    }
    if (host->pluginDrawsRow()) {
        host->drawPluginItems(&vqg::drawPluginItems, pOv, x0, top, W, h, tL, tL + tS);
        pOv->restore();
        return;
    }

    const quint8* bytes = host->indexBytes();
    // Bounds both arrays with one count, as each result index below reads the index byte as well
    // as the position.
    const qint64 count = qint64(qMin<quint64>(host->indexByteCount(), host->results()));
    const int64_t* pos = host->resultPositions();
    const quint64 ps = host->ps() ? host->ps() : 1;
    const int ym = top + h / 2;
    const double tP = double(tS) / W;
    const int minText = pOv->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    auto idleLine = [&](int from, int to) {
        if (to > from) {
            pOv->setPen(rowColour);
            pOv->drawLine(from, ym, to, ym);
        }
    };
    // The group that holds result m, stepping from the first result of m's position.
    auto groupOf = [&](qint64 m) {
        qint64 g = std::lower_bound(pos, pos + m, pos[m]) - pos;
        while (g + (bytes[g] & 31) <= m && (bytes[g] & 31))
            g += bytes[g] & 31;
        return g;
    };

    int prevEnd = x0;
    double threshold = double(tL) + tP;
    qint64 k = first;
    while (bytes && pos && k < count && k <= last) {
        // The low five bits give the number of results in the group that starts here, so k + s is
        // the next group. A size of 0 would stall the loop and ends it.
        const int s = bytes[k] & 31;
        if (s == 0)
            break;
        // Skip the groups whose successor starts before the threshold: the
        // first kept one is the group of the last result before it.
        qint64 g = k;
        if (k + s <= last) {
            // Turns the threshold into the unit of the positions, rounded up. With a threshold of
            // 1500 and ps of 100 the key is 15; positions 3, 7, 12, 18 from k on give m = k + 2,
            // so the range runs from k through the group at 12.
            const int64_t key = int64_t(std::ceil(threshold / double(ps)));
            const qint64 j = std::lower_bound(pos + k, pos + count, key) - pos;
            const qint64 m = qMin<qint64>(j - 1, last);
            if (m > k)
                g = groupOf(m);
        }
        const int gs = bytes[g] & 31;
        const qint64 next = g + gs;
        if (gs == 0 || next > count)
            break;
        // Begins where the merged range begins but never left of what is already drawn, so that
        // rounding cannot make neighbours overlap.
        const int startX = qMax(xOf(quint64(pos[k]) * ps), prevEnd);
        // The last group, and any reaching past the data, end where the data end.
        const int endX = qMax(qMin(xOf(next < count ? quint64(pos[next]) * ps : ~quint64(0)), xE), startX);
        // At most one drawn group per pixel column.
        threshold = double(tL) + double(startX - x0 + 1) * tP;
        // The last result of the merged range decides its look: with this bit set it is drawn as
        // idle line, else as a box.
        if (bytes[next - 1] & 0x20) {
            bool busyInside = false;
            for (qint64 c = k; c < next && c - k < kIdleScanLimit && !busyInside; ++c)
                busyInside = !(bytes[c] & 0x20);
            if (next - k > kIdleScanLimit)
                busyInside = true;
            // An idle range that swallowed a busy group shows it as a full-height stroke, so short
            // activity does not vanish when zoomed out.
            if (busyInside) {
                pOv->setPen(rowColour);
                pOv->drawLine(startX, top, startX, top + h);
            }
            idleLine(prevEnd, endX);
        } else if (startX != 0) {
            const int width = endX - startX;
            // Too narrow for the hexagon's two slanted ends, so a plain box stands in for it and
            // the item is not fetched.
            if (width < 5) {
                idleLine(prevEnd, startX);
                pOv->setPen(rowColour);
                pOv->setBrush(Qt::black);
                pOv->drawRect(startX, top, width, h);
            } else {
                LA_DECODE_DATA item;
                // Text and colours come from g, the last group of the merged range, while the
                // outline starts at the first.
                host->itemAt(qint32(g), &item);
                const QPolygon hex({QPoint(startX, ym), QPoint(startX + 2, top), QPoint(endX - 2, top),
                                    QPoint(endX, ym), QPoint(endX - 2, top + h),
                                    QPoint(startX + 2, top + h)});
                pOv->setPen(Qt::NoPen);
                pOv->setBrush(winColour(item.backColour));
                pOv->drawPolygon(hex);
                pOv->setPen(rowColour);
                pOv->setBrush(Qt::NoBrush);
                idleLine(prevEnd, startX);
                pOv->drawPolygon(hex);
                if (width > minText) {
                    const QRect box(QPoint(startX + 2, top + 1), QPoint(endX - 3, top + h - 1));
                    const QFontMetrics fm = pOv->fontMetrics();
                    QString text = item.text;
                    int align = Qt::AlignCenter;
                    // The full text is tried first, then the short one. If that is too wide as
                    // well it is aligned left, so the clip cuts off its end and keeps the
                    // beginning.
                    if (fm.horizontalAdvance(text) > box.width()) {
                        text = host->shortText(qint32(g));
                        if (fm.horizontalAdvance(text) > box.width())
                            align = Qt::AlignLeft | Qt::AlignVCenter;
                    }
                    pOv->save();
                    pOv->setClipRect(box, Qt::IntersectClip);
                    pOv->setPen(winColour(item.textColour));
                    pOv->drawText(box, align, text);
                    pOv->restore();
                }
            }
        }
        prevEnd = endX;
        k = next;
    }
    // Carries the idle line from the last group to the end of the data; without drawn groups it
    // spans all of it.
    idleLine(prevEnd, xE);
    pOv->restore();
}

// A row without a decoder draws nothing at all, not even a state box.
void WaveformRowPainter::drawExpandedDecodeRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top,
                                         int W, int h, int iRow) {
    LaDecodeHandler* host = m_session.labels().isValidRow(iRow) ? m_session.labels().decoder(iRow) : nullptr;
    if (!host)
        return;
    qint32 n = 0;
    const qint32* roles = host->channelRoles(&n);
    if (!roles)
        n = 0;
    // Same split as in the expanded bus: h = 62 with 2 roles gives f = 20, a decode row 20 high
    // and channels at 22 and 42 below top. Without roles the decode row takes all but 2 pixels.
    const int f = (h - 2) / (n + 1);
    drawDecodeRow(pBg, pOv, r, x0, top, W, h - n * f - 2, iRow);
    if (f <= 0)
        return;
    const DecodeDataSetting& s = host->decodeSetting();
    // The bit time in ps is the sample period times the setting's samples per bit: at 100 MHz a
    // period is 10000 ps, and 8 samples make 80000. A rate or count of 0 gives 0, hence no ticks.
    const quint64 bitTime =
        s.sampleRate > 0 ? quint64(1e12 / double(s.sampleRate) * double(qMax<qint32>(0, s.reserved252))) : 0;
    const bool byChannel = getEnvSetting(3).toInt() == 1;
    for (int k = 0; k < n; ++k) {
        CHINFO member;
        std::memcpy(&member, &r, sizeof member);
        qint32 ch = roles[k];
        member.piChList = &ch;
        member.iChCount = 1;
        // The member must not keep the decode row's type, because drawUnavailableRow writes its
        // reason only for channels and buses.
        member.iLabelType = LABEL_CHANNEL;
        if (byChannel)
            member.iColorIdx = defaultChannelColor(ch);
        const int y = top + h - n * f + k * f;
        pOv->setPen(labelColor(member.iColorIdx));
        if (m_port.isChannelEnabled(ch) && m_session.isChannelPresent(ch) && m_session.sampleCount() > 0)
            drawChannelTrace(pBg, pOv, member, x0, y, W, f, bitTime);
        else
            drawUnavailableRow(pBg, pOv, member, x0, y, W, f);
    }
}

void WaveformRowPainter::drawUnavailableRow(QPainter* pBg, QPainter* pOv, const CHINFO& r, int x0, int top, int W,
                                      int h) {
    Q_UNUSED(pBg);
    // The hatching leaves 2 pixels free above and below, so a height of 4 or less has nothing to
    // fill.
    if (W <= 0 || h <= 4)
        return;
    pOv->fillRect(QRect(QPoint(x0, top + 2), QPoint(x0 + W - 1, top + h - 3)),
                  QBrush(labelColor(r.iColorIdx), Qt::Dense5Pattern));
    if (r.iLabelType != LABEL_CHANNEL && r.iLabelType != LABEL_BUS)
        return;
    QString text;
    // Each channel from 0 to 127 overwrites the text, and one that is connected and operating
    // clears it, so the last such channel in the list decides.
    for (int k = 0; r.piChList && k < r.iChCount; ++k) {
        const int ch = r.piChList[k];
        if (ch < 0 || ch >= 128)
            continue;
        // The flags are kept as 64-bit words: channel 70 is bit 6 of word 1.
        const quint64 bit = quint64(1) << (ch & 63);
        const bool connected = (m_session.i64PodConnect[ch >> 6] & bit) != 0;
        const bool operating = (m_session.i64FwDataWidth[ch >> 6] & bit) != 0;
        if (!connected && operating)
            text = WaveformArea::tr("Not Connected");
        else if (connected && !operating)
            text = WaveformArea::tr("Channel Not Operating");
        else if (!connected && !operating)
            text = WaveformArea::tr("Not Connected") + QStringLiteral(", ") + WaveformArea::tr("Channel Not Operating");
        else
            text.clear();
    }
    if (text.isEmpty())
        return;
    const QFontMetrics fm = pOv->fontMetrics();
    // The black box is measured to the text and centred on the row, which keeps the words readable
    // on the hatching.
    QRect box(0, 0, fm.horizontalAdvance(text), fm.height());
    box.moveCenter(QRect(x0, top, W, h).center());
    pOv->fillRect(box, Qt::black);
    pOv->setPen(QColor(255, 255, 0));
    pOv->drawText(box, Qt::AlignCenter, text);
}

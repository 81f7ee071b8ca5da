/*
 * Draws the acceleration curve of the decoded register traffic in two stages joined by a temporary
 * file. collectCurveData() replays the item words, rebuilds the axis samples and writes them as
 * fixed-size records; drawCurve() reuses that file until a refresh is asked for.
 * CDigitalValueCurve then streams the records twice, in setup() for the largest full scale and in
 * drawSamples() for the points. setup() must succeed first, since the drawing methods return at
 * once without it. The decoder owns the file and deletes it in its destructor.
 */
#include "plugins/accmeter/AccCurve.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/accmeter/AccChipTable.h"
#include "plugins/accmeter/CGSensorDecoder.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace accmeter;

namespace {

const char* const kAccAxisNames[3] = {"X", "Y", "Z"};

// The curve's pens. The recorder keeps the selected pen's address, so they
// outlive every drawing.
enum { kAccGridPen, kAccTimePen, kAccScalePen, kAccAxisPen };
// The axis pens are picked as kAccAxisPen + axis, giving 3, 4 or 5; this is why four enumerators
// need six pens.
const VqG_CPen* accPen(int which) {
    static VqG_CPen pens[6];
    // A static initialiser runs once, on the first call, so later calls return pens that are
    // already filled.
    static const bool made = [] {
        const uint32_t colours[6] = {0x006000, 0xA8FF30, 0xFFFFFF, 0x00FFFF, 0xFFFF00, 0x00FF00};
        for (int i = 0; i < 6; ++i)
            VqG_SetPen(&pens[i], VQG_PS_SOLID, i >= kAccAxisPen ? 2 : 1, colours[i]);
        return true;
    }();
    (void)made;
    return &pens[which];
}

// Writes the lowest byte first with shifts, so the record layout depends neither on the host's
// byte order nor on struct padding.
void accPutLe(uint8_t* out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

uint64_t accGetLe(const uint8_t* in, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(in[i]) << (8 * i);
    return v;
}

// The offsets must match the writes in collectCurveData(): position at 0, axis at 8, raw value at
// 12, full scale at 16. The cast through uint32_t restores the sign: stored 0xFFFFFFFF comes back
// as -1.
AccCurveSample accReadSample(const uint8_t* in) {
    AccCurveSample s;
    s.position = int64_t(accGetLe(in, 8));
    s.axis = int32_t(uint32_t(accGetLe(in + 8, 4)));
    s.raw = int32_t(uint32_t(accGetLe(in + 12, 4)));
    s.fullScale = int32_t(uint32_t(accGetLe(in + 16, 4)));
    s.unused = 0;
    return s;
}

// Streams the file's records a block at a time; `each` returns false to stop.
template <class Each> void accForEachSample(const std::string& path, Each each) {
    FILE* f = nullptr;
    // A file that can't be opened counts as one without records: `each` is not called and the
    // caller gets no error.
    if (vqplugin::openFileUtf8(&f, path.c_str(), "rb") != 0 || !f)
        return;
    uint8_t block[kCurveRecordSize * 512];
    for (;;) {
        // fread counts whole records, so a cut-off record at the end is dropped. A short block
        // means the end; a file of exactly 512 records takes a second read that returns 0.
        const size_t n = fread(block, kCurveRecordSize, 512, f);
        bool go = true;
        for (size_t i = 0; i < n && go; ++i)
            go = each(accReadSample(block + i * kCurveRecordSize));
        if (!go || n < 512)
            break;
    }
    fclose(f);
}

void accText(VqG_Recorder* rec, int32_t x, int32_t y, const char* text) {
    VqG_RecordTextOut(rec, x, y, text, int32_t(strlen(text)));
}

int32_t accTextWidth(const VqG_Recorder* rec, const char* text) {
    return VqG_TextWidth(rec, text, int32_t(strlen(text)));
}

} // namespace

CGSensorDecoder::~CGSensorDecoder() {
    if (!m_curveFile.empty())
        vqplugin::deleteFileUtf8(m_curveFile.c_str());
}

// Opening the QTemporaryFile creates the file and so reserves a unique name. The object closes it
// on return, and collectCurveData() opens it again by name.
bool CGSensorDecoder::makeCurveFileName() {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/AccMeterXXXXXX"));
    file.setAutoRemove(false); // the decoder removes it when it goes
    if (!file.open())
        return false;
    m_curveFile = file.fileName().toStdString();
    return !m_curveFile.empty();
}

// Items are pairs of words, the kind and then the value, so i moves by 2 and the loop ends before
// the last pair: with n = 10 it reads the pairs at 0, 2, 4 and 6. An unknown chip or a null array
// leaves an empty file and still returns true.
bool CGSensorDecoder::collectCurveData(const DecodeDataSetting* context, const uint32_t* codeCopy,
                                       const int64_t* positionCopy, int64_t n) {
    if (n == 0 && context->streamWord == 0)
        return false;
    if (m_curveFile.empty() && !makeCurveFileName())
        return false;
    FILE* f = nullptr;
    // Mode "wb" empties the file, so each run replaces the earlier records.
    if (vqplugin::openFileUtf8(&f, m_curveFile.c_str(), "wb") != 0 || !f)
        return false;
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    const int chip = chipOf(mode);
    const AccChipModel* row = chipModel(chip);
    // The range from the settings holds until the traffic itself shows the chip's full-scale
    // register.
    int range = rangeOf(mode);
    uint8_t axisBytes[6] = {};
    for (int64_t i = 0; row && codeCopy && positionCopy && i < n - 2 && !abortRequested(context); i += 2) {
        const uint32_t kind = codeCopy[i], value = codeCopy[i + 1];
        const uint32_t high = value >> 8 & 0xFF, byte = value & 0xFF;
        if (kind == kGsMS) {
            msBit = high != 0;
        } else if (kind == kGsAddress) {
            registerAddress = int32_t(high);
        } else if (kind == kGsData) {
            // Finds which output byte, if any, the current address is; other registers fall
            // through without a match.
            for (int j = 0; j < 6; ++j) {
                if (row->outputRegisters[j] != registerAddress)
                    continue;
                axisBytes[j] = uint8_t(byte);
                // Only a high byte completes a sample, joined with the low byte last seen. For
                // chips with -1 as low address that byte stays 0.
                if (j & 1) {
                    uint8_t record[kCurveRecordSize] = {};
                    accPutLe(record, uint64_t(positionCopy[i]), 8);
                    accPutLe(record + 8, uint32_t(j / 2), 4);
                    // The step through int16_t gives the sign: high 0xC0 and low 0x00 make 0xC000,
                    // which is -16384.
                    const int32_t raw = int16_t(uint16_t(axisBytes[j] << 8 | axisBytes[j - 1]));
                    accPutLe(record + 12, uint32_t(raw), 4);
                    // Each record carries the range in force at its time, so samples from before
                    // and after a range change can share one plot.
                    accPutLe(record + 16, uint32_t(accmeter::fullScale(chip, range)), 4);
                    fwrite(record, sizeof record, 1, f);
                }
                break;
            }
            if (registerAddress == row->fullScaleRegister)
                range = int((byte >> row->fullScaleShift) & uint32_t(row->fullScaleMask));
            // The address moves on only after the byte has been used, so a burst starting at 0x28
            // puts its second byte at 0x29.
            registerAddress += msBit ? 1 : 0;
        }
    }
    // Closing flushes the buffered records, so a failure in that last write is reported as false.
    return fclose(f) == 0;
}

namespace accmeter {

void formatCurveTime(int64_t d, int64_t rate, char* text, int size) {
    if (rate <= 0) {
        text[0] = 0; // no rate, no time
        return;
    }
    // Less than one microsecond either way prints as zero, because the integer division truncates
    // towards 0.
    if (rate >= 1000000 && (__int128)d * 1000000 / rate == 0) { // no overflow for long captures
        snprintf(text, size_t(size), "%.4gus ", 0.0);
        return;
    }
    const double t = double(d) * 1000.0 / double(rate);
    // At a rate of 1000000, d = 500 prints "0.5ms " and d = 2500000 prints "2.5s ". Negative times
    // stay in milliseconds: -2500000 prints "-2500ms ".
    if (t > 1)
        snprintf(text, size_t(size), "%.4gs ", double(d) / double(rate));
    else
        snprintf(text, size_t(size), "%.4gms ", t);
}

// False means only that the decoder or the context is null; a plot that is switched off or has no
// data returns true.
bool drawCurve(CGSensorDecoder* decoder, const DecodeDataSetting* context, const uint32_t* codes,
               const int64_t* positions, int64_t count, VqG_Recorder* recorder, const PluginRect& rect,
               int64_t first, int64_t last, const VqG_XScale& scale, int screenWidth) {
    if (!decoder || !context)
        return false;
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    // Bits 3 to 5 select X, Y and Z: mode bits 0x28 give 5, which is X and Z.
    const uint32_t axes = mode >> 3 & 7;
    if (!(mode & kModePlot) || !axes)
        return true;
    if ((decoder->curveFilePath().empty() || curveRefresh()) &&
        !decoder->collectCurveData(context, codes, positions, count))
        return true; // nothing to draw this time
    CDigitalValueCurve curve(decoder->curveFilePath());
    curve.setChipAndAxes(chipOf(mode), axes);
    if (!curve.setup(context, codes, positions, recorder, rect, first, last, scale, screenWidth))
        return true;
    curve.drawGrid();
    curve.drawSamples();
    curve.drawScale();
    return true;
}

} // namespace accmeter

// Keeps the addresses of the context, the recorder and the scale, so all three must outlive the
// drawing calls. The largest full scale is taken over the whole file and not just the visible
// part, so the vertical scale doesn't change while scrolling.
bool CDigitalValueCurve::setup(const DecodeDataSetting* context, const uint32_t* codes,
                               const int64_t* positions, VqG_Recorder* recorder, const PluginRect& rect,
                               int64_t first, int64_t last, const VqG_XScale& scale, int screenWidth) {
    if (!codes || !positions || !recorder)
        return false;
    m_context = context;
    m_rec = recorder;
    m_scale = &scale;
    m_left = rect.left;
    m_top = rect.top;
    m_right = rect.right;
    m_bottom = rect.bottom;
    m_first = first;
    m_last = last;
    // The 20 units taken off leave room for the time labels below the curve.
    m_plotHeight = rect.bottom - rect.top - 20;
    m_plotTop = rect.top;
    m_withScale = rect.bottom - rect.top >= 22;
    m_sampleRate = context->sampleRate;
    m_screenWidth = screenWidth;
    m_largest = 0;
    accForEachSample(m_path, [this](const AccCurveSample& s) {
        m_largest = std::max(m_largest, s.fullScale);
        return true;
    });
    m_smallest = -m_largest;
    m_ready = true;
    return true;
}

void CDigitalValueCurve::drawGrid() {
    if (!m_ready)
        return;
    VqG_SelectPen(m_rec, accPen(kAccGridPen));
    for (int i = 0; i <= 10; ++i) {
        // The step is a whole number, the same as in drawScale(), so lines and ticks keep in step.
        // A height of 104 gives steps of 10, and the last line lies at 100.
        const int32_t y = m_plotTop + i * (m_plotHeight / 10);
        VqG_RecordLine(m_rec, m_left, y, m_right, y);
    }
}

void CDigitalValueCurve::drawSamples() {
    // A largest full scale of 0 has no curve to scale to: grid and scale only.
    if (!m_ready || m_largest <= 0)
        return;
    // Samples between x 0 and the left edge enter the lists too: room for
    // every column from 0 to the right edge.
    const int32_t columns = std::max(m_right - m_left, m_right + 1) + 1;
    VqG_PointList lists[3];
    for (VqG_PointList& l : lists)
        if (!l.init(columns))
            return;
    VqG_SelectPen(m_rec, accPen(kAccTimePen));
    const int32_t hT = m_rec->fontHeight;
    int32_t labelLeft = 0, labelWidth = 0;
    char label[64];
    accForEachSample(m_path, [&](const AccCurveSample& s) {
        // Records are written in item order, so the first one beyond the visible end stops the
        // reading.
        if (s.position > m_last)
            return false;
        const int32_t x = m_scale->sampleToX(s.position);
        if (x < 0 || s.axis < 0 || s.axis > 2)
            return true;
        // The level runs from 0 at the positive limit through 1 at zero to 2 at the negative
        // limit. With raw 16384 at 4 g and a largest scale of 8 g it is 0.75; a plot height of 200
        // and a top of 0 then give y = 77. The final 2 matches the offset of the ticks in
        // drawScale().
        const double level = 1.0 - double(s.raw) / 32768.0 * double(s.fullScale) / double(m_largest);
        const int32_t y = int32_t(std::trunc(level * double(m_plotHeight) * 0.5 + double(m_top))) + 2;
        lists[s.axis].addPoint(x, y);
        formatCurveTime(s.position - m_context->triggerTime, m_sampleRate, label, int(sizeof label));
        // Without a sample rate there is no label, but the point has already been added.
        if (!label[0])
            return true;
        const int32_t w = accTextWidth(m_rec, label);
        const int32_t half = w / 2;
        // A label must start beyond the end of the previous one: 40 wide at x = 100 it covers 80
        // to 120, so the next of that width needs x above 140.
        if (x - half > labelLeft + labelWidth) {
            VqG_RecordLine(m_rec, x, m_bottom - hT + 1, x, m_bottom - hT - 6);
            accText(m_rec, x - half, m_bottom - hT + 1, label);
            labelLeft = x - half;
            labelWidth = w;
        }
        return true;
    });
    for (int a = 0; a < 3; ++a) {
        // The lists hold all three axes; the user's selection is applied only here.
        if (!(m_axes & (1u << a)) || lists[a].count() == 0)
            continue;
        VqG_SelectPen(m_rec, accPen(kAccAxisPen + a));
        VqG_AddPolyline(m_rec, lists[a].points(), lists[a].count());
    }
}

void CDigitalValueCurve::drawScale() {
    if (!m_ready || !m_withScale)
        return;
    const int32_t axisX = std::min(m_right, m_screenWidth - 31);
    const VqG_CPen before = VqG_SelectPen(m_rec, accPen(kAccScalePen));
    const int32_t hT = m_rec->fontHeight;
    // The legend needs three text rows, so it is left out when the plot is not higher than four.
    if (m_bottom - m_top - 13 > 4 * hT) {
        for (int k = 0; k < 3; ++k) {
            VqG_SelectPen(m_rec, accPen(kAccAxisPen + k));
            const int32_t y = m_top + 2 + k * hT + hT / 2;
            VqG_RecordLine(m_rec, m_left + 5, y, m_left + 5 + 4 * hT, y);
            accText(m_rec, m_left + 10 + 4 * hT, m_top + 2 + k * hT, kAccAxisNames[k]);
        }
        VqG_SelectPen(m_rec, accPen(kAccScalePen));
    }
    const int32_t step = m_plotHeight / 10, minor = m_plotHeight / 50;
    const double largest = m_largest, smallest = m_smallest;
    double previous = 0.0;
    int32_t lastLabelY = 0;
    char text[32];
    for (int i = 0; i < 10; ++i) {
        // Values fall from the positive to the negative limit: for 8 g the steps are 1.6, with
        // 8.00 at i = 0 and 0.00 at i = 5.
        const double value = largest - (largest - smallest) / 10.0 * i;
        const int32_t y = m_plotTop + i * step + 2;
        VqG_RecordLine(m_rec, axisX, y, axisX - 8, y);
        for (int m = 1; m <= 4; ++m)
            VqG_RecordLine(m_rec, axisX, y + m * minor, axisX - 4, y + m * minor);
        // Skips labels that would touch the one above. With a text height of 12, a step of 10 and
        // a top of 0, the ticks at y = 2 and 22 get one and y = 12 does not; the first needs the i
        // == 0 case.
        if (y - hT > lastLabelY || i == 0) {
            if (value != previous) {
                snprintf(text, sizeof text, "%.2lf", value);
                accText(m_rec, axisX - accTextWidth(m_rec, text) - 8, m_plotTop + i * step - 3, text);
            }
            previous = value;
            lastLabelY = y;
        }
    }
    // The bottom tick stands outside the loop because no minor ticks follow it.
    const int32_t y = m_plotTop + 10 * step + 2;
    VqG_RecordLine(m_rec, axisX, y, axisX - 8, y);
    if (y - hT > lastLabelY) {
        snprintf(text, sizeof text, "%.2lf", smallest);
        accText(m_rec, axisX - accTextWidth(m_rec, text) - 8, m_plotTop + 10 * step - 3, text);
    }
    VqG_SelectPen(m_rec, &before);
}

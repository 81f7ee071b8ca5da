#pragma once
// The trend views of the PWM results: duty, frequency, RPM and speed curves,
// the source signal rebuilt from the periods, and the views that lay the
// source under a curve. Each view records its grid, curves, scale and time
// labels into a drawing recorder; VkPWM::drawView picks one and runs it.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"

#include <cstdint>

class VkPWM;
struct VqG_XScale;

namespace pwm {

enum class ViewKind { Duty, Frequency, Rpm, Source, SourceDuty, SourceFrequency, SourceRpm, Speed };

// The view of the mode word (+1688) and the option word (+1696).
ViewKind chooseView(uint32_t mode, uint32_t options);

// What a view draws from: the context, the result entries and the recorder.
struct ViewArgs {
    const DecodeDataSetting* context = nullptr;
    const uint32_t* codes = nullptr;
    const int64_t* positions = nullptr;
    int64_t count = 0;
    VqG_Recorder* recorder = nullptr;
    PluginRect rect = {0, 0, 0, 0};
    int64_t from = 0, to = 0;
    const VqG_XScale* scale = nullptr;
    VkPWM* owner = nullptr; // keeps the time-label unit between drawings
};

class CDrawWfm {
public:
    virtual ~CDrawWfm() = default;
    virtual void setup(const ViewArgs& args);
    virtual void drawGrid() {}
    virtual void drawSource() {}
    virtual void drawDuty() {}
    virtual void drawScale() {}
    virtual void drawFrequency() {}
    virtual void drawRpm() {}
    // Keeps the first point and the first of every run of points with one x.
    virtual int32_t reducePoints(VqG_PointXY* points, int32_t count);

protected:
    void gridLines();
    void pen(int32_t style, int32_t width, uint32_t colour);
    // y of v on the axis min..max (max != min).
    int32_t yOf(double v, double min, double max) const;
    // Tries the time label of a curve point at sample position p and pixel x.
    void timeLabel(int64_t p, double f, int32_t x);
    // The same in the unit row the owner gave; the label is tried only where
    // the shortest text of that row could fit, before its text is made.
    void timeLabelInRow(int64_t p, int row, int32_t x) {
        if (labelBlocked(row, x))
            return;
        placeTimeLabel(p - a.context->triggerTime, row, x);
    }
    // No label of this row can be placed on x (the test timeLabelInRow
    // makes first).
    bool labelBlocked(int row, int32_t x) const {
        return m_labelled && !(m_labelEnd < x - m_shortestLabel[row < 4 ? row : 3] / 2);
    }
    void placeTimeLabel(int64_t relative, int row, int32_t x);
    int32_t labelWidthAtLeast(int row, int64_t relative) const;
    // Value axis: ticks, and the labels `text` writes for each value.
    // `text` writes the label of a value (0: none); a label is left out where
    // `same` finds it equal to the one above.
    using ScaleText = int (*)(const CDrawWfm* view, double v, char* text, int size);
    using SameLabel = bool (*)(double a, double b);
    void scaleAxis(double min, double max, ScaleText text, SameLabel same, bool duty);
    int64_t firstPairAtOrAfter(int64_t position) const;
    uint32_t word(int w) const;

    ViewArgs a;
    int32_t m_y[11] = {};
    int32_t m_step = 0, m_height = 0, m_plot = 0;
    int32_t m_labelEnd = 0;
    bool m_labelled = false;
    int32_t m_narrowDigit = 0, m_nullWidth = 0;
    int32_t m_shortestLabel[4] = {};
    int32_t m_bound = 0, m_boundRow = -1;
    int64_t m_boundFrom = -1;
};

class CPWMCarrier : public CDrawWfm {
public:
    void setup(const ViewArgs& args) override;
    void drawGrid() override { gridLines(); }
    void drawSource() override;
    int32_t reducePoints(VqG_PointXY* points, int32_t count) override;
};

class CPWMPercentageWfm : public CDrawWfm {
public:
    void setup(const ViewArgs& args) override { CDrawWfm::setup(args); }
    void drawGrid() override { gridLines(); }
    void drawDuty() override;
    void drawScale() override;
};

class CPWMFreq : public CDrawWfm {
public:
    void setup(const ViewArgs& args) override;
    void drawGrid() override { gridLines(); }
    void drawScale() override;
    void drawFrequency() override;

    double minimum() const { return m_min; }
    double maximum() const { return m_max; }

private:
    double m_min = 0, m_max = 0;
    int64_t m_lines = 0;
    int m_row = -1;
    static int scaleText(const CDrawWfm* view, double v, char* text, int size);
};

class CPWMRpm : public CDrawWfm {
public:
    void setup(const ViewArgs& args) override;
    void drawGrid() override { gridLines(); }
    void drawScale() override;
    void drawRpm() override;

private:
    double m_max = 0;
    int64_t m_lines = 0;
    int m_cycles = 1;
    static int scaleText(const CDrawWfm* view, double v, char* text, int size);
};

class CPWMSpeedCurve : public CDrawWfm {
public:
    void setup(const ViewArgs& args) override;
    void drawGrid() override;
    void drawScale() override;
    void drawFrequency() override;

private:
    double m_max = 0;
    int m_row = -1;
    int64_t m_composed = 0;
    uint32_t m_colours[4] = {};
    bool m_enabled[4] = {};
    bool m_zeroLine = false;
    static int scaleText(const CDrawWfm* view, double v, char* text, int size);
};

// The source under the duty curve; the two below put it under the frequency
// and the RPM curves. Both members share the rectangle.
class CBoth : public CDrawWfm {
public:
    void setup(const ViewArgs& args) override { a = args; }
    void drawGrid() override {
        m_source.setup(a);
        m_source.drawGrid();
    }
    void drawSource() override { m_source.drawSource(); }
    void drawDuty() override {
        m_curve.setup(a);
        m_curve.drawGrid();
        m_curve.drawDuty();
    }
    void drawScale() override { m_curve.drawScale(); }

private:
    CPWMCarrier m_source;
    CPWMPercentageWfm m_curve;
};

class CBoth2 : public CDrawWfm {
public:
    void setup(const ViewArgs& args) override { a = args; }
    void drawGrid() override {
        m_source.setup(a);
        m_source.drawGrid();
    }
    void drawSource() override { m_source.drawSource(); }
    void drawFrequency() override {
        m_curve.setup(a);
        m_curve.drawGrid();
        m_curve.drawFrequency();
    }
    void drawScale() override { m_curve.drawScale(); }

private:
    CPWMCarrier m_source;
    CPWMFreq m_curve;
};

class CBoth3 : public CDrawWfm {
public:
    void setup(const ViewArgs& args) override { a = args; }
    void drawGrid() override {
        m_source.setup(a);
        m_source.drawGrid();
    }
    void drawSource() override { m_source.drawSource(); }
    void drawRpm() override {
        m_curve.setup(a);
        m_curve.drawGrid();
        m_curve.drawRpm();
    }
    void drawScale() override { m_curve.drawScale(); }

private:
    CPWMCarrier m_source;
    CPWMRpm m_curve;
};

} // namespace pwm

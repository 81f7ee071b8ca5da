#pragma once
// "Speed Curve": the pulse and direction channels, colours and direction
// senses of up to three speed curves, the composed curve and the zero line.
// OK writes the owner's working copies (and the record's role count); they
// reach the settings words when the owner's OK stores them.
#include "widgets/plugins/PluginDialogControls.h"

#include <QDialog>
#include <QList>

#include <cstdint>

class CPWMDlg;

class cSpeedSetDlg : public QDialog {
public:
    explicit cSpeedSetDlg(CPWMDlg* owner);

    void accept() override;

    // Curve 0 to 2.
    QSpinBox* pulse(int curve) const { return m_spins[2 * curve]; }
    QSpinBox* direction(int curve) const { return m_spins[2 * curve + 1]; }
    QLabel* pulseText(int curve) const { return m_texts[2 * curve]; }
    QLabel* directionText(int curve) const { return m_texts[2 * curve + 1]; }
    CColorPicker* colour(int curve) const { return m_colours[curve]; }
    QComboBox* sense(int curve) const { return m_senses[curve]; }
    // Curve2 and Curve3 (1 and 2); none for curve 1, always drawn.
    QCheckBox* curveBox(int curve) const { return m_curveBoxes[curve]; }
    QCheckBox* composed() const { return m_composed; }
    QLabel* swatch() const { return m_swatch; }
    QCheckBox* zeroLine() const { return m_zeroLine; }
    QPushButton* okButton() const { return m_ok; }

private:
    void applyCurveRule(int curve);
    void applyComposedRule();
    void paintSwatch();

    CPWMDlg* m_owner;
    QSpinBox* m_spins[6];
    QLabel* m_texts[6];
    QList<QWidget*> m_curveControls[3];
    CColorPicker* m_colours[3];
    QComboBox* m_senses[3];
    QCheckBox* m_curveBoxes[3] = {};
    QCheckBox* m_composed;
    QLabel* m_swatch;
    QCheckBox* m_zeroLine;
    QPushButton* m_ok;
};

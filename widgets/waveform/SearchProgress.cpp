/*
 * Tells a running scan whether to go on, and puts up a dialog with Cancel once 300 ms have passed.
 */
#include "widgets/waveform/SearchProgress.h"

#include "widgets/waveform/WaveformArea.h"

#include <QCoreApplication>
#include <QProgressDialog>

SearchProgressGui::SearchProgressGui(WaveformArea* view) : m_view(view), m_count(view->sampleCount()) {
    m_clock.start();
}

SearchProgressGui::~SearchProgressGui() {
    delete m_dialog;
}

bool SearchProgressGui::alive() const {
    return m_view && !m_view->mapping().fFrozen && m_view->sampleCount() == m_count;
}

bool SearchProgressGui::keepGoing(double fraction) {
    if (!alive())
        return false;
    if (!m_dialog) {
        if (m_clock.elapsed() < 300)
            return true;
        m_dialog = new QProgressDialog(WaveformArea::tr("Searching..."), WaveformArea::tr("Cancel"), 0, 1000,
                                       m_view);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    m_dialog->setValue(int(fraction * 1000));
    // Lets Cancel be clicked and the dialog repaint. These events may also start a capture or
    // destroy the view, and the dialog with it, so alive() is asked again before m_dialog is used.
    QCoreApplication::processEvents();
    return alive() && !m_dialog->wasCanceled();
}

/*
 * Builds a fixed row of buttons whose clicks leave as signals, and keeps the actions that are
 * switched later. The capture state turns Start and Stop opposite ways and blocks Open and Save;
 * the device state governs the two add buttons and also has a say in Open.
 */
#include "la/window/LaToolBar.h"

#include <QAction>

LaToolBar::LaToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("LaToolBar"));
    setMovable(false);
    m_start = addAction(tr("Start"), this, &LaToolBar::sig_bnStartCapture_clicked);
    m_stop = addAction(tr("Stop"), this, &LaToolBar::sig_bnStopCapture_clicked);
    addSeparator();
    m_addLa = addAction(tr("Add LA"), this, &LaToolBar::sig_bnAddLA_clicked);
    m_addPa = addAction(tr("Add PA"), this, &LaToolBar::sig_bnAddPA_clicked);
    m_open = addAction(tr("Open"), this, &LaToolBar::sig_bnOpenFile_clicked);
    m_save = addAction(tr("Save"), this, &LaToolBar::sig_bnSaveFile_clicked);
    addAction(tr("Save As"), this, &LaToolBar::sig_bnSaveAsFile_clicked);
    addAction(tr("Save All"), this, &LaToolBar::sig_bnSaveAllFile_clicked);
    addSeparator();
    addAction(tr("Hide"), this, &LaToolBar::sig_HideToolbar);
    // Comes last because it dereferences the actions created above; a new bar starts idle.
    setCaptureRunning(false);
}

void LaToolBar::setCaptureRunning(bool running) {
    m_captureRunning = running;
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    m_open->setEnabled(!running);
    m_save->setEnabled(!running);
}

void LaToolBar::updateDeviceModel(bool canAdd, int modelCode, bool demo) {
    m_addLa->setEnabled(canAdd);
    m_addPa->setEnabled(canAdd);
    // Uses the stored capture state, otherwise a device update during a capture would enable Open
    // again.
    m_open->setEnabled(canAdd && !m_captureRunning);
    m_modelCode = modelCode;
    m_demo = demo;
}

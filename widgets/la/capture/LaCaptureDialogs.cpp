/*
 * Connects the capture controller's dialog hooks to the widget classes that answer them, so that
 * the engine can ask for a dialog through a function pointer.
 */
#include "widgets/la/capture/LaCaptureDialogs.h"

#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/capture/GlitchFilterSetting.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/LaMemorySetting.h"
#include "engine/la/capture/SWFilterSetting.h"
#include "widgets/la/capture/GlitchFilterDlg.h"
#include "widgets/la/capture/LaConfigDlg.h"
#include "widgets/la/capture/LaTrigSingle.h"
#include "widgets/la/capture/LaTrigTimeout.h"
#include "widgets/la/capture/LaTrigWidth.h"
#include "widgets/la/capture/SWGlitchFilter.h"

#include <QMessageBox>

void installLaCaptureDialogs() {
    setLaMemoryDialogRunner(&LaConfigDlg::runFor);
    setGlitchFilterDialogRunner(&GlitchFilterDlg::runFor);
    setSWFilterDialogRunner(&SWGlitchFilter::runFor);
    setCaptureQuestionRunner(&askCaptureQuestion);
    LaTrigSingle::install();
    LaTrigWidth::install();
    LaTrigTimeout::install();
}

bool askCaptureQuestion(QObject* parent, const QString& title, const QString& text) {
    // A null parent, or one that is not a widget, casts to null and gives a box without a parent.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    qobject_cast<QWidget*>(parent));
    box.setDefaultButton(QMessageBox::Yes);
    // Only Yes gives true; closing the box counts as No. Going through run() lets a test hook
    // answer.
    return vQMessageBox::run(box) == QMessageBox::Yes;
}

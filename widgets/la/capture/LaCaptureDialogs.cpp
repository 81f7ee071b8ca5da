#include "la/capture/widgets/LaCaptureDialogs.h"

#include "foundation/widgets/vQMessageBox.h"
#include "la/capture/GlitchFilterSetting.h"
#include "la/capture/LaCapture.h"
#include "la/capture/LaMemorySetting.h"
#include "la/capture/SWFilterSetting.h"
#include "la/capture/widgets/GlitchFilterDlg.h"
#include "la/capture/widgets/LaConfigDlg.h"
#include "la/capture/widgets/LaTrigSingle.h"
#include "la/capture/widgets/LaTrigTimeout.h"
#include "la/capture/widgets/LaTrigWidth.h"
#include "la/capture/widgets/SWGlitchFilter.h"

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
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    qobject_cast<QWidget*>(parent));
    box.setDefaultButton(QMessageBox::Yes);
    return vQMessageBox::run(box) == QMessageBox::Yes;
}

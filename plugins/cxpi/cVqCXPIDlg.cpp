#include "plugins/cxpi/cVqCXPIDlg.h"

#include "plugins/cxpi/CxpiSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

VQ_PLUGIN_DIALOG_TRANSLATOR(cVqCXPIDlg, ":/cxpi/lang/cxpi_")

namespace {
constexpr Gen2Groups kGroups = {{"Startup", "Report", nullptr}, {5, 15, 0}, false};
} // namespace

cVqCXPIDlg::cVqCXPIDlg(vqplugin::DecodeParams* params, QWidget* parent)
    : DeclaredGen2Dlg(params, cxpi::kSettings, kGroups, translator(), parent) {
    setObjectName(QStringLiteral("cVqCXPIDlg"));
    connect(bitRate(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { ownControlsShown(); });
    ownControlsShown();
}

void cVqCXPIDlg::ownControlsShown() {
    customRate()->setEnabled(bitRate()->currentIndex() == cxpi::kRateCustom);
}

// The controls the tests and the hook reach, by their object names.
VQ_DECLARED_CONTROL(cVqCXPIDlg, QComboBox, bitRate)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QLineEdit, customRate)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QComboBox, encoding)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QComboBox, polarity)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QComboBox, samplePoint)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QComboBox, tolerance)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QComboBox, crc8)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QComboBox, crc16)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QCheckBox, detectPtype)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QCheckBox, checkCounter)
VQ_DECLARED_CONTROL(cVqCXPIDlg, QComboBox, dataColumns)

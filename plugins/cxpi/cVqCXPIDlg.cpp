/*
 * Shows the rows of cxpi::kSettings through DeclaredGen2Dlg and adds one rule of its own, which
 * ties the custom-rate entry to the chosen bit rate. The accessors find their controls by object
 * name.
 */
#include "plugins/cxpi/cVqCXPIDlg.h"

#include "plugins/cxpi/CxpiSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

VQ_PLUGIN_DIALOG_TRANSLATOR(cVqCXPIDlg, ":/cxpi/lang/cxpi_")

namespace {
// Row numbers in kSettings, from 0, where each group begins: bitRate is row 5 and dataColumns row
// 15.
constexpr Gen2Groups kGroups = {{"Startup", "Report", nullptr}, {5, 15, 0}, false};
} // namespace

cVqCXPIDlg::cVqCXPIDlg(vqplugin::DecodeParams* params, QWidget* parent)
    : DeclaredGen2Dlg(params, cxpi::kSettings, kGroups, translator(), parent) {
    setObjectName(QStringLiteral("cVqCXPIDlg"));
    connect(bitRate(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { ownControlsShown(); });
    // The signal reports only later changes, so the state for the loaded rate is set once here.
    ownControlsShown();
}

void cVqCXPIDlg::ownControlsShown() {
    customRate()->setEnabled(bitRate()->currentIndex() == cxpi::kRateCustom);
}

// The controls the tests and the hook reach, by their object names.
#define CXPI_CONTROL(Type, name)                                                                             \
    Type* cVqCXPIDlg::name() const {                                                                         \
        return findChild<Type*>(QStringLiteral(#name));                                                      \
    }
// The name serves as both the method and the object name searched for; findChild returns null if
// no control has it.
CXPI_CONTROL(QComboBox, bitRate)
CXPI_CONTROL(QLineEdit, customRate)
CXPI_CONTROL(QComboBox, encoding)
CXPI_CONTROL(QComboBox, polarity)
CXPI_CONTROL(QComboBox, samplePoint)
CXPI_CONTROL(QComboBox, tolerance)
CXPI_CONTROL(QComboBox, crc8)
CXPI_CONTROL(QComboBox, crc16)
CXPI_CONTROL(QCheckBox, detectPtype)
CXPI_CONTROL(QCheckBox, checkCounter)
CXPI_CONTROL(QComboBox, dataColumns)
#undef CXPI_CONTROL

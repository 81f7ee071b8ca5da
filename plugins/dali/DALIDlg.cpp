/*
 * Lays out dali::kSettings in three sections and leaves building the controls and storing the
 * values to DeclaredSectionDlg. The accessors look the controls up by object name.
 */
#include "plugins/dali/DALIDlg.h"

#include "plugins/dali/DaliTexts.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QTranslator>

namespace {

// The settings' captions "label<id>", by the declaration's rows.
const int kDaliLabelIds[] = {7002, 0, 18011, 18012, 18013, 18014, 18015, 18016, 18017};
// kDaliLabelIds runs parallel to kDaliSettingRows: 7002 goes to the Data row, 0 to the copy row
// and 18011 to 18017 to colour rows 2 to 8, so moving a row means moving its id.
const SectionLayout kDaliLayout = {{"Parameters", "Color", "Range"},
                                   {4017, 4018, 4019},
                                   {8, 3, 5, 6},
                                   nullptr,
                                   kDaliLabelIds,
                                   2,
                                   false,
                                   {nullptr, nullptr},
                                   nullptr,
                                   true,
                                   false,
                                   nullptr,
                                   0};

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(DALIDlg, ":/dali/lang/dali_")

DALIDlg::DALIDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSectionDlg(context, dali::kSettings, kDaliLayout, translator(), "DALIDlg", parent) {}

QComboBox* DALIDlg::data() const {
    return findChild<QComboBox*>(QStringLiteral("data"));
}
QComboBox* DALIDlg::start() const {
    return findChild<QComboBox*>(QStringLiteral("start"));
}
QComboBox* DALIDlg::end() const {
    return findChild<QComboBox*>(QStringLiteral("end"));
}
// i runs from 0 to 6, Start to Stop; for another index no picker has the name and findChild
// returns null.
CColorPicker* DALIDlg::colour(int i) const {
    return findChild<CColorPicker*>(QStringLiteral("colour%1").arg(i));
}

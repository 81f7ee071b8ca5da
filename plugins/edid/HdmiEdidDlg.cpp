/*
 * Builds the settings dialog from the declared settings and then adjusts the finished widgets: the
 * title of the channel group and the wording of the two position lists.
 */
#include "plugins/edid/HdmiEdidDlg.h"

#include "plugins/edid/DdcEdidDecoder.h"

#include <QComboBox>
#include <QGroupBox>

HDMI_EDID_DLG::HDMI_EDID_DLG(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, ddc::kSettings, parent) {
    if (QWidget* scl = findChild<QWidget*>(QStringLiteral("sclChannel")))
        if (auto* box = qobject_cast<QGroupBox*>(scl->parentWidget()))
            box->setTitle(QStringLiteral("Channel Setting"));
    // Both lists offer the same seven positions.
    const char* const positions[] = {"Buffer Head", "Cursor Trigger (T)", "Cursor A", "Cursor B",
                                     "Cursor C",    "Cursor D",           "Cursor E"};
    // Only existing entries are renamed, so their number and order stay as the base class made
    // them.
    for (QComboBox* box : {m_from, m_to})
        for (int i = 0; i < box->count() && i < 7; ++i)
            box->setItemText(i, QString::fromUtf8(positions[i]));
}

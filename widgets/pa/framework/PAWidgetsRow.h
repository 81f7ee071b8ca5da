#pragma once
// The widget slots of a PA protocol row: its settings page over the
// instance's parameters and its filter panel over the instance's filter.
// Each protocol names its four classes; the row is registered first, so the
// slots land in the row the engine put in the table.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"

class QWidget;

template <class Param, class SettingDlg, class Filter, class FilterWidget>
void paRegisterWidgetsRow(int code, void (*registerOps)()) {
    registerOps();
    PAProtocolOps* row = paBuiltinProtocolRow(code);
    if (!row)
        return;
    row->CreateSettingDlg = [](PAProtocolInstance* instance) -> QWidget* {
        auto* p = instance ? static_cast<Param*>(instance->param) : nullptr;
        return p ? new SettingDlg(p) : nullptr;
    };
    row->CreateFilterWidget = [](PAProtocolInstance* instance, int) -> QWidget* {
        auto* f = instance ? static_cast<Filter*>(instance->filter) : nullptr;
        return f ? new FilterWidget(f) : nullptr;
    };
}

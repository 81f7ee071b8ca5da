#pragma once
// The widget slots of a PA protocol row: its settings page over the
// instance's parameters and its filter panel over the instance's filter.
// Each protocol names its four classes; the row is registered first, so the
// slots land in the row the engine put in the table.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolOps.h"

#include <initializer_list>
#include <type_traits>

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

// The same for rows with two reports, registered once for each of `codes`:
// the filter panel of slot 1 stands over the instance's second filter and,
// where the panel takes one, is told which report it serves (1 the second).
template <class Param, class SettingDlg, class Filter, class FilterWidget>
void paRegisterTwoReportWidgetsRows(std::initializer_list<int> codes, void (*registerOps)()) {
    registerOps();
    for (int code : codes) {
        PAProtocolOps* row = paBuiltinProtocolRow(code);
        if (!row)
            continue;
        row->CreateFilterWidget = [](PAProtocolInstance* instance, int which) -> QWidget* {
            if (!instance)
                return nullptr;
            auto* f = static_cast<Filter*>(which == 1 ? instance->filter2 : instance->filter);
            if (!f)
                return nullptr;
            if constexpr (std::is_constructible_v<FilterWidget, Filter*, int>)
                return new FilterWidget(f, which == 1 ? 1 : 0);
            else
                return new FilterWidget(f);
        };
        row->CreateSettingDlg = [](PAProtocolInstance* instance) -> QWidget* {
            auto* p = instance ? static_cast<Param*>(instance->param) : nullptr;
            return p ? new SettingDlg(p) : nullptr;
        };
    }
}

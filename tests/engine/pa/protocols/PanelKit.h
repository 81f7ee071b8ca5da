/*
 * Each kit selects a protocol in an instance of its own, lets the caller edit the settings or
 * filter blob, and then has the instance make the page or panel. The edit comes first, so the
 * widget is made with the blob already changed. A destructor body runs before the members go, so
 * the widget is deleted while its instance still exists.
 */
#pragma once
// A protocol's settings page or filter panel made through its instance's
// row, as the window makes them, with its controls found by object name.
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QWidget>
#include <gtest/gtest.h>

template <class Param, class Page> struct PageKit {
    PAProtocolInstance instance;
    Page* page = nullptr;

    template <class Edit> PageKit(int code, Edit edit) {
        EXPECT_GT(instance.selectProtocol(code), 0);
        edit(blob());
        page = qobject_cast<Page*>(instance.createSettingDlg(0));
    }
    explicit PageKit(int code) : PageKit(code, [](auto&) {}) {}
    ~PageKit() { delete page; }
    auto& blob() { return static_cast<Param*>(instance.param)->blob(); }
    // Returns null when no child has this name and type; page itself must not be null.
    template <class W> W* get(const char* name) const {
        return page->template findChild<W*>(QLatin1String(name));
    }
};

template <class Filter, class Panel> struct PanelKit {
    PAProtocolInstance instance;
    Panel* panel = nullptr;

    template <class Edit> PanelKit(int code, Edit edit) {
        EXPECT_GT(instance.selectProtocol(code), 0);
        edit(blob());
        panel = qobject_cast<Panel*>(instance.createFilterWidget(0, 0));
    }
    explicit PanelKit(int code) : PanelKit(code, [](auto&) {}) {}
    ~PanelKit() { delete panel; }
    Filter* filter() const { return static_cast<Filter*>(instance.filter); }
    auto& blob() { return filter()->blob(); }
    template <class W> W* get(const char* name) const {
        return panel->template findChild<W*>(QLatin1String(name));
    }
};

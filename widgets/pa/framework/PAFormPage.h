#pragma once
// A protocol's settings page or filter panel drawn on its designer form. The
// base keeps the form and the page's parameters or filter, places the page
// without a help button and frees the form with it. The derived constructor
// builds the form (m_ui->setupUi(this)) itself, so that the form's slots
// connected by name reach the derived page.
#include "engine/pa/framework/cProtocolFilter.h"
#include "widgets/pa/framework/cCommonWidgetChange.h"

#include <QCheckBox>
#include <cstddef>
#include <memory>
#include <utility>

class QGridLayout;

template <class Form> using cPAFormPtr = std::unique_ptr<Form, void (*)(Form*)>;

// Made where the form's class is complete (the derived constructor), so the
// page's header need not include it.
template <class Form> cPAFormPtr<Form> makePAForm() {
    return cPAFormPtr<Form>(new Form, [](Form* f) { delete f; });
}

// Places the page under parent, without a help button.
void placePAPage(QWidget* page, QWidget* parent);

// The form on a page of class Base, built with Base's arguments.
template <class Form, class Base> class cPAFormOn : public Base {
public:
    Form* form() const { return m_ui.get(); }

protected:
    template <class... Args>
    explicit cPAFormOn(Args&&... args) : Base(std::forward<Args>(args)...), m_ui(makePAForm<Form>()) {}

    cPAFormPtr<Form> m_ui;
};

template <class Form, class Param> class cPASetPage : public cPAFormOn<Form, cCommonSetDlg> {
protected:
    // portFeature: the bit of the settings header's device value that says
    // the instrument offers the protocol's own port; 0 where it has none.
    cPASetPage(Param* param, QWidget* parent, int portFeature = 0)
        : m_param(param), m_portFeature(portFeature) {
        placePAPage(this, parent);
    }

    bool hasProtocolPort() const { return (m_param->blob().header.deviceValue & m_portFeature) != 0; }
    // The settings hold the protocol's own port as the input.
    bool portChosen() const { return m_param->blob().header.extPort != 0; }
    // The port is the input: stored so, and the instrument has it (a page
    // whose port no option bit announces takes the stored choice).
    bool portInUse() const { return portChosen() && (m_portFeature == 0 || hasProtocolPort()); }

    using cCommonSetDlg::placeChannels;
    using cCommonSetDlg::placeThreshold;
    // The channel panel offering the protocol's own port as portKind where
    // the instrument has one, selected as the settings say.
    void placeChannels(QGridLayout* grid, int channels, int rows, int portKind, const QString& portName) {
        placeChannels(grid, channels, rows, hasProtocolPort() ? portKind : 0, portInUse(), portName);
    }
    // The threshold panel with the stored threshold, unused while the port is
    // the input (a stored port the instrument lacks is not).
    void placeThreshold(QGridLayout* grid) {
        placeThreshold(grid, portInUse(), m_param->blob().header.laThreshold);
    }
    // The port choice OK stores: the port only where the instrument has one.
    int takeProtocolPortChoice() { return this->takePortChoice(hasProtocolPort()); }

    Param* m_param;

private:
    int m_portFeature;
};

template <class Form, class Filter> class cPAFilterPanel : public cPAFormOn<Form, cCommonFilterDlg> {
public:
    // An active filter is shown on the cleared controls; the panel then
    // counts as unchanged whatever the controls signalled.
    void doFilterUpdate2UI() override {
        if (m_shown && m_shown->isEnabled()) {
            this->clearWidgets(this);
            showFilter();
        }
        this->m_changed = false;
    }
    // The controls into the filter; an entry it refuses leaves the filter
    // and the panel's unapplied changes as they were.
    void doFilterApply() override {
        if (!m_filter || applyFilter())
            this->m_changed = false;
    }

protected:
    // bound: the filter the shared clear switches off, or none where the
    // panel clears in its own way.
    cPAFilterPanel(Filter* filter, cProtocolFilter* bound, QWidget* parent)
        : cPAFormOn<Form, cCommonFilterDlg>(bound), m_filter(filter), m_shown(filter) {
        placePAPage(this, parent);
    }

    // From the panel's constructor, where the form's class is complete and
    // its slots connected by name reach the panel: the form built and its
    // edits watched.
    void buildForm() {
        this->m_ui->setupUi(this);
        this->watchWidgets(this);
    }
    // A box of the panel that, checked, stores its value in a filter field.
    template <class Field> struct HideBox {
        QCheckBox* box;
        Field* field;
        Field value;
    };
    // Each box into its field, 0 for an unchecked one; a checked one turns
    // the filter on (enable is only ever raised here: Clear lowers it).
    template <class Field, std::size_t N>
    static void applyHideBoxes(const HideBox<Field> (&boxes)[N], qint32& enable) {
        for (const HideBox<Field>& h : boxes) {
            *h.field = h.box->isChecked() ? h.value : Field(0);
            if (*h.field)
                enable = 1;
        }
    }
    // The active filter's fields onto the controls.
    virtual void showFilter() {}
    // The controls into the filter's fields; false, the filter untouched,
    // where an entry is refused.
    virtual bool applyFilter() = 0;

    Filter* m_filter;

private:
    // The filter as the framework sees it: the panel's header alone need not
    // know the protocol's filter class.
    const cProtocolFilter* m_shown;
};

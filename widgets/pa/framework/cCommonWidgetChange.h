#pragma once
// Notices any user edit on a designer form, so dialogs know when there are
// unapplied changes.
#include <QWidget>

class cCommonWidgetChange : public QWidget {
    Q_OBJECT
public:
    cCommonWidgetChange();

    // Connects the edit signals of the form's descendants whose class is
    // exactly one of the watched ones (subclasses are left alone).
    void watchWidgets(QWidget* form);

    bool m_changed = false;     // read by the Protocol Select dialog; cleared on reset
    bool m_everChanged = false; // set alike, never cleared here
    QWidget* m_watched = nullptr;

public slots:
    void On_WidgetChange();
};

class cChannelWidget;
class cProtocolFilter;
class cThresWidget;

class cCommonSetDlg : public cCommonWidgetChange {
    Q_OBJECT
public:
    cCommonSetDlg();
    ~cCommonSetDlg() override;

    cChannelWidget* m_channelWidget;
    cThresWidget* m_thresWidget;

    virtual void doSettingOK() = 0;
    virtual void doSettingDefault() = 0;
    virtual void doCustDlgClickOK() {}
    // False while an entry holds text the page refuses (the dialog then
    // keeps OK and Apply disabled).
    virtual bool inputValid() const { return true; }

public slots:
    void SettingOK() { doSettingOK(); }
    void SettingDefault() { doSettingDefault(); }
    void SettingCancel() {}
    void on_CustDlgClickOK() { doCustDlgClickOK(); }
};

class cCommonFilterDlg : public cCommonWidgetChange {
    Q_OBJECT
public:
    cCommonFilterDlg() = default;
    // Binds the panel's filter for the shared clear.
    explicit cCommonFilterDlg(cProtocolFilter* filter) : m_boundFilter(filter) {}

    virtual void doFilterApply() = 0;
    // The shared clear: the form reset, the bound filter switched off with
    // its conditions kept, the first change flag cleared.
    virtual void doFilterClear();
    virtual void doFilterUpdate2UI() = 0;
    // False while an entry holds text the panel refuses (the window then
    // does not apply).
    virtual bool inputValid() const { return true; }

    // Resets the form's descendants of exactly these classes: line edits
    // cleared, combo boxes to item 0, check boxes and group boxes unchecked.
    void clearWidgets(QWidget* form);
    // The usual clear of a protocol panel: reset the form, disable the
    // filter (enableField, when given), clear the first change flag.
    void clearFilterForm(qint32* enableField);

    cProtocolFilter* boundFilter() const { return m_boundFilter; }

public slots:
    void FilterApply() { doFilterApply(); }
    void FilterClear() { doFilterClear(); }
    void FilterUpdate2UI() { doFilterUpdate2UI(); }

private:
    cProtocolFilter* m_boundFilter = nullptr;
};

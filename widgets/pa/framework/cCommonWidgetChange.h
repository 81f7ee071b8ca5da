#pragma once
// Notices any user edit on a designer form, so dialogs know when there are
// unapplied changes.
#include <QWidget>

struct PAParamHeader;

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
class QGridLayout;
class QLineEdit;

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

    // The protocol's channel count from the model, fallback where it lists none.
    static int protocolChannelsOr(int protocolCode, int fallback);

protected:
    // The channel panel in grid with channels inputs in rows; portKind 0: the
    // instrument has no port of the protocol's own, otherwise the port is
    // offered under portName and selected as port says.
    void placeChannels(QGridLayout* grid, int channels, int rows, int portKind, bool port,
                       const QString& portName);
    // The threshold panel in grid with the stored threshold, which the
    // protocol's own port (port) leaves unused.
    void placeThreshold(QGridLayout* grid, bool port, quint16 threshold);
    // At OK: the rate detection stopped, and 1 when the protocol's own port
    // (which the instrument has where hasPort) is chosen, else 0.
    int takePortChoice(bool hasPort);
    // A two-wire bus on inputs 0 (clock) and 1 (data), or on the first two
    // lines of its port: shown as stored, the port selected where port says.
    void showWirePair(bool port, int clock, int data);
    // At OK: the rate detection stopped, the port choice and the channel
    // mask (the port's or the two LA inputs') into header, the inputs into
    // clock and data. True for the port.
    bool takeWirePair(PAParamHeader& header, qint32& clock, qint32& data);
    // At OK: the threshold into both of header's thresholds.
    void takeThreshold(PAParamHeader& header);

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
    // does not apply): by default, while one of the checked entries does.
    virtual bool inputValid() const;

    // Resets the form's descendants of exactly these classes: line edits
    // cleared, combo boxes to item 0, check boxes and group boxes unchecked.
    void clearWidgets(QWidget* form);
    // The usual clear of a protocol panel: reset the form, disable the
    // filter (enableField, when given), clear the first change flag.
    void clearFilterForm(qint32* enableField);

    cProtocolFilter* boundFilter() const { return m_boundFilter; }

protected:
    // The entries whose text the panel checks as it is typed, and the check.
    virtual QList<QLineEdit*> checkedEntries() const { return {}; }
    virtual bool entryValid(const QLineEdit*) const { return true; }
    // From the panel's constructor: each checked entry is marked, red when
    // refused, as its text changes.
    void watchCheckedEntries();
    // Marks every checked entry; whether all are taken.
    bool markCheckedEntries();

public slots:
    void FilterApply() { doFilterApply(); }
    void FilterClear() { doFilterClear(); }
    void FilterUpdate2UI() { doFilterUpdate2UI(); }

private:
    cProtocolFilter* m_boundFilter = nullptr;
};

#pragma once
// The PA window's filter dock part: the protocol's filter editors per report
// list, Apply and Clear, and the filter blobs they store in the protocol
// settings. The filter models that hide the rows are the window's.
#include <QObject>

class PASubWindow;
class QWidget;

class PASubWindowFilter : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowFilter(PASubWindow* window);

    QWidget* filterWidget(int i) const { return i == 0 || i == 1 ? m_filterWidgets[i] : nullptr; }
    int filterIndex() const;
    void restoreProtocolFilter();
    void storeFilterBlob();
    void storeDisabledFilter();
    void loadFilterBlob();
    bool anyFilterEnabled();
    // The stored filter of the table (-1: the current one) is enabled.
    bool isFilterOn(int table = -1) const;
    void bindBookmarkLists(bool clearFiltered);
    void useFilteredBookmarks(int table);
    // Puts an editor into the filter dock; the one it replaces stays with
    // the window, hidden.
    void showFilterEditor(QWidget* editor);
    // The editors in the dock are the current protocol's.
    bool filterEditorsCurrent() const { return m_fFilterEditorsCurrent; }
    // The Apply button follows the editors' unapplied changes and valid input.
    void updateFilterApplyButton();
    // The protocol's parts are about to be freed: nothing keeps using them.
    void onProtocolPartsFreeing();
    bool repaintNeeded = false;

signals:
    void sig_FilterApplyClick();
    void sig_FilterClearClick();
    void sig_FilterUpdate2UI();
    void sig_FilterApplyOnly();

public slots:
    void ResetFilterSettings();
    // The dock's Apply and Clear buttons.
    void on_m_FilterApply_clicked();
    void on_m_FilterClear_clicked();
    void OnFilterApply();
    void OnFilterClear();
    void OnNeedRepiant();

private:
    // The filter editors go with every receiver of the filter signals.
    void dropFilterEditors();

    PASubWindow* w;
    QWidget* m_filterWidgets[2] = {nullptr, nullptr};
    bool m_fFilterEditorsCurrent = false;
};

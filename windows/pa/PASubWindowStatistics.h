#pragma once
// The PA window's statistics dock part: the range entries, the item chosen
// in the trees and the trees' expansion and selection per report table.
// The counts are the capture session's.
#include "engine/pa/framework/cProtocolStat.h"

#include <QList>
#include <QObject>

class PASubWindow;
class QTreeWidgetItem;

class PASubWindowStatistics : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowStatistics(PASubWindow* window);

    // Connects the dock's range entries and trees.
    void connectDock();
    // The item the Statistics List shows the records of; null without one.
    PTC_STAT* selected() { return m_selectionValid ? &m_selection : nullptr; }
    void clearSelection() { m_selectionValid = false; }
    // The trees' expansion and selection while another table is current.
    void saveTreeState(int list);
    void restoreTreeState(int list);

    void rangeToggled(bool checked);
    void rangeChanged(bool startEdit);
    void itemClicked(QTreeWidgetItem* item);
    void navigatorChanged();

private:
    struct TreeState {
        QList<bool> expanded;
        int selected = -1;
    };
    PASubWindow* w;
    PTC_STAT m_selection;
    bool m_selectionValid = false;
    TreeState m_treeState[2][2];
};

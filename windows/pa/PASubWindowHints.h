#pragma once
// The PA window's row hints: the detail text a table row shows as a tool tip
// after the pointer rests on its data cell. The tables and timers are the
// window's.
#include <QModelIndex>
#include <QObject>
#include <QString>

class PASubWindow;

class PASubWindowHints : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowHints(PASubWindow* window);

    // The pointer entered a cell of the table.
    void onTableEntered(int list, const QModelIndex& index);
    void onHintTimer(int list);
    // The hint text a hovered row gets; empty when it gets none.
    QString hintText(int list) const;
    QString lastHintText() const { return m_hintShown; }
    // A detail text as a hint: cut before its 21st line feed, then "\n...".
    static QString hintCut(const QString& text);

private:
    PASubWindow* w;
    QModelIndex m_hoverIndex[2];
    QString m_hintShown;
};

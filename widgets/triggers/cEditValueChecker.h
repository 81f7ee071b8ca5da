#pragma once
// Watches the pattern edits of a condition editor: each text is checked
// against the edit's bit width as it changes, shown red when invalid and
// black otherwise (grey while the edit is disabled), and its state is
// reported so that the dialog keeps OK disabled while any entry is invalid.
#include <QObject>
#include <QVector>

class QColor;
class QLineEdit;
class QWidget;

class cEditValueChecker : public QObject {
    Q_OBJECT
public:
    explicit cEditValueChecker(QObject* parent = nullptr);
    ~cEditValueChecker() override;

    // An edit already watched is ignored. An enabled edit is checked at once.
    void addEdit(QLineEdit* edit, int bitWidth);
    // Checks every enabled edit; a disabled one turns grey and is reported
    // valid, since it holds no entry the dialog would store.
    void checkAll();
    void removeEdit(QObject* edit);
    void removeAll();

    // text colours
    static const QColor& errorColour();
    static const QColor& normalColour();
    static const QColor& disabledColour();
    // Paints the text of w in colour, in every state of the widget.
    static void setTextColour(QWidget* w, const QColor& colour);
    // Red for an invalid entry, black otherwise.
    static void markError(QWidget* w, bool err);

signals:
    void sig_EditValueErr(QObject* pEdit, bool fErr);

public slots:
    void onTextChanged(QString strText);

private:
    struct Entry {
        QLineEdit* edit;
        quint8 bitWidth;
    };
    void check(const Entry& e);
    int find(const QObject* edit) const;

    QVector<Entry> m_edits;
};

#pragma once
// The channel-number edit of plug-in settings dialogs: digits only, or in
// letter mode a group letter and an index ("A5"), tidied when it loses focus.
#include <QLineEdit>

class VqChCEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit VqChCEdit(QWidget* parent = nullptr);

    void setLetterMode(bool on) { m_letterMode = on; }
    bool letterMode() const { return m_letterMode; }
    // Channels 0 .. limit - 1; -1 for no limit.
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }
    // The group letters the channels have: from `first`, `groups` of 32
    // channels each ("A" and "B" unless set).
    void setLetterRange(char first, int groups);

    // Whether a typed key is taken at the caret position (the key filter).
    bool acceptsKey(int key, const QString& text, int caret) const;
    // What leaving the focus makes of the text.
    QString normalised(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_letterMode = false;
    int m_limit = -1;
    char m_firstLetter = 'A';
    int m_letterGroups = 2;

    bool isGroupLetter(QChar c) const;
};

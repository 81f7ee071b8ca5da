#pragma once
// A menu entry that only shows a caption beside a line; it cannot be chosen.
#include <QWidgetAction>

class MySeparateAction : public QWidgetAction {
    Q_OBJECT
public:
    MySeparateAction(const QString& caption, QObject* parent);
    QString caption() const { return m_strCaption; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QString m_strCaption;
};

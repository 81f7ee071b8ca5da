#pragma once
// Darkens the whole area of its parent while a long operation runs, with a
// spinner in the centre and an optional status text at the bottom.
#include <QWidget>

class QtWaitingSpinner;

class VqBusyWidget : public QWidget {
    Q_OBJECT
public:
    explicit VqBusyWidget(QWidget* parent);
    ~VqBusyWidget() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    QtWaitingSpinner* spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtWaitingSpinner* m_spinner = nullptr;
    QString m_text;
};

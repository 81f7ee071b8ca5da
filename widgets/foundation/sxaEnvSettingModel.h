#pragma once
// The two-column property/value model of the Options dialog, one editor widget
// per environment setting, and the slider and folder editors it uses.
#include "widgets/foundation/SettingTableModel.h"
#include <QWidget>

#include "engine/foundation/EnvSettings.h"

class QAbstractItemView;
class QLabel;
class QSlider;
class QToolButton;
class QWheelEvent;

class sxaEnvSlider : public QWidget {
    Q_OBJECT
public:
    explicit sxaEnvSlider(QWidget* parent = nullptr);
    QSlider* slider() const { return m_slider; }
    QLabel* label() const { return m_label; }
    int value() const;
    void setValue(int v); // also updates the label

public slots:
    // Shows the slider's current value; "Default" for a negative one.
    void UpdateSliderValue(int value);

private:
    QSlider* m_slider;
    QLabel* m_label;
};

class sxaEnvDirSelector : public QWidget {
    Q_OBJECT
public:
    explicit sxaEnvDirSelector(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& folder);
    QToolButton* button() const { return m_button; }

public slots:
    void onBrowseDir();

private:
    QLabel* m_label;
    QToolButton* m_button;
};

class sxaEnvSettingModel : public cSettingTableModel {
    Q_OBJECT
public:
    explicit sxaEnvSettingModel(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Builds one editor per row as the index widget of cell (n, 1).
    void createEditors(QAbstractItemView* view) override;
    // Editors from the file; false (editors untouched) when it cannot be prepared.
    bool loadValues() override;
    void restoreDefaults() override;
    // Writes every editor's value and reloads the cache; false when the file
    // cannot be prepared or a value could not be written.
    bool saveValues() override;
    bool isChanged(int n) const;

    QWidget* editor(int n) const { return n >= 0 && n < kEnvSettingCount ? m_editors[n] : nullptr; }

signals:
    void sig_MouseWheel(QWheelEvent* event);

private:
    void setEditorValue(int n, int number, const QString& text);
    int editorNumber(int n) const;
    QString editorText(int n) const;

    QWidget* m_editors[kEnvSettingCount] = {};
    int m_loaded[kEnvSettingCount] = {};
    QString m_loadedFont;
    QString m_loadedFolder;
    QObject* m_lastPressed = nullptr;
};

#pragma once
// The "Font Settings" dialog and its table model: one row per text position
// of the waveform display, with a font-family box and a size box.
#include "widgets/foundation/SettingTableModel.h"
#include <QDialog>
#include <QFont>

#include "widgets/foundation/FontSettings.h"

namespace Ui {
class FontSettingDlg;
}

class QAbstractItemView;
class QComboBox;
class QFontComboBox;
class QTableView;

class FontSettingModel : public cSettingTableModel {
    Q_OBJECT
public:
    explicit FontSettingModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A family box in cell (n, 1) and a size box (6 to 72) in cell (n, 2).
    void createEditors(QAbstractItemView* view) override;
    // Refills the font cache from the file and shows it; false (editors
    // untouched, cache empty) when the file cannot be prepared.
    bool loadValues() override;
    // Arial 9 in every row; nothing is written.
    void restoreDefaults() override;
    // Writes every row and refills the cache; false (nothing written) when the
    // file cannot be prepared.
    bool saveValues() override;

    QFontComboBox* fontBox(int n) const;
    QComboBox* sizeBox(int n) const;

private:
    void showFont(int n, const QFont& font);
    QFont editorFont(int n) const;

    QFontComboBox* m_fontBoxes[kFontSettingCount] = {};
    QComboBox* m_sizeBoxes[kFontSettingCount] = {};
    // What each family box was set to: a family the system substitutes shows
    // under the substitute's name, and is stored under its own unless the
    // user picks another.
    QFont m_shown[kFontSettingCount];
};

class FontSettingDlg : public QDialog {
    Q_OBJECT
public:
    explicit FontSettingDlg(QWidget* parent = nullptr);
    ~FontSettingDlg() override;

    FontSettingModel* model() const { return m_model; }
    QTableView* table() const;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();

private:
    Ui::FontSettingDlg* ui;
    FontSettingModel* m_model = nullptr;
};

#pragma once
// "QSPI Configuration Editor": opened from the QSPI settings dialog's two
// Settings buttons, it edits the caller's copy of the settings words, either
// the image-restoration words (mode 0) or one user-defined QSPI profile
// stored as the format block (mode 1), the latter also loaded from and saved
// to JSON profile-set files. Save changes only the caller's copy; Cancel
// changes nothing.
#include "plugins/qspi/QspiEditorPages.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QspiCellDelegate;

class CQSPIStructuredCfgDlg : public QDialog {
public:
    enum Mode { kImageMode = 0, kUserDefineMode = 1 };
    // `words`: the caller's 32 words; `profilePath`: its 128-character path
    // (mode 1, may be null).
    CQSPIStructuredCfgDlg(const QString& dataPath, int mode, bool enabled, uint32_t* words, char* profilePath,
                          QWidget* parent = nullptr);
    ~CQSPIStructuredCfgDlg() override;

    // "Save": stores and closes, or tells what is wrong and stays open.
    void accept() override;

    // The image page.
    void applyImageMode();
    qspi::ImagePage imagePage() const;
    QRadioButton* cmdModeButton() const { return m_cmdMode; }
    QRadioButton* syncModeButton() const { return m_syncMode; }
    QLineEdit* imageEdit(int row) const { return m_imageEdits[row]; }
    QCheckBox* autoLine() const { return m_autoLine; }
    QComboBox* rgbFormat() const { return m_rgbFormat; }
    QComboBox* rgbOrder() const { return m_rgbOrder; }

    // The user-defined-format page.
    qspi::UserPage userPage() const;
    void showUserPage(const qspi::UserPage& page);
    void refreshStageFlow();
    void setCommandCount(int n);
    void applyPreset();
    void loadJson();
    void saveJson();
    bool storeUserDefineFormat();
    // Writes (or drops) an open in-place editor of either list.
    void finishCellEdit(bool write);
    // The in-place editor open in either list, or null.
    QWidget* openCellEditor() const;
    QTableWidget* commandList() const { return m_commands; }
    QTableWidget* stageList() const { return m_stages; }
    QLineEdit* profileIdEdit() const { return m_profileId; }
    QLineEdit* commandCountEdit() const { return m_count; }
    QSpinBox* commandCountSpin() const { return m_countSpin; }
    QLabel* stageFlow() const { return m_flow; }
    QLabel* preview() const { return m_preview; }
    QLabel* capacity() const { return m_capacity; }
    QLabel* pathLine() const { return m_pathLine; }
    const char* editorPath() const { return m_path; }

private:
    void buildImagePage(QWidget* page);
    void buildUserDefinePage(QWidget* page);
    void refreshCapacity();
    void showPath();
    void message(const QString& text);
    bool setEditorPath(const QString& path);

    QString m_dataPath;
    int m_mode;
    bool m_enabled;
    uint32_t* m_words;
    char* m_callerPath;
    char m_path[128];
    bool m_refreshing = false;

    QRadioButton* m_cmdMode = nullptr;
    QRadioButton* m_syncMode = nullptr;
    QLineEdit* m_imageEdits[7] = {};
    QCheckBox* m_enabledBox = nullptr;
    QCheckBox* m_autoLine = nullptr;
    QComboBox* m_rgbFormat = nullptr;
    QComboBox* m_rgbOrder = nullptr;

    QLineEdit* m_profileId = nullptr;
    QSpinBox* m_idSpin = nullptr;
    QLineEdit* m_count = nullptr;
    QSpinBox* m_countSpin = nullptr;
    QLabel* m_pathLine = nullptr;
    QTableWidget* m_commands = nullptr;
    QTableWidget* m_stages = nullptr;
    QspiCellDelegate* m_commandDelegate = nullptr;
    QspiCellDelegate* m_stageDelegate = nullptr;
    QLabel* m_flow = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_capacity = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

#pragma once
// The save-as dialog: file name, file type (capture file or one of the
// exports), the range to save and the export options. The LA variant offers
// all eleven types and a range between the buffer ends and the view's cursors;
// the PA variant the capture file only, with a range of record numbers.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class SaveAsSettingDlg : public QDialog {
    Q_OBJECT
public:
    // The range choices of an LA window: 0 the buffer start, 1..cursorCount
    // the cursors, cursorCount + 1 the buffer end.
    struct LaCursors {
        int cursorCount = 0;
    };
    static QStringList laFileTypes();

    SaveAsSettingDlg(const LaCursors& cursors, const QString& fileName, QWidget* mainWindow);
    SaveAsSettingDlg(int recordCount, const QString& fileName, QWidget* mainWindow);

    QString fileName() const;
    int fileType() const;
    // In order: a range given backwards is swapped.
    int rangeStart() const;
    int rangeEnd() const;
    // SAVE_AS_OPTION bits of the check boxes.
    int optionBits() const;

    void setFileName(const QString& name);
    void setFileType(int type);
    void setRange(int start, int end);
    void setOptionBits(int bits);
    bool isPaVariant() const { return m_pa; }

private:
    void build(const QString& fileName);

    bool m_pa;
    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QSpinBox* m_start = nullptr;
    QSpinBox* m_end = nullptr;
    QCheckBox* m_checks[5] = {};
};

#pragma once
// "Math Settings": formulas built from the capture's labels into a Math
// List, stored under a configuration name in "VqMath.txt", and the settings
// words of the math channel: the dialog of vqmath::kSettings (radix, bit
// order, shift mode, colours, range) in its sections, with hooks for the
// formula builder, the configuration list and what they store (the chosen
// configuration and formula, the operator and the condition on the result).
// Only a successful OK writes the file and the record.
#include "plugins/math/MathConfigFile.h"
#include "widgets/plugins/DeclaredBoxesDlg.h"

#include <string>
#include <vector>

class QListWidget;

class CMathDlg : public DeclaredBoxesDlg {
public:
    explicit CMathDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings export: the defaults straight into the record.
    static void loadDefaults(DecodeDataSetting* context);

    void onOperator();
    void onCondition();
    void onEqual();
    void onAddToOperand();
    void onDeleteItem();
    void onImport();
    void onDeleteConfiguration();
    // The first step of OK: checks the name, merges the Math List into the
    // configuration list and writes the file; false keeps the dialog open.
    bool saveConfiguration();
    void accept() override;

    // The condition value as OK reads it; *hex tells which form it took.
    static int64_t parseConditionValue(const QString& text, bool* hex);

    QComboBox* operand1() const { return m_operand1; }
    QComboBox* operand2() const { return m_operand2; }
    QPushButton* operatorButton() const { return m_operator; }
    QPushButton* equalButton() const { return m_equal; }
    QListWidget* mathList() const { return m_mathList; }
    QPushButton* addToOperandButton() const { return m_addToOperand; }
    QPushButton* deleteItemButton() const { return m_deleteItem; }
    QCheckBox* invertBitOrder() const;
    QComboBox* shiftMode() const;
    QRadioButton* radix(int i) const;
    CColorPicker* resultColour() const;
    CColorPicker* conditionColour() const;
    QComboBox* from() const;
    QComboBox* to() const;
    QPushButton* conditionButton() const { return m_conditionButton; }
    QLineEdit* conditionValue() const { return m_conditionValue; }
    QListWidget* configureList() const { return m_configureList; }
    QLineEdit* configureName() const { return m_name; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* deleteButton() const { return m_delete; }
    int currentConfiguration() const { return m_current; }
    const std::vector<vqmath::MathConfiguration>& configurations() const { return m_list; }

    static QTranslator* translator();

protected:
    void storeHook(const std::vector<int32_t>& values) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label(const char* english);

    void loadConfigurationList();
    void loadFileLayoutSettings();
    void showConfiguration(int index, int selected);
    void fillConfigureList();
    void addMathItem(const std::string& item);
    void setListButtons(bool enabled);

    std::vector<vqplugin::LabelRecord> m_records;
    int m_operatorIndex = 0;
    int m_conditionIndex = 2;
    int m_current = -1;
    std::vector<vqmath::MathConfiguration> m_list;
    // The list holds the file's configurations (read when the dialog opened
    // or, at the latest, before saving merges into it).
    bool m_listRead = false;

    QComboBox* m_operand1;
    QComboBox* m_operand2;
    QPushButton* m_operator;
    QPushButton* m_equal;
    QListWidget* m_mathList;
    QPushButton* m_addToOperand;
    QPushButton* m_deleteItem;
    QPushButton* m_conditionButton;
    QLineEdit* m_conditionValue;
    QListWidget* m_configureList;
    QLineEdit* m_name;
    QPushButton* m_import;
    QPushButton* m_delete;
    QWidget* m_icons[3];
};

#pragma once
// The base of the protocol condition editors: a form the dialog shows in its
// condition area for one condition object, whose pattern edits are checked
// as they change (an invalid one holds the dialog's OK back through the
// owner) and which writes its entries into the owner and reads them back.
// A protocol's editor derives from it, builds its fields and keeps only how
// they map onto its condition.
#include "engine/triggers/cTrigObj.h"
#include "widgets/foundation/FormControls.h"
#include "widgets/triggers/TrigObjEditorPane.h"
#include "widgets/triggers/cEditValueChecker.h"

#include <initializer_list>
#include <utility>

class TrigObjEditorWidget : public TrigObjEditorPane {
    Q_OBJECT
public:
    ~TrigObjEditorWidget() override;

    virtual void clearFields() = 0;
    // The entries into the owning condition (marked set), and back.
    virtual void saveToCondition() = 0;
    virtual void loadFromCondition() = 0;

    void commitToOwner() override { saveToCondition(); }
    void clearValue() override { clearFields(); }
    void loadFromOwner() override { loadFromCondition(); }

    // Every Owner condition built from now on gets an Editor.
    template <class Owner, class Editor> static void installFor() {
        Owner::setEditorFactory([](cTrigObj* owner) -> cTrigObjEditor* {
            auto* o = qobject_cast<Owner*>(owner);
            return o ? new Editor(o) : nullptr;
        });
    }

    // A pattern of width bits as its edit shows it ('X' for a bit not
    // compared), and the value and care bits of an edit's text: an empty or
    // unreadable text leaves every bit don't care.
    static QString patternText(quint32 value, quint32 care, int width);
    static void readPattern(const QString& text, int width, quint32* value, quint32* care);
    template <class T> static void readPattern(const QString& text, int width, T* value, T* care) {
        quint32 v = 0, c = 0;
        readPattern(text, width, &v, &c);
        *value = T(v);
        *care = T(c);
    }

protected:
    // A "Form" in Arial 9 without a help button; with its name and size.
    explicit TrigObjEditorWidget(QWidget* parent);
    TrigObjEditorWidget(const char* objectName, int width, int height, QWidget* parent);
    // Eight byte edits ("Byte 1" .. "Byte 8", edData_Value1 ..) in two
    // columns of group; the grid is returned for the caller to place.
    static QGridLayout* makeByteEdits(QWidget* group, QLineEdit* edits[8]);
    // Four data-byte edits (edData_Value1 ..) side by side in group, each
    // centred over its offset label (lbD0 ..); the grid is returned for the
    // caller to place.
    static QGridLayout* makeOffsetByteEdits(QWidget* group, QLineEdit* edits[4], QLabel* labels[4]);
    // With a fixed offset the four labels show offset .. offset + 3 and the
    // offset controls are enabled; else the labels are hidden and the
    // controls disabled.
    static void showByteOffsets(QLabel* const labels[4], int offset, bool fixed,
                                std::initializer_list<QWidget*> controls);
    // A data group's "Any Offset" / "Fixed Offset" choice: the two radios,
    // the offset box (0..maxOffset) and its unit label, made in group for
    // the caller to place; addOffsetRows also puts them in column, the
    // radios side by side above the box and its label.
    struct OffsetChoice {
        QRadioButton** any;
        QRadioButton** fixed;
        QSpinBox** offset;
        QLabel** unit;
    };
    static void makeOffsetChoice(QWidget* group, int maxOffset, const QString& unit,
                                 const OffsetChoice& into);
    static void addOffsetRows(QVBoxLayout* column, QWidget* group, int maxOffset, const OffsetChoice& into);
    // The checker's verdicts go to owner, which passes them to the dialog.
    void reportTo(cTrigObj* owner);

    cEditValueChecker m_checker;
};

// The editor of Owner conditions, derived from Base: it keeps its owner, and
// install() makes an Editor the editor of every Owner condition built from
// now on.
template <class Owner, class Editor, class Base = TrigObjEditorWidget> class TrigObjEditorOf : public Base {
public:
    static void install() { TrigObjEditorWidget::installFor<Owner, Editor>(); }

    // The editor's saveTo and loadFrom over its condition; an editor without
    // one does nothing.
    void saveToCondition() override {
        if (m_pOwner)
            static_cast<Editor*>(this)->saveTo(*m_pOwner);
    }
    void loadFromCondition() override {
        if (m_pOwner)
            static_cast<Editor*>(this)->loadFrom(*m_pOwner);
    }

protected:
    template <class... Args>
    explicit TrigObjEditorOf(Owner* owner, Args&&... args)
        : Base(std::forward<Args>(args)...), m_pOwner(owner) {}

    Owner* m_pOwner;
};

// Declares in a protocol's condition editor what every editor writes: its
// constructor over its condition, clearFields, and its entries into the
// condition (marked set) and back.
#define SXA_TRIG_EDITOR_OPERATIONS(Editor, Owner)                                                            \
    explicit Editor(Owner* owner, QWidget* parent = nullptr);                                                \
    void clearFields() override;                                                                             \
    void saveTo(Owner& o);                                                                                   \
    void loadFrom(const Owner& o)

// f(condition, editor) for each condition model holds (0..7); the editor is
// null where the condition has none of class Editor.
template <class Editor, class Model, class F> void eachTrigCondition(const Model* model, F f) {
    for (int i = 0; model && i < cTrigObj::kFirstCounter; ++i)
        if (auto* o = model->condition(i))
            f(o, dynamic_cast<Editor*>(o->editor()));
}

/*
 * Checks the settings table model together with the editors it places in a table view. Values go
 * from the file to the cache, from there into the editors with loadValues(), and back to both with
 * saveValues(). The tests follow that path, then look at the slider's label and at who receives
 * the wheel. Editors are fetched by setting number, which is also the row in the table.
 */
#include "EnvFixture.h"

#include "widgets/foundation/sxaEnvSettingModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QWheelEvent>

namespace {

class EnvSettingModelTest : public EnvFixture {
protected:
    void SetUp() override {
        // The base comes first: it creates the temporary folder and fills the settings cache that
        // the model's values come from.
        EnvFixture::SetUp();
        model = new sxaEnvSettingModel(&view);
        view.setModel(model);
        // Needs the model set on the view, since the editors become index widgets of its value
        // column.
        model->createEditors(&view);
    }
    template <class T> T* ed(int n) { return qobject_cast<T*>(model->editor(n)); }

    QTableView view;
    sxaEnvSettingModel* model = nullptr;
};

TEST_F(EnvSettingModelTest, TableShape) {
    EXPECT_EQ(model->rowCount(), 27);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->data(model->index(23, 0)).toString(),
              "Max. Logic Analyzer Cursor Measurement Tab Count");
    // The value column gives no text of its own; the editor widget lying over the cell shows the
    // value.
    EXPECT_FALSE(model->data(model->index(23, 1)).isValid());
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::EditRole).isValid());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Property");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(model->headerData(3, Qt::Vertical, Qt::FontRole).value<QFont>().family(), "Arial");
    EXPECT_EQ(model->settingsFilePath(), settingsFile);

    ASSERT_NE(ed<QComboBox>(24), nullptr);
    EXPECT_EQ(ed<QComboBox>(24)->count(), 7);
    EXPECT_EQ(ed<QComboBox>(24)->itemText(6), "65536");
    EXPECT_EQ(ed<QSpinBox>(23)->minimum(), 3);
    EXPECT_EQ(ed<QSpinBox>(23)->maximum(), 10);
    EXPECT_EQ(ed<sxaEnvSlider>(19)->slider()->maximum(), 15);
    EXPECT_NE(ed<QCheckBox>(4), nullptr);
    EXPECT_NE(ed<sxaEnvDirSelector>(1), nullptr);
    EXPECT_EQ(view.indexWidget(model->index(0, 1)), model->editor(0));
}

TEST_F(EnvSettingModelTest, LoadEditSaveAndDefaults) {
    storeSettings("[Default Label Height]\r\n120;\r\n[Waveform Display Type]\r\n2;\r\n"
                  "[Load Last Environment on Software Start]\r\n1;\r\n");
    // storeSettings() refreshes only the cache; this call brings the values into the editors that
    // SetUp() made.
    ASSERT_TRUE(model->loadValues());
    EXPECT_EQ(ed<sxaEnvSlider>(0)->value(), 120);
    EXPECT_EQ(ed<sxaEnvSlider>(0)->label()->text(), "120");
    EXPECT_EQ(ed<QComboBox>(2)->currentIndex(), 2);
    EXPECT_TRUE(ed<QCheckBox>(4)->isChecked());
    EXPECT_EQ(ed<sxaEnvDirSelector>(1)->text(), workDir);
    // Freshly loaded editors match the stored values, so no row may count as changed, including
    // those whose key is absent from the file.
    for (int n = 0; n < 27; ++n)
        EXPECT_FALSE(model->isChanged(n)) << n;

    ed<QComboBox>(2)->setCurrentIndex(1);
    ed<QSpinBox>(23)->setValue(7);
    EXPECT_TRUE(model->isChanged(2));
    EXPECT_TRUE(model->isChanged(23));
    EXPECT_FALSE(model->isChanged(0));
    // One past the last row, 26: answered with false.
    EXPECT_FALSE(model->isChanged(27));
    ASSERT_TRUE(model->saveValues());
    EXPECT_EQ(getEnvSetting(2), QVariant(1)); // the cache follows the file
    EXPECT_EQ(getEnvSetting(23), QVariant(7));
    EXPECT_EQ(getEnvSetting(0), QVariant(120));
    // The file written above had no such key, so saving also writes entries that were neither
    // stored nor edited.
    EXPECT_TRUE(settingsBytes().contains("[Working Directory]\r\n" + workDir.toUtf8() + ";\r\n"));

    // Touches the editors only: the slider goes from 120 to 45 while the cache still holds 120.
    model->restoreDefaults();
    EXPECT_EQ(ed<sxaEnvSlider>(0)->value(), 45);
    EXPECT_EQ(ed<QComboBox>(24)->currentIndex(), 2);
    EXPECT_FALSE(ed<QCheckBox>(4)->isChecked());
    EXPECT_EQ(getEnvSetting(0), QVariant(120)); // nothing written
}

TEST_F(EnvSettingModelTest, SliderLabelShowsDefaultForNegative) {
    // Setting 8 accepts -1 as its lowest value, and the label shows that as a word instead of a
    // number.
    sxaEnvSlider* s = ed<sxaEnvSlider>(8);
    s->setValue(-1);
    EXPECT_EQ(s->label()->text(), "Default");
    // Moves the inner slider directly, so the label can follow only if it is connected to the
    // slider's signal.
    s->slider()->setValue(0); // through the value-changed signal
    EXPECT_EQ(s->label()->text(), "0");
}

TEST_F(EnvSettingModelTest, WheelChangesOnlyTheEditorLastClicked) {
    view.resize(600, 800);
    view.show();
    QComboBox* combo = ed<QComboBox>(2);
    // A middle entry, so that a wheel step has somewhere to go and a changed index would show.
    combo->setCurrentIndex(1);
    int scrolled = 0;
    QObject::connect(model, &sxaEnvSettingModel::sig_MouseWheel, [&](QWheelEvent*) { ++scrolled; });
    auto wheel = [&] {
        QWheelEvent ev(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        return QApplication::sendEvent(combo, &ev);
    };
    // Before any click the wheel is passed on through the model's signal, and the combo box stays
    // at 1.
    wheel();
    EXPECT_EQ(scrolled, 1);
    EXPECT_EQ(combo->currentIndex(), 1);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(combo, &press);
    // The press may open the drop-down list; closing it lets the next wheel event act on the combo
    // box itself.
    combo->hidePopup();
    wheel();
    // Still 1: after the click the combo box uses the wheel itself and the signal is not sent
    // again.
    EXPECT_EQ(scrolled, 1);
    EXPECT_NE(combo->currentIndex(), 1);
}

} // namespace

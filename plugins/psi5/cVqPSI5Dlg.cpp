/*
 * Adds to the dialog built from kSettings what depends on other controls: whether the custom time
 * is enabled, the data-bit list of the chosen version and the size of Region A. Controls are
 * looked up by the names of their settings rows, so the base class must have made them first.
 * Changes of version, data bits, split or region sizes end in updateRegions, which works out
 * Region A afresh from what is shown.
 */
#include "plugins/psi5/cVqPSI5Dlg.h"

#include "plugins/psi5/Psi5Settings.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace psi5;

namespace {
// 4 and 12 are the places, counted from 0, of the bitRate and split rows in kPsi5SettingRows,
// where the groups begin; a row put in before them shifts both.
constexpr Gen2Groups kPsi5Groups = {{"Startup", "Payload Regions", nullptr}, {4, 12, 0}, false};
constexpr const char* kRegionNames[4] = {"messaging", "frameCtrl", "status", "regionB"};
} // namespace

cVqPSI5Dlg::cVqPSI5Dlg(vqplugin::DecodeParams* params, QWidget* parent)
    : DeclaredGen2Dlg(params, psi5::kSettings, kPsi5Groups, nullptr, parent) {
    setObjectName(QStringLiteral("cVqPSI5Dlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));

    // Region A, what the others leave, under the regions' lists.
    QWidget* regions = regionList(3)->parentWidget();
    auto* grid = static_cast<QGridLayout*>(regions->layout());
    const int row = grid->rowCount();
    m_regionA = new QLabel(QStringLiteral("10"), regions);
    m_regionA->setObjectName(QStringLiteral("regionA"));
    grid->addWidget(new QLabel(QStringLiteral("Region A"), regions), row, 0);
    grid->addWidget(m_regionA, row, 1);

    connect(bitRate(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { customTime()->setEnabled(i == kRateCustom); });
    // A count the new list lacks falls to its first item: 28 becomes 8 on changing to V1.3. The
    // refill is silent, so updateRegions is called here.
    connect(version(), QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int v) {
        int count = shownDataBits();
        if (count <= 0)
            count = 10;
        fillDataBits(v, count);
        updateRegions();
    });
    for (int i = 0; i < 4; ++i)
        connect(regionList(i), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this] { updateRegions(); });
    connect(dataBits(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { updateRegions(); });
    // clicked is not sent when code sets the box, so ownControlsShown must update the regions
    // itself.
    connect(split(), &QCheckBox::clicked, this, [this] { updateRegions(); });
    ownControlsShown();
}

QStringList cVqPSI5Dlg::dataBitList(int version) {
    QStringList l;
    if (version == 0) {
        for (int n : {8, 10, 16, 20, 24})
            l << QString::number(n);
    } else {
        for (int n = 10; n <= 28; ++n)
            l << QString::number(n);
    }
    return l;
}

void cVqPSI5Dlg::fillDataBits(int version, int count) {
    // clear and addItems change the current index, and without the block updateRegions would run
    // on a half-filled list.
    const QSignalBlocker quiet(dataBits());
    dataBits()->clear();
    dataBits()->addItems(dataBitList(version));
    const int i = dataBits()->findText(QString::number(count));
    dataBits()->setCurrentIndex(i >= 0 ? i : 0);
}

int cVqPSI5Dlg::shownDataBits() const {
    return dataBits()->currentText().toInt();
}

// The block's or the defaults' values are in the controls: the data-bit list
// of their version, and what depends on the choices.
void cVqPSI5Dlg::ownControlsShown() {
    // The stored number is used and not the text shown, since the declared list starts at 10 and a
    // V1.3 count of 8 is not in it.
    fillDataBits(version()->currentIndex(), storedValue("dataBits"));
    customTime()->setEnabled(bitRate()->currentIndex() == kRateCustom);
    updateRegions();
}

// Region A may go below 0: 10 data bits less 2, 4, 2 and 12 is -10, which is shown with a note,
// and psi5Regions then leaves the data unsplit.
void cVqPSI5Dlg::updateRegions() {
    if (!m_regionA)
        return; // still being built
    const bool on = split()->isChecked();
    int used = regionList(0)->currentIndex() == 1 ? 2 : 0;
    for (int i = 0; i < 4; ++i) {
        regionList(i)->setEnabled(on);
        if (i > 0)
            used += regionList(i)->currentText().toInt();
    }
    const int a = shownDataBits() - used;
    m_regionA->setText(a < 0 ? QStringLiteral("%1  (exceeds # data bits)").arg(a) : QString::number(a));
}

QComboBox* cVqPSI5Dlg::regionList(int i) const {
    return findChild<QComboBox*>(QLatin1String(kRegionNames[i]));
}

// The controls the tests and the hooks reach, by their object names.
#define PSI5_CONTROL(Type, name)                                                                             \
    Type* cVqPSI5Dlg::name() const {                                                                         \
        return findChild<Type*>(QStringLiteral(#name));                                                      \
    }
// The accessor's name is also the object name, matched at run time: if it differs from the row's
// name, findChild returns null.
PSI5_CONTROL(QComboBox, bitRate)
PSI5_CONTROL(QComboBox, dataBits)
PSI5_CONTROL(QComboBox, errorCheck)
PSI5_CONTROL(QLineEdit, customTime)
PSI5_CONTROL(QComboBox, tolerance)
PSI5_CONTROL(QComboBox, polarity)
PSI5_CONTROL(QComboBox, manchester)
PSI5_CONTROL(QComboBox, version)
PSI5_CONTROL(QCheckBox, split)
#undef PSI5_CONTROL

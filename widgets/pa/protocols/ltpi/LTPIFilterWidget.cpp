/*
 * Builds the LTPI filter panel in code and converts its check boxes to and from a bit mask in the
 * filter blob. The filter's report number, read once in the constructor, picks the set of boxes,
 * the blob field that takes the mask and whether there is a direction list. applyFilter() and
 * showFilter() are mirror images, so a change to one needs the same change in the other.
 */
#include "widgets/pa/protocols/ltpi/LTPIFilterWidget.h"

#include "engine/pa/protocols/ltpi/cLTPIFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QVector>

namespace {
// A name's place in its list is its bit in the stored mask: "GPIO" is entry 6 and so 0x40.
// Reordering the names would change what stored filters mean.
const char* const kChannelNames[] = {"I2C0", "I2C1", "I2C2",  "I2C3", "I2C4",
                                     "I2C5", "GPIO", "UART0", "UART1"};
const char* const kFrameNames[] = {"Link Detect", "Link Speed",  "Advertise",    "Configure",
                                   "Accept",      "Default I/O", "Default Data", "Unknown/OEM"};
} // namespace

namespace Ui {
class LTPIFilterWidget {
public:
    QVector<QCheckBox*> boxes;
    // Stays null on the tunnel panel, so code that serves both panels tests it or m_secondary
    // first.
    QComboBox* direction = nullptr;
    QRadioButton* showChecked = nullptr;
    QRadioButton* hideChecked = nullptr;

    void setupUi(::LTPIFilterWidget* panel) {
        const bool secondary = panel->isSecondary();
        auto* v = new QVBoxLayout(panel);
        auto* items =
            new QGroupBox(secondary ? QObject::tr("Tunneled Channels") : QObject::tr("Frame Types"), panel);
        items->setObjectName(QStringLiteral("gbItems"));
        auto* grid = new QGridLayout(items);
        const char* const* names = secondary ? kChannelNames : kFrameNames;
        // These counts must match the lengths of the two name lists, which the loop indexes
        // without any other check.
        const int count = secondary ? 9 : 8;
        for (int i = 0; i < count; ++i) {
            auto* box = new QCheckBox(QObject::tr(names[i]), items);
            box->setObjectName(QStringLiteral("ckItem%1").arg(i));
            box->setChecked(true);
            // Two boxes to a row: item 5 goes to row 2, column 1.
            grid->addWidget(box, i / 2, i % 2);
            boxes << box;
        }
        v->addWidget(items);
        if (!secondary) {
            auto* dir = new QGroupBox(QObject::tr("Direction"), panel);
            auto* dl = new QVBoxLayout(dir);
            direction = new QComboBox(dir);
            direction->setObjectName(QStringLiteral("cbDirection"));
            direction->addItems({QObject::tr("Both"), QObject::tr("Tx only"), QObject::tr("Rx only")});
            dl->addWidget(direction);
            v->addWidget(dir);
        }
        auto* mode = new QGroupBox(QObject::tr("Mode"), panel);
        auto* ml = new QVBoxLayout(mode);
        showChecked = new QRadioButton(QObject::tr("Show only checked"), mode);
        showChecked->setObjectName(QStringLiteral("rbShowChecked"));
        hideChecked = new QRadioButton(QObject::tr("Hide checked"), mode);
        hideChecked->setObjectName(QStringLiteral("rbHideChecked"));
        showChecked->setChecked(true);
        ml->addWidget(showChecked);
        ml->addWidget(hideChecked);
        v->addWidget(mode);
        v->addStretch();
    }
};
} // namespace Ui

LTPIFilterWidget::LTPIFilterWidget(cLTPIFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent), m_secondary(filter && filter->report() == 1) {
    setObjectName(QStringLiteral("LTPIFilterWidget"));
    // setupUi() asks isSecondary(), which works because m_secondary is set in the initializer
    // list, before this body runs.
    m_ui->setupUi(this);
    // The stored filter is shown before the widgets are watched, so filling them does not count as
    // a user's change.
    doFilterUpdate2UI();
    watchWidgets(this);
}

bool LTPIFilterWidget::applyFilter() {
    LTPIFilterBlob& f = m_filter->blob();
    quint32 mask = 0;
    int checked = 0;
    for (int i = 0; i < m_ui->boxes.size(); ++i)
        if (m_ui->boxes[i]->isChecked()) {
            mask |= 1u << i;
            ++checked;
        }
    const bool show = m_ui->showChecked->isChecked();
    f.showChecked = show ? 1 : 0;
    int direction = 0;
    if (m_secondary) {
        f.channels = mask;
    } else {
        direction = m_ui->direction->currentIndex();
        f.frameTypes = mask;
        f.direction = direction;
    }
    // The panel's neutral state is every box checked, "Both" and "Show only checked", which lets
    // everything through and turns the filter off. One box cleared, one direction chosen or "Hide
    // checked" makes it active.
    const bool active = checked < m_ui->boxes.size() || direction != 0 || !show;
    f.active = active ? 1 : 0;
    // Only the enable word's low byte is the panel's.
    f.header.enable = (f.header.enable & ~0xFF) | (active ? 1 : 0);
    return true;
}

void LTPIFilterWidget::showFilter() {
    const LTPIFilterBlob& f = m_filter->blob();
    const quint32 mask = m_secondary ? f.channels : f.frameTypes;
    for (int i = 0; i < m_ui->boxes.size(); ++i)
        m_ui->boxes[i]->setChecked((mask >> i) & 1);
    // A stored direction the filter does not know filters none: "Both".
    if (m_ui->direction)
        m_ui->direction->setCurrentIndex(f.direction == 1 || f.direction == 2 ? f.direction : 0);
    // The checked button of an exclusive group ignores setChecked(false), so both are set:
    // whichever call passes true does the switch.
    m_ui->showChecked->setChecked(f.showChecked != 0);
    m_ui->hideChecked->setChecked(f.showChecked == 0);
}

void LTPIFilterWidget::doFilterClear() {
    for (QCheckBox* box : m_ui->boxes)
        box->setChecked(true);
    if (m_ui->direction)
        m_ui->direction->setCurrentIndex(0);
    m_ui->showChecked->setChecked(true);
    if (m_filter) {
        LTPIFilterBlob& f = m_filter->blob();
        // The filter is turned off by its flags alone; the stored mask, direction and mode stay in
        // the blob until the next applyFilter().
        f.active = 0;
        f.header.enable &= ~0xFF;
    }
    // Comes last, because setting the controls above can mark the panel as changed.
    m_changed = false;
}

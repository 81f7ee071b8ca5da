/*
 * Edits line colours and axis ranges on copies held in m_lines and m_range. The constructor builds
 * the form, picks a time unit, fills the controls from its arguments and connects the signals
 * last. The combo box slots swap the visible fields, and a colour choice goes straight into
 * m_lines. Axis input reaches m_range only in on_pbOK_clicked, which may refuse it and keep the
 * dialog open. After acceptance the caller reads lineSetting() and rangeSetting(). m_unit ties the
 * number in the period field to picoseconds.
 */
#include "VqGraphicSettingDlg.h"

#include "engine/foundation/Formatting.h"
#include "widgets/foundation/vQMessageBox.h"
#include "widgets/resources/MainIcons.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Picoseconds in one unit, as 1000 to the power of the unit number: unit 1 gives 1000 (ns), unit 4
// gives 10^12 (s).
quint64 unitScale(int unit) {
    quint64 s = 1;
    for (int i = 0; i < unit; ++i)
        s *= 1000;
    return s;
}
} // namespace

QString VqGraphicSettingDlg::unitName(int unit) {
    return timeUnitName(unit);
}

// Creates widgets and layouts only. The constructor calls this first because its later steps fill
// and connect these widgets. Each widget ends up with a parent, so Qt deletes it with the dialog.
void VqGraphicSettingDlg::buildForm(const QString& yUnit) {
    setObjectName(QStringLiteral("VqGraphicSettingDlg"));
    setWindowTitle(tr("Graphic Settings"));
    resize(350, 433);
    setMinimumWidth(350);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QFont arial(QStringLiteral("Arial"), 10);
    arial.setWeight(QFont::Normal);
    setFont(arial);

    auto* verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // The layout holds the dialog at its size hint, so it shrinks and grows as the slots hide and
    // show fields.
    verticalLayout_2->setSizeConstraint(QLayout::SetFixedSize);

    groupBox = new QGroupBox(tr("Line Display Setting"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setMinimumWidth(325);
    auto* verticalLayout = new QVBoxLayout(groupBox);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    cbModelSel = new QComboBox(groupBox);
    cbModelSel->setObjectName(QStringLiteral("cbModelSel"));
    verticalLayout->addWidget(cbModelSel);
    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label_2 = new QLabel(tr("Line Color"), groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    bnColorSel = new QPushButton(groupBox);
    bnColorSel->setObjectName(QStringLiteral("bnColorSel"));
    bnColorSel->setIconSize(QSize(80, 20));
    QFont plain;
    plain.setPointSize(10);
    bnColorSel->setFont(plain);
    horizontalLayout->addWidget(label_2);
    horizontalLayout->addWidget(bnColorSel);
    verticalLayout->addLayout(horizontalLayout);
    auto* horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    label = new QLabel(tr("Line Width"), groupBox);
    label->setObjectName(QStringLiteral("label"));
    spLineWidth = new QSpinBox(groupBox);
    spLineWidth->setObjectName(QStringLiteral("spLineWidth"));
    // The range also acts on stored widths: a line that has been shown gets its width back from
    // this box, so 0 returns as 1 and 15 as 10.
    spLineWidth->setRange(1, 10);
    horizontalLayout_2->addWidget(label);
    horizontalLayout_2->addWidget(spLineWidth);
    verticalLayout->addLayout(horizontalLayout_2);
    verticalLayout_2->addWidget(groupBox);

    groupBox_2 = new QGroupBox(tr("X Axis"), this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* gridLayout_2 = new QGridLayout(groupBox_2);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    cbViewRange = new QComboBox(groupBox_2);
    cbViewRange->setObjectName(QStringLiteral("cbViewRange"));
    edXRange = new QLineEdit(groupBox_2);
    edXRange->setObjectName(QStringLiteral("edXRange"));
    lbXRangeUnit = new QLabel(tr("Point(s)"), groupBox_2);
    lbXRangeUnit->setObjectName(QStringLiteral("lbXRangeUnit"));
    bnXRangeUnit = new QPushButton(QStringLiteral("ns"), groupBox_2);
    bnXRangeUnit->setObjectName(QStringLiteral("bnXRangeUnit"));
    gridLayout_2->addWidget(cbViewRange, 0, 0);
    gridLayout_2->addWidget(edXRange, 2, 0);
    // Label and button sit side by side in row 2, but on_XAxisRangeSelChanged shows at most one of
    // them: the label for points, the button for a period.
    gridLayout_2->addWidget(lbXRangeUnit, 2, 1);
    gridLayout_2->addWidget(bnXRangeUnit, 2, 2);
    verticalLayout_2->addWidget(groupBox_2);

    groupBox_3 = new QGroupBox(tr("Y Axis"), this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    auto* verticalLayout_3 = new QVBoxLayout(groupBox_3);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    cbYRange = new QComboBox(groupBox_3);
    cbYRange->setObjectName(QStringLiteral("cbYRange"));
    verticalLayout_3->addWidget(cbYRange);
    // Builds one indented line of label, spin box and unit below the combo box. The widgets go out
    // through pointers to the members, because on_YAxisRangeSelChanged later shows and hides each
    // of them.
    auto row = [&](const char* name, const QString& text, QLabel** lb, QDoubleSpinBox** sp, QLabel** unit,
                   const char* lbName, const char* spName, const char* unitName) {
        auto* h = new QHBoxLayout();
        h->setObjectName(QLatin1String(name));
        h->setContentsMargins(50, 0, 0, 0);
        *lb = new QLabel(text, groupBox_3);
        (*lb)->setObjectName(QLatin1String(lbName));
        *sp = new QDoubleSpinBox(groupBox_3);
        (*sp)->setObjectName(QLatin1String(spName));
        *unit = new QLabel(yUnit, groupBox_3);
        (*unit)->setObjectName(QLatin1String(unitName));
        h->addWidget(*lb);
        h->addWidget(*sp);
        h->addWidget(*unit);
        verticalLayout_3->addLayout(h);
    };
    row("horizontalLayout_3", tr("Maximum"), &lbYMax, &spYMax, &lbYMax_Unit, "lbYMax", "spYMax",
        "lbYMax_Unit");
    row("horizontalLayout_4", tr("Minimum"), &lbYMin, &spYMin, &lbYMin_Unit, "lbYMin", "spYMin",
        "lbYMin_Unit");
    verticalLayout_2->addWidget(groupBox_3);

    auto* horizontalLayout_5 = new QHBoxLayout();
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    initMainIconResources();
    pbOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_OK.png")), tr("OK"), this);
    pbOK->setObjectName(QStringLiteral("pbOK"));
    pbCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png")), tr("Cancel"), this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    horizontalLayout_5->addWidget(pbOK);
    horizontalLayout_5->addWidget(pbCancel);
    verticalLayout_2->addLayout(horizontalLayout_5);
    pbOK->setDefault(true);
}

// The order of the steps matters: m_unit and m_range must be set before the X axis slot formats
// the period, and the signals are connected only once the controls hold their starting values.
VqGraphicSettingDlg::VqGraphicSettingDlg(const QList<GraphicLineSetting>& lines, const QStringList& names,
                                         const QString& yUnit, const GraphicRangeSetting& range,
                                         QWidget* parent)
    : QDialog(parent) {
    // 1.
    buildForm(yUnit);
    m_currentLine = -1;
    // 2. The largest unit, up to s, in which the period is whole.
    m_unit = 1;
    // Counts in whole ns, the smallest unit offered. 5,000,000 ps gives 5000, which divides once
    // by 1000 and selects us; 2,500,000 ps gives 2500 and stays in ns. Anything below 1 ns is
    // treated as 1.
    quint64 b = range.period / 1000;
    if (b == 0)
        b = 1;
    while (b != 0 && b % 1000 == 0 && m_unit < 4) {
        ++m_unit;
        b /= 1000;
    }
    // 3.
    bnXRangeUnit->setText(unitName(m_unit));
    // Must precede the setValue calls below, since a spin box starts with the range 0 to 99.99 and
    // would clamp negative or larger limits.
    spYMax->setRange(-1000, 1000);
    spYMin->setRange(-1000, 1000);
    cbViewRange->addItems(
        {tr("View All"), tr("View Last Point(s)"), tr("View Last Period"), tr("View Selected Range")});
    cbYRange->addItems({tr("Auto Scale"), tr("User Defined")});
    // 4.
    m_lines = lines;
    m_names = names;
    m_range = range;
    // There may be more names than line settings; the extra entries get a swatch of an invalid
    // colour, and the slots ignore them.
    for (int i = 0; i < m_names.size(); ++i)
        cbModelSel->addItem(graphicSwatchIcon(i < m_lines.size() ? m_lines[i].colour : QColor()), m_names[i]);
    // 5.
    colourMenu = new QMenu(this);
    colourMenu->setStyleSheet(
        QStringLiteral("icon-size: 80px 20px;height: %1px; width: %2px;").arg(405).arg(84));
    // Actions are added in palette order, because onbnColorMenu_clicked uses an action's position
    // as its palette index.
    for (int k = 0; k < kGraphicPaletteSize; ++k)
        colourMenu->addAction(graphicColourBarIcon(graphicPalette(k)), QString());
    bnColorSel->setMenu(colourMenu);
    connect(colourMenu, &QMenu::triggered, this, &VqGraphicSettingDlg::onbnColorMenu_clicked);
    // 6.
    if (range.yMode == 1) {
        spYMax->setValue(range.yMax);
        spYMin->setValue(range.yMin);
    } else {
        // With automatic scaling the limits passed in are not shown; switching to user-defined
        // starts from -10 to 10.
        spYMax->setValue(10);
        spYMin->setValue(-10);
    }
    // 7.
    cbViewRange->setCurrentIndex(qBound(0, range.xMode, 3));
    cbYRange->setCurrentIndex(range.yMode != 0 ? 1 : 0);
    // Called by hand because the signals are not connected yet; otherwise fields of the other
    // modes would be visible at the start.
    on_XAxisRangeSelChanged(cbViewRange->currentIndex());
    on_YAxisRangeSelChanged(cbYRange->currentIndex());
    // 8. The width is carried along but not edited.
    label->hide();
    spLineWidth->hide();
    // 9.
    cbModelSel->setCurrentIndex(m_names.isEmpty() ? -1 : 0);
    // Connected only now, so that filling the combo box above, which changes its current index,
    // does not run the slot half-way through construction.
    connect(cbModelSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VqGraphicSettingDlg::on_cbModelChanged);
    connect(cbViewRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VqGraphicSettingDlg::on_XAxisRangeSelChanged);
    connect(cbYRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VqGraphicSettingDlg::on_YAxisRangeSelChanged);
    connect(pbOK, &QPushButton::clicked, this, &VqGraphicSettingDlg::on_pbOK_clicked);
    connect(pbCancel, &QPushButton::clicked, this, &VqGraphicSettingDlg::on_pbCancel_clicked);
    connect(bnXRangeUnit, &QPushButton::clicked, this, &VqGraphicSettingDlg::on_bnXRangeUnit_clicked);
    // 10. A view without series has no line to show: the colour stays off.
    if (m_lines.isEmpty()) {
        bnColorSel->setEnabled(false);
    } else {
        showLine(0);
        m_currentLine = 0;
    }
}

VqGraphicSettingDlg::~VqGraphicSettingDlg() = default;

GraphicLineSetting VqGraphicSettingDlg::lineSetting(int i) const {
    if (i >= 0 && i < m_lines.size())
        return m_lines[i];
    return m_lines.isEmpty() ? GraphicLineSetting{graphicPalette(0), 0, 1} : m_lines[0];
}

// The index must be valid; both callers make sure of that.
void VqGraphicSettingDlg::showLine(int index) {
    bnColorSel->setIcon(graphicColourBarIcon(m_lines[index].colour));
    spLineWidth->setValue(m_lines[index].width);
}

void VqGraphicSettingDlg::on_cbModelChanged(int index) {
    if (index < 0 || index >= m_lines.size())
        return;
    // The box still holds the previous line's width here, so it is saved before showLine
    // overwrites it.
    if (m_currentLine >= 0 && m_currentLine < m_lines.size())
        m_lines[m_currentLine].width = spLineWidth->value();
    showLine(index);
    m_currentLine = index;
}

void VqGraphicSettingDlg::onbnColorMenu_clicked(QAction* action) {
    // The action's position in the menu is the palette index; the colour goes to the line selected
    // in the combo box, in the dialog's copy only.
    const int k = colourMenu->actions().indexOf(action);
    const int line = cbModelSel->currentIndex();
    if (k < 0 || line < 0 || line >= m_lines.size())
        return;
    m_lines[line].colour = graphicPalette(k);
    bnColorSel->setIcon(action->icon());
    bnColorSel->setText(action->text() + QStringLiteral("  "));
    cbModelSel->setItemIcon(line, graphicSwatchIcon(graphicPalette(k)));
}

// Refills the field from m_range, which changes only on OK, so a number typed under one mode is
// lost on switching to another.
void VqGraphicSettingDlg::on_XAxisRangeSelChanged(int index) {
    switch (index) {
    case 1:
        edXRange->setText(QString::number(m_range.lastPoints));
        edXRange->show();
        lbXRangeUnit->show();
        bnXRangeUnit->hide();
        break;
    case 2:
        // A period below 1 ns cannot be shown as a whole number of any unit, so 100 is offered
        // instead. Accepted in ns, it is stored as 100,000 ps.
        if (m_range.period < 1000)
            edXRange->setText(QStringLiteral("100"));
        else
            edXRange->setText(QString::number(double(m_range.period) / double(unitScale(m_unit)), 'g', 6));
        edXRange->show();
        bnXRangeUnit->show();
        lbXRangeUnit->hide();
        break;
    default:
        edXRange->hide();
        lbXRangeUnit->hide();
        bnXRangeUnit->hide();
        break;
    }
}

void VqGraphicSettingDlg::on_YAxisRangeSelChanged(int index) {
    const bool on = index != 0;
    for (QWidget* w :
         {static_cast<QWidget*>(lbYMax), static_cast<QWidget*>(spYMax), static_cast<QWidget*>(lbYMax_Unit),
          static_cast<QWidget*>(lbYMin), static_cast<QWidget*>(spYMin), static_cast<QWidget*>(lbYMin_Unit)})
        w->setVisible(on);
}

// Cycles ns, us, ms, s and back to ns. The typed number stays as it is, so 5 changes from 5 ns to
// 5 us; m_range.period follows only on OK.
void VqGraphicSettingDlg::on_bnXRangeUnit_clicked() {
    m_unit = m_unit >= 4 ? 1 : m_unit + 1;
    bnXRangeUnit->setText(unitName(m_unit));
}

void VqGraphicSettingDlg::on_pbOK_clicked() {
    // 2.-4.
    bool parsed = false;
    // Only a whole decimal number parses. With an empty or fractional text the stored point count
    // and period stay as they were, and the dialog still closes.
    const quint64 number = edXRange->text().trimmed().toULongLong(&parsed, 10);
    const int xMode = cbViewRange->currentIndex();
    // The view's last-points mode needs at least one point.
    if (parsed && xMode == 1 && number == 0) {
        vQMessageBox::warning(this, windowTitle(), tr("The number of points must be at least 1."));
        edXRange->setFocus();
        return;
    }
    // 1.
    if (m_currentLine >= 0 && m_currentLine < m_lines.size())
        m_lines[m_currentLine].width = spLineWidth->value();
    m_range.xMode = xMode;
    if (parsed) {
        if (xMode == 1)
            m_range.lastPoints = number;
        else if (xMode == 2) {
            // 5 in us becomes 5 * 10^6 = 5,000,000 ps. The product is formed as a double because
            // in quint64 it could wrap: 20,000,000 s is 2 * 10^19 ps, above the limit of about 1.8
            // * 10^19, and is stored as the largest value.
            const double ps = double(number) * double(unitScale(m_unit));
            // Beyond 64 bits the period is the longest there is.
            m_range.period = ps >= 18446744073709551615.0 ? ~quint64(0) : quint64(ps);
        }
    }
    // 5.
    m_range.yMode = cbYRange->currentIndex();
    // With automatic scaling the limits passed in are handed back unchanged, not the spin box
    // values.
    if (m_range.yMode != 0) {
        m_range.yMax = spYMax->value();
        m_range.yMin = spYMin->value();
    }
    // 6.
    accept();
}

void VqGraphicSettingDlg::on_pbCancel_clicked() {
    // The copies may already hold new colours; they are dropped because the caller reads them only
    // after acceptance.
    reject();
}

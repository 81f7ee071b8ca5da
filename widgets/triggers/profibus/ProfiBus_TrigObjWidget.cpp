/*
 * Edits one telegram condition through a fixed set of label and edit pairs whose meaning changes
 * with the telegram kind. Static tables list the fields of each kind in telegram order, and
 * applyLayout, updateFieldLabels, saveTo and loadFrom walk the same table with a running edit
 * index, so an edit and its field stay in step. The combo box picks the table, m_iLayout remembers
 * the one applied, and m_fBusy silences the slots while code sets the controls. A layout must be
 * applied before texts are loaded, because applying one may overwrite them.
 */
#include "widgets/triggers/profibus/ProfiBus_TrigObjWidget.h"

#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr int kData = -1;  // the eight data units
constexpr int kFixed = -2; // a byte the telegram kind fixes

struct Field {
    const char* name;
    // A header number is also the byte position in headerValues and headerMasks: SA, number 1,
    // lies in bits 8 to 15.
    int kind; // header field number (0..4), kData or kFixed
    // A preset is written each time the layout is applied; with nullptr the edit gets "XXh" on a
    // reset and otherwise keeps its text.
    const char* preset;
};

struct Layout {
    const Field* fields;
    int count;
};

constexpr Field kSD1[] = {{"DA", 0, nullptr},
                          {"SA", 1, nullptr},
                          {"FC", 2, nullptr},
                          {"FCS", kFixed, nullptr},
                          {"EDH", kFixed, "16h"}};
// The longest kind: ten single bytes and eight data units fill all 18 edits, with the data units
// in edits[8] to edits[15]. A longer table would be cut off at kFields.
constexpr Field kSD2[] = {{"LE", kFixed, nullptr},  {"LEr", kFixed, nullptr}, {"SD2", kFixed, "68h"},
                          {"DA", 0, nullptr},       {"SA", 1, nullptr},       {"FC", 2, nullptr},
                          {"DSAP", 3, nullptr},     {"SSAP", 4, nullptr},     {"DU", kData, nullptr},
                          {"FCS", kFixed, nullptr}, {"EDH", kFixed, "16h"}};
constexpr Field kSD3[] = {{"DA", 0, nullptr},     {"SA", 1, nullptr},       {"FC", 2, nullptr},
                          {"DU", kData, nullptr}, {"FCS", kFixed, nullptr}, {"EDH", kFixed, "16h"}};
constexpr Field kSD4[] = {{"DA", 0, nullptr}, {"SA", 1, nullptr}, {"EDH", kFixed, "16h"}};

// One entry per telegram kind, in the order of the kind list.
constexpr Layout kLayouts[ProfiBus_TrigObj::kDelimiterCount] = {
    {kSD1, 5}, {kSD2, 11}, {kSD3, 6}, {kSD4, 3}, {nullptr, 0},
};

int bytesOf(const Field& f) {
    return f.kind == kData ? kProfiBusDataUnits : 1;
}

} // namespace

ProfiBus_TrigObjWidget::ProfiBus_TrigObjWidget(ProfiBus_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "ProfiBus_TrigObjWidget", 330, 324, parent) {
    // Adding the first item below moves the combo box from index -1 to 0 with the slots already
    // connected. The flag keeps that from applying a layout, so m_iLayout is still -1 afterwards
    // and the first loadFrom or clearFields does it.
    m_fBusy = true;
    auto* top = new QVBoxLayout(this);

    auto* sdRow = new QHBoxLayout;
    label_2 = new QLabel(QStringLiteral("Start Delimiter (SD)"), this);
    cbSDSel = new QComboBox(this);
    cbSDSel->setMaxCount(ProfiBus_TrigObj::kDelimiterCount);
    sdRow->addWidget(label_2);
    sdRow->addWidget(cbSDSel, 1);
    top->addLayout(sdRow);
    line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    top->addWidget(line);

    auto* grid = new QGridLayout;
    for (int n = 0; n < kFields; ++n) {
        labels[n] = new QLabel(QStringLiteral("Byte %1").arg(n % 2 + 1), this);
        labels[n]->setObjectName(QStringLiteral("lb_%1").arg(n + 1));
        edits[n] = new QLineEdit(this);
        edits[n]->setAlignment(Qt::AlignCenter);
        edits[n]->setObjectName(QStringLiteral("ed_%1").arg(n + 1));
        // Two pairs share a grid row: n = 5 puts its label in row 2, column 2 and its edit in
        // column 3.
        grid->addWidget(labels[n], n / 2, (n % 2) * 2);
        grid->addWidget(edits[n], n / 2, (n % 2) * 2 + 1);
    }
    top->addLayout(grid);

    auto* offsetRow = new QHBoxLayout;
    ckAnyOfs = new QCheckBox(QStringLiteral("Any Offset"), this);
    spOffset = new QSpinBox(this);
    spOffset->setRange(0, 99);
    offsetRow->addWidget(ckAnyOfs);
    offsetRow->addWidget(spOffset);
    offsetRow->addStretch();
    top->addLayout(offsetRow);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {label_2, "label_2"},   {cbSDSel, "cbSDSel"},   {line, "line"},
        {ckAnyOfs, "ckAnyOfs"}, {spOffset, "spOffset"},
    };
    setObjectNames(names);
    // Slots are matched by object name, so this has to follow setObjectNames.
    QMetaObject::connectSlotsByName(this);

    for (int k = 0; k < ProfiBus_TrigObj::kDelimiterCount; ++k)
        cbSDSel->addItem(QString::fromLatin1(ProfiBus_TrigObj::delimiter(k).name));
    for (QLineEdit* e : edits)
        m_checker.addEdit(e, 8);
    reportTo(m_pOwner);
    m_fBusy = false;
}

// An empty selection, index -1, counts as SD1, so the result can index kLayouts without a further
// check.
int ProfiBus_TrigObjWidget::layoutIndex() const {
    const int k = cbSDSel->currentIndex();
    return k >= 0 && k < ProfiBus_TrigObj::kDelimiterCount ? k : int(ProfiBus_TrigObj::SD1);
}

void ProfiBus_TrigObjWidget::applySdLayout(bool resetTexts) {
    const int k = layoutIndex();
    if (k != m_iLayout)
        applyLayout(k, resetTexts);
}

// Here f counts fields and n counts edits. For SD3, DA, SA and FC take edits 0 to 2, the data
// units 3 to 10, FCS 11 and EDH 12; edits 13 to 17 are then hidden.
void ProfiBus_TrigObjWidget::applyLayout(int k, bool resetTexts) {
    // The earlier state is restored at the end instead of false, so a caller such as loadFrom
    // stays guarded after this returns.
    const bool wasBusy = m_fBusy;
    m_fBusy = true;
    m_iLayout = k;
    const Layout& l = kLayouts[k];
    int n = 0;
    bool data = false;
    for (int f = 0; f < l.count; ++f) {
        const Field& field = l.fields[f];
        data |= field.kind == kData;
        for (int b = 0; b < bytesOf(field) && n < kFields; ++b, ++n) {
            if (field.preset)
                edits[n]->setText(QString::fromLatin1(field.preset));
            else if (resetTexts)
                edits[n]->setText(QStringLiteral("XXh"));
            labels[n]->show();
            edits[n]->show();
            edits[n]->setEnabled(field.kind != kFixed);
        }
    }
    m_iHeaderFields = ProfiBus_TrigObj::delimiter(k).headerFields;
    // The offset only matters to a kind with data units, so its controls vanish for the others but
    // keep their values.
    ckAnyOfs->setVisible(data);
    spOffset->setVisible(data);
    for (; n < kFields; ++n) {
        labels[n]->hide();
        edits[n]->hide();
        // A hidden field holds nothing the condition stores.
        edits[n]->setEnabled(false);
    }
    updateFieldLabels();
    m_checker.checkAll();
    m_fBusy = wasBusy;
}

// Numbers the data units from the chosen offset. With offset 5 and "Any Offset" checked the labels
// run from "DU 5+" to "DU 12+"; unchecked, the plus sign is dropped.
void ProfiBus_TrigObjWidget::updateFieldLabels() {
    const bool wasBusy = m_fBusy;
    m_fBusy = true;
    const Layout& l = kLayouts[layoutIndex()];
    int unit = spOffset->value();
    const QString any = ckAnyOfs->isChecked() ? QStringLiteral("+") : QString();
    int n = 0;
    for (int f = 0; f < l.count; ++f) {
        const Field& field = l.fields[f];
        const QString name = QString::fromLatin1(field.name);
        for (int b = 0; b < bytesOf(field) && n < kFields; ++b, ++n)
            labels[n]->setText(field.kind == kData ? name + QLatin1Char(' ') + QString::number(unit++) + any
                                                   : name);
    }
    m_fBusy = wasBusy;
}

void ProfiBus_TrigObjWidget::clearFields() {
    const bool wasBusy = m_fBusy;
    m_fBusy = true;
    cbSDSel->setCurrentIndex(ProfiBus_TrigObj::SD1);
    ckAnyOfs->setChecked(true);
    spOffset->setValue(0);
    m_fBusy = wasBusy;
    // Also when SD1 is shown already: a cleared condition keeps no entry.
    applyLayout(ProfiBus_TrigObj::SD1, true);
}

// Only the header bytes that the chosen kind has are replaced. With SD1 these are bytes 0 to 2,
// while the DSAP and SSAP bytes in the condition keep their former content.
void ProfiBus_TrigObjWidget::saveTo(ProfiBus_TrigObj& o) {
    const int k = layoutIndex();
    o.setStartDelimiter(k);
    o.ffByte = 0xFF;
    const Layout& l = kLayouts[k];
    // Left unset until a data field is met, so they may be used only when data is true.
    quint8 dataValues[kProfiBusDataUnits], dataMasks[kProfiBusDataUnits];
    bool data = false;
    int n = 0;
    for (int f = 0; f < l.count; ++f) {
        const Field& field = l.fields[f];
        if (field.kind >= 0 && n < kFields) {
            quint8 value, care;
            readPattern(edits[n]->text(), 8, &value, &care);
            const int shift = 8 * field.kind;
            // Clears one byte and puts the new one in its place: for SA the shift is 8, so a value
            // of 2Ah is stored as 2A00h and the other bytes stay as they were.
            o.headerValues = (o.headerValues & ~(quint64(0xFF) << shift)) | quint64(value) << shift;
            o.headerMasks = (o.headerMasks & ~(quint64(0xFF) << shift)) | quint64(care) << shift;
        } else if (field.kind == kData) {
            data = true;
            for (int u = 0; u < kProfiBusDataUnits; ++u)
                readPattern(n + u < kFields ? edits[n + u]->text() : QString(), 8, &dataValues[u],
                            &dataMasks[u]);
        }
        // Fixed bytes are skipped but still counted, or the following fields would read the wrong
        // edits.
        n += bytesOf(field);
    }
    const bool fixed = !ckAnyOfs->isChecked();
    const quint8 offset = quint8(spOffset->value());
    if (data) {
        o.setDataPattern(dataValues, dataMasks, offset, fixed);
    } else {
        // The data units keep their bytes; the telegram kind carries none.
        o.dataOffset = offset;
        o.dataInfo = fixed ? ProfiBus_TrigObj::kFixedOffset : 0;
    }
}

void ProfiBus_TrigObjWidget::loadFrom(const ProfiBus_TrigObj& o) {
    const bool wasBusy = m_fBusy;
    m_fBusy = true;
    // A stored index outside the five kinds shows SD1, as it is encoded.
    const int k = &ProfiBus_TrigObj::delimiter(o.sdIndex) - &ProfiBus_TrigObj::delimiter(0);
    cbSDSel->setCurrentIndex(k);
    // Comes before the texts are written, since a change of kind resets the edits to "XXh". The
    // slot did nothing on setCurrentIndex because m_fBusy is set.
    applySdLayout(true);
    const Layout& l = kLayouts[layoutIndex()];
    int n = 0;
    for (int f = 0; f < l.count; ++f) {
        const Field& field = l.fields[f];
        if (field.kind >= 0 && n < kFields) {
            const int shift = 8 * field.kind;
            // The cast to quint8 drops the header bytes above the wanted one after the shift.
            edits[n]->setText(
                patternText(quint8(o.headerValues >> shift), quint8(o.headerMasks >> shift), 8));
        } else if (field.kind == kData) {
            for (int u = 0; u < kProfiBusDataUnits && n + u < kFields; ++u)
                edits[n + u]->setText(patternText(o.dataValues[u], o.dataMasks[u], 8));
        }
        n += bytesOf(field);
    }
    ckAnyOfs->setChecked(!(o.dataInfo & ProfiBus_TrigObj::kFixedOffset));
    spOffset->setValue(o.dataOffset);
    // The check box and offset were set with the slots silenced, so the labels have to be renewed
    // here.
    updateFieldLabels();
    m_fBusy = wasBusy;
}

// A change by the user discards the entries, because the same edit stands for another field in the
// new kind.
void ProfiBus_TrigObjWidget::on_cbSDSel_currentIndexChanged(int) {
    if (!m_fBusy)
        applySdLayout(true);
}

void ProfiBus_TrigObjWidget::on_ckAnyOfs_clicked() {
    if (!m_fBusy)
        updateFieldLabels();
}

void ProfiBus_TrigObjWidget::on_spOffset_valueChanged(int) {
    if (!m_fBusy)
        updateFieldLabels();
}

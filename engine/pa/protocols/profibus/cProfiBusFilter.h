#pragma once
// The PROFIBUS record filter: its 52-byte blob (hide or keep only each
// telegram kind) travels with the settings. A telegram is judged from its
// start-delimiter row through its "ED" row, so the rule carries a state from
// row to row of the hide pass.
#include "engine/pa/framework/cProtocolFilter.h"

#include <QString>

#include <cstddef>

class cPAFWData;

struct ProfiBusFilterBlob {
    PAFilterHeader header; // size 52, enable
    quint8 reserved8[32];
    // 40: pairs of {hide the kind, keep only the kind} for SD1, SD2, SD3,
    // SD4 and SC.
    quint8 kindFlags[10];
    quint8 reserved50[2];
};
PA_BLOB_LAYOUT(ProfiBusFilterBlob, 52, PA_FIELD_AT(kindFlags, 40));

enum ProfiBusFilterKind {
    kProfiBusSD1,
    kProfiBusSD2,
    kProfiBusSD3,
    kProfiBusSD4,
    kProfiBusSC,
    kProfiBusKinds
};

class cProfiBusFilter : public cDecoderListFilterOf<ProfiBusFilterBlob> {
public:
    // decoder: whose main list match() reads (none: every record is kept).
    explicit cProfiBusFilter(PAProtocolInstance* instance, cPAFWData* decoder = nullptr);

    bool matchRecord(const PAReportRecord& record) const override;
    // The rule on a row's "Frame (Hex)" text; true keeps the row.
    bool matchText(const QString& hex) const;

    bool hideFlag(int kind) const { return m_filter.kindFlags[2 * kind] != 0; }
    bool keepOnlyFlag(int kind) const { return m_filter.kindFlags[2 * kind + 1] != 0; }

private:
    // Inside a hidden or a kept telegram: carried from row to row of the
    // hide pass, cleared only with the filter.
    mutable quint8 m_hideState = 0;
    mutable quint8 m_keepState = 0;
};

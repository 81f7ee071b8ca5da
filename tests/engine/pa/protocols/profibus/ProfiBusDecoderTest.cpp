// The PROFIBUS decoder on hand-made device words: the rows of each telegram
// kind with their field names, address and function texts, the decoder's
// field checks and the instrument's faults, telegram boundaries, and the
// statistics tree after a mixed capture.
#include "ProfiBusWordsSupport.h"

#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/protocols/profibus/cProfiBusStat.h"

#include <gtest/gtest.h>

using namespace profibustest;

namespace {

Words join(std::initializer_list<Words> parts) {
    Words w;
    for (const Words& p : parts)
        w.insert(w.end(), p.begin(), p.end());
    return w;
}

// n characters without time words, the first with the start mark.
Words run(int first, int n) {
    Words w = {C(first, kStart)};
    for (int i = 1; i < n; ++i)
        w.push_back(C(i & 0x7F));
    return w;
}

using Lines = std::vector<std::string>;

TEST(ProfiBusDecoder, RowsPerTelegram) {
    struct Row {
        const char* name;
        Words words;
        Lines rows;
    } rows[] = {
        {"SD1 request: row k stamped with the time before character k",
         telegram({0x10, 0x05, 0x02, 0x6D, 0x74, 0x16}),
         {"t=10 k=15 h=SD1 (10) d=16 i=Start Delimiter", "t=10 k=15 h=DA (05) d=5",
          "t=20 k=15 h=SA (02) d=2 i=Addr 02->05 (Request)",
          "t=30 k=15 h=FC (6D) d=109 i=SRD high (Send and Request Data with acknowledge)",
          "t=40 k=15 h=FCS (74) d=116", "t=50 k=15 h=ED (16) d=22 i=End Delimiter"}},
        {"SD1 response, then a request code with no name: no direction",
         join({telegram({0x10, 0x05, 0x02, 0x08, 0x0F, 0x16}),
               telegram({0x10, 0x05, 0x02, 0x43, 0x4A, 0x16})}),
         {"t=10 k=15 h=SD1 (10) d=16 i=Start Delimiter", "t=10 k=15 h=DA (05) d=5",
          "t=20 k=15 h=SA (02) d=2 i=Addr 02->05 (Response)",
          "t=30 k=15 h=FC (08) d=8 i=Response FDL/FMA1/2 Data low and Send Data OK)",
          "t=40 k=15 h=FCS (0F) d=15", "t=50 k=15 h=ED (16) d=22 i=End Delimiter",
          "t=70 k=15 h=SD1 (10) d=16 i=Start Delimiter", "t=70 k=15 h=DA (05) d=5",
          "t=80 k=15 h=SA (02) d=2 i=Addr 02->05", "t=90 k=15 h=FC (43) d=67", "t=100 k=15 h=FCS (4A) d=74",
          "t=110 k=15 h=ED (16) d=22 i=End Delimiter"}},
        {"SD2 of 16 characters with service access points",
         telegram({0x68, 0x0A, 0x0A, 0x68, 0x85, 0x82, 0x6D, 0x3C, 0x3E, 1, 2, 3, 4, 5, 0xAB, 0x16}),
         {"t=10 k=15 h=SD2 (68) d=104 i=Start Delimiter", "t=10 k=15 h=LE (0A) d=10 i=DataLen",
          "t=20 k=15 h=LEr (0A) d=10", "t=30 k=15 h=SD2 (68) d=104", "t=40 k=15 h=DA (85) d=133",
          "t=50 k=15 h=SA (82) d=130 i=Addr 82->85 (Request)",
          "t=60 k=15 h=FC (6D) d=109 i=SRD high (Send and Request Data with acknowledge)",
          "t=70 k=15 h=DSAP (3C) d=60", "t=80 k=15 h=SSAP (3E) d=62", "t=90 k=15 h=DU (01) d=1",
          "t=100 k=15 h=DU (02) d=2", "t=110 k=15 h=DU (03) d=3", "t=120 k=15 h=DU (04) d=4",
          "t=130 k=15 h=DU (05) d=5", "t=140 k=15 h=FCS (AB) d=171",
          "t=150 k=15 h=ED (16) d=22 i=End Delimiter"}},
        {"SD2 field checks: LEr, the repeated SD2, DSAP and SSAP without address bit 7",
         telegram({0x68, 0x05, 0x06, 0x67, 0x05, 0x02, 0x08, 0x3D, 0x11, 0xAA, 0x16}),
         {"t=10 k=15 h=SD2 (68) d=104 i=Start Delimiter", "t=10 k=15 h=LE (05) d=5 i=DataLen",
          "t=20 k=7 h=LEr (06) d=6 i=LEr Error(Not equal to LE)",
          "t=30 k=7 h=SD2 (67) d=103 i=SD2 Error(Not equal to SD2)", "t=40 k=15 h=DA (05) d=5",
          "t=50 k=15 h=SA (02) d=2 i=Addr 02->05 (Response)",
          "t=60 k=15 h=FC (08) d=8 i=Response FDL/FMA1/2 Data low and Send Data OK)",
          "t=70 k=7 h=3D d=61 i=Error(Not equal to 3C)", "t=80 k=7 h=11 d=17 i=Error(Not equal to 3E)",
          "t=90 k=15 h=FCS (AA) d=170", "t=100 k=15 h=ED (16) d=22 i=End Delimiter"}},
        {"SD2 of 8 characters: no SA and FC rows, as the layout says",
         telegram({0x68, 0x02, 0x02, 0x68, 0x05, 0x02, 0x07, 0x16}),
         {"t=10 k=15 h=SD2 (68) d=104 i=Start Delimiter", "t=10 k=15 h=LE (02) d=2 i=DataLen",
          "t=20 k=15 h=LEr (02) d=2", "t=30 k=15 h=SD2 (68) d=104", "t=40 k=15 h=DA (05) d=5",
          "t=60 k=15 h=FCS (07) d=7", "t=70 k=15 h=ED (16) d=22 i=End Delimiter"}},
        {"SD3 with eight data units",
         telegram({0xA2, 0x05, 0x02, 0x4C, 1, 2, 3, 4, 5, 6, 7, 8, 0x77, 0x16}),
         {"t=10 k=15 h=SD3 (A2) d=162 i=Start Delimiter", "t=10 k=15 h=DA (05) d=5",
          "t=20 k=15 h=SA (02) d=2 i=Addr 02->05 (Request)",
          "t=30 k=15 h=FC (4C) d=76 i=SRD low (Send and Request Data with acknowledge)",
          "t=40 k=15 h=DU (01) d=1", "t=50 k=15 h=DU (02) d=2", "t=60 k=15 h=DU (03) d=3",
          "t=70 k=15 h=DU (04) d=4", "t=80 k=15 h=DU (05) d=5", "t=90 k=15 h=DU (06) d=6",
          "t=100 k=15 h=DU (07) d=7", "t=110 k=15 h=DU (08) d=8", "t=120 k=15 h=FCS (77) d=119",
          "t=130 k=15 h=ED (16) d=22 i=End Delimiter"}},
        {"SD4, SC in one word, unknown start delimiters with and without a fault",
         join({telegram({0xDC, 0x05, 0x02, 0x16}),
               {T(10), C(0xE5, kBoth)},
               telegram({0x55, 0x01}),
               {T(10), C(0xE5, kBoth, 2)},
               {T(10), C(0x00, kBoth, 1)}}),
         {"t=10 k=15 h=SD4 (DC) d=220 i=Start Delimiter", "t=10 k=15 h=DA (05) d=5",
          "t=20 k=15 h=SA (02) d=2 i=Addr 02->05", "t=30 k=15 h=ED (16) d=22 i=End Delimiter",
          "t=50 k=15 h=SC (E5) d=229", "t=70 k=15 d=85 i=Error SD!!", "t=80 k=0 h=SC (E5) d=229 e=FCS",
          "t=90 k=0 d=0 e=Parity i=Error SD!!"}},
        {"first named fault wins: parity on SA, FCS later",
         {T(10), C(0x10, kStart), T(10), C(0x05), T(10), C(0x02, kNone, 1), T(10), C(0x6D), T(10),
          C(0x74, kNone, 2), T(10), C(0x16, kEnd)},
         {"t=10 k=15 h=SD1 (10) d=16 i=Start Delimiter", "t=10 k=15 h=DA (05) d=5",
          "t=20 k=15 h=SA (02) d=2 i=Addr 02->05 (Request)",
          "t=30 k=15 h=FC (6D) d=109 i=SRD high (Send and Request Data with acknowledge)",
          "t=40 k=15 h=FCS (74) d=116", "t=50 k=0 h=ED (16) d=22 e=Parity i=End Delimiter"}},
        {"code 7 has no name: a later FCS fault is the first named one",
         {T(10), C(0xDC, kStart, 7), T(10), C(0x05), T(10), C(0x02, kNone, 2), T(10), C(0x16, kEnd, 4)},
         {"t=10 k=15 h=SD4 (DC) d=220 i=Start Delimiter", "t=10 k=15 h=DA (05) d=5",
          "t=20 k=15 h=SA (02) d=2 i=Addr 02->05", "t=30 k=0 h=ED (16) d=22 e=FCS i=End Delimiter"}},
        {"a start mark of its own stamps the first row",
         {T(10), M(kStart), T(10), C(0xDC), T(10), C(0x05), T(10), C(0x02), T(10), C(0x16, kEnd)},
         {"t=10 k=15 h=SD4 (DC) d=220 i=Start Delimiter", "t=20 k=15 h=DA (05) d=5",
          "t=30 k=15 h=SA (02) d=2 i=Addr 02->05", "t=40 k=15 h=ED (16) d=22 i=End Delimiter"}},
        {"two start marks in a row: the first telegram is written, cut short",
         join({{T(10), C(0x10, kStart), T(10), C(0x05), T(10), C(0x02)},
               telegram({0x10, 0x05, 0x02, 0x49, 0x4E, 0x16})}),
         {"t=10 k=15 h=SD1 (10) d=16 i=Start Delimiter", "t=10 k=15 h=DA (05) d=5",
          "t=20 k=15 h=SA (02) d=2 i=Addr 02->05", "t=40 k=15 h=SD1 (10) d=16 i=Start Delimiter",
          "t=40 k=15 h=DA (05) d=5", "t=50 k=15 h=SA (02) d=2 i=Addr 02->05 (Request)",
          "t=60 k=15 h=FC (49) d=73 i=Request FDL Status With Reply", "t=70 k=15 h=FCS (4E) d=78",
          "t=80 k=15 h=ED (16) d=22 i=End Delimiter"}},
        {"short telegrams: rows for the characters received, the fault on the last",
         join({{T(10), C(0x10, kBoth)},
               telegram({0xDC, 0x05}),
               telegram({0xA2, 0x05, 0x02, 0x4C}),
               {T(10), C(0x68, kStart), T(10), C(0x03), T(10), C(0x03), T(10), C(0x68), T(10),
                C(0x05, kEnd, 1)}}),
         {"t=10 k=15 h=SD1 (10) d=16 i=Start Delimiter", "t=20 k=15 h=SD4 (DC) d=220 i=Start Delimiter",
          "t=20 k=15 h=DA (05) d=5", "t=40 k=15 h=SD3 (A2) d=162 i=Start Delimiter",
          "t=40 k=15 h=DA (05) d=5", "t=50 k=15 h=SA (02) d=2 i=Addr 02->05 (Request)",
          "t=60 k=15 h=FC (4C) d=76 i=SRD low (Send and Request Data with acknowledge)",
          "t=80 k=15 h=SD2 (68) d=104 i=Start Delimiter", "t=80 k=15 h=LE (03) d=3 i=DataLen",
          "t=90 k=15 h=LEr (03) d=3", "t=100 k=15 h=SD2 (68) d=104", "t=110 k=0 h=DA (05) d=5 e=Parity"}},
        {"words outside a telegram are ignored; the final call writes no open telegram",
         {T(10), C(0x10), C(0x05, kEnd), T(10), C(0xE5, kStart), C(0x01)},
         {}},
        {"after 1024 characters the next word drops the telegram and is itself ignored",
         join({run(0x55, 1024), {C(0x16, kEnd)}, {T(10), C(0xE5, kBoth)}}),
         {"t=10 k=15 h=SC (E5) d=229"}},
        {"a start mark after 1024 characters writes them first",
         join({run(0x55, 1024), {T(10), C(0xE5, kBoth)}}),
         {"t=0 k=15 d=85 i=Error SD!!", "t=10 k=15 h=SC (E5) d=229"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        createProfiBus(instance);
        EXPECT_EQ(r.rows, decode(instance, r.words));
        // Chunk borders do not matter.
        EXPECT_EQ(r.rows, decode(instance, r.words, 1000));
    }
}

// The tree as text: every top item, and each kind item's non-zero fields.
Lines tree(PAProtocolInstance& instance) {
    Lines out;
    auto line = [](const PTC_STAT& s) {
        std::string recs;
        for (int r : s.records)
            recs += " " + std::to_string(r);
        return std::string(s.caption) + " id=" + std::to_string(s.id) + " key=" + std::to_string(s.key) +
               " n=" + std::to_string(s.count) + " b=" + std::to_string(s.bytes) + " r=" + recs;
    };
    for (const PTC_STAT& p : *instance.stat->currentTree()) {
        out.push_back(line(p) + (p.subCount ? " sub=" + std::to_string(p.subCount) : std::string()));
        if (!p.children)
            continue;
        EXPECT_EQ(9, p.children->size()) << p.caption;
        for (const PTC_STAT& c : *p.children)
            if (c.count)
                out.push_back("  " + line(c));
    }
    return out;
}

TEST(ProfiBusStat, TreeAfterAMixedCapture) {
    PAProtocolInstance instance;
    createProfiBus(instance);
    const Words words = join({
        telegram({0x10, 0x05, 0x02, 0x6D, 0x74, 0x16}), // rows 0-5
        telegram(
            {0x68, 0x0A, 0x0A, 0x68, 0x85, 0x82, 0x6D, 0x3C, 0x3E, 1, 0x68, 3, 4, 5, 0xAB, 0x16}), // 6-21
        {T(10), C(0xE5, kBoth)},                                                                   // 22
        telegram({0x10, 0x05, 0x02, 0x08, 0x0F, 0x16}),                                            // 23-28
        telegram({0xA2, 0x05, 0x02, 0x4C, 1, 2, 3, 4, 5, 6, 7, 8, 0x77, 0x16}),                    // 29-42
        telegram({0xDC, 0x05, 0x02, 0x16}),                                                        // 43-46
        {T(10), M(kBoth)},                                        // an empty telegram: nothing counted again
        telegram({0x55, 0x01}),                                   // 47
        {T(10), C(0x10, kStart), T(10), C(0x05), T(10), C(0x02)}, // 48-50, no end
        {T(10), C(0xE5, kBoth)},                                  // 51
    });
    ASSERT_EQ(52u, decode(instance, words).size());
    const Lines want = {
        "ProfiBus id=1 key=0 n=-1 b=-1 r= sub=6", "SD1 (10) id=2 key=16 n=3 b=15 r= 1 23 48",
        "  Frame id=3 key=0 n=2 b=12 r= 1 23",    "  DA id=5 key=0 n=2 b=2 r= 1 23",
        "  SA id=6 key=0 n=2 b=2 r= 1 23",        "  FC id=7 key=0 n=2 b=2 r= 1 23",
        "  FCS id=11 key=0 n=2 b=2 r= 1 23",      "  ED id=12 key=0 n=2 b=2 r= 1 23",
        "SD2 (68) id=2 key=104 n=1 b=14 r= 6",    "  Frame id=3 key=0 n=1 b=14 r= 6",
        "  LE id=3 key=0 n=1 b=1 r= 6",           "  LEr id=4 key=0 n=1 b=1 r= 6",
        "  DA id=5 key=0 n=1 b=1 r= 6",           "  SA id=6 key=0 n=1 b=1 r= 6",
        "  FC id=7 key=0 n=1 b=1 r= 6",           "  DU id=10 key=0 n=5 b=5 r= 6",
        "  FCS id=11 key=0 n=1 b=1 r= 6",         "  ED id=12 key=0 n=1 b=1 r= 6",
        "SC (E5) id=2 key=229 n=2 b=2 r= 22 51",  "  Frame id=3 key=0 n=2 b=2 r= 22 51",
        "SD3 (A2) id=2 key=162 n=1 b=14 r= 29",   "  Frame id=3 key=0 n=1 b=14 r= 29",
        "  DA id=5 key=0 n=1 b=1 r= 29",          "  SA id=6 key=0 n=1 b=1 r= 29",
        "  FC id=7 key=0 n=1 b=1 r= 29",          "  DU id=10 key=0 n=8 b=8 r= 29",
        "  FCS id=11 key=0 n=1 b=1 r= 29",        "  ED id=12 key=0 n=1 b=1 r= 29",
        "SD4 (DC) id=2 key=220 n=1 b=4 r= 43",    "  Frame id=3 key=0 n=1 b=4 r= 43",
        "  DA id=5 key=0 n=1 b=1 r= 43",          "  SA id=6 key=0 n=1 b=1 r= 43",
        "  ED id=12 key=0 n=1 b=1 r= 43",         "SD id=2 key=85 n=1 b=2 r= 47",
    };
    EXPECT_EQ(want, tree(instance));

    // A reset leaves the root alone; a tree emptied under the decoder gets
    // its root back with a fresh kind count.
    protocolResetInstance(&instance);
    EXPECT_EQ(Lines{"ProfiBus id=1 key=0 n=-1 b=-1 r="}, tree(instance));
    auto* stat = static_cast<cProfiBusStat*>(instance.stat);
    stat->countFirstByte(0x10);
    freeStatItemList(stat->currentTree());
    stat->countFirstByte(0xDC);
    stat->countTelegramEnd(0xDC); // byte count 0: no fields
    stat->countNextByte(0xDC, 0x05);
    EXPECT_EQ((Lines{"ProfiBus id=1 key=0 n=-1 b=-1 r= sub=1", "SD4 (DC) id=2 key=220 n=1 b=2 r= 1"}),
              tree(instance));
}

} // namespace

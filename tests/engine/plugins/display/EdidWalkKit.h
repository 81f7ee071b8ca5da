#pragma once
// A report writer on the fake host's report callback around one walk of the
// interpreter, and lookups into the rows it wrote (columns of the DP AUX
// report: offset 2, label 4, value 5).
#include "DdcStream.h"
#include "engine/plugins/EdidInterpreter.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paReportWriter.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class EdidWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        std::strcpy(m_ctx.reportName, "EDIDWALK");
        fakehost::reportPieces().clear();
    }

    // The rows of one walk over the stream; m_result keeps the walk's result.
    std::vector<fakehost::ReportRow> walk(const ddctest::Stream& s,
                                          const edid::EdidColumns& columns = edid::EdidColumns()) {
        paReportWriter w;
        EXPECT_TRUE(w.open(&m_ctx, 1000, false));
        for (int c = 0; c < 6; ++c)
            w.setColumnName(c, "c");
        for (int p = 0; p < paReportWriter::kMaxPairs; ++p)
            w.setColourPair(p, uint32_t(p), uint32_t(p));
        w.writeHeader();
        m_result = m_interpreter.walkStream(s.items(), int64_t(s.codes.size()), w, columns, &m_ctx);
        w.finish();
        return fakehost::takeReportRows();
    }
    std::vector<fakehost::ReportRow> walkBlock(const std::vector<uint8_t>& block) {
        ddctest::Stream s;
        s.write(0xA0, {0});
        s.read(0xA1, block);
        return walk(s);
    }

    static std::string cell(const fakehost::ReportRow& r, int c) {
        return c < int(r.cells.size()) ? r.cells[size_t(c)] : std::string();
    }
    // The value of the first row labelled `label`; "<none>" when no row is.
    static std::string valueOf(const std::vector<fakehost::ReportRow>& rows, const std::string& label,
                               int nth = 0) {
        for (const auto& r : rows)
            if (cell(r, 4) == label && nth-- == 0)
                return cell(r, 5);
        return "<none>";
    }
    // The row labelled `label`; an empty row when none is.
    static fakehost::ReportRow rowOf(const std::vector<fakehost::ReportRow>& rows, const std::string& label) {
        for (const auto& r : rows)
            if (cell(r, 4) == label)
                return r;
        return fakehost::ReportRow();
    }
    static int pairOf(const fakehost::ReportRow& r, int column) {
        return column < int(r.pairs.size()) ? r.pairs[size_t(column)] : -1;
    }
    static int countLabel(const std::vector<fakehost::ReportRow>& rows, const std::string& label) {
        int n = 0;
        for (const auto& r : rows)
            n += cell(r, 4) == label;
        return n;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    edid::EdidInterpreter m_interpreter;
    int m_result = 0;
};

// The host's progress timer reads a decode's progress word while the decode
// thread writes it: every plug-in source writes it through setProgressWord (an
// atomic store that never lowers it), never by a plain store of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The source with comments and string and character literals blanked, line
// breaks kept so that line numbers still hold.
std::string codeOnly(const std::string& text) {
    std::string out = text;
    enum { kCode, kLine, kBlock, kString, kChar } state = kCode;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
        case kCode:
            if (c == '/' && next == '/')
                state = kLine;
            else if (c == '/' && next == '*')
                state = kBlock;
            else if (c == '"')
                state = kString;
            else if (c == '\'')
                state = kChar;
            else
                continue;
            out[i] = ' ';
            break;
        case kLine:
            if (c == '\n')
                state = kCode;
            else
                out[i] = ' ';
            break;
        case kBlock:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = kCode;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case kString:
        case kChar:
            if (c == '\\' && next != '\0') {
                out[i] = out[i + 1] = ' ';
                ++i;
            } else {
                if (c == (state == kString ? '"' : '\''))
                    state = kCode;
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

// "file:line: text" of every plain write of a record's progress word.
std::vector<std::string> plainProgressWrites(const fs::path& file, const std::string& code) {
    static const std::regex kWrites[] = {
        // assigned, compound-assigned or stepped as a member
        std::regex(R"((->|\.)\s*progress\s*(=(?!=)|\+=|-=|\*=|/=|\|=|&=|\+\+|--))"),
        std::regex(R"((\+\+|--)\s*[A-Za-z_]\w*\s*(->|\.)\s*progress\b)"),
        // its address taken for anything but an atomic builtin
        std::regex(R"(&\s*\(?\s*[A-Za-z_][\w\[\]]*\s*(->|\.)\s*progress\b)"),
        std::regex(R"(offsetof\s*\(\s*DecodeDataSetting\s*,\s*progress\s*\))"),
    };
    static const std::regex kAtomic(R"(__atomic_\w+\s*\(\s*&)");
    std::vector<std::string> found;
    std::istringstream lines(code);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        for (size_t k = 0; k < std::size(kWrites); ++k) {
            std::smatch m;
            if (!std::regex_search(line, m, kWrites[k]))
                continue;
            if (k == 2 && std::regex_search(line.substr(0, size_t(m.position(0)) + 1), kAtomic))
                continue;
            found.push_back(file.string() + ":" + std::to_string(n) + ": " + line);
            break;
        }
    }
    return found;
}

} // namespace

TEST(PluginSources, ProgressWordIsWrittenOnlyThroughSetProgressWord) {
    const fs::path root = fs::path(SXA_SOURCE_DIR) / "plugins";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::vector<std::string> found;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c"))
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& f : plainProgressWrites(fs::relative(e.path(), root), codeOnly(text.str())))
            found.push_back(f);
        ++files;
    }
    EXPECT_GT(files, 0);
    std::string all;
    for (const std::string& f : found)
        all += f + "\n";
    EXPECT_TRUE(found.empty()) << "plain writes of the progress word (use setProgressWord):\n" << all;
}

// The scan itself: what it must catch and what it must let pass.
TEST(PluginSources, ProgressWriteScanTellsWritesFromReads) {
    const struct {
        const char* code;
        bool write;
    } cases[] = {
        {"    context->progress = 950;", true},
        {"    ctx.progress += 10;", true},
        {"    ++c->progress;", true},
        {"    c->progress--;", true},
        {"    int32_t* word = &context->progress;", true},
        {"    memcpy(base + offsetof(DecodeDataSetting, progress), &v, 4);", true},
        {"    setProgressWord(context, 950);", false},
        {"    if (context->progress == 1000)", false},
        {"    const int32_t p = context->progress;", false},
        {"    __atomic_store_n(&context->progress, 0, __ATOMIC_RELAXED);", false},
        {"    const int64_t progress = 750 + i / step;", false},
        {"    // context->progress = 950;", false},
        {"    text = \"context->progress = 950\";", false},
        {"    /* c->progress = 1; */ x = 1;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainProgressWrites("case.cpp", codeOnly(c.code)).empty(), !c.write) << c.code;
}

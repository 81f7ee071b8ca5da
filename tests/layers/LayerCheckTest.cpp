// The layers of the program, checked over the include lines of the tree: a
// folder reaches only folders of its own layer or below that its library names,
// the folder graph has no circle, and the exceptions still listed are real. The
// tree shows the layers: each folder lies under the top-level folder named for
// its layer, the top-level folders reach each other in one direction only, and
// the Qt Core layers include no header of a Qt GUI module.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Table {
    std::vector<std::string> layers;        // bottom to top
    std::map<std::string, int> folderLayer; // folder -> index into layers
    std::set<std::pair<std::string, std::string>> forbidden;
    std::set<std::pair<std::string, std::string>> allowed; // file, included path
    std::set<std::string> qtWidgetsPending;                // engine folders still linking widgets
    std::vector<std::string> errors;
};

Table readTable(const fs::path& file) {
    Table t;
    std::ifstream in(file);
    if (!in) {
        t.errors.push_back("cannot read " + file.string());
        return t;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind, a, b;
        words >> kind >> a >> b;
        if (kind == "layer" && !a.empty()) {
            t.layers.push_back(a);
        } else if (kind == "folder" && !b.empty()) {
            const auto it = std::find(t.layers.begin(), t.layers.end(), b);
            if (it == t.layers.end())
                t.errors.push_back("line " + std::to_string(n) + ": unknown layer " + b);
            else
                t.folderLayer[a] = int(it - t.layers.begin());
        } else if (kind == "forbid" && !b.empty()) {
            t.forbidden.insert({a, b});
        } else if (kind == "allow" && !b.empty()) {
            t.allowed.insert({a, b});
        } else if (kind == "widgets-pending" && !a.empty()) {
            t.qtWidgetsPending.insert(a);
        } else {
            t.errors.push_back("line " + std::to_string(n) + ": not understood: " + line);
        }
    }
    return t;
}

// folder -> folders its library names (directly), as the build wrote them.
std::map<std::string, std::set<std::string>> readDeps(const fs::path& file) {
    std::map<std::string, std::set<std::string>> deps;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string folder, dep;
        words >> folder;
        if (folder.empty())
            continue;
        auto& set = deps[folder];
        while (words >> dep)
            set.insert(dep);
    }
    return deps;
}

std::string folderOf(const std::string& path, const Table& t) {
    std::string best;
    for (const auto& [folder, layer] : t.folderLayer) {
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/' && path.find('/', folder.size() + 1) == std::string::npos &&
            folder.size() > best.size())
            best = folder;
    }
    return best;
}

struct Include {
    std::string file;     // includer, relative to the source root
    std::string included; // as written
    std::string from, to; // folders
};

struct Scan {
    std::vector<Include> includes;
    std::vector<std::string> untabled; // source files in no folder of the table
    // Includes from plug-in sources, from "plugins/<plug-in>" into a folder
    // of the table: only the forbid rules hold for them.
    std::vector<Include> pluginIncludes;
};

// A forbid rule names a folder and every folder below it.
bool under(const std::string& folder, const std::string& rule) {
    return folder == rule || (folder.size() > rule.size() && folder.compare(0, rule.size(), rule) == 0 &&
                              folder[rule.size()] == '/');
}

bool forbiddenInclude(const Include& i, const std::set<std::pair<std::string, std::string>>& rules) {
    for (const auto& [from, to] : rules)
        if (under(i.from, from) && under(i.to, to))
            return true;
    return false;
}

Scan scanTree(const fs::path& root, const Table& t) {
    Scan s;
    static const std::regex inc(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::set<std::string> roots;
    for (const auto& [folder, layer] : t.folderLayer)
        roots.insert(folder.substr(0, folder.find('/')));
    roots.insert("plugins");
    for (const auto& top : roots) {
        if (!fs::is_directory(root / top))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string rel = fs::relative(e.path(), root).generic_string();
            std::string from = folderOf(rel, t);
            // Plug-ins are deliverables of their own, beside the program.
            const bool plugin = from.empty() && rel.rfind("plugins/", 0) == 0;
            if (plugin)
                from = rel.substr(0, rel.find('/', 8));
            if (from.empty()) {
                s.untabled.push_back(rel);
                continue;
            }
            std::ifstream in(e.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, inc))
                    continue;
                const std::string path = m[1];
                if (path.find('/') == std::string::npos || !fs::exists(root / path))
                    continue;
                const std::string to = folderOf(path, t);
                if (!to.empty() && to != from)
                    (plugin ? s.pluginIncludes : s.includes).push_back({rel, path, from, to});
            }
        }
    }
    return s;
}

// The first circle found in a graph, as "a -> b -> a"; empty when there is none.
std::string findCircle(const std::map<std::string, std::set<std::string>>& graph) {
    std::map<std::string, int> state; // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string circle;
    std::function<bool(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        path.push_back(f);
        const auto it = graph.find(f);
        if (it != graph.end())
            for (const auto& n : it->second) {
                if (state[n] == 1) {
                    const auto start = std::find(path.begin(), path.end(), n);
                    for (auto p = start; p != path.end(); ++p)
                        circle += *p + " -> ";
                    circle += n;
                    return true;
                }
                if (state[n] == 0 && visit(n))
                    return true;
            }
        path.pop_back();
        state[f] = 2;
        return false;
    };
    for (const auto& [f, to] : graph)
        if (state[f] == 0 && visit(f))
            break;
    return circle;
}

std::string topOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// Folders at the root that hold no sources of the program or its plug-ins.
bool outsideTheSources(const std::string& top) {
    static const std::set<std::string> kNot = {"tests", "bench", "cmake", "docs", "scripts"};
    return top.empty() || top[0] == '.' || top.rfind("build", 0) == 0 || kNot.count(top) > 0;
}

// The Qt module a <Q...> include comes from, by where the header lies among
// the Qt headers the build uses; empty when no module has it.
std::string qtModuleOf(const std::string& header) {
    const auto slash = header.find('/');
    if (slash != std::string::npos)
        return header.substr(0, slash);
    static std::vector<std::string> modules;
    if (modules.empty())
        for (const auto& e : fs::directory_iterator(SXA_QT_INCLUDE_ROOT))
            if (e.is_directory() && e.path().filename().string().rfind("Qt", 0) == 0)
                modules.push_back(e.path().filename().string());
    for (const auto& m : modules)
        if (fs::exists(fs::path(SXA_QT_INCLUDE_ROOT) / m / header))
            return m;
    return {};
}

const fs::path kRoot = SXA_SOURCE_DIR;

class Layers : public ::testing::Test {
protected:
    void SetUp() override {
        table = readTable(kRoot / "cmake" / "layers.txt");
        ASSERT_TRUE(table.errors.empty()) << table.errors.front();
        scan = scanTree(kRoot, table);
    }
    bool allowedInclude(const Include& i) const { return table.allowed.count({i.file, i.included}) > 0; }
    Table table;
    Scan scan;
};

TEST_F(Layers, EverySourceFolderHasALayer) {
    std::string list;
    for (const auto& f : scan.untabled)
        list += "\n  " + f;
    EXPECT_TRUE(scan.untabled.empty()) << "sources in a folder without a layer:" << list;
}

TEST_F(Layers, NoFolderIncludesAFolderAboveItOrAForbiddenOne) {
    std::string list;
    for (const auto& i : scan.includes) {
        const bool up = table.folderLayer.at(i.to) > table.folderLayer.at(i.from);
        const bool forbidden = forbiddenInclude(i, table.forbidden);
        if ((up || forbidden) && !allowedInclude(i))
            list += "\n  " + i.file + " includes " + i.included + (up ? " (a layer above)" : " (forbidden)");
    }
    EXPECT_TRUE(list.empty()) << list;
}

TEST_F(Layers, NoPlugInIncludesAForbiddenFolder) {
    std::string list;
    for (const auto& i : scan.pluginIncludes)
        if (forbiddenInclude(i, table.forbidden) && !allowedInclude(i))
            list += "\n  " + i.file + " includes " + i.included + " (forbidden)";
    EXPECT_TRUE(list.empty()) << list;
}

TEST_F(Layers, EveryFolderReachedIsNamedByTheLibrary) {
    const auto deps = readDeps(SXA_FOLDER_DEPS);
    ASSERT_FALSE(deps.empty()) << "no dependency list from the build at " << SXA_FOLDER_DEPS;
    // What a library reaches: its own DEPS and theirs.
    std::function<void(const std::string&, std::set<std::string>&)> closure =
        [&](const std::string& f, std::set<std::string>& out) {
            const auto it = deps.find(f);
            if (it == deps.end())
                return;
            for (const auto& d : it->second)
                if (out.insert(d).second)
                    closure(d, out);
        };
    std::map<std::string, std::set<std::string>> reach;
    std::string list;
    for (const auto& i : scan.includes) {
        // Folders that are no library of the program (the device runtime's
        // header, the plug-in interface) are interfaces anyone above may use.
        if (allowedInclude(i) || !deps.count(i.from) || !deps.count(i.to))
            continue;
        if (!reach.count(i.from))
            closure(i.from, reach[i.from]);
        if (!reach[i.from].count(i.to))
            list += "\n  " + i.file + " includes " + i.included + " but " + i.from + " does not name " + i.to;
    }
    EXPECT_TRUE(list.empty()) << list;
}

TEST_F(Layers, TheFolderGraphHasNoCircle) {
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& i : scan.includes)
        if (!allowedInclude(i))
            graph[i.from].insert(i.to);
    const std::string circle = findCircle(graph);
    EXPECT_TRUE(circle.empty()) << "circle: " << circle;
}

TEST_F(Layers, EveryFolderLiesUnderTheTopFolderOfItsLayer) {
    std::string list;
    for (const auto& [folder, layer] : table.folderLayer)
        if (topOf(folder) != table.layers[size_t(layer)])
            list += "\n  " + folder + " (layer " + table.layers[size_t(layer)] + ")";
    EXPECT_TRUE(list.empty()) << "folders outside the top folder of their layer:" << list;
}

// Every source file at the root, plug-ins included: the top-level folders a
// newcomer sees reach each other in one direction only.
TEST_F(Layers, TheTopLevelFoldersHaveNoCircle) {
    static const std::regex inc(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& top : fs::directory_iterator(kRoot)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || outsideTheSources(name))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::ifstream in(e.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, inc)) {
                    const std::string path = m[1];
                    const std::string to = topOf(path);
                    if (path.find('/') != std::string::npos && to != name && fs::exists(kRoot / path))
                        graph[name].insert(to);
                }
        }
    }
    ASSERT_FALSE(graph.empty());
    const std::string circle = findCircle(graph);
    EXPECT_TRUE(circle.empty()) << "top-level folders in a circle: " << circle;
}

// The build links the Qt Core layers against Qt Core, but a header of a GUI
// module can still come in through another library's include path.
TEST_F(Layers, TheQtCoreLayersIncludeNoGuiModule) {
    static const std::regex inc(R"re(^\s*#\s*include\s*<(Q[^>]*)>)re");
    static const std::set<std::string> kCoreModules = {"QtCore", "QtNetwork"};
    std::string list;
    for (const auto& [folder, layer] : table.folderLayer) {
        const std::string& name = table.layers[size_t(layer)];
        if ((name != "platform" && name != "engine") || table.qtWidgetsPending.count(folder))
            continue;
        for (const auto& e : fs::directory_iterator(kRoot / folder)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::ifstream in(e.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, inc)) {
                    const std::string module = qtModuleOf(m[1]);
                    if (!kCoreModules.count(module))
                        list += "\n  " + fs::relative(e.path(), kRoot).generic_string() + " includes <" +
                                std::string(m[1]) + "> (" + (module.empty() ? "no Qt module" : module) + ")";
                }
        }
    }
    EXPECT_TRUE(list.empty()) << "GUI headers in the Qt Core layers:" << list;
}

TEST_F(Layers, EveryExceptionStillListedIsNeeded) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto* list : {&scan.includes, &scan.pluginIncludes})
        for (const auto& i : *list)
            if (allowedInclude(i))
                seen.insert({i.file, i.included});
    std::string list;
    for (const auto& a : table.allowed)
        if (!seen.count(a))
            list += "\n  allow " + a.first + " " + a.second;
    EXPECT_TRUE(list.empty()) << "exceptions that match nothing any more (remove them):" << list;
}

} // namespace

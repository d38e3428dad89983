// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/string_table.h"

namespace fs = std::filesystem;

// The numeric core must stay free of Qt so that every picture and file routine runs and is tested
// without a display; only */qt/ and */gui/ folders may include Qt.
TEST(CoreBoundary, CoreFoldersIncludeNoQtHeader) {
    const std::regex qtInclude(R"(#\s*include\s*[<"](Q[A-Za-z]|qt))");
    int scanned = 0;
    for (const char* folder :
         {"model", "view", "visual", "analysis", "palette", "platform", "installer", "document"}) {
        const fs::path root = fs::path(VELKORA_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string p = entry.path().string();
            if (!entry.is_regular_file() || p.find("/qt/") != std::string::npos ||
                p.find("/gui/") != std::string::npos)
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line))
                EXPECT_FALSE(std::regex_search(line, qtInclude)) << p << ": " << line;
            ++scanned;
        }
    }
    EXPECT_GT(scanned, 0);
}

namespace {

/// Every product folder and the folders its files may include, lowest layer first. A file belongs to the
/// longest folder that starts its path, an included header likewise; the programs' main files stand above
/// every layer. The core: platform (services, colour values) < model < view, palette < visual < analysis
/// < document, with the installer's logic on the platform alone. Above it: platform/qt (surfaces on
/// images and paper) < gui (the widget kit) < the feature GUIs (palette editor, then dialogs, undo,
/// print; the installer's window) < app (the windows and their wiring); the command line stands on the
/// core and the surfaces alone.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        const std::set<std::string> core{"platform", "model",    "view",     "palette",
                                         "visual",   "analysis", "document", "installer"};
        auto with = [](std::set<std::string> below, std::initializer_list<const char*> more) {
            for (const char* m : more)
                below.insert(m);
            return below;
        };
        const std::set<std::string> qt = with(core, {"platform/qt"});
        const std::set<std::string> kit = with(qt, {"gui"});
        const std::set<std::string> features = with(kit, {"palette/gui"});
        return std::map<std::string, std::set<std::string>>{
            {"platform", {"platform"}},
            {"model", {"model", "platform"}},
            {"view", {"view", "model", "platform"}},
            {"palette", {"palette", "model", "platform"}},
            {"visual", {"visual", "view", "palette", "model", "platform"}},
            {"analysis", {"analysis", "visual", "view", "palette", "model", "platform"}},
            {"document", {"document", "analysis", "visual", "view", "palette", "model", "platform"}},
            {"installer", {"installer", "platform"}},
            {"platform/qt", qt},
            {"gui", kit},
            {"palette/gui", features},
            {"dialogs", with(features, {"dialogs"})},
            {"undo", with(features, {"undo"})},
            {"print", with(features, {"print"})},
            {"installer/gui", with(kit, {"installer/gui"})},
            {"app/cli", with(qt, {"app/cli"})},
            {"app", with(features, {"dialogs", "undo", "print", "app"})},
        };
    }();
    return allowed;
}

/// The layer folder of a path relative to the source root: the longest known folder that starts it.
std::string LayerOf(const std::string& relative) {
    std::string best;
    for (const auto& [folder, below] : AllowedIncludes()) {
        if (relative.starts_with(folder + "/") && folder.size() > best.size()) best = folder;
    }
    return best;
}

/// Each include of a project header that reaches above its file's layer, as "file: line"; files of no
/// layer and the programs' main files are not checked.
std::vector<std::string> UpwardIncludes(const fs::path& root) {
    static const std::regex projectInclude(R"re(#\s*include\s*"([a-z_0-9]+(/[a-z_0-9]+)*\.h)")re");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        const std::string layer = LayerOf(relative);
        if (layer.empty() || entry.path().filename() == "main.cpp") continue;
        const std::set<std::string>& below = AllowedIncludes().at(layer);
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, projectInclude)) continue;
            const std::string target = LayerOf(m[1].str());
            if (!target.empty() && below.count(target) == 0) found.push_back(relative + ": " + line);
        }
    }
    return found;
}

} // namespace

// The folders are layers that only point down: a folder that reached up would tie a lower layer to the
// one above and, sooner or later, close a cycle (the installer would link the simulator's windows).
TEST(LayerBoundary, EveryFolderIncludesOnlyItsOwnAndLowerLayers) {
    for (const std::string& upward : UpwardIncludes(VELKORA_SOURCE_DIR))
        ADD_FAILURE() << "reaches up: " << upward;
    // The tree really was read: the windows' own folder is a known layer with files in it.
    EXPECT_EQ(LayerOf("app/plot_window.cpp"), "app");
    EXPECT_TRUE(fs::exists(fs::path(VELKORA_SOURCE_DIR) / "app" / "plot_window.cpp"));
}

// The check itself: a tree with one include planted upward from printing into the windows, one from the
// kit into a dialog and one from the command line into the windows; includes within and below a layer
// pass.
TEST(LayerBoundary, PlantedUpwardIncludesAreFound) {
    const fs::path root = fs::temp_directory_path() / ("velkora-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::map<std::string, std::string> files{
        {"print/print_job.cpp", "#include \"print/print_job.h\"\n#include \"app/main_window.h\"\n"
                                "#include \"gui/file_chooser.h\"\n#include \"model/flow_model.h\"\n"},
        {"gui/face_button.cpp",
         "#include \"dialogs/scale_dialog.h\"\n#include \"platform/qt/paper_copy.h\"\n"},
        {"app/cli/command_print.cpp", "#include \"app/plot_window.h\"\n#include \"app/cli/cli.h\"\n"},
        {"app/plot_window.cpp", "#include \"print/print_job.h\"\n#include \"gui/face_button.h\"\n"},
        {"model/kernels.cpp", "#include \"platform/surface.h\"\n"},
    };
    for (const auto& [name, text] : files) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    std::vector<std::string> found = UpwardIncludes(root);
    std::sort(found.begin(), found.end());
    fs::remove_all(root);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "app/cli/command_print.cpp: #include \"app/plot_window.h\"",
                         "gui/face_button.cpp: #include \"dialogs/scale_dialog.h\"",
                         "print/print_job.cpp: #include \"app/main_window.h\"",
                     }));
}

TEST(StringTable, NumberedTexts) {
    EXPECT_EQ(velkora::LoadString(53), "Unknown File Type ...");
    EXPECT_EQ(velkora::LoadString(72), "Too many Singularities.");
    EXPECT_EQ(velkora::LoadString(100), "Done ...");
    EXPECT_EQ(velkora::LoadString(9999), "");
    const std::string blank(velkora::LoadString(103));
    EXPECT_FALSE(blank.empty());
    EXPECT_EQ(blank.find_first_not_of(' '), std::string::npos);
}

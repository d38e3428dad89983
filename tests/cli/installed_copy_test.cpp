// SPDX-License-Identifier: MIT
// vkinstal copies the build's distribution into a scratch folder; the copied program, which has no data
// folder beside it, then finds its palette and samples only through the settings file vkinstal wrote.
#ifdef VELKORA_INSTALLER

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// Runs a program with exactly the given environment; returns its exit status (stdout and stderr go to
/// files in `dir` so a failure can be shown).
int RunWithEnvironment(const std::string& program, std::vector<std::string> args,
                       std::vector<std::string> env, const fs::path& dir, std::string* err = nullptr) {
    const fs::path errFile = dir / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* out = std::fopen((dir / "stdout.txt").c_str(), "w");
        std::FILE* e = std::fopen(errFile.c_str(), "w");
        if (out) ::dup2(fileno(out), 1);
        if (e) ::dup2(fileno(e), 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (err) {
        std::ifstream in(errFile);
        *err = {std::istreambuf_iterator<char>(in), {}};
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(InstalledCopy, FindsPaletteAndSamplesThroughTheSettingsFile) {
    const fs::path root = fs::temp_directory_path() / ("velkora-installed-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path d = root / "my velkora"; // a space, as in many a user's folder names
    const std::vector<std::string> env{
        "HOME=" + root.string(), "VELKORA_CONFIG_DIR=" + (root / "config").string(),
        "XDG_DATA_HOME=" + (root / "data").string(), "QT_QPA_PLATFORM=offscreen"};
    std::string err;
    ASSERT_EQ(RunWithEnvironment(VELKORA_INSTALLER,
                                 {"--source", std::string(VELKORA_BINARY_DIR) + "/share/velkora", "--dest",
                                  d.string() + "/"},
                                 env, root, &err),
              0)
        << err;
    EXPECT_EQ(err, "Velkora Install: Installation complete...\n");
    ASSERT_TRUE(fs::exists(d / "PAL" / "SYSTEM.PAL"));
    // The personal copy's desktop entry has its own id beside the package's, and is a valid entry.
    const fs::path entry = root / "data" / "applications" / "velkora-personal.desktop";
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(root / "data" / "applications" / "velkora.desktop"));
    if (std::system("desktop-file-validate --help >/dev/null 2>&1") == 0) {
        const std::string validate = "desktop-file-validate '" + entry.string() + "'";
        EXPECT_EQ(std::system(validate.c_str()), 0) << Bytes(entry);
    }

    // A colour map with the palette the settings name is the one drawn with that palette given outright.
    const std::string program = (d / "velkora").string();
    const std::string rankine = (d / "XYB" / "Rankine.xyb").string();
    ASSERT_EQ(RunWithEnvironment(program,
                                 {"render", rankine, "-o", (root / "a.png").string(), "--picture", "psi"},
                                 env, root, &err),
              0)
        << err;
    ASSERT_EQ(RunWithEnvironment(program,
                                 {"render", rankine, "-o", (root / "b.png").string(), "--picture", "psi",
                                  "--palette", (d / "PAL" / "SYSTEM.PAL").string()},
                                 env, root, &err),
              0)
        << err;
    EXPECT_EQ(Bytes(root / "a.png"), Bytes(root / "b.png"));

    // Every installed sample opens and draws.
    int samples = 0;
    for (const auto& f : fs::directory_iterator(d / "XYB")) {
        EXPECT_EQ(RunWithEnvironment(
                      program,
                      {"render", f.path().string(), "-o", (root / "s.png").string(), "--size", "300x200"},
                      env, root, &err),
                  0)
            << f.path() << err;
        ++samples;
    }
    EXPECT_GE(samples, 9);
    fs::remove_all(root);
}

// The usage says where the list is looked for; the version is the build's.
TEST(InstalledCopy, HelpAndVersion) {
    const fs::path root = fs::temp_directory_path() / ("velkora-vkinstal-help-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::string err;
    EXPECT_EQ(RunWithEnvironment(VELKORA_INSTALLER, {"--version"}, {}, root, &err), 0) << err;
    const std::string version = Bytes(root / "stdout.txt");
    EXPECT_TRUE(std::regex_match(version, std::regex("vkinstal [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version;
    EXPECT_EQ(RunWithEnvironment(VELKORA_INSTALLER, {"--help"}, {}, root, &err), 0) << err;
    const std::string usage = Bytes(root / "stdout.txt");
    EXPECT_NE(usage.find("velkora.lst"), std::string::npos) << usage;
    EXPECT_NE(usage.find("--version"), std::string::npos) << usage;
    fs::remove_all(root);
}

// Installing a distribution onto itself, named directly or through a link, copies nothing: every file
// keeps its bytes and the installation says which file it refused.
TEST(InstalledCopy, OntoItsOwnSourceChangesNothing) {
    const fs::path root = fs::temp_directory_path() / ("velkora-onto-itself-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path s = root / "dist";
    fs::create_directories(s / "PAL");
    std::ofstream(s / "velkora.lst") << "velkora velkora\nPAL/System.pal PAL/SYSTEM.PAL\n";
    std::ofstream(s / "velkora", std::ios::binary) << std::string(20000, 'v');
    std::ofstream(s / "PAL" / "System.pal", std::ios::binary) << std::string(1024, 'p');
    fs::create_directory_symlink(s, root / "link");
    const std::vector<std::string> env{"HOME=" + root.string(),
                                       "VELKORA_CONFIG_DIR=" + (root / "config").string(),
                                       "XDG_DATA_HOME=" + (root / "data").string()};
    for (const fs::path& dest : {s, root / "link"}) {
        std::string err;
        EXPECT_EQ(RunWithEnvironment(VELKORA_INSTALLER, {"--source", s.string(), "--dest", dest.string()},
                                     env, root, &err),
                  1)
            << err;
        EXPECT_NE(err.find((dest / "velkora").string()), std::string::npos) << err;
        EXPECT_EQ(Bytes(s / "velkora"), std::string(20000, 'v'));
        EXPECT_EQ(Bytes(s / "PAL" / "System.pal"), std::string(1024, 'p'));
        EXPECT_FALSE(fs::exists(root / "data" / "applications" / "velkora-personal.desktop"));
    }
    fs::remove_all(root);
}

#endif

// vkinstal copies the build's distribution into a scratch folder; the copied program, which has no data
// folder beside it, then finds its palette and samples only through the settings file vkinstal wrote.
#ifdef VELKORA_INSTALLER

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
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
    const fs::path d = root / "velkora";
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

#endif

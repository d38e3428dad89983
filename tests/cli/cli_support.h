// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/workfile.h"
#include "support/recording_services.h"

namespace velkora::test {

/// What one run of the velkora program printed and how it ended.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    [[nodiscard]] QJsonObject json() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    }
};

/// Runs the real program with arguments (no shell involved), capturing stdout and stderr. A run that has
/// not ended after timeoutSeconds is killed (exit code -1), so that a command that hangs, or a window
/// opened by mistake, fails its test instead of stalling the suite.
inline ProgramRun RunProgram(const std::vector<std::string>& args, unsigned timeoutSeconds = 120) {
    namespace fs = std::filesystem;
    const fs::path errPath = fs::temp_directory_path() / ("velkora-cli-err-" + std::to_string(::getpid()));
    int outPipe[2];
    if (::pipe(outPipe) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], 1);
        std::FILE* err = std::fopen(errPath.c_str(), "w");
        if (err) ::dup2(fileno(err), 2);
        ::close(outPipe[0]);
        std::vector<char*> argv;
        std::string program = VELKORA_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::alarm(timeoutSeconds); // survives the exec: SIGALRM ends the program
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ProgramRun run;
    std::array<char, 4096> buf{};
    ssize_t n = 0;
    while ((n = ::read(outPipe[0], buf.data(), buf.size())) > 0)
        run.out.append(buf.data(), static_cast<std::size_t>(n));
    ::close(outPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::FILE* f = std::fopen(errPath.c_str(), "r")) {
        while (std::fgets(buf.data(), static_cast<int>(buf.size()), f))
            run.err += buf.data();
        std::fclose(f);
    }
    fs::remove(errPath);
    return run;
}

/// A scratch folder for one command-line test, with workfiles saved into it by the program's own writer.
class CliFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("velkora-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Out(const char* name) const { return (dir_ / name).string(); }
    std::string Save(const FlowModel& m, const char* name) {
        const std::string path = Out(name);
        RecordingStatus status;
        EXPECT_EQ(WriteWorkfileBinary(path, m, status), 1);
        return path;
    }
    std::filesystem::path dir_;
};

} // namespace velkora::test

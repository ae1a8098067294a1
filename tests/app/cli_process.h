/*
 * Starts the program in the constructor and leaves the caller free to poll it, kill it or wait for
 * it while it runs. On POSIX each wait goes through ended(), which collects the child once and
 * keeps its status, so running(), kill() and exit_status() can follow one another in either order.
 * There the destructor waits for a child still running; on Windows it closes the handles without
 * waiting.
 */
#pragma once

// The built cuewright-cli (cuewright-cli.exe under Wine) running in another
// process, given its working folder with -C, its output thrown away.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace cuewright::testing {

class CliProcess {
public:
    CliProcess(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
#ifdef _WIN32
        std::wstring line =
            L"\"" + std::filesystem::path(CUEWRIGHT_CLI).native() + L"\" -C \"" + folder.native() + L"\"";
        for (const auto& argument : arguments) line += L" " + std::filesystem::path(argument).native();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // CreateProcessW may write into the command line, so it gets the string's own buffer.
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process_))
            ADD_FAILURE() << "cannot start cuewright-cli.exe: error " << ::GetLastError();
#else
        std::vector<std::string> all{CUEWRIGHT_CLI, "-C", folder.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        // These pointers lead into the strings of `all`, which must stay unchanged until execv.
        // Both are built before fork so that the child allocates nothing.
        std::vector<char*> argv;
        argv.reserve(all.size() + 1);
        for (auto& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        child_ = ::fork();
        // The parent leaves here, also when fork gave -1; ended() then reports true and the status
        // stays -1.
        if (child_ != 0) return;
        const int out = ::open("/dev/null", O_WRONLY);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execv(CUEWRIGHT_CLI, argv.data());
        ::_exit(127);
#endif
    }
    ~CliProcess() {
#ifdef _WIN32
        if (process_.hProcess) {
            ::CloseHandle(process_.hProcess);
            ::CloseHandle(process_.hThread);
        }
#else
        exit_status();
#endif
    }
    // A copy would close the same handles or wait for the same child twice.
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Ends it at once, as SIGKILL or the Task Manager would: no handler runs.
    void kill() {
#ifdef _WIN32
        ::TerminateProcess(process_.hProcess, 9);
#else
        ::kill(child_, SIGKILL);
#endif
        exit_status();
    }
    bool running() {
#ifdef _WIN32
        return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
#else
        return !ended(WNOHANG);
#endif
    }
    // Waits for it to end; -1 when a signal ended it.
    int exit_status() {
#ifdef _WIN32
        DWORD status = 0;
        ::WaitForSingleObject(process_.hProcess, INFINITE);
        ::GetExitCodeProcess(process_.hProcess, &status);
        return int(status);
#else
        ended(0);
        return status_;
#endif
    }

private:
#ifdef _WIN32
    PROCESS_INFORMATION process_{};
#else
    // Whether it has ended, waiting for that unless `options` is WNOHANG.
    bool ended(int options) {
        if (!ended_ && child_ > 0) {
            int status = 0;
            // With WNOHANG waitpid returns 0 while the child runs.
            if (::waitpid(child_, &status, options) != child_) return false;
            ended_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return true;
    }

    pid_t child_ = -1;
    bool ended_ = false;
    int status_ = -1;
#endif
};

}  // namespace cuewright::testing

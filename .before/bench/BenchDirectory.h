// What the benchmarks over a large directory share: the directory itself,
// made in /tmp and removed at the end, and `ls` run on it with its output
// thrown away.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class BigDirectory {
public:
    // `entries` names "entry<n>": the first `directories` are directories,
    // the rest empty files ending in ".txt".
    BigDirectory(const char* prefix, int entries, int directories)
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = pattern;
        for (int i = 0; i < entries; ++i) {
            std::string name = m_path + "/entry" + std::to_string(i);
            if (i < directories)
                mkdir(name.c_str(), 0755);
            else
                close(open((name + ".txt").c_str(), O_CREAT | O_WRONLY, 0644));
        }
    }
    ~BigDirectory()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    BigDirectory(const BigDirectory&) = delete;
    BigDirectory& operator=(const BigDirectory&) = delete;

    // Empty when the directory could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Runs `ls <flag> <dir>` with its output going nowhere: true when it ran
// and succeeded.
inline bool RunLs(const char* flag, const std::string& dir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = { "ls", flag, dir.c_str(), nullptr };
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, "ls", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed == 0 && waitpid(pid, &status, 0) == pid && status == 0;
}

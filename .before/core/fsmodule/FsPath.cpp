/*
 * String helpers for slash-separated paths: joining, purely textual normalizing, taking the parent
 * and checking an entry name, plus two helpers that use the process's working directory.
 */
#include "fsmodule/FsPath.h"

#include "vantor/Fs.h"

#include <climits>
#include <vector>

namespace FsPath {

std::string Join(std::string_view directory, std::string_view name)
{
    // An absolute name ignores the directory: Join("/a", "/b") gives "/b".
    if (!name.empty() && name.front() == '/')
        return std::string(name);
    std::string path(directory);
    if (path.empty() || path.back() != '/')
        path += '/';
    return path.append(name);
}

std::string Normal(std::string_view path)
{
    std::vector<std::string_view> steps;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = std::min(path.find('/', at), path.size());
        std::string_view step = path.substr(at, end - at);
        // A ".." above the root is dropped: Normal("/../a/./b//") gives "/a/b".
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = end + 1;
    }
    std::string normal;
    for (std::string_view step : steps)
        normal.append("/").append(step);
    return normal.empty() ? "/" : normal;
}

std::string Parent(std::string_view path)
{
    if (path == "/" || path.empty())
        return {};
    // The search starts before the last character, so a trailing slash is ignored: "/a/b/" gives
    // "/a", "/a" gives "/", and "a" gives an empty string.
    size_t slash = path.find_last_of('/', path.size() - 2);
    if (slash == std::string_view::npos)
        return {};
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

bool IsEntryName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool EnterNearest(std::string_view path)
{
    // The loop climbs toward the root, and the root's empty parent ends it.
    for (std::string step = Normal(path); !step.empty(); step = Parent(step)) {
        if (FsSetCwd(step.c_str()) == 0)
            return true;
    }
    return false;
}

std::string Current()
{
    std::string buffer(PATH_MAX, '\0');
    if (FsGetCwd(buffer.data(), static_cast<int>(buffer.size())) != 0)
        return {};
    // FsGetCwd fills a fixed buffer, so the text ends at its first NUL.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

} // namespace FsPath

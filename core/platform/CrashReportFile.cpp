// Where a crash report is kept: a file of its own in the user's state
// directory, so that the report outlives the terminal it was printed on.
//
// The directory is worked out when the report is installed; at the crash
// only async-signal-safe calls are made.
#include "platform/CrashReport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kPathSize = 1024;

char g_directory[kPathSize];

// Appends `text` to a bounded buffer; false when it does not fit.
bool Append(char* buffer, size_t size, const char* text)
{
    size_t used = strlen(buffer);
    size_t length = strlen(text);
    if (used + length >= size)
        return false;
    memcpy(buffer + used, text, length + 1);
    return true;
}

// Makes the directory and those above it, as "mkdir -p" does.
bool MakeDirectories(char* path)
{
    for (char* slash = strchr(path + 1, '/');; slash = strchr(slash + 1, '/')) {
        if (slash != nullptr)
            *slash = '\0';
        bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
        if (slash == nullptr)
            return made;
        *slash = '/';
    }
}

void AddDigits(ReportText& text, uint64_t value, int digits)
{
    char number[24];
    number[digits] = '\0';
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        number[i] = static_cast<char>('0' + value % 10);
    text.Add(number);
}

// "crash-YYYYMMDD-HHMMSS-PID.txt" in universal time, without the C
// library's time functions (they may lock).
void AddFileName(ReportText& name, int64_t seconds, pid_t pid)
{
    // Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    days += 719468;
    int64_t era = days / 146097;
    int64_t dayOfEra = days - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    name.Add("crash-");
    AddDigits(name, static_cast<uint64_t>(year), 4);
    AddDigits(name, static_cast<uint64_t>(month), 2);
    AddDigits(name, static_cast<uint64_t>(day), 2);
    name.Add("-");
    AddDigits(name, static_cast<uint64_t>(rest / 3600), 2);
    AddDigits(name, static_cast<uint64_t>(rest / 60 % 60), 2);
    AddDigits(name, static_cast<uint64_t>(rest % 60), 2);
    name.Add("-");
    name.AddDecimal(static_cast<uint64_t>(pid));
    name.Add(".txt");
}

} // namespace

void CrashPrepareReportFile()
{
    g_directory[0] = '\0';
    const char* state = getenv("XDG_STATE_HOME");
    const char* home = getenv("HOME");
    // Relative values are to be ignored, as the base directory rules say.
    if (state != nullptr && state[0] == '/')
        Append(g_directory, kPathSize, state);
    else if (home != nullptr && home[0] == '/' && Append(g_directory, kPathSize, home))
        Append(g_directory, kPathSize, "/.local/state");
    if (g_directory[0] == '\0' || !Append(g_directory, kPathSize, "/vantor"))
        g_directory[0] = '\0';
}

bool CrashSaveReport(const ReportText& report, ReportText& path)
{
    char directory[kPathSize];
    memcpy(directory, g_directory, kPathSize);
    if (directory[0] == '\0' || !MakeDirectories(directory))
        return false;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    ReportText name;
    AddFileName(name, now.tv_sec, getpid());
    path.Add(directory);
    path.Add("/");
    path.Add(name.Text());
    int fd = open(path.Text(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool written = report.WriteTo(fd);
    return close(fd) == 0 && written;
}

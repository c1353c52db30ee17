/*
 * Parses the text of /proc/self/mountinfo into FsMount records, decodes the octal escapes of its
 * fields and the hex escapes of udev label names, and decides which mounts hold user files.
 * FsParseMountInfo cuts the text into lines. ParseLine splits each line on blanks, reads
 * major:minor and finds the "-" after the optional fields. FsIsUserMount checks the type against
 * the list of pseudo file systems, then the mount point against /proc, /sys, /snap, /dev and /run.
 * The functions keep no state between calls.
 */
#include "platform/FsMountInfo.h"

#include <algorithm>
#include <charconv>
#include <sys/sysmacros.h>

namespace {

// File systems that hold no user files: the kernel's views of itself.
constexpr std::string_view kPseudoTypes[] = { "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2",
    "configfs", "debugfs", "devpts", "devtmpfs", "efivarfs", "fuse.gvfsd-fuse", "fuse.portal",
    "fusectl", "hugetlbfs", "mqueue", "nfsd", "nsfs", "proc", "pstore", "rpc_pipefs", "securityfs",
    "selinuxfs", "sysfs", "tracefs" };

// Runs of blanks count as one separator, and leading or trailing blanks produce no empty field.
// Only ' ' separates; tabs do not.
std::vector<std::string_view> SplitBlanks(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while ((pos = line.find_first_not_of(' ', pos)) != std::string_view::npos) {
        // find gives npos for the last field, and min turns that into the line's end.
        size_t end = std::min(line.find(' ', pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

bool ParseDevice(std::string_view text, dev_t& device)
{
    size_t colon = text.find(':');
    unsigned major = 0, minor = 0;
    if (colon == std::string_view::npos)
        return false;
    // Both numbers must be decimal, nonempty and fill their side exactly: "8:17" parses, but "8:"
    // and "8:17x" do not.
    auto first = std::from_chars(text.data(), text.data() + colon, major);
    auto second = std::from_chars(text.data() + colon + 1, text.data() + text.size(), minor);
    if (first.ec != std::errc() || second.ec != std::errc() || first.ptr != text.data() + colon
        || second.ptr != text.data() + text.size())
        return false;
    device = makedev(major, minor);
    return true;
}

// id parent major:minor root mount-point options [optional...] - type source super-options
bool ParseLine(std::string_view line, FsMount& mount)
{
    std::vector<std::string_view> fields = SplitBlanks(line);
    // The search for "-" starts after the six fixed fields, so a mount point or root spelled "-"
    // is never taken as the separator. min keeps begin() + 6 inside a short line.
    auto dash = std::find(fields.begin() + std::min<size_t>(fields.size(), 6), fields.end(), "-");
    // At least the type must follow the dash. A missing dash leaves dash at end(), which fails the
    // same test.
    if (fields.size() < 6 || fields.end() - dash < 2 || !ParseDevice(fields[2], mount.device))
        return false;
    mount.mountPoint = FsDecodeMountField(fields[4]);
    mount.fsType = FsDecodeMountField(dash[1]);
    // The source is optional, so "- tmpfs" at the end of a line leaves it empty.
    mount.source = fields.end() - dash > 2 ? FsDecodeMountField(dash[2]) : std::string();
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

bool IsInside(std::string_view path, std::string_view directory)
{
    // Matches whole path components: "/dev/shm" is inside "/dev", but "/devices" is not.
    return path == directory
        || (path.size() > directory.size() && path.substr(0, directory.size()) == directory
            && path[directory.size()] == '/');
}

} // namespace

std::vector<FsMount> FsParseMountInfo(std::string_view text)
{
    std::vector<FsMount> mounts;
    while (!text.empty()) {
        // The last line may lack a newline. npos then becomes the text's end, and remove_prefix
        // empties the text.
        size_t end = std::min(text.find('\n'), text.size());
        FsMount mount;
        if (ParseLine(text.substr(0, end), mount))
            mounts.push_back(std::move(mount));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return mounts;
}

std::string FsDecodeMountField(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Needs a backslash followed by three octal digits. For example, "\134" gives 1*64 + 3*8 +
        // 4 = 92, a backslash.
        bool escape = field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1])
            && IsOctal(field[i + 2]) && IsOctal(field[i + 3]);
        if (escape) {
            out += static_cast<char>(
                ((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            // Skips the three digits; the loop's ++i then moves past the last one.
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string FsDecodeLabel(std::string_view name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // Needs "\x" followed by two hex digits of either case. "\x20" gives 2*16 + 0 = 32, a
        // blank. A shorter tail is copied as it is.
        if (name.substr(i, 2) == "\\x" && i + 3 < name.size() && HexValue(name[i + 2]) >= 0
            && HexValue(name[i + 3]) >= 0) {
            out += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

bool FsIsUserMount(const FsMount& mount)
{
    const std::string& where = mount.mountPoint;
    // Checked before the type list, so the root is kept even when it is an overlay.
    if (where == "/")
        return true;
    if (std::find(std::begin(kPseudoTypes), std::end(kPseudoTypes), mount.fsType)
        != std::end(kPseudoTypes))
        return false;
    if (IsInside(where, "/proc") || IsInside(where, "/sys") || IsInside(where, "/snap"))
        return false;
    // Everything at or below /dev is refused except /dev/shm and what lies below it.
    if (IsInside(where, "/dev"))
        return IsInside(where, "/dev/shm");
    // Real file systems under /run are removable media (/run/media/USER);
    // its tmpfs mounts are the system's and the sessions' run-time state.
    return !(mount.fsType == "tmpfs" && IsInside(where, "/run"));
}

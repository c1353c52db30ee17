// Building paths: the closing separator and random names for temporary
// files and directories.
#include "vantor/Util.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kRandomSuffix[] = ".vn$";
constexpr int kRandomLength = 8;

// The state of the generator behind VRand; every thread draws from it.
std::atomic<uint32_t> g_seed { 1 };

bool IsAsciiAlnum(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A random letter or digit: draws (r * 128) / 32767 until one comes up.
char RandomNameChar()
{
    int c = 0;
    while (!IsAsciiAlnum(c))
        c = VRand() * 128 / 32767;
    return static_cast<char>(c);
}

} // namespace

int VRand()
{
    // The C standard's example generator: 15 bits, the same on every
    // platform, unlike glibc's rand().
    uint32_t seed = g_seed.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = seed * 1103515245u + 12345u;
    } while (!g_seed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
    return static_cast<int>((next / 65536) % 32768);
}

void VSrand(unsigned seed) { g_seed.store(seed, std::memory_order_relaxed); }

void AddEndSlash(char* path)
{
    if (path == nullptr)
        return;
    size_t length = strlen(path);
    if (length == 0 || path[length - 1] != '/') {
        path[length] = '/';
        path[length + 1] = '\0';
    }
}

void AddRandomName(char* path)
{
    if (path == nullptr)
        return;
    char* end = path + strlen(path);
    for (int i = 0; i < kRandomLength; ++i)
        *end++ = RandomNameChar();
    memcpy(end, kRandomSuffix, sizeof kRandomSuffix);
}

// An owned file descriptor, closed when it goes.
#pragma once

#include <unistd.h>
#include <utility>

class FsFd {
public:
    FsFd() = default;
    explicit FsFd(int fd)
        : m_fd(fd)
    { }
    FsFd(FsFd&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    FsFd& operator=(FsFd&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    FsFd(const FsFd&) = delete;
    FsFd& operator=(const FsFd&) = delete;
    ~FsFd()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Hands the descriptor over to the caller.
    int Release() { return std::exchange(m_fd, -1); }
    // Closes now, so that a failing close can be reported; errno tells why.
    bool Close() { return m_fd < 0 || close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd = -1;
};

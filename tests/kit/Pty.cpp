// openpty behind an object, and the child's side of it.
#include "Pty.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace testkit {

Pty::Pty(int cols, int rows, const termios* modes)
{
    winsize size {};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&m_master, &m_slave, nullptr, modes, &size) != 0) {
        m_master = -1;
        m_slave = -1;
        return;
    }
    // Other children must not hold this terminal open: its end would never
    // be seen.
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
}

Pty::~Pty()
{
    for (int fd : { m_master, m_slave }) {
        if (fd >= 0)
            close(fd);
    }
}

int Pty::ReleaseMaster() { return std::exchange(m_master, -1); }

void Pty::CloseSlave()
{
    if (m_slave >= 0)
        close(m_slave);
    m_slave = -1;
}

void Pty::AttachChild(PtyStreams streams) const
{
    setsid();
    ioctl(m_slave, TIOCSCTTY, 0);
    int last = streams == PtyStreams::All ? STDERR_FILENO : STDOUT_FILENO;
    for (int fd = STDIN_FILENO; fd <= last; ++fd)
        dup2(m_slave, fd);
    if (m_slave > STDERR_FILENO)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
}

} // namespace testkit

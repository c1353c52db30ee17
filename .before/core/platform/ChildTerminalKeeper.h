// The keeper: the process that leads a child terminal's session.
//
// It runs in a fresh fork of a possibly multi-threaded process, so it and
// the program's side before exec use async-signal-safe calls only.
#pragma once

struct KeeperPlan {
    const char* path;
    const char* const* argv;
    char* const* environment;
    int slave; // the pseudo-terminal's slave side
    int master; // closed in the keeper
    // Close-on-exec. Gets the errno when the program cannot start; its end
    // (every copy closed) says the program runs in the foreground.
    int report;
};

// Makes a new session with the slave as its controlling terminal and
// standard streams, starts the program as the foreground process group,
// continues it whenever it stops, and ends with the program's exit status
// (128 + the signal number when a signal ended it). Called in the child of a
// fork; never returns.
[[noreturn]] void RunKeeper(const KeeperPlan& plan);

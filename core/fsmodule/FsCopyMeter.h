// What the progress window of a copy shows, worked out from the bytes done:
// the speed so far, the time left at that speed, and how far the job and
// the current file are.
#pragma once

#include <cstdint>
#include <string>

struct FsCopyReading {
    uint64_t speed = 0; // bytes per second, never 0
    uint64_t secondsLeft = 0;
    int totalPercent = 0; // 0 when the total is not known
    int filePercent = 0;
    bool moved = false; // any byte has been copied: the speed means something

    // "hh:mm:ss".
    std::string TimeLeft() const;
};

struct FsCopyMeter {
    uint64_t total = 0; // of the whole job; 0 when not known
    uint64_t done = 0; // bytes of the files finished
    uint64_t copied = 0; // bytes of the current file so far
    uint64_t fileSize = 0;
    uint32_t elapsedMs = 0; // since the job began

    FsCopyReading Read() const;
};

// Inside the file services: the copy loop's buffer rule.
#pragma once

#include <cstdint>

// The buffer for copying `remaining` bytes: a hundredth of them, in whole
// 64 KiB, but no less than 64 KiB and no more than 128 KiB.
uint32_t FsCopyBufferSize(uint64_t remaining);

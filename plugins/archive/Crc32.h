// The CRC-32 of ZIP, RAR and gzip (polynomial 0xEDB88320), to check
// headers and the names of ZIP's Unicode path fields.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* data, size_t length, uint32_t crc = 0);

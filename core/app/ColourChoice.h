// The colour dialog run for one attribute.
#pragma once

#include <cstdint>
#include <optional>

// The attribute chosen, or nothing when the dialog was cancelled (or the
// language has no colour dialog).
std::optional<uint8_t> ChooseColour(uint8_t current);

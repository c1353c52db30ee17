// The highlighting table of a colour scheme: loading it from the scheme's
// section (or the built-in rules when the scheme has none) and storing it.
#pragma once

#include "panels/PanelHost.h"
#include "vantor/Cfg.h"

#include <cstdint>
#include <vector>

// The rules used when a scheme holds no table: programs and scripts by
// their extension, then every directory with a "/" before its name.
std::vector<HighlightEntry> BuiltinHighlights();

// "Highlights" with "HMask%d", "HColor%d", "HExtra%d" and "HAttr%d".
std::vector<HighlightEntry> LoadHighlights(CfgHandle scheme);
void StoreHighlights(CfgHandle scheme, const std::vector<HighlightEntry>& table);

// The seven conditions packed two bits each as "HAttr%d" holds them:
// archive, read-only, hidden, system, directory, compressed, encrypted from
// bit 0 up (system before directory, unlike the entry's order).
uint32_t PackConditions(const HighlightEntry& entry);
void UnpackConditions(uint32_t packed, HighlightEntry& entry);

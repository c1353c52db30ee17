// The view, edit and file association tables of section "Associations".
#pragma once

#include "panels/PanelHost.h"
#include "vantor/Cfg.h"

#include <vector>

// Which table: its keys are "num<Kind>Assoc", "<Kind>Mask%d", "<Kind>Cmd%d".
enum class AssocKind { View, Edit, File };

std::vector<AssocEntry> LoadAssociations(CfgHandle section, AssocKind kind);
void StoreAssociations(CfgHandle section, AssocKind kind, const std::vector<AssocEntry>& table);

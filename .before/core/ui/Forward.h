// Forward declarations of the window framework, so headers that only pass
// windows around need not include the classes.
#pragma once

struct VRec;
class VWnd;
class VDesktop;
class ConsolePort;

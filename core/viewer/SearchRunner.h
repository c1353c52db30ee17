// SearchRunner: runs a search on a worker thread so that a long one can be
// watched and stopped. A search that ends within half a second shows
// nothing; a longer one shows its progress (dialog 133) until it ends, and
// Esc or Stop ends it early.
#pragma once

#include "viewer/TextSearch.h"

#include <functional>
#include <string>

class VWnd;

namespace SearchRunner {

constexpr uint32_t kQuietMs = 500;

// Runs `search` and returns its result, or TextSearch::kCancelled when the
// user stopped it. `total` is how many bytes the search may look at, for
// the progress bar; `text` what is searched for.
int64_t Run(VWnd* owner, const std::string& text, int64_t total,
    const std::function<int64_t(TextSearch::Progress&)>& search);

} // namespace SearchRunner

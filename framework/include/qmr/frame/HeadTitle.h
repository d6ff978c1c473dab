// The title the framework shows in the screen's head band.
#pragma once

#include <string>

namespace qmr::frame {

// The title of the newest live page that is shown and has one ("" when none): a sub-page's own title covers
// the menu's, and a page that sets none leaves the one below it in view.
std::wstring HeadTitle();

} // namespace qmr::frame

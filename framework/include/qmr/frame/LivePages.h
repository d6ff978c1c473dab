// What the framework does across its live pages: the head band's title and a change of language.
#pragma once

#include <string>

namespace qmr::frame {

// The title of the newest live page that is shown and has one ("" when none): a sub-page's own title covers
// the menu's, and a page that sets none leaves the one below it in view.
std::wstring HeadTitle();

// Every live page loads its texts again (InitLanguage), oldest first: after QMRSetCurrentLanguage.
void ApplyLanguageToLivePages();

} // namespace qmr::frame

// CQMRPageImpl: the framework's private state of a page (controls, key bindings, paths, texts).
#pragma once

#include "controls/CQMRCtrl.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CQMRPageImpl {
public:
    struct KeyBinding {
        UINT key;
        bool viaCommon;
    };
    struct TextBinding {
        std::wstring file;
        int n;
    };

    // Controls change only through Insert, Remove and the Take functions, which keep the index by id.
    std::vector<CQMRCtrl*> ctrls; // drawing order; one reference each
    std::map<UINT, KeyBinding> keys;
    std::map<UINT, TextBinding> texts; // by control id, re-applied by InitLanguage
    std::wstring xmlPath;
    std::wstring langPath;
    std::wstring title;
    int titleMode = 0;
    // The language text last handed out, so a title set from it follows a change of language.
    const WCHAR* lastText = nullptr;
    TextBinding lastTextOrigin;
    bool titleFromText = false;
    TextBinding titleOrigin;
    int headMode = 0;
    std::vector<IQMRCtrlBase*> icons; // one reference each
    bool shown = false;

    static constexpr UINT kAnonymousId = 0xFFFFFFFF; // pages may make several controls of id -1

    // The control of the id; the first in drawing order of id -1.
    CQMRCtrl* Find(UINT id) const {
        if (id != kAnonymousId) {
            auto it = Indexed(id);
            return it != byId.end() && it->first == id ? it->second : nullptr;
        }
        for (CQMRCtrl* c : ctrls)
            if (c->GetCtrlID() == id)
                return c;
        return nullptr;
    }
    // Puts a control of an id the page does not have yet (or -1) at a place in the drawing order.
    void Insert(size_t at, CQMRCtrl* ctrl) {
        ctrls.insert(ctrls.begin() + static_cast<std::ptrdiff_t>(at), ctrl);
        if (ctrl->GetCtrlID() != kAnonymousId)
            byId.insert(Indexed(ctrl->GetCtrlID()), {ctrl->GetCtrlID(), ctrl});
    }
    void Remove(CQMRCtrl* ctrl) {
        auto it = std::find(ctrls.begin(), ctrls.end(), ctrl);
        if (it == ctrls.end())
            return;
        ctrls.erase(it);
        Unindex(ctrl);
    }
    // Takes out the controls the predicate picks, in drawing order.
    template <class Pick> std::vector<CQMRCtrl*> TakeWhere(Pick pick) {
        std::vector<CQMRCtrl*> keep, taken;
        for (CQMRCtrl* c : ctrls)
            (pick(c) ? taken : keep).push_back(c);
        ctrls.swap(keep);
        for (CQMRCtrl* c : taken)
            Unindex(c);
        return taken;
    }
    std::vector<CQMRCtrl*> TakeAll() {
        byId.clear();
        return std::exchange(ctrls, {});
    }

private:
    using Index = std::vector<std::pair<UINT, CQMRCtrl*>>;
    Index::const_iterator Indexed(UINT id) const {
        return std::lower_bound(
            byId.begin(), byId.end(), id,
            [](const Index::value_type& entry, UINT wanted) { return entry.first < wanted; });
    }
    void Unindex(CQMRCtrl* ctrl) {
        auto it = Indexed(ctrl->GetCtrlID());
        if (it != byId.end() && it->second == ctrl)
            byId.erase(it);
    }
    Index byId; // every control but those of id -1, by id (pages keep few: no node to allocate for each)
};

// CQMRPageImpl: the framework's private state of a page (controls, key bindings, paths, texts).
#pragma once

#include "controls/CQMRCtrl.h"

#include <map>
#include <string>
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

    CQMRCtrl* Find(UINT id) const {
        for (CQMRCtrl* c : ctrls)
            if (c->GetCtrlID() == id)
                return c;
        return nullptr;
    }
};

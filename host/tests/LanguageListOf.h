// LanguageListOf: what a processor's IQMRLanguageList answers, as plain strings.
#pragma once

#include <afx.h>

#include <QMRProcessor.h>

#include <string>
#include <vector>

namespace hosttest {

struct LanguageList {
    HRESULT result = E_NOINTERFACE; // of GetLanguageList; E_NOINTERFACE when the list is not offered
    std::vector<std::wstring> names;
    std::vector<std::wstring> flags;
    std::wstring current;
};

inline LanguageList LanguageListOf(IQMRProcessor& processor) {
    LanguageList out;
    IQMRLanguageList* list = nullptr;
    if (processor.QueryInterface(IID_IQMRLanguageList, reinterpret_cast<void**>(&list)) != S_OK ||
        list == nullptr)
        return out;
    CStringArray names, flags;
    WCHAR current[MAX_PATH] = {};
    out.result = list->GetLanguageList(names, current, flags);
    list->Release();
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        out.names.emplace_back(static_cast<LPCWSTR>(names[i]));
    for (INT_PTR i = 0; i < flags.GetSize(); ++i)
        out.flags.emplace_back(static_cast<LPCWSTR>(flags[i]));
    out.current = current;
    return out;
}

} // namespace hosttest

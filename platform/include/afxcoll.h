// CStringArray and CArray.
#pragma once

#include "windows.h"
#include "afxstr.h"

#include <type_traits>
#include <utility>
#include <vector>

// MFC's growable array. As in MFC it cannot be copied (use Copy). Where MFC would stop on a bad index
// this one writes a debug line and stays inside the array: GetAt gives a default element, SetAt and
// RemoveAt change nothing, ElementAt and operator[] give a scratch element that belongs to no position.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray {
    static_assert(!std::is_same_v<TYPE, bool>, "CArray<bool> would not have contiguous data");

public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    virtual ~CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }

    // New elements are value-initialised (zero for plain types). growBy only tunes allocation in MFC.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        if (newSize < 0) {
            Refuse(L"SetSize", newSize);
            return;
        }
        m_items.resize(static_cast<size_t>(newSize));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return Valid(index, L"GetAt") ? m_items[At(index)] : Scratch(); }
    TYPE& GetAt(INT_PTR index) { return Valid(index, L"GetAt") ? m_items[At(index)] : Scratch(); }
    TYPE& ElementAt(INT_PTR index) { return Valid(index, L"ElementAt") ? m_items[At(index)] : Scratch(); }
    const TYPE& ElementAt(INT_PTR index) const {
        return Valid(index, L"ElementAt") ? m_items[At(index)] : Scratch();
    }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    void SetAt(INT_PTR index, ARG_TYPE newElement) {
        if (Valid(index, L"SetAt"))
            m_items[At(index)] = TYPE(newElement);
    }
    // Grows the array to reach the index.
    void SetAtGrow(INT_PTR index, ARG_TYPE newElement) {
        if (index < 0) {
            Refuse(L"SetAtGrow", index);
            return;
        }
        TYPE value(newElement); // before growing: the argument may refer into this array
        if (index >= GetSize())
            m_items.resize(At(index) + 1);
        m_items[At(index)] = std::move(value);
    }
    // Returns the new element's index.
    INT_PTR Add(ARG_TYPE newElement) {
        TYPE value(newElement);
        m_items.push_back(std::move(value));
        return GetSize() - 1;
    }
    // Returns the index of the first appended element.
    INT_PTR Append(const CArray& source) {
        INT_PTR first = GetSize();
        if (&source == this) {
            std::vector<TYPE> copy(m_items);
            m_items.insert(m_items.end(), copy.begin(), copy.end());
        } else {
            m_items.insert(m_items.end(), source.m_items.begin(), source.m_items.end());
        }
        return first;
    }
    void Copy(const CArray& source) {
        if (&source != this)
            m_items = source.m_items;
    }
    // An index past the end grows the array first, as MFC does.
    void InsertAt(INT_PTR index, ARG_TYPE newElement, INT_PTR count = 1) {
        if (index < 0 || count <= 0) {
            if (index < 0 || count < 0)
                Refuse(L"InsertAt", index);
            return;
        }
        TYPE value(newElement);
        if (index > GetSize())
            m_items.resize(At(index));
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), value);
    }
    void InsertAt(INT_PTR startIndex, CArray* newArray) {
        if (newArray == nullptr || startIndex < 0) {
            Refuse(L"InsertAt", startIndex);
            return;
        }
        std::vector<TYPE> copy(newArray->m_items);
        if (startIndex > GetSize())
            m_items.resize(At(startIndex));
        m_items.insert(m_items.begin() + startIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        if (index < 0 || count < 0 || index + count > GetSize()) {
            Refuse(L"RemoveAt", index);
            return;
        }
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    static size_t At(INT_PTR index) { return static_cast<size_t>(index); }
    bool Valid(INT_PTR index, LPCWSTR member) const {
        if (index >= 0 && index < GetSize())
            return true;
        Refuse(member, index);
        return false;
    }
    void Refuse(LPCWSTR member, INT_PTR index) const {
        NKDbgPrintfW(L"CArray::%s: index or size %Id outside 0..%Id\r\n", member, index, GetSize());
    }
    TYPE& Scratch() const {
        m_scratch = TYPE();
        return m_scratch;
    }

    std::vector<TYPE> m_items;
    mutable TYPE m_scratch{};
};

// An array of CString; elements may be added from wide text or from CString.
class CStringArray : public CArray<CString, LPCWSTR> {
public:
    CStringArray() = default;
    ~CStringArray() override = default;
};

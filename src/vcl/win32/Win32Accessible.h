// What the objects served to Windows' screen readers share (Win32Accessible.cpp, the windows';
// Win32AccessibleMenu.cpp, the menu bars').
#pragma once

#include "Win32Backend.h"

#include <oleacc.h>

#include <string>

namespace vcl::win32 {

// A text for a screen reader, allocated as COM frees it (by oleaut32, loaded with the other
// libraries of accessibility when the first question came), or null.
[[nodiscard]] BSTR ReaderString(const std::wstring& text);

// The system's own object of a window (its frame, caption and menu bar), for an object that lies in
// it to name as its parent.
[[nodiscard]] HRESULT SystemWindowObject(HWND window, IDispatch** out);

// The screen readers' object of a form's menu bar (Win32AccessibleMenu.cpp), one reference held
// by the caller; null when the window has no menu.
[[nodiscard]] IAccessible* MakeMenuAccessible(HWND window);

// IDispatch's late binding, which screen readers never use: they call IAccessible itself.
template <class Interface> class WithoutLateBinding : public Interface {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) {
            *info = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
};

} // namespace vcl::win32

// COM at the reader's side: a counted pointer, child ids, and the text properties of MSAA.
#pragma once

#include "text.h"

#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>
#include <utility>

namespace msaa {

// An interface pointer that releases what it holds: every object a server hands out is a proxy
// that keeps the server's object alive until released.
template <class T> class Com {
public:
    Com() = default;
    explicit Com(T* p) : p_(p) {}
    Com(const Com& o) : p_(o.p_) {
        if (p_ != nullptr) {
            p_->AddRef();
        }
    }
    Com& operator=(Com o) {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Com() {
        if (p_ != nullptr) {
            p_->Release();
        }
    }
    T* operator->() const { return p_; }
    [[nodiscard]] T* get() const { return p_; }
    // For a call that hands out a new pointer: what was held is released first.
    T** put() {
        *this = Com();
        return &p_;
    }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The VARIANT every IAccessible property is asked with: CHILDID_SELF for the object itself, 1..n
// for one of its simple elements.
inline VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A text property: its value, or none (no text), or the failure's code.
struct Text {
    std::optional<std::string> value;
    HRESULT hr = S_OK;
    [[nodiscard]] std::string Show() const {
        if (value) {
            return Quoted(*value);
        }
        return FAILED(hr) ? "!" + Hex(static_cast<unsigned long>(hr)) : "-";
    }
};

// Calls `call(&bstr)` and keeps what it gave: a text only when it answered S_OK with one (S_FALSE
// is a server's "no text").
template <class F> Text ReadText(F call) {
    BSTR b = nullptr;
    Text t;
    t.hr = call(&b);
    if (t.hr == S_OK && b != nullptr) {
        t.value = Utf8(std::wstring_view(b, SysStringLen(b)));
    }
    if (b != nullptr) {
        SysFreeString(b);
    }
    return t;
}

} // namespace msaa

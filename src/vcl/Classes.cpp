// Components and their ownership, file names and the text helpers.
#include "Classes.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_ != nullptr) {
        owner_->Insert(this);
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr) {
        owner_->Remove(this);
    }
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c; // owned components die with their owner
    }
}

void TComponent::Remove(TComponent* c) {
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* c : components_) {
        if (c->Name() == name) {
            return c;
        }
    }
    return nullptr;
}

String TComponent::Binding(std::string_view event) const {
    auto it = bindings_.find(event);
    return it == bindings_.end() ? String() : it->second;
}

// ---- file names ----

std::filesystem::path Utf8Path(std::string_view utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

String PathUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

String FileStem(std::string_view path) {
    // The last name of the path, after the system's separators ("/", and "\\" where that is the
    // system's own), less its last extension, as a file system path's stem is; taken from the
    // text itself, so that the program's start runs none of the C++ library's file system code
    // (its first file name, converted, brings a quarter of a megabyte of that code into memory).
    const bool backslash = std::filesystem::path::preferred_separator != '/';
    std::size_t begin = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '/' || (backslash && path[i] == '\\')) {
            begin = i + 1;
        }
    }
    const std::string_view name = path.substr(begin);
    if (name == "." || name == "..") {
        return String(name);
    }
    const std::size_t dot = name.rfind('.');
    return String(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// ---- texts in messages ----

namespace {} // namespace

// The length of the well-formed UTF-8 character at s[i], or 0 when the bytes there are not one.
String KeyValue(std::string_view lines, std::string_view key) {
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        std::string_view line = lines.substr(at, end - at);
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=') {
            line.remove_prefix(key.size() + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
                line.remove_suffix(1);
            }
            while (!line.empty() && line.front() == ' ') {
                line.remove_prefix(1);
            }
            return String(line);
        }
        at = end + 1;
    }
    return {};
}

std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned cp = 0;
    if (b < 0x80) {
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1FU;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0FU;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07U;
    } else {
        return 0;
    }
    if (i + n > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0U) != 0x80U) {
            return 0;
        }
        cp = (cp << 6) | (c & 0x3FU);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return overlong || surrogate || cp > 0x10FFFF ? 0 : n;
}

// A word as a message shows it: what is text stays as it is, a byte that is not text shows its
// value (#0 for a control character, $FF for a byte that starts no character), and a long word
// is cut.
String ShownInMessage(std::string_view word) {
    String out;
    std::size_t i = 0;
    while (i < word.size() && out.size() < MaxShownInMessage) {
        const auto b = static_cast<unsigned char>(word[i]);
        const std::size_t n = Utf8Length(word, i);
        if (b < 0x20 || b == 0x7F) {
            out += "#" + std::to_string(b);
            ++i;
        } else if (n == 0) {
            static const char digits[] = "0123456789ABCDEF";
            out += '$';
            out += digits[b >> 4U];
            out += digits[b & 0x0FU];
            ++i;
        } else {
            out.append(word.substr(i, n));
            i += n;
        }
    }
    if (i < word.size()) {
        out += "...";
    }
    return out;
}

} // namespace vcl

// What a screen reader finds in a window, mirrored in the page's elements (ARIA) from the core's
// model: the window's own role and name, one element for each of its controls in the order the
// model gives them (the list box and the button are their own elements), the list's rows as its
// options, and the model's focus as the page's focus (a row as the list's active descendant).
// The page is told only what changed since it was last told.
#include "WebInternal.h"

namespace vcl::web {

namespace {

// The flags of a node, as web-library.js reads them.
int FlagsOf(const access::States& s) {
    return (s.focusable ? 1 : 0) | (s.unavailable ? 2 : 0) | (s.invisible ? 4 : 0) |
           (s.modal ? 8 : 0) | (s.selected ? 16 : 0);
}

} // namespace

int WebReader::KeyOf(const TControl* control) {
    const auto it = keys_.find(control);
    if (it != keys_.end()) {
        return it->second;
    }
    const int key = Set().NewId();
    keys_.emplace(control, key);
    return key;
}

access::Element WebReader::ElementOf(int key, int row) const {
    for (const auto& [control, k] : keys_) {
        if (k == key) {
            const access::Element e{control, row};
            return window_.Host().Reader().Valid(e) ? e : access::Element{};
        }
    }
    return {};
}

void WebReader::RowsRemoving(const access::Element& list) {
    const auto it = keys_.find(list.control);
    const auto* peer = dynamic_cast<const WebControl*>(window_.Host().Reader().PeerOf(list));
    if (it == keys_.end() || peer == nullptr || !rows_.contains(it->second)) {
        return;
    }
    Rows& told = rows_[it->second];
    web_reader_rows(peer->Id(), 0, 0, "", -1, told.pitch);
    told.count = 0;
    told.current = -1;
    focus_ = {-1, -2};
}

void WebReader::RowsCleared(const access::Element& list) {
    if (const auto it = keys_.find(list.control); it != keys_.end()) {
        rows_[it->second].count = -1; // all of them told again, from none
    }
}

void WebReader::Sync() {
    backend::ReaderHost& reader = window_.Host().Reader();
    const int id = window_.Id();
    const access::Element root = reader.Root();
    const Node self{0,
                    static_cast<int>(reader.RoleOf(root)),
                    reader.NameOf(root),
                    reader.DescriptionOf(root),
                    FlagsOf(reader.StatesOf(root)),
                    {},
                    0};
    if (!(self == root_)) {
        root_ = self;
        web_reader_window(id, self.role, self.name.c_str(), self.description.c_str(), self.flags);
    }

    std::map<int, Node> now;
    bool moved = false;
    int order = 0;
    for (const access::Element& child : reader.ChildrenOf(root)) {
        const int key = KeyOf(child.control);
        const auto* peer = dynamic_cast<const WebControl*>(reader.PeerOf(child));
        Node node{order++,
                  static_cast<int>(reader.RoleOf(child)),
                  reader.NameOf(child),
                  reader.DescriptionOf(child),
                  FlagsOf(reader.StatesOf(child)),
                  reader.BoundsOf(child),
                  peer != nullptr ? peer->Id() : 0};
        const auto was = nodes_.find(key);
        if (was == nodes_.end() || !(was->second == node)) {
            moved = moved || was == nodes_.end() || was->second.order != node.order;
            const TRect& b = node.bounds;
            web_reader_node(id, key, node.peer, node.order, node.role, node.name.c_str(),
                            node.description.c_str(), node.flags, b.Left, b.Top, b.Right, b.Bottom);
        }
        if (node.role == static_cast<int>(access::Role::List) && node.peer != 0) {
            SyncRows(key, child);
        }
        now.emplace(key, std::move(node));
    }
    for (const auto& [key, node] : nodes_) {
        if (now.find(key) == now.end()) {
            web_reader_remove(id, key);
            rows_.erase(key);
        }
    }
    nodes_ = std::move(now);
    if (moved) {
        web_reader_arrange(id);
    }

    const access::Element focus = reader.Focus();
    const std::pair<int, int> where{focus.Empty() ? 0 : KeyOf(focus.control), focus.row};
    if (where != focus_) {
        focus_ = where;
        web_reader_focus(id, where.first, where.second);
    }
}

void WebReader::SyncRows(int key, const access::Element& list) {
    backend::ReaderHost& reader = window_.Host().Reader();
    const std::vector<access::Element> rows = reader.ChildrenOf(list);
    Rows& told = rows_[key];
    const int count = static_cast<int>(rows.size());
    // The current row: the one told last if it still is, else the one that is now.
    int current = told.current >= 0 && told.current < count &&
                          reader.StatesOf(rows[static_cast<std::size_t>(told.current)]).selected
                      ? told.current
                      : -1;
    for (int i = 0; current < 0 && i < count; ++i) {
        if (reader.StatesOf(rows[static_cast<std::size_t>(i)]).selected) {
            current = i;
        }
    }
    const int pitch = count > 0 ? reader.BoundsOf(rows.front()).Height() : told.pitch;
    const int from = told.count < 0 || told.count > count ? 0 : told.count;
    if (from == count && current == told.current && pitch == told.pitch) {
        return;
    }
    String names;
    for (int i = from; i < count; ++i) {
        names += reader.NameOf(rows[static_cast<std::size_t>(i)]);
        names += '\0';
    }
    const auto* peer = dynamic_cast<const WebControl*>(reader.PeerOf(list));
    web_reader_rows(peer->Id(), from, count - from, names.c_str(), current, pitch);
    told = {count, current, pitch};
    // A row the focus was on may be new: the page is told again where it is.
    focus_ = {-1, -2};
}

} // namespace vcl::web

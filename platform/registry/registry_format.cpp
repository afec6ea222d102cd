// The registry store's text: parsing it into a tree of keys and values, and writing a tree back.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/registry_format.h"
#include "platform/files/text_utf8.h"

#include <QByteArray>
#include <QString>

#include <unordered_map>

namespace {

// The comparison form of a name: Unicode case folding for UTF-8 text, ASCII folding otherwise.
std::string fold(std::string_view name) {
    // QString cannot carry arbitrary bytes, so going through it could make different malformed
    // names compare equal. Those take the ASCII path below, which leaves bytes from 0x80 up as
    // they are.
    if (is_valid_utf8(name)) {
        const QByteArray folded =
            qs(name).toCaseFolded().toUtf8();
        return std::string(folded.constData(), static_cast<std::size_t>(folded.size()));
    }
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// Identical names skip the folding; otherwise both sides are folded, so "Software" and "SOFTWARE"
// match.
bool registry_same_name(std::string_view a, std::string_view b) { return a == b || fold(a) == fold(b); }

// Key names are written between brackets without escapes, so they must not hold a backslash, which
// separates levels, or a line break, which would end the line. A closing bracket is fine: "a]b" is
// written as [a]b] and the parser strips only the last one.
bool registry_valid_key_name(std::string_view name) {
    if (name.empty() || !is_valid_utf8(name))
        return false;
    for (char c : name)
        if (c == '\\' || is_control_character(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Empty levels are dropped, so "\A\\B\" gives A and B, and an empty path gives no levels, meaning
// the root.
std::vector<std::string> registry_split_path(std::string_view path) {
    std::vector<std::string> levels;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            levels.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return levels;
}

// An empty side adds no separator, so paths built up level by level from an empty string never
// start with a backslash.
std::string registry_join_path(std::string_view parent, std::string_view child) {
    if (parent.empty())
        return std::string(child);
    if (child.empty())
        return std::string(parent);
    std::string out(parent);
    out += '\\';
    out += child;
    return out;
}

// The pointer leads into node.children and holds only until that list changes. Each sibling is
// compared in turn, which is why parse_lines uses maps instead.
RegistryNode* registry_find_child(RegistryNode& node, std::string_view name) {
    for (RegistryNode& child : node.children)
        if (registry_same_name(child.name, name))
            return &child;
    return nullptr;
}

// No levels yields the root itself. The path is collected from the names found, and stored_path is
// written only when every level exists.
RegistryNode* registry_find_node(RegistryNode& root, const std::vector<std::string>& levels, std::string* stored_path) {
    RegistryNode* node = &root;
    std::string path;
    for (const std::string& level : levels) {
        node = registry_find_child(*node, level);
        if (!node)
            return nullptr;
        path = registry_join_path(path, node->name);
    }
    if (stored_path)
        *stored_path = path;
    return node;
}

// Values may have an empty name, which is matched like any other. The pointer is good until
// node.values changes.
RegistryValue* registry_find_value(RegistryNode& node, std::string_view name) {
    for (RegistryValue& v : node.values)
        if (registry_same_name(v.name, name))
            return &v;
    return nullptr;
}


// Applies the same depth and name rules as parse_lines, so a key accepted here can be read back.
// An empty list passes, as it stands for the root.
bool registry_valid_levels(const std::vector<std::string>& levels) {
    if (levels.size() > registry_max_depth)
        return false;
    for (const std::string& level : levels)
        if (!registry_valid_key_name(level))
            return false;
    return true;
}

// ---- reading -------------------------------------------------------------------------------

namespace {

// Returns -1 for anything that is not a hex digit, so the caller can test both digits before
// combining them.
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A quoted string starting at line[pos] == '"'; pos ends after the closing quote.
bool parse_quoted(std::string_view line, std::size_t& pos, std::string& out) {
    // On failure out may hold part of the string and pos may have moved, so callers give up on the
    // line.
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"')
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the end of the line has nothing to escape.
        if (pos >= line.size())
            return false;
        const char e = line[pos++];
        switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            if (pos + 2 > line.size())
                return false;
            const int hi = hex_digit(line[pos]);
            const int lo = hex_digit(line[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            // For \xE9 this is 14 * 16 + 9 = 233, stored as that single byte.
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        // An unknown escape fails the whole parse rather than being guessed at.
        default: return false;
        }
    }
    return false;  // no closing quote
}

void skip_blanks(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
}

// The result is a view into the same text, empty when the line holds only blanks.
std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// Stops at the first malformed line and may leave root half filled; parse_registry_text clears it
// then. Value lines go to the key line last seen, or to the root before any key line.
bool parse_lines(std::string_view text, RegistryNode& root) {
    // Each name is folded once and found again through these maps, so that a long file reads in
    // linear time. Keys of both: the number of the node above, a backslash, the folded name.
    struct Child {
        // The index among the parent's children. An index stays right when the list grows and its
        // nodes move, where a pointer would not.
        std::size_t position;
        // Unique to the node and given in order of creation; it keeps equal names under different
        // parents apart.
        std::size_t number;
    };
    std::unordered_map<std::string, Child> children;
    std::unordered_map<std::string, std::size_t> values;
    std::size_t nodes = 1;  // the root is node 0
    std::size_t current_number = 0;
    // The number is all digits, so the first backslash ends it and two different pairs cannot form
    // the same text, even when a value name holds backslashes.
    const auto slot = [](std::size_t number, std::string_view name) {
        return std::to_string(number) + '\\' + fold(name);
    };
    RegistryNode* current = &root;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Accepts files saved with CRLF line ends. This comes before trim, which would otherwise
        // stop at the carriage return and leave blanks in front of it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // A lone "[" fails here too, so the line has at least two characters below and its
            // length minus two cannot wrap.
            if (line.back() != ']')
                return false;
            const std::string_view inner = line.substr(1, line.size() - 2);
            const std::vector<std::string> levels = registry_split_path(inner);
            if (levels.size() > registry_max_depth)
                return false;
            // Each key line holds its full path, so the walk restarts at the root. "[]" has no
            // levels and makes the root current again.
            current = &root;
            current_number = 0;
            for (const std::string& level : levels) {
                if (!registry_valid_key_name(level))
                    return false;
                // Index and number are taken before the node is added, so they are the ones it
                // will get; for a known key they are ignored. "[A\B]" stores 0\a as position 0,
                // number 1 and 1\b as position 0, number 2; a later "[a\C]" finds A and stores 1\c
                // as position 1, number 3.
                const auto [found, added] =
                    children.try_emplace(slot(current_number, level), Child{current->children.size(), nodes});
                if (added) {
                    current->children.push_back(RegistryNode{level, {}, {}});
                    ++nodes;
                }
                current = &current->children[found->second.position];
                current_number = found->second.number;
            }
            continue;
        }
        std::size_t pos = 0;
        RegistryValue value;
        if (!parse_quoted(line, pos, value.name))
            return false;
        skip_blanks(line, pos);
        if (pos >= line.size() || line[pos] != '=')
            return false;
        ++pos;
        skip_blanks(line, pos);
        if (!parse_quoted(line, pos, value.data))
            return false;
        skip_blanks(line, pos);
        // Nothing but blanks may follow the closing quote, not even a comment.
        if (pos != line.size())
            return false;
        // A key that appears in two places keeps its number, so repeats are found across both. The
        // first spelling and position of the name stay.
        const auto [found, added] = values.try_emplace(slot(current_number, value.name), current->values.size());
        if (added)
            current->values.push_back(std::move(value));
        else
            current->values[found->second].data = std::move(value.data);  // a repeated name: the last one wins
    }
    return true;
}

}  // namespace

// The old content of root is dropped first, and a failure leaves it empty, never partly read.
// Empty text is valid and gives an empty tree.
bool parse_registry_text(std::string_view text, RegistryNode& root) {
    root = RegistryNode{};
    if (!parse_lines(text, root)) {
        root = RegistryNode{};
        return false;
    }
    return true;
}

// ---- writing -------------------------------------------------------------------------------

namespace {

// The result stays on one line, because line breaks are escaped, and parse_quoted turns it back
// into the same bytes.
void append_quoted(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        // Unsigned, so that bytes from 0x80 up compare and shift as positive numbers.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (is_control_character(c)) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c >= 0x80) {
            // Valid UTF-8 stays readable; a stray byte is written as \xHH so the file stays text.
            std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
            // The lead byte only suggests a length; the sequence is checked by itself, so one bad
            // byte does not spoil its neighbours. C3 A9 is copied as it is, while E9 at the end of
            // the string suggests three bytes, does not fit and becomes \xE9.
            if (len > 1 && i + len <= s.size() && is_valid_utf8(s.substr(i, len))) {
                out.append(s.substr(i, len));
                i += len;
                continue;
            }
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void append_values(std::string& out, const RegistryNode& node) {
    for (const RegistryValue& v : node.values) {
        append_quoted(out, v.name);
        out += '=';
        append_quoted(out, v.data);
        out += '\n';
    }
}

void append_node(std::string& out, const RegistryNode& node, const std::string& path) {
    // Every key line holds its whole path, so deep keys can make the text far longer than the
    // file they came from; past the size the store reads, the write is refused anyway.
    if (out.size() > registry_text_limit)
        return;
    // The key line is written even when the key has no values, since it is what keeps an empty key
    // in the file.
    out += '\n';
    out += '[';
    out += path;
    out += "]\n";
    // Values must come before the children: after a child's key line they would be read as
    // belonging to that child.
    append_values(out, node);
    for (const RegistryNode& child : node.children)
        append_node(out, child, registry_join_path(path, child.name));
}

}  // namespace

// The root has no key line of its own, so its values must come before the first one. The header
// has to end with a line break and consist of lines the parser skips. The result can exceed
// registry_text_limit, so the caller checks its size before writing.
std::string registry_text(const RegistryNode& root, std::string_view header) {
    std::string out(header);
    append_values(out, root);
    for (const RegistryNode& child : root.children)
        append_node(out, child, child.name);
    return out;
}

#pragma once
// The registry store's text format, as a pure function of bytes: the tree of keys and values a
// store file holds, how names compare, and the text a tree is written as.
//
//   ; comment
//   [Software\Maker\Product]
//   "Value name"="value text"
//
// A key exists when its [path] line does (or a key below it does); values follow their key's
// line. Inside quotes \\ \" \n \r \t and \xHH stand for themselves, so names and values of any
// bytes round-trip. Anything else on a line makes the text damaged.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A store file larger than this is not ours; it reads as damaged rather than filling memory, and
// a write that would make it larger is refused.
inline constexpr std::size_t registry_text_limit = 4u << 20;
// Levels of a key path at most, as in the classic registry. The tree is walked recursively.
inline constexpr std::size_t registry_max_depth = 512;

struct RegistryValue {
    std::string name;
    std::string data;
};

struct RegistryNode {
    std::string name;
    std::vector<RegistryValue> values;
    std::vector<RegistryNode> children;
};

// Names compare without regard to case (Unicode case folding for UTF-8, ASCII otherwise).
bool registry_same_name(std::string_view a, std::string_view b);
// A key level may hold anything but the separator and control characters, in valid UTF-8.
bool registry_valid_key_name(std::string_view name);
// Levels of a key path; empty levels (doubled, leading or trailing separators) are skipped.
std::vector<std::string> registry_split_path(std::string_view path);
std::string registry_join_path(std::string_view parent, std::string_view child);
// Every level a valid key name, and no more of them than registry_max_depth.
bool registry_valid_levels(const std::vector<std::string>& levels);

RegistryNode* registry_find_child(RegistryNode& node, std::string_view name);
// The node at the levels, and the path in its stored case; nullptr when a level is absent.
RegistryNode* registry_find_node(RegistryNode& root, const std::vector<std::string>& levels,
                                 std::string* stored_path = nullptr);
RegistryValue* registry_find_value(RegistryNode& node, std::string_view name);

// The tree of a store's text; false (and an empty tree) when the text is damaged. A repeated
// value name in one key keeps the last value. Linear in the length of the text.
bool parse_registry_text(std::string_view text, RegistryNode& root);

// The text of a tree, after the header lines (each ending in a newline). Valid UTF-8 without
// control characters but the line ends, whatever bytes the names and values hold. The result
// may be cut short once it outgrows registry_text_limit: such a text is never written.
std::string registry_text(const RegistryNode& root, std::string_view header);

// The registry store's text from any bytes, as a hand edit could leave it, with no disk
// involved: damaged text gives an empty tree; whole text gives a tree that is written as UTF-8
// without control characters and reads back as the same tree, with one change added as well.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/registry/registry_format.h"
#include "platform/files/text_utf8.h"

namespace {

bool same_tree(const RegistryNode& a, const RegistryNode& b) {
    if (a.name != b.name || a.values.size() != b.values.size() || a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].name != b.values[i].name || a.values[i].data != b.values[i].data)
            return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!same_tree(a.children[i], b.children[i]))
            return false;
    return true;
}

// The first value of the tree, depth first; nullptr when there is none.
RegistryValue* first_value(RegistryNode& node) {
    if (!node.values.empty())
        return &node.values.front();
    for (RegistryNode& child : node.children)
        if (RegistryValue* found = first_value(child))
            return found;
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RegistryNode tree;
    if (!parse_registry_text(bytes, tree)) {
        FUZZ_CHECK(tree.values.empty() && tree.children.empty());
        return 0;
    }
    // One real change: the first value gets one more character, or a tree without values gets
    // its first one.
    if (RegistryValue* value = first_value(tree))
        value->data += '!';
    else
        tree.values.push_back(RegistryValue{"written", "value"});

    const std::string header = "; header\n";
    const std::string text = registry_text(tree, header);
    if (text.size() > registry_text_limit)
        return 0;  // never written: the store refuses it
    FUZZ_CHECK(is_valid_utf8(text));
    for (const char c : text)
        FUZZ_CHECK(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F));
    RegistryNode again;
    FUZZ_CHECK(parse_registry_text(text, again));
    FUZZ_CHECK(same_tree(tree, again));
    return 0;
}

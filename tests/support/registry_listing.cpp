// The registry store as a test lists and thins it: key and value names, one value deleted.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/registry_listing.h"

#include "platform/registry/registry_file.h"
#include "platform/registry/registry_format.h"

#include <fstream>

namespace {

// The comment lines that head the store's file, kept as they are when a test rewrites it.
std::string header_of(const std::string& path) {
    // A missing or unreadable file leaves the loop at once, so the header is then empty.
    std::ifstream in(path, std::ios::binary);
    std::string header, line;
    // Reading stops at the first line that does not begin with a semicolon, so comments further
    // down are not part of the header.
    while (std::getline(in, line) && line.starts_with(';'))
        header += line + "\n";
    return header;
}

}  // namespace

bool registry_delete_value(const RegistryKey& key, std::string_view name) {
    const std::string path = registry_file_path(key.root);
    // An empty path means there is no file to work on, and the value counts as not deleted.
    if (path.empty())
        return false;
    const std::vector<std::string> levels = registry_split_path(key.path);
    // The lambda edits the loaded tree in place and sets changed only after a removal; an absent
    // key or value leaves it as it was.
    return transact_registry_file(path, header_of(path), [&](RegistryNode& tree, bool& changed) {
        RegistryNode* node = registry_find_node(tree, levels);
        if (!node)
            return false;
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            if (registry_same_name(it->name, name)) {
                // The erase invalidates the iterator, so the lambda returns at once and removes
                // one match at most.
                node->values.erase(it);
                changed = true;
                return true;
            }
        }
        return false;
    });
}

std::vector<std::string> registry_subkey_names(const RegistryKey& key) {
    // The loaded tree stays in a named local while its node is read; the names are copied out and
    // outlive it.
    RegistryFile loaded = load_registry_file(registry_file_path(key.root));
    std::vector<std::string> names;
    if (RegistryNode* node = registry_find_node(loaded.root, registry_split_path(key.path)))
        for (const RegistryNode& child : node->children)
            names.push_back(child.name);
    return names;
}

std::vector<std::string> registry_value_names(const RegistryKey& key) {
    RegistryFile loaded = load_registry_file(registry_file_path(key.root));
    std::vector<std::string> names;
    if (RegistryNode* node = registry_find_node(loaded.root, registry_split_path(key.path)))
        for (const RegistryValue& v : node->values)
            names.push_back(v.name);
    return names;
}

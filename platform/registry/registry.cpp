// The registry store's interface: keys and string values in two roots, each root one text file
// (the format in registry_format, the file in registry_file).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/registry_format.h"

#include "platform/files/file_system.h"
#include "platform/shell/shell_folders.h"

namespace {

// Below the config home; set by the program before its first use of the store.
std::string& store_folder() {
    // Built on the first call, so it can be used even while other files' statics are being set up.
    // It stays empty until registry_set_folder assigns it, and registry_file_path takes empty as
    // having no place.
    static std::string folder;
    return folder;
}

// The lines that head a root's file, for a person who opens it.
std::string header_of(RegistryRoot which) {
    // Each header line starts with a semicolon, so parse_lines skips it and the tree never holds
    // it. Every write puts this header in front again, and comments a person added elsewhere in
    // the file are not carried over.
    std::string header = which == RegistryRoot::current_user ? "; Registry store: current user.\n"
                                                             : "; Registry store: local machine.\n";
    header += "; [key\\path] lines name keys; \"name\"=\"value\" lines below a key are its values.\n"
              "; Inside quotes \\\\ \\\" \\n \\r \\t and \\xHH are escapes. Names ignore case.\n";
    return header;
}

// Passes on the result of change: false from it means nothing is written, and true with its flag
// left unset succeeds without touching the file. An empty path is refused here, before any folder
// or lock is made.
bool transact(RegistryRoot which, const std::function<bool(RegistryNode&, bool&)>& change) {
    const std::string path = registry_file_path(which);
    return !path.empty() && transact_registry_file(path, header_of(which), change);
}

}  // namespace

void registry_set_folder(std::string_view folder) { store_folder() = folder; }

// Worked out anew on each call, so nothing is cached between operations.
std::string registry_file_path(RegistryRoot root) {
    const std::string home = shell_config_home();
    if (home.empty() || store_folder().empty())
        return {};
    return file_join(file_join(home, store_folder()),
                     root == RegistryRoot::current_user ? "current_user.txt" : "local_machine.txt");
}

bool registry_open_key(RegistryRoot root, std::string_view path, RegistryKey& key) {
    RegistryFile loaded = load_registry_file(registry_file_path(root));
    std::string stored;
    // Reading takes no lock, because writers replace the file whole.
    if (!registry_find_node(loaded.root, registry_split_path(path), &stored))
        return false;
    // Assigned only on success, so a failed open leaves the caller's key as it was. Asking for
    // "software\maker" where the file has "Software\Maker" gives a key with the second spelling.
    key = RegistryKey{root, stored};
    return true;
}

// The joined path is walked from the root again, so this fails if the parent was deleted
// meanwhile. The same object may serve as parent and key, since key is assigned last.
bool registry_open_key(const RegistryKey& parent, std::string_view path, RegistryKey& key) {
    return registry_open_key(parent.root, registry_join_path(parent.path, path), key);
}

bool registry_create_key(RegistryRoot root, std::string_view path, RegistryKey& key) {
    return registry_create_key_with_strings(root, path, {}, key);
}

// Unlike opening, this brings back a parent that was deleted meanwhile, because its levels are
// part of the joined path.
bool registry_create_key(const RegistryKey& parent, std::string_view path, RegistryKey& key) {
    return registry_create_key(parent.root, registry_join_path(parent.path, path), key);
}

bool registry_read_string(const RegistryKey& key, std::string_view name, std::string& value) {
    RegistryFile loaded = load_registry_file(registry_file_path(key.root));
    // The node and the value found in it point into loaded, so the text must be copied out before
    // loaded goes out of scope.
    RegistryNode* node = registry_find_node(loaded.root, registry_split_path(key.path));
    if (!node)
        return false;
    const RegistryValue* v = registry_find_value(*node, name);
    if (!v)
        return false;
    value = v->data;
    return true;
}

namespace {

// Sets changed only for a real difference, which spares the file a rewrite when the same strings
// are written again. A name repeated in the list finds the entry just added: "A"="1" then "a"="2"
// leaves one value, named A, holding 2.
void set_strings(RegistryNode& node, const std::vector<RegistryString>& values, bool& changed) {
    for (const RegistryString& written : values) {
        if (RegistryValue* v = registry_find_value(node, written.name)) {
            if (v->data != written.value) {
                v->data = written.value;
                changed = true;
            }
        } else {
            node.values.push_back(RegistryValue{written.name, written.value});
            changed = true;
        }
    }
}

}  // namespace

bool registry_write_strings(const RegistryKey& key, const std::vector<RegistryString>& values) {
    const std::vector<std::string> levels = registry_split_path(key.path);
    return transact(key.root, [&](RegistryNode& tree, bool& changed) {
        RegistryNode* node = registry_find_node(tree, levels);
        // The key is looked up under the lock, in the tree about to be written, so one deleted
        // since it was opened is refused and not created again.
        if (!node)
            return false;
        set_strings(*node, values, changed);
        return true;
    });
}

bool registry_write_string(const RegistryKey& key, std::string_view name, std::string_view value) {
    return registry_write_strings(key, {RegistryString{std::string(name), std::string(value)}});
}

bool registry_delete_key(RegistryRoot root, std::string_view path) {
    std::vector<std::string> levels = registry_split_path(path);
    // The root has no parent to be erased from.
    if (levels.empty())
        return false;
    const std::string last = levels.back();
    levels.pop_back();
    return transact(root, [&](RegistryNode& tree, bool& changed) {
        RegistryNode* parent = registry_find_node(tree, levels);
        if (!parent)
            return false;
        for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
            if (registry_same_name(it->name, last)) {
                // The node owns its children and values, so the whole subtree goes with it.
                // Erasing invalidates the iterator, hence the return at once; sibling names are
                // unique, so there is no second match to look for.
                parent->children.erase(it);
                changed = true;
                return true;
            }
        }
        return false;
    });
}

bool registry_delete_key(const RegistryKey& parent, std::string_view path) {
    // Without this check a path with no levels would delete the parent itself: "A\B" joined with
    // "\" splits into A and B again.
    if (registry_split_path(path).empty())
        return false;
    return registry_delete_key(parent.root, registry_join_path(parent.path, path));
}

bool registry_create_key_with_strings(RegistryRoot root, std::string_view path,
                                      const std::vector<RegistryString>& values, RegistryKey& key) {
    const std::vector<std::string> levels = registry_split_path(path);
    // Checked before the lock is taken. A name that the parser rejects would make the whole file
    // read as damaged next time.
    if (!registry_valid_levels(levels))
        return false;
    std::string stored;
    const bool ok = transact(root, [&](RegistryNode& tree, bool& changed) {
        RegistryNode* node = &tree;
        stored.clear();
        for (const std::string& level : levels) {
            RegistryNode* child = registry_find_child(*node, level);
            if (!child) {
                node->children.push_back(RegistryNode{level, {}, {}});
                // Taken after push_back, which may move the siblings. The node itself sits in its
                // own parent's list, which is not touched here, so that pointer stays good.
                child = &node->children.back();
                changed = true;
            }
            node = child;
            // Uses the node's name and not the requested level, so an existing key keeps its
            // stored case in the returned path.
            stored = registry_join_path(stored, node->name);
        }
        set_strings(*node, values, changed);
        return true;
    });
    // Only a completed transaction hands out the key; when the write fails, the caller's key is
    // unchanged.
    if (ok)
        key = RegistryKey{root, stored};
    return ok;
}

void registry_remove_abandoned_files() {
    for (const RegistryRoot root : {RegistryRoot::current_user, RegistryRoot::local_machine}) {
        const std::string path = registry_file_path(root);
        if (!path.empty())
            remove_abandoned_registry_files(path);
    }
}

// The registry store's file from any bytes, as a hand edit could leave it: every key and value
// it holds can be listed and read, a write brings back the same tree with the one change (the
// file the store writes is UTF-8 text without control characters), a file that reads as empty
// because it is damaged is kept aside whole when the write replaces it, and only a write that
// would outgrow the store is refused.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/registry.h"
#include "platform/text_utf8.h"

namespace fs = std::filesystem;

namespace {

const RegistryRoot user = RegistryRoot::current_user;

// A key as the public functions show it.
struct Tree {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<Tree> keys;

    bool operator==(const Tree&) const = default;
    bool empty() const { return values.empty() && keys.empty(); }
};

// Every call reads the whole file again, so a tree is listed only up to this many keys (deep
// keys, written with their whole path each, make the file far longer once it is rewritten).
constexpr int listed_keys = 24;
constexpr std::size_t listed_file_bytes = 32 * 1024;

Tree tree_of(const RegistryKey& key, int& budget, const std::string& key_name = "") {
    Tree tree;
    tree.name = key_name;
    if (budget-- <= 0)
        return tree;
    for (const std::string& name : registry_value_names(key)) {
        std::string data;
        FUZZ_CHECK(registry_read_string(key, name, data));
        tree.values.emplace_back(name, std::move(data));
    }
    for (const std::string& name : registry_subkey_names(key)) {
        RegistryKey child;
        FUZZ_CHECK(registry_open_key(key, name, child));
        FUZZ_CHECK(child.path == (key.path.empty() ? name : key.path + "\\" + name));
        tree.keys.push_back(tree_of(child, budget, name));
    }
    return tree;
}

// The first value of the tree, depth first: its key's path and its entry.
std::pair<std::string, std::pair<std::string, std::string>*> first_value(Tree& tree, const std::string& path) {
    if (!tree.values.empty())
        return {path, &tree.values.front()};
    for (Tree& child : tree.keys) {
        auto found = first_value(child, path.empty() ? child.name : path + "\\" + child.name);
        if (found.second)
            return found;
    }
    return {path, nullptr};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::home();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = registry_file_path(user);
    std::error_code ec;
    fs::remove_all(file.parent_path(), ec);
    fs::create_directories(file.parent_path());
    fuzz::write_bytes(file, bytes);

    const RegistryKey root{user, ""};
    int budget = listed_keys;
    Tree before = tree_of(root, budget);
    FUZZ_CHECK(fuzz::read_bytes(file) == bytes);  // reading changes nothing

    // One real change: the first value gets one more character, or a store without values gets
    // its first one.
    Tree expected = before;
    auto [path, value] = first_value(expected, "");
    RegistryKey key = root;
    if (value) {
        FUZZ_CHECK(registry_open_key(user, path, key));
        value->second += '!';
    } else {
        expected.values.emplace_back("written", "value");
        value = &expected.values.back();
    }
    if (!registry_write_string(key, value->first, value->second)) {
        // Only a write that would outgrow what the store reads is refused (deep keys are written
        // with their whole path each, at most some 256 times the file), and it changes nothing.
        FUZZ_CHECK(bytes.size() > (4u << 20) / 256);
        FUZZ_CHECK(fuzz::read_bytes(file) == bytes);
        return 0;
    }

    const fs::path aside = file.string() + ".damaged";
    const bool damaged = fs::exists(fs::symlink_status(aside));
    if (damaged) {
        FUZZ_CHECK(before.empty());
        FUZZ_CHECK(fuzz::read_bytes(aside) == bytes);
    }
    const std::string written = fuzz::read_bytes(file);
    FUZZ_CHECK(is_valid_utf8(written));
    for (const char c : written)
        FUZZ_CHECK(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F));
    if (written.size() > listed_file_bytes) {
        // Listing would take too long; the value written reads back.
        std::string data;
        FUZZ_CHECK(registry_read_string(key, value->first, data) && data == value->second);
        return 0;
    }
    budget = listed_keys;
    FUZZ_CHECK(tree_of(root, budget) == expected);
    return 0;
}

// The registry store: one text file per root, re-read by every call, replaced whole by every
// write. The file format is ours and meant to be edited by hand:
//
//   ; comment
//   [Software\Maker\Product]
//   "Value name"="value text"
//
// A key exists when its [path] line does (or a key below it does); values follow their key's
// line. Inside quotes \\ \" \n \r \t and \xHH stand for themselves, so names and values of any
// bytes round-trip. Anything else on a line makes the file damaged: it then reads as empty.
#include "platform/registry.h"
#include "platform/text_utf8.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <unordered_map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A store file larger than this is not ours; it reads as damaged rather than filling memory.
constexpr std::size_t max_file_bytes = 4u << 20;
// Writers hold the lock for milliseconds; a lock held longer than this belongs to a hung program.
constexpr int lock_wait_ms = 5000;
// A lock file older than this is abandoned. A dead owner is seen at once by its process id, but a
// writer killed between creating its lock file and writing its id there leaves an empty one, and
// only its age frees that (Qt's default of 30 s would lose every write meanwhile).
constexpr int stale_lock_ms = 2000;
// Levels of a key path at most, as in the classic registry. The tree is walked recursively.
constexpr std::size_t max_key_depth = 512;

struct Value {
    std::string name;
    std::string data;
};

struct Node {
    std::string name;
    std::vector<Value> values;
    std::vector<Node> children;
};

enum class FileState { missing, ok, damaged };

struct Loaded {
    FileState state = FileState::missing;
    Node root;
};

// ---- names ---------------------------------------------------------------------------------

// The comparison form of a name: Unicode case folding for UTF-8 text, ASCII folding otherwise.
std::string fold(std::string_view name) {
    if (is_valid_utf8(name)) {
        const QByteArray folded =
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toCaseFolded().toUtf8();
        return std::string(folded.constData(), static_cast<std::size_t>(folded.size()));
    }
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool same_name(std::string_view a, std::string_view b) { return a == b || fold(a) == fold(b); }

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A key level may hold anything but the separator and control characters, in valid UTF-8.
bool valid_key_name(std::string_view name) {
    if (name.empty() || !is_valid_utf8(name))
        return false;
    for (char c : name)
        if (c == '\\' || is_control(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Levels of a key path; empty levels (doubled, leading or trailing separators) are skipped.
std::vector<std::string> split_path(std::string_view path) {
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

std::string join_path(std::string_view parent, std::string_view child) {
    if (parent.empty())
        return std::string(child);
    if (child.empty())
        return std::string(parent);
    std::string out(parent);
    out += '\\';
    out += child;
    return out;
}

Node* find_child(Node& node, std::string_view name) {
    for (Node& child : node.children)
        if (same_name(child.name, name))
            return &child;
    return nullptr;
}

// The node at the levels, and the path in its stored case; nullptr when a level is absent.
Node* find_node(Node& root, const std::vector<std::string>& levels, std::string* stored_path = nullptr) {
    Node* node = &root;
    std::string path;
    for (const std::string& level : levels) {
        node = find_child(*node, level);
        if (!node)
            return nullptr;
        path = join_path(path, node->name);
    }
    if (stored_path)
        *stored_path = path;
    return node;
}

Value* find_value(Node& node, std::string_view name) {
    for (Value& v : node.values)
        if (same_name(v.name, name))
            return &v;
    return nullptr;
}

// ---- the file's location -------------------------------------------------------------------

std::string config_home() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')  // relative values are to be ignored
        return xdg;
    const char* home = std::getenv("HOME");
    std::string base = (home && home[0]) ? std::string(home) : QDir::homePath().toStdString();
    return base + "/.config";
}

QString qpath(const std::string& s) { return QString::fromStdString(s); }

// ---- reading -------------------------------------------------------------------------------

// The file's bytes. Only a regular file of bounded size is read; opening never blocks (a FIFO or
// a device in its place is refused before anything is read).
FileState read_file(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? FileState::missing : FileState::damaged;
    struct stat st {};
    FileState state = FileState::ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > max_file_bytes) {
        state = FileState::damaged;
    } else {
        char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                state = FileState::damaged;
                break;
            }
            if (got == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
            if (bytes.size() > max_file_bytes) {
                state = FileState::damaged;
                break;
            }
        }
    }
    ::close(fd);
    return state;
}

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
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default: return false;
        }
    }
    return false;  // no closing quote
}

void skip_blanks(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
}

std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

bool parse(std::string_view text, Node& root) {
    // Each name is folded once and found again through these maps, so that a long file reads in
    // linear time. Keys of both: the number of the node above, a backslash, the folded name.
    struct Child {
        std::size_t position;
        std::size_t number;
    };
    std::unordered_map<std::string, Child> children;
    std::unordered_map<std::string, std::size_t> values;
    std::size_t nodes = 1;  // the root is node 0
    std::size_t current_number = 0;
    const auto slot = [](std::size_t number, std::string_view name) {
        return std::to_string(number) + '\\' + fold(name);
    };
    Node* current = &root;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            if (line.back() != ']')
                return false;
            const std::string_view inner = line.substr(1, line.size() - 2);
            const std::vector<std::string> levels = split_path(inner);
            if (levels.size() > max_key_depth)
                return false;
            current = &root;
            current_number = 0;
            for (const std::string& level : levels) {
                if (!valid_key_name(level))
                    return false;
                const auto [found, added] =
                    children.try_emplace(slot(current_number, level), Child{current->children.size(), nodes});
                if (added) {
                    current->children.push_back(Node{level, {}, {}});
                    ++nodes;
                }
                current = &current->children[found->second.position];
                current_number = found->second.number;
            }
            continue;
        }
        std::size_t pos = 0;
        Value value;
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
        if (pos != line.size())
            return false;
        const auto [found, added] = values.try_emplace(slot(current_number, value.name), current->values.size());
        if (added)
            current->values.push_back(std::move(value));
        else
            current->values[found->second].data = std::move(value.data);  // a repeated name: the last one wins
    }
    return true;
}

Loaded load(const std::string& path) {
    Loaded loaded;
    std::string bytes;
    loaded.state = read_file(path, bytes);
    if (loaded.state == FileState::ok && !parse(bytes, loaded.root)) {
        loaded.state = FileState::damaged;
        loaded.root = Node{};
    }
    if (loaded.state == FileState::damaged)
        loaded.root = Node{};
    return loaded;
}

// ---- writing -------------------------------------------------------------------------------

void append_quoted(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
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
        } else if (is_control(c)) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c >= 0x80) {
            // Valid UTF-8 stays readable; a stray byte is written as \xHH so the file stays text.
            std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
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

void append_values(std::string& out, const Node& node) {
    for (const Value& v : node.values) {
        append_quoted(out, v.name);
        out += '=';
        append_quoted(out, v.data);
        out += '\n';
    }
}

void append_node(std::string& out, const Node& node, const std::string& path) {
    // Every key line holds its whole path, so deep keys can make the text far longer than the
    // file they came from; past the size the store reads, the write is refused anyway.
    if (out.size() > max_file_bytes)
        return;
    out += '\n';
    out += '[';
    out += path;
    out += "]\n";
    append_values(out, node);
    for (const Node& child : node.children)
        append_node(out, child, join_path(path, child.name));
}

std::string serialize(const Node& root, RegistryRoot which) {
    std::string out = which == RegistryRoot::current_user ? "; Registry store: current user.\n"
                                                          : "; Registry store: local machine.\n";
    out += "; [key\\path] lines name keys; \"name\"=\"value\" lines below a key are its values.\n"
           "; Inside quotes \\\\ \\\" \\n \\r \\t and \\xHH are escapes. Names ignore case.\n";
    append_values(out, root);
    for (const Node& child : root.children)
        append_node(out, child, child.name);
    return out;
}

// Moves a damaged store file out of the way under a name of its own, so a hand edit survives.
bool move_aside(const std::string& path) {
    std::string target = path + ".damaged";
    struct stat st {};
    for (int n = 1; ::lstat(target.c_str(), &st) == 0; ++n) {
        if (n > 999)
            return false;
        target = path + ".damaged." + std::to_string(n);
    }
    return ::rename(path.c_str(), target.c_str()) == 0;
}

bool replace_file(const std::string& path, const std::string& text) {
    QSaveFile file(qpath(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() misses a failed flush of the buffered bytes (a full disk) and would put an empty
    // file in the old one's place: the bytes must be out before it is called.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Read-modify-replace under the root's lock. change() edits the tree and returns false to refuse
// (nothing is written); it sets changed when there is something to write.
template <typename Change>
bool transact(RegistryRoot which, Change change) {
    const std::string path = registry_file_path(which);
    const QString dir = QFileInfo(qpath(path)).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    QLockFile lock(qpath(path + ".lock"));
    lock.setStaleLockTime(stale_lock_ms);
    if (!lock.tryLock(lock_wait_ms))
        return false;
    Loaded loaded = load(path);
    bool changed = false;
    if (!change(loaded.root, changed))
        return false;
    if (!changed)
        return true;
    // A file larger than the store reads would read as damaged: the write is refused instead.
    const std::string text = serialize(loaded.root, which);
    if (text.size() > max_file_bytes)
        return false;
    if (loaded.state == FileState::damaged && !move_aside(path))
        return false;
    return replace_file(path, text);
}

bool valid_levels(const std::vector<std::string>& levels) {
    if (levels.size() > max_key_depth)
        return false;
    for (const std::string& level : levels)
        if (!valid_key_name(level))
            return false;
    return true;
}

}  // namespace

std::string registry_file_path(RegistryRoot root) {
    return config_home() + "/Brimtide/registry/" +
           (root == RegistryRoot::current_user ? "current_user.txt" : "local_machine.txt");
}

bool registry_open_key(RegistryRoot root, std::string_view path, RegistryKey& key) {
    Loaded loaded = load(registry_file_path(root));
    std::string stored;
    if (!find_node(loaded.root, split_path(path), &stored))
        return false;
    key = RegistryKey{root, stored};
    return true;
}

bool registry_open_key(const RegistryKey& parent, std::string_view path, RegistryKey& key) {
    return registry_open_key(parent.root, join_path(parent.path, path), key);
}

bool registry_create_key(RegistryRoot root, std::string_view path, RegistryKey& key) {
    const std::vector<std::string> levels = split_path(path);
    if (!valid_levels(levels))
        return false;
    std::string stored;
    const bool ok = transact(root, [&](Node& tree, bool& changed) {
        Node* node = &tree;
        stored.clear();
        for (const std::string& level : levels) {
            Node* child = find_child(*node, level);
            if (!child) {
                node->children.push_back(Node{level, {}, {}});
                child = &node->children.back();
                changed = true;
            }
            node = child;
            stored = join_path(stored, node->name);
        }
        return true;
    });
    if (ok)
        key = RegistryKey{root, stored};
    return ok;
}

bool registry_create_key(const RegistryKey& parent, std::string_view path, RegistryKey& key) {
    return registry_create_key(parent.root, join_path(parent.path, path), key);
}

bool registry_read_string(const RegistryKey& key, std::string_view name, std::string& value) {
    Loaded loaded = load(registry_file_path(key.root));
    Node* node = find_node(loaded.root, split_path(key.path));
    if (!node)
        return false;
    const Value* v = find_value(*node, name);
    if (!v)
        return false;
    value = v->data;
    return true;
}

bool registry_write_string(const RegistryKey& key, std::string_view name, std::string_view value) {
    const std::vector<std::string> levels = split_path(key.path);
    return transact(key.root, [&](Node& tree, bool& changed) {
        Node* node = find_node(tree, levels);
        if (!node)
            return false;
        if (Value* v = find_value(*node, name)) {
            if (v->data != value) {
                v->data = std::string(value);
                changed = true;
            }
        } else {
            node->values.push_back(Value{std::string(name), std::string(value)});
            changed = true;
        }
        return true;
    });
}

bool registry_delete_value(const RegistryKey& key, std::string_view name) {
    const std::vector<std::string> levels = split_path(key.path);
    return transact(key.root, [&](Node& tree, bool& changed) {
        Node* node = find_node(tree, levels);
        if (!node)
            return false;
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            if (same_name(it->name, name)) {
                node->values.erase(it);
                changed = true;
                return true;
            }
        }
        return false;
    });
}

bool registry_delete_key(RegistryRoot root, std::string_view path) {
    std::vector<std::string> levels = split_path(path);
    if (levels.empty())
        return false;
    const std::string last = levels.back();
    levels.pop_back();
    return transact(root, [&](Node& tree, bool& changed) {
        Node* parent = find_node(tree, levels);
        if (!parent)
            return false;
        for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
            if (same_name(it->name, last)) {
                parent->children.erase(it);
                changed = true;
                return true;
            }
        }
        return false;
    });
}

bool registry_delete_key(const RegistryKey& parent, std::string_view path) {
    if (split_path(path).empty())
        return false;
    return registry_delete_key(parent.root, join_path(parent.path, path));
}

std::vector<std::string> registry_subkey_names(const RegistryKey& key) {
    Loaded loaded = load(registry_file_path(key.root));
    std::vector<std::string> names;
    if (Node* node = find_node(loaded.root, split_path(key.path)))
        for (const Node& child : node->children)
            names.push_back(child.name);
    return names;
}

std::vector<std::string> registry_value_names(const RegistryKey& key) {
    Loaded loaded = load(registry_file_path(key.root));
    std::vector<std::string> names;
    if (Node* node = find_node(loaded.root, split_path(key.path)))
        for (const Value& v : node->values)
            names.push_back(v.name);
    return names;
}

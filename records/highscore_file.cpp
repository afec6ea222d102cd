// The highscore file: ten fixed-column lines of name, score and level, CR LF on every platform.
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/window_services.h"
#include "platform/file_system.h"
#include "records/highscores.h"
#include "records/number_field.h"
#include "records/settings.h"
#include "resources/ids.h"

namespace {

// A line is read in pieces of at most 54 characters, the line end counting as one.
constexpr std::size_t piece_characters = 54;
// Ten pieces of 53 characters and CR LF, after a byte-order mark: nothing past this is ever used.
constexpr std::size_t max_bytes = 3 + highscore_rows * (piece_characters + 1);

constexpr int score_column = 30, level_column = 50;
constexpr std::size_t score_width = 20, level_width = 3;
// Name, score and level as the game writes them, without the line end.
constexpr std::size_t line_characters = score_column + score_width + level_width;

HighscoreEntry parse_line(std::string_view line) {
    return HighscoreEntry{make_highscore_name(line.substr(0, std::min<std::size_t>(line.size(), highscore_name_length))),
                          number_field(line, score_column, score_width), number_field(line, level_column, level_width)};
}

// Bytes of a regular file, at most limit of them. Opening never waits (a FIFO in the file's
// place is refused, not read).
bool read_regular_file(const std::string& path, std::size_t limit, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    while (ok && bytes.size() < limit) {
        char buffer[1024];
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A read error ends the file as its end does: the lines so far still count.
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok;
}

std::string data_file(const char* name) {
    std::string path = settings.data_path;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + name;
}

}  // namespace

std::vector<HighscoreEntry> parse_highscore_lines(std::string_view bytes) {
    std::vector<HighscoreEntry> entries;
    std::size_t pos = 0;
    // A byte-order mark from a text editor would shift every column of the first line. In a
    // line of the game's own length the same three bytes are the start of a name ("ï»¿").
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF" && std::min(bytes.find_first_of("\r\n"), bytes.size()) != line_characters)
        pos = 3;
    while (entries.size() < highscore_rows && pos < bytes.size()) {
        std::string piece;
        while (piece.size() < piece_characters && pos < bytes.size()) {
            const char c = bytes[pos++];
            if (c == '\n')
                break;
            if (c == '\r') {
                if (pos < bytes.size() && bytes[pos] == '\n')
                    ++pos;
                break;
            }
            piece += c;
        }
        entries.push_back(parse_line(piece));
    }
    return entries;
}

bool read_highscore_file(const std::string& path, std::vector<HighscoreEntry>& entries) {
    std::string bytes;
    entries.clear();
    if (!read_regular_file(path, max_bytes, bytes))
        return false;
    entries = parse_highscore_lines(bytes);
    return true;
}

std::string highscore_file_bytes(const HighscoreTable& table) {
    std::string out;
    for (int i = 0; i < highscore_rows; ++i) {
        const HighscoreName name = make_highscore_name(std::string_view(table.names[i].data(), highscore_name_length));
        out.append(name.data(), highscore_name_length);
        // A level of more than three characters would push the line out of its columns.
        const int level = std::clamp(table.levels[i], -99, 999);
        char numbers[40];
        std::snprintf(numbers, sizeof numbers, "%020ld%03d\r\n", static_cast<long>(table.scores[i]), level);
        out += numbers;
    }
    return out;
}

std::string highscore_file_path() { return data_file("highs.kla"); }

void load_highscores() {
    std::vector<HighscoreEntry> entries;
    read_highscore_file(highscore_file_path(), entries);
    for (int i = 0; i < highscore_rows; ++i)
        set_highscore_entry(i, i < static_cast<int>(entries.size()) ? entries[i] : placeholder_entry(i));
    sort_highscores();
}

bool save_highscores() {
    const std::string bytes = highscore_file_bytes(highscores);
    const std::string path = highscore_file_path();
    QSaveFile file(QString::fromStdString(path));
    // Only a regular file, or a link to one, is replaced: a device or a FIFO would become a file.
    bool ok = file_replaceable(path) && file.open(QIODevice::WriteOnly);
    if (ok)
        ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    // commit() misses a failed flush of the buffered bytes (a full disk) and would put an empty
    // file in the old one's place: the bytes must be out before it is called.
    if (ok)
        ok = file.flush() && file.commit();
    else
        file.cancelWriting();
    if (!ok)
        show_message(load_text(IDS_WRITE_FAILED), load_text(IDS_ERROR), MessageKind::warning);
    return ok;
}

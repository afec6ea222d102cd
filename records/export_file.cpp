#include "records/export_file.h"

#include <QSaveFile>
#include <QString>

#include <cstdio>

#include "platform/file_system.h"
#include "records/settings.h"

std::string export_file_path() {
    std::string path = settings.data_path;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + "highs.exp";
}

std::string export_file_bytes(std::string_view typed_name, int score, int level) {
    std::string out;
    for (std::size_t i = 0; i < typed_name.size(); ++i) {
        const int k = static_cast<signed char>(typed_name[i]);
        const int n = static_cast<int>(i);
        char number[16];
        std::snprintf(number, sizeof number, "%03d", i % 2 == 0 ? k - n : k + n);
        out += number;
    }
    const int values[10] = {0, level, score / 255, score % 255, settings.speed, settings.types,
                            settings.dimensions, settings.mutants, settings.handicap, 0};
    for (int v : values) {
        const auto byte = static_cast<char>(static_cast<unsigned char>(v & 0xFF));
        // The file was always written in text mode: a line feed reaches the disk as CR LF.
        if (byte == '\n')
            out += '\r';
        out += byte;
    }
    out += '\0';
    return out;
}

bool write_export_file(std::string_view typed_name, int score, int level, const std::string& path) {
    const std::string bytes = export_file_bytes(typed_name, score, level);
    QSaveFile file(QString::fromStdString(path));
    // Only a regular file, or a link to one, is replaced: a device or a FIFO would become a file.
    if (!file_replaceable(path) || !file.open(QIODevice::WriteOnly))
        return false;
    // commit() misses a failed flush of the buffered bytes (a full disk) and would put an empty
    // file in the old one's place: the bytes must be out before it is called.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// WAV sounds played asynchronously, a new one cutting off the one playing; silence without a device.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/sound.h"
#include "platform/files/text_utf8.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <map>

namespace {

// One effect per sound, kept decoded for the next time and never destroyed: in Qt 6.4 an effect
// destroyed while the sample cache still works on a damaged file waits for it forever, which
// would hang the program at exit. The few effects of a program are left to the process's end.
std::map<QString, QSoundEffect*>& effects() {
    static auto* map = new std::map<QString, QSoundEffect*>;
    return *map;
}

QUrl to_url(const QString& source) {
    if (source.startsWith(u"qrc:") || source.startsWith(u"file:"))
        return QUrl(source);
    if (source.startsWith(u":/"))
        return QUrl(QStringLiteral("qrc") + source);
    return QUrl::fromLocalFile(source);
}

}  // namespace

void play_wave(std::string_view source) {
    if (!QCoreApplication::instance() || source.empty())
        return;
    const QString key = qs(source);
    QSoundEffect*& slot = effects()[key];
    if (!slot) {
        slot = new QSoundEffect;
        slot->setSource(to_url(key));
    }
    // Stop every effect, not only the one believed to play: whether one still plays cannot be
    // told reliably.
    stop_waves();
    slot->play();
}

void stop_waves() {
    for (auto& [key, effect] : effects())
        effect->stop();
}

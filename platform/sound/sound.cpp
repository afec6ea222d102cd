// WAV sounds played asynchronously, a new one cutting off the one playing; silence without a device.
//
// The sounds are decoded once on the caller's side and handed to a sound thread of our own
// through a slot that holds only the newest request. Only that thread talks to the sound server
// (PulseAudio, or PipeWire's PulseAudio service) or, without one, to ALSA's default device, and
// it loads those libraries itself at the first sound: a server that is slow, frozen or gone
// can hold up that thread, never the game, and a program that plays nothing loads nothing.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/sound.h"
#include "platform/files/text_utf8.h"
#include "platform/sound/wave.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QUrl>
#include <alsa/asoundlib.h>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>
#include <pulse/simple.h>
#include <string>
#include <thread>

namespace {

using Samples = std::vector<std::int16_t>;
using Clock = std::chrono::steady_clock;

// 10 ms of output: the step at which a newer sound can cut in.
constexpr std::size_t chunk_samples = std::size_t{wave_output_rate} / 100 * wave_output_channels;
// About 40 ms queued at the server: enough against a busy machine, short enough that a sound
// is heard when it is played and a cut-off is heard at once.
constexpr std::uint32_t queued_bytes = wave_output_rate / 25 * wave_output_channels * 2;
// An output unused this long is closed, so that the sink can go to sleep and a device of the
// ALSA fallback is free for others; a game in play keeps it open.
constexpr auto idle_close = std::chrono::seconds(5);
// After a failed attempt to reach any output, plays stay silent this long before the next one:
// a machine without sound does not pay for an attempt per play.
constexpr auto retry_after = std::chrono::seconds(1);

template <typename F>
bool bind(void* lib, F*& f, const char* name) {
    f = reinterpret_cast<F*>(dlsym(lib, name));
    return f != nullptr;
}

// The server's client library, loaded at the first sound.
struct Pulse {
    decltype(&pa_simple_new) open = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_flush) flush = nullptr;
    decltype(&pa_simple_free) close = nullptr;
    bool loaded = false;

    Pulse() {
        void* lib = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        loaded = lib && bind(lib, open, "pa_simple_new") && bind(lib, write, "pa_simple_write") &&
                 bind(lib, flush, "pa_simple_flush") && bind(lib, close, "pa_simple_free");
    }
};

void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

// ALSA, for a desktop without a sound server.
struct Alsa {
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_nonblock) nonblock = nullptr;
    decltype(&snd_pcm_set_params) set_params = nullptr;
    decltype(&snd_pcm_writei) write = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drop) drop = nullptr;
    decltype(&snd_pcm_prepare) prepare = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
    bool loaded = false;

    Alsa() {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        decltype(&snd_lib_error_set_handler) set_error_handler = nullptr;
        loaded = lib && bind(lib, open, "snd_pcm_open") && bind(lib, nonblock, "snd_pcm_nonblock") &&
                 bind(lib, set_params, "snd_pcm_set_params") && bind(lib, write, "snd_pcm_writei") &&
                 bind(lib, recover, "snd_pcm_recover") && bind(lib, drop, "snd_pcm_drop") &&
                 bind(lib, prepare, "snd_pcm_prepare") && bind(lib, drain, "snd_pcm_drain") &&
                 bind(lib, close, "snd_pcm_close") &&
                 bind(lib, set_error_handler, "snd_lib_error_set_handler");
        // ALSA prints every failed open to stderr; a machine without sound is not an error.
        if (loaded)
            set_error_handler(alsa_quiet);
    }
};

// One open output: a stream at the server or an ALSA device, 16-bit stereo at the output rate.
class Output {
public:
    Output(std::string client) : client_(std::move(client)) {}

    bool is_open() const { return stream_ || pcm_; }

    bool open() {
        if (!pulse_)
            pulse_ = std::make_unique<Pulse>();
        if (pulse_->loaded) {
            const pa_sample_spec spec{PA_SAMPLE_S16LE, wave_output_rate, wave_output_channels};
            // Playback starts as soon as the first 10 ms are there, not when the queue is full.
            const pa_buffer_attr attr{static_cast<std::uint32_t>(-1), queued_bytes,
                                      static_cast<std::uint32_t>(chunk_samples * 2),
                                      static_cast<std::uint32_t>(chunk_samples * 2),
                                      static_cast<std::uint32_t>(-1)};
            int error = 0;
            stream_ = pulse_->open(nullptr, client_.c_str(), PA_STREAM_PLAYBACK, nullptr, "Sound effects",
                                   &spec, nullptr, &attr, &error);
            if (stream_)
                return true;
        }
        if (!alsa_)
            alsa_ = std::make_unique<Alsa>();
        if (alsa_->loaded && alsa_->open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) {
            // Opened without waiting for a busy device; writes wait, as the stream's do.
            if (alsa_->nonblock(pcm_, 0) == 0 &&
                alsa_->set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                  wave_output_channels, wave_output_rate, 1, 40000) == 0)
                return true;
            alsa_->close(pcm_);
            pcm_ = nullptr;
        }
        return false;
    }

    // Queues samples, waiting while the queue is full; false when the output broke.
    bool write(const std::int16_t* samples, std::size_t count) {
        if (stream_) {
            int error = 0;
            return pulse_->write(stream_, samples, count * sizeof(std::int16_t), &error) == 0;
        }
        auto frames = static_cast<snd_pcm_uframes_t>(count / wave_output_channels);
        while (frames > 0) {
            snd_pcm_sframes_t n = alsa_->write(pcm_, samples, frames);
            if (n < 0)
                n = alsa_->recover(pcm_, static_cast<int>(n), 1);
            if (n < 0)
                return false;
            frames -= static_cast<snd_pcm_uframes_t>(n);
            samples += n * wave_output_channels;
        }
        return true;
    }

    // Drops what is queued: the sound playing stops now.
    void cut() {
        if (stream_) {
            int error = 0;
            pulse_->flush(stream_, &error);
        } else if (pcm_) {
            alsa_->drop(pcm_);
            alsa_->prepare(pcm_);
        }
    }

    void close(bool let_finish) {
        if (stream_)
            pulse_->close(stream_);  // what is queued plays out at the server
        if (pcm_) {
            if (let_finish)
                alsa_->drain(pcm_);
            alsa_->close(pcm_);
        }
        stream_ = nullptr;
        pcm_ = nullptr;
    }

private:
    std::string client_;
    std::unique_ptr<Pulse> pulse_;
    std::unique_ptr<Alsa> alsa_;
    pa_simple* stream_ = nullptr;
    snd_pcm_t* pcm_ = nullptr;
};

// The newest request and the thread that plays it. Made once and never destroyed: the thread
// may be waiting on a frozen server when the program ends, and must find its state still there.
class Player {
public:
    explicit Player(std::string client) : output_(std::move(client)) {
        std::thread([this] { run(); }).detach();
    }

    // An empty pointer stops the sound playing.
    void request(std::shared_ptr<const Samples> samples) {
        {
            const std::lock_guard lock(mutex_);
            pending_ = std::move(samples);
            ++generation_;
        }
        wake_.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        unsigned long seen = 0;
        Clock::time_point failed_at{};
        bool failed = false;
        for (;;) {
            if (output_.is_open()) {
                if (!wake_.wait_for(lock, idle_close, [&] { return generation_ != seen; })) {
                    lock.unlock();
                    output_.close(true);
                    lock.lock();
                    continue;
                }
            } else {
                wake_.wait(lock, [&] { return generation_ != seen; });
            }
            seen = generation_;
            std::shared_ptr<const Samples> samples = std::move(pending_);
            lock.unlock();
            if (output_.is_open()) {
                output_.cut();
            } else if (samples && (!failed || Clock::now() - failed_at >= retry_after)) {
                failed = !output_.open();
                failed_at = Clock::now();
            }
            if (samples && output_.is_open() && !play(*samples, seen)) {
                // A server gone away: start afresh at a later sound, when it may be back.
                output_.close(false);
                failed = true;
                failed_at = Clock::now();
            }
            lock.lock();
        }
    }

    // Writes a sound in steps, stopping early when a newer request came; false when the
    // output broke.
    bool play(const Samples& samples, unsigned long generation) {
        for (std::size_t at = 0; at < samples.size(); at += chunk_samples) {
            {
                const std::lock_guard lock(mutex_);
                if (generation_ != generation)
                    return true;
            }
            if (!output_.write(samples.data() + at, std::min(chunk_samples, samples.size() - at)))
                return false;
        }
        return true;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<const Samples> pending_;
    unsigned long generation_ = 0;
    Output output_;
};

// Made at the first sound: a program that plays none starts no thread.
Player* the_player = nullptr;

Player& player() {
    if (!the_player)
        the_player = new Player(QCoreApplication::applicationName().toStdString());
    return *the_player;
}

QString to_file_name(const QString& source) {
    if (source.startsWith(u"qrc:"))
        return source.mid(3);  // "qrc:/x" is the resource ":/x"
    if (source.startsWith(u"file:"))
        return QUrl(source).toLocalFile();
    return source;
}

// A sound as decoded at its first play; a file that cannot be read or is no such sound stays
// silent from then on, without being read again at every play.
std::shared_ptr<const Samples> samples_of(const QString& source) {
    static auto* cache = new std::map<QString, std::shared_ptr<const Samples>>;
    const auto found = cache->find(source);
    if (found != cache->end())
        return found->second;
    std::shared_ptr<const Samples> samples;
    QFile file(to_file_name(source));
    // The game's sounds are a few KiB; anything far larger is not one of them.
    constexpr qint64 largest = qint64{16} * 1024 * 1024;
    if (file.open(QIODevice::ReadOnly) && file.size() <= largest) {
        const QByteArray bytes = file.read(largest);
        if (auto decoded = decode_wave(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
            samples = std::make_shared<const Samples>(std::move(*decoded));
    }
    cache->emplace(source, samples);
    return samples;
}

}  // namespace

void play_wave(std::string_view source) {
    if (!QCoreApplication::instance() || source.empty())
        return;
    std::shared_ptr<const Samples> samples = samples_of(qs(source));
    // A sound that cannot be played still cuts off the one before, as any new sound does.
    player().request(samples && !samples->empty() ? samples : nullptr);
}

void stop_waves() {
    if (the_player)
        the_player->request(nullptr);
}

#include "audio/mixer_audio.h"

#include "audio/decoder.h"
#include "audio/voice_lines.h"
#include "base/paths.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/mman.h>
#include <algorithm>
#include <cstdio>

namespace {
// A sample never gets more channels than this, whatever its load asks for.
constexpr int kMostPlaybacks = 64;

int clampInt(int value, int low, int high) { return std::min(std::max(value, low), high); }

int mixerVolume(int volume) { return (clampInt(volume, 0, 100) * MIX_MAX_VOLUME + 50) / 100; }

void reportRefused(const std::string& path, const std::string& why)
{
    std::fprintf(stderr, "kegrush: sound \"%s\" stays silent: %s\n", path.c_str(), why.c_str());
}
} // namespace

// Where a channel's effect is in the current device buffer: a looping sample shorter
// than a buffer is handed to its effects in several pieces.
struct DuckCursor {
    const MixerAudio* audio = nullptr;
    uint64_t buffer = 0;
    size_t frame = 0;
};

// Where a mono sample's playback is: the mixer hands a channel's effects its chunk
// piece by piece, in order, and a looping chunk starts again from its first byte.
struct MonoCursor {
    const std::vector<int16_t>* pcm = nullptr;
    size_t byte = 0; // into the stereo chunk the mixer plays
};

struct MixerAudio::Sample {
    // Stereo frames, or one value a frame where both channels were the same: then the
    // chunk is silence of the stereo length and an effect, the first on its channel,
    // writes the frames into each piece before anything else hears it.
    std::vector<int16_t> pcm;
    bool mono = false;
    Mix_Chunk chunk{};
    int firstChannel = 0;
    int playbacks = 1;
    bool loop = false;
    bool replaceOldest = false;
    bool voiceLine = false;
    std::vector<DuckCursor> cursors; // per playback; never resized once loaded
    std::vector<MonoCursor> monoCursors; // likewise, for a mono sample
};

namespace {
// A file decoded to two equal channels keeps one: half the memory, the same sound.
bool keepOneChannel(std::vector<int16_t>& stereo)
{
    for (size_t i = 0; i + 1 < stereo.size(); i += kMixChannels) {
        if (stereo[i] != stereo[i + 1]) return false;
    }
    std::vector<int16_t> mono(stereo.size() / kMixChannels);
    for (size_t frame = 0; frame < mono.size(); ++frame) mono[frame] = stereo[frame * kMixChannels];
    stereo = std::move(mono);
    return true;
}

constexpr size_t kSilentStereoBytes = size_t(kLongestSampleSeconds + 1) * kMixRate * kMixChannels * sizeof(int16_t);

// The chunk every mono sample plays: read-only zero pages the length of the longest
// sample, which the kernel never backs with memory of their own. SDL_mixer copies a
// chunk's piece before its effects run, so nothing writes here.
const Uint8* silentStereo()
{
    static const Uint8* const silence = [] {
        void* pages = mmap(nullptr, kSilentStereoBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return pages == MAP_FAILED ? nullptr : static_cast<const Uint8*>(pages);
    }();
    return silence;
}

// The effect that plays a mono sample: each frame of the piece twice.
void fillFromMono(int, void* samples, int length, void* data)
{
    auto& cursor = *static_cast<MonoCursor*>(data);
    const std::vector<int16_t>& pcm = *cursor.pcm;
    const size_t chunkBytes = pcm.size() * kMixChannels * sizeof(int16_t);
    auto* out = static_cast<int16_t*>(samples);
    const size_t frames = size_t(length) / (kMixChannels * sizeof(int16_t));
    const size_t first = cursor.byte / (kMixChannels * sizeof(int16_t));
    for (size_t f = 0; f < frames && first + f < pcm.size(); ++f) {
        out[f * kMixChannels] = out[f * kMixChannels + 1] = pcm[first + f];
    }
    cursor.byte += size_t(length);
    if (cursor.byte >= chunkBytes) cursor.byte -= chunkBytes;
}

// Called by the mixer, under its lock, when the playback ends or is halted: the next
// playback on the channel starts at the first frame. Rewinding here rather than in
// playSound keeps every touch of the cursor inside the mixer's lock.
void rewindMono(int, void* data)
{
    static_cast<MonoCursor*>(data)->byte = 0;
}
} // namespace

// Every field is guarded by streamLock_.
struct MixerAudio::Stream {
    std::unique_ptr<StreamDecoder> decoder; // null once freed
    bool playing = false;
    bool looping = false;
    bool ended = false;
    int volume = 100;
};

std::unique_ptr<MixerAudio> MixerAudio::open(const MixerSettings& settings)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        std::fprintf(stderr, "kegrush: the audio device is already open\n");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kegrush: no audio: %s\n", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, kMixChannels, settings.bufferFrames) != 0) {
        std::fprintf(stderr, "kegrush: no audio device: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(0);
    auto audio = std::unique_ptr<MixerAudio>(new MixerAudio(settings));
    audio->mixScratch_.resize(size_t(std::max(settings.bufferFrames, 512)) * 4 * kMixChannels);
    audio->ducking_.gains.resize(audio->mixScratch_.size() / kMixChannels);
    Mix_HookMusic(&MixerAudio::mixStreams, audio.get());
    if (settings.limitMix) Mix_RegisterEffect(MIX_CHANNEL_POST, &MixerAudio::limitMix, nullptr, audio.get());
    return audio;
}

MixerAudio::MixerAudio(const MixerSettings& settings) : settings_(settings), limiter_(makePeakLimiter())
{
    bank_.reserve(64);
}

MixerAudio::~MixerAudio()
{
    Mix_HookMusic(nullptr, nullptr);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundHandle MixerAudio::loadSound(const std::string& path, SoundKind kind, int maxPlaybacks, uint32_t flags)
{
    const std::filesystem::path file = pathForSpelling(path, settings_.folder);
    Entry entry;
    std::string why;
    if (kind == SoundKind::Sample) {
        if (std::optional<DecodedSound> decoded = decodeSoundFile(file, &why, kLongestSampleSeconds)) {
            entry.sample = std::make_unique<Sample>();
            Sample& sample = *entry.sample;
            sample.pcm = std::move(decoded->samples);
            const size_t stereoBytes = sample.pcm.size() * sizeof(int16_t);
            sample.mono = silentStereo() != nullptr && stereoBytes <= kSilentStereoBytes && keepOneChannel(sample.pcm);
            sample.chunk.allocated = 0;
            sample.chunk.abuf = sample.mono ? const_cast<Uint8*>(silentStereo())
                                            : reinterpret_cast<Uint8*>(sample.pcm.data());
            sample.chunk.alen = static_cast<Uint32>(stereoBytes);
            sample.chunk.volume = MIX_MAX_VOLUME;
            sample.playbacks = clampInt(maxPlaybacks, 1, kMostPlaybacks);
            sample.loop = (flags & kSampleLoop) != 0;
            sample.replaceOldest = (flags & kSampleOverPos) != 0;
        }
    } else if (std::unique_ptr<StreamDecoder> decoder = StreamDecoder::open(file, &why)) {
        entry.stream = std::make_unique<Stream>();
        entry.stream->decoder = std::move(decoder);
        entry.stream->looping = (flags & kSampleLoop) != 0;
    }
    if (!entry.sample && !entry.stream) reportRefused(path, why);
    if (entry.sample) {
        Sample& sample = *entry.sample;
        sample.cursors.assign(size_t(sample.playbacks), DuckCursor{this});
        if (sample.mono) sample.monoCursors.assign(size_t(sample.playbacks), MonoCursor{&sample.pcm});
    }

    Stream* stream = entry.stream.get();
    const Sample* sample = entry.sample.get();
    SoundHandle handle = 0;
    {
        std::lock_guard guard(bankLock_);
        if (entry.sample) {
            entry.sample->voiceLine = isVoiceLine(static_cast<int>(bank_.size()));
            entry.sample->firstChannel = channelCount_;
            channelCount_ += entry.sample->playbacks;
            Mix_AllocateChannels(channelCount_);
            channelStarted_.resize(size_t(channelCount_), 0);
        }
        const bool loaded = entry.sample || entry.stream;
        bank_.push_back(std::move(entry));
        if (loaded) handle = static_cast<SoundHandle>(bank_.size());
    }
    if (stream || (sample && sample->voiceLine)) {
        std::lock_guard guard(streamLock_);
        if (stream) streams_.push_back(stream);
        if (sample && sample->voiceLine) {
            for (int c = sample->firstChannel; c < sample->firstChannel + sample->playbacks; ++c) voiceChannels_.push_back(c);
        }
    }
    return handle;
}

void MixerAudio::playSound(int index, int volume, int pan)
{
    std::lock_guard guard(bankLock_);
    if (index < 0 || size_t(index) >= bank_.size() || !bank_[size_t(index)].sample) return;
    Sample& sample = *bank_[size_t(index)].sample;

    // A free channel of the sample's own run, else (if allowed) the one that has
    // played longest, else no new playback.
    int channel = -1;
    int oldest = -1;
    for (int c = sample.firstChannel; c < sample.firstChannel + sample.playbacks; ++c) {
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
        if (oldest < 0 || channelStarted_[size_t(c)] < channelStarted_[size_t(oldest)]) oldest = c;
    }
    if (channel < 0) {
        if (!sample.replaceOldest) return;
        channel = oldest;
        // Halting first: a channel that stops drops its panning, so it is set after.
        Mix_HaltChannel(channel);
    }

    // The frames come first, so the panning and ducking act on them.
    if (sample.mono) {
        MonoCursor& cursor = sample.monoCursors[size_t(channel - sample.firstChannel)];
        Mix_RegisterEffect(channel, &fillFromMono, &rewindMono, &cursor);
    }
    // Pan is a balance: the far side fades out linearly, the near side stays full.
    const int clampedPan = clampInt(static_cast<int16_t>(pan), -100, 100);
    const auto left = static_cast<Uint8>((255 * (100 - std::max(clampedPan, 0)) + 50) / 100);
    const auto right = static_cast<Uint8>((255 * (100 + std::min(clampedPan, 0)) + 50) / 100);
    Mix_SetPanning(channel, left, right);
    // A channel's effects end with its playback, so each playback is ducked anew.
    if (!sample.voiceLine) {
        Mix_RegisterEffect(channel, &MixerAudio::duckChannel, nullptr, &sample.cursors[size_t(channel - sample.firstChannel)]);
    }
    Mix_Volume(channel, volume < 0 ? MIX_MAX_VOLUME : mixerVolume(volume));
    channelStarted_[size_t(channel)] = ++playsStarted_;
    Mix_PlayChannel(channel, &sample.chunk, sample.loop ? -1 : 0);
}

void MixerAudio::stopSound(int index)
{
    std::lock_guard guard(bankLock_);
    if (index < 0 || size_t(index) >= bank_.size() || !bank_[size_t(index)].sample) return;
    const Sample& sample = *bank_[size_t(index)].sample;
    for (int c = sample.firstChannel; c < sample.firstChannel + sample.playbacks; ++c) Mix_HaltChannel(c);
}

MixerAudio::Stream* MixerAudio::streamOf(SoundHandle handle) const
{
    std::lock_guard guard(bankLock_);
    if (handle == 0 || handle > bank_.size()) return nullptr;
    return bank_[handle - 1].stream.get();
}

void MixerAudio::freeStream(SoundHandle handle)
{
    Stream* stream = streamOf(handle);
    if (!stream) return;
    std::unique_ptr<StreamDecoder> closing;
    {
        std::lock_guard guard(streamLock_);
        stream->playing = false;
        closing = std::move(stream->decoder);
        std::erase(streams_, stream);
    }
}

void MixerAudio::playStream(SoundHandle handle, bool loop)
{
    Stream* stream = streamOf(handle);
    if (!stream) return;
    std::lock_guard guard(streamLock_);
    if (!stream->decoder) return;
    // A tune that has played to its end starts again from the top; a stopped one
    // goes on where it stopped.
    if (stream->ended) {
        if (!stream->decoder->rewind()) return;
        stream->ended = false;
    }
    stream->looping = loop;
    stream->playing = true;
}

void MixerAudio::stopStream(SoundHandle handle)
{
    Stream* stream = streamOf(handle);
    if (!stream) return;
    std::lock_guard guard(streamLock_);
    stream->playing = false;
}

void MixerAudio::rewindStream(SoundHandle handle)
{
    Stream* stream = streamOf(handle);
    if (!stream) return;
    std::lock_guard guard(streamLock_);
    if (!stream->decoder) return;
    if (stream->decoder->rewind()) {
        stream->ended = false;
    } else {
        stream->playing = false;
        stream->ended = true;
    }
}

void MixerAudio::setStreamVolume(SoundHandle handle, int volume)
{
    Stream* stream = streamOf(handle);
    if (!stream) return;
    std::lock_guard guard(streamLock_);
    stream->volume = clampInt(volume, 0, 100);
}

bool MixerAudio::isStreamPlaying(SoundHandle handle)
{
    Stream* stream = streamOf(handle);
    if (!stream) return false;
    std::lock_guard guard(streamLock_);
    return stream->playing;
}

int MixerAudio::soundBankCount() const
{
    std::lock_guard guard(bankLock_);
    return static_cast<int>(bank_.size());
}

int MixerAudio::voicesPlaying() const
{
    std::lock_guard guard(bankLock_);
    return channelCount_ == 0 ? 0 : Mix_Playing(-1);
}

// The device callback's music hook: the buffer's ducking, then every playing stream
// decoded straight into the output, which SDL2_mixer then mixes the effect channels into.
void MixerAudio::mixStreams(void* self, unsigned char* out, int length)
{
    auto& audio = *static_cast<MixerAudio*>(self);
    auto* output = reinterpret_cast<int16_t*>(out);
    const size_t frames = size_t(length) / (sizeof(int16_t) * kMixChannels);
    std::fill(output, output + frames * kMixChannels, int16_t{0});

    std::lock_guard guard(audio.streamLock_);
    if (audio.mixScratch_.size() < frames * kMixChannels) audio.mixScratch_.resize(frames * kMixChannels);
    Ducking& ducking = audio.ducking_;
    if (ducking.gains.size() < frames) ducking.gains.resize(frames);
    // A line started since the last buffer sounds from this one's first frame; one
    // that ends inside a buffer lets the others rise from the next.
    const bool voiceSounding = std::any_of(audio.voiceChannels_.begin(), audio.voiceChannels_.end(),
                                           [](int channel) { return Mix_Playing(channel) != 0; });
    ducking.buffer += 1;
    ducking.unity = duckingGains(ducking.envelope, voiceSounding, ducking.gains.data(), frames);

    int16_t* scratch = audio.mixScratch_.data();
    for (Stream* stream : audio.streams_) {
        if (!stream->playing || !stream->decoder) continue;
        size_t done = 0;
        bool justRewound = false;
        while (done < frames) {
            const size_t got = stream->decoder->read(scratch + done * kMixChannels, frames - done);
            done += got;
            if (done == frames) break;
            // The end of the file: around again, or the stream is over. A file that
            // gives nothing right after a rewind would spin, so it ends too.
            if (stream->looping && !(justRewound && got == 0) && stream->decoder->rewind()) {
                justRewound = true;
                continue;
            }
            stream->playing = false;
            stream->ended = true;
            break;
        }
        const int volume = stream->volume;
        if (!ducking.unity) applyDucking(scratch, done, ducking.gains.data());
        for (size_t i = 0; i < done * kMixChannels; ++i) {
            const int mixed = output[i] + scratch[i] * volume / 100;
            output[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
        }
    }
}

// The effect on a playing sample's channel that is not a voice line: this buffer's
// gains from where the channel's previous piece of it ended.
void MixerAudio::duckChannel(int, void* samples, int length, void* data)
{
    auto& cursor = *static_cast<DuckCursor*>(data);
    const Ducking& ducking = cursor.audio->ducking_;
    if (cursor.buffer != ducking.buffer) {
        cursor.buffer = ducking.buffer;
        cursor.frame = 0;
    }
    const size_t frames = size_t(length) / (sizeof(int16_t) * kMixChannels);
    if (!ducking.unity && cursor.frame < ducking.gains.size()) {
        const size_t ducked = std::min(frames, ducking.gains.size() - cursor.frame);
        applyDucking(static_cast<int16_t*>(samples), ducked, ducking.gains.data() + cursor.frame);
    }
    cursor.frame += frames;
}

// The post channel's effect: the whole mixed buffer through the limiter.
void MixerAudio::limitMix(int, void* samples, int length, void* self)
{
    auto& audio = *static_cast<MixerAudio*>(self);
    limitPeaks(audio.limiter_, static_cast<int16_t*>(samples), size_t(length) / (sizeof(int16_t) * kMixChannels));
}

std::unique_ptr<Audio> startAudio(bool soundEnabled, const MixerSettings& settings)
{
    if (!soundEnabled) return std::make_unique<SilentAudio>();
    if (std::unique_ptr<MixerAudio> mixer = MixerAudio::open(settings)) return mixer;
    return std::make_unique<SilentAudio>();
}

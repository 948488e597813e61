/*
 * Decodes an audio file through FFmpeg into interleaved 16-bit stereo at kMixRate, whole or in
 * pieces. Both ways open a DecoderSession, which checks container and codec and then appends
 * converted audio to the caller's vector, about a frame per call. Inside it, packets go from
 * demuxer to decoder to resampler, and a stage value tracks how far the end of the file has been
 * worked through. Refusals return an empty result and a reason in the optional error string.
 */
#include "audio/decoder.h"

#include "base/binary_io.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <new>
#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace fs = std::filesystem;

namespace {
// The container must equal the demuxer's whole name, so a demuxer that lists several names in one
// string matches none of these entries.
struct AcceptedFormat {
    std::string_view container; // FFmpeg's demuxer name
    AVCodecID codec;
};

// The containers and codecs of the game's data and of the tunes players keep (see
// decoder.h for why the list is short).
constexpr std::array kAcceptedFormats{
    AcceptedFormat{"wav", AV_CODEC_ID_PCM_U8},     AcceptedFormat{"wav", AV_CODEC_ID_PCM_S16LE},
    AcceptedFormat{"wav", AV_CODEC_ID_PCM_S24LE},  AcceptedFormat{"wav", AV_CODEC_ID_PCM_S32LE},
    AcceptedFormat{"wav", AV_CODEC_ID_PCM_F32LE},  AcceptedFormat{"wav", AV_CODEC_ID_PCM_F64LE},
    AcceptedFormat{"mp3", AV_CODEC_ID_MP3},        AcceptedFormat{"mp3", AV_CODEC_ID_MP2},
    AcceptedFormat{"mp3", AV_CODEC_ID_MP1},        AcceptedFormat{"asf", AV_CODEC_ID_WMAV1},
    AcceptedFormat{"asf", AV_CODEC_ID_WMAV2},      AcceptedFormat{"ogg", AV_CODEC_ID_VORBIS},
    AcceptedFormat{"ogg", AV_CODEC_ID_OPUS},       AcceptedFormat{"flac", AV_CODEC_ID_FLAC},
};

bool isAccepted(std::string_view container, AVCodecID codec)
{
    return std::any_of(kAcceptedFormats.begin(), kAcceptedFormats.end(),
                       [&](const AcceptedFormat& f) { return f.container == container && f.codec == codec; });
}

// Bytes 2C 01 00 00 give 300 whatever the host's byte order. Each byte is widened first, as an int
// shifted by 24 could overflow.
uint32_t littleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// FFmpeg reads a WAV whose data chunk declares 0 bytes as "length unknown" and plays
// whatever follows; in a file on disk that size means the sound is empty.
bool wavDeclaresEmptyData(const fs::path& file)
{
    // Uses its own handle, so the demuxer's read position is left alone. Only a data chunk found
    // with size 0 gives true; a file that cannot be walked is left to the decoder.
    ReadableFile in = openRegularFile(file);
    unsigned char header[12];
    if (!in || std::fread(header, sizeof header, 1, in.get()) != 1) return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return false;
    // A bounded walk: damaged files may hold endless runs of empty chunks.
    for (int chunk = 0; chunk < 64; ++chunk) {
        unsigned char head[8];
        if (std::fread(head, sizeof head, 1, in.get()) != 1) return false;
        const uint32_t size = littleEndian32(head + 4);
        if (std::memcmp(head, "data", 4) == 0) return size == 0;
        // RIFF pads chunks to an even length without counting the pad byte, so a chunk of size 5
        // takes a skip of 6.
        if (std::fseek(in.get(), static_cast<long>(size) + (size & 1u), SEEK_CUR) != 0) return false;
    }
    return false;
}

void quietLibraryLog()
{
    // Damaged files make FFmpeg log per frame; refusals are reported once by the caller.
    av_log_set_level(AV_LOG_QUIET);
}

void setError(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
}
} // namespace

// One open file: demuxer, decoder and the converter to the mixer's format.
class DecoderSession {
public:
    static std::unique_ptr<DecoderSession> open(const fs::path& file, std::string* error)
    {
        quietLibraryLog();
        // The constructor is private, so make_unique cannot reach it. The session owns whatever is
        // opened from here on, and an early return frees what exists so far.
        auto session = std::unique_ptr<DecoderSession>(new DecoderSession);
        // FFmpeg would wait for ever on a FIFO, so only a regular file is handed to it.
        // Swapped for a FIFO between this check and FFmpeg's own open it still would.
        std::string refusal;
        if (!openRegularFile(file, &refusal) && !refusal.empty()) {
            setError(error, refusal);
            return nullptr;
        }
        if (avformat_open_input(&session->format_, file.c_str(), nullptr, nullptr) < 0) {
            setError(error, "not a readable audio file");
            return nullptr;
        }
        if (avformat_find_stream_info(session->format_, nullptr) < 0) {
            setError(error, "no audio stream information");
            return nullptr;
        }
        const AVCodec* codec = nullptr;
        session->streamIndex_ = av_find_best_stream(session->format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (session->streamIndex_ < 0 || !codec) {
            setError(error, "no decodable audio stream");
            return nullptr;
        }
        const AVCodecParameters* params = session->format_->streams[session->streamIndex_]->codecpar;
        const char* container = session->format_->iformat->name;
        if (!isAccepted(container, params->codec_id)) {
            setError(error, std::string("unsupported format: ") + avcodec_get_name(params->codec_id) + " in " + container);
            return nullptr;
        }
        if (std::string_view(container) == "wav" && wavDeclaresEmptyData(file)) {
            setError(error, "the WAV data chunk is empty");
            return nullptr;
        }
        session->codec_ = avcodec_alloc_context3(codec);
        if (!session->codec_ || avcodec_parameters_to_context(session->codec_, params) < 0 ||
            avcodec_open2(session->codec_, codec, nullptr) < 0) {
            setError(error, "the decoder does not open");
            return nullptr;
        }
        if (session->codec_->sample_rate <= 0 || session->codec_->ch_layout.nb_channels <= 0) {
            setError(error, "no sample rate or no channels");
            return nullptr;
        }
        session->frame_ = av_frame_alloc();
        session->packet_ = av_packet_alloc();
        if (!session->frame_ || !session->packet_) {
            setError(error, "out of memory");
            return nullptr;
        }
        return session;
    }

    // Also runs for a half-opened session: FFmpeg's free functions accept a pointer that is still
    // null.
    ~DecoderSession()
    {
        swr_free(&resampler_);
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }

    int sourceRate() const { return codec_->sample_rate; }
    int sourceChannels() const { return codec_->ch_layout.nb_channels; }
    int64_t sourceFrames() const { return sourceFrames_; }
    bool finished() const { return stage_ == Stage::Done; }

    // Appends the next decoded frame, converted; false once the file is exhausted.
    // A damaged frame is skipped, as players do.
    bool decodeMore(std::vector<int16_t>& out)
    {
        // The decoder is asked for a frame first and fed only when it answers EAGAIN, as a packet
        // may yield several frames or none. Flushed counts as the end even if the decoder still
        // wants input, or the loop would never stop.
        while (stage_ != Stage::Done) {
            int received = stage_ == Stage::Flushed ? AVERROR_EOF : avcodec_receive_frame(codec_, frame_);
            if (received == 0) {
                sourceFrames_ += frame_->nb_samples;
                bool converted = convert(frame_, out);
                av_frame_unref(frame_);
                // No output may just mean the resampler has kept the samples in its filter, so the
                // loop goes on; true promises that out has grown.
                if (converted) return true;
                continue;
            }
            if (received == AVERROR_EOF) {
                stage_ = Stage::Done;
                // The resampler may still hold the last samples. If they come out, this call
                // returns true with the stage already Done, and the next returns false.
                return flushResampler(out);
            }
            if (received != AVERROR(EAGAIN)) {
                // A decoder that fails outright (not a damaged packet) gives up.
                stage_ = Stage::Done;
                return flushResampler(out);
            }
            feedPacket();
        }
        return false;
    }

    bool rewind()
    {
        // Seeks by the audio stream first, then by the file as a whole. When both fail, decoder,
        // resampler and stage stay as they were.
        if (av_seek_frame(format_, streamIndex_, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(format_, -1, INT64_MIN, 0, 0, 0) < 0) {
            return false;
        }
        // A drained decoder takes no packets until it is flushed. The resampler goes too, so that
        // no tail from the old position sounds at the start; convert builds a new one.
        avcodec_flush_buffers(codec_);
        swr_free(&resampler_);
        stage_ = Stage::Reading;
        return true;
    }

private:
    // Draining follows the null packet, while the decoder gives up the frames it still holds.
    // Flushed is reached only when it asks for input even then. Done lasts until a rewind.
    enum class Stage { Reading, Draining, Flushed, Done };

    DecoderSession() = default;

    // Called when the decoder wants input; returns once it has accepted one packet or the stage
    // has moved on.
    void feedPacket()
    {
        if (stage_ == Stage::Draining) {
            stage_ = Stage::Flushed;
            return;
        }
        for (;;) {
            // A read error and the end of the file are treated alike: the null packet tells the
            // decoder to hand out what it has buffered.
            if (av_read_frame(format_, packet_) < 0) {
                avcodec_send_packet(codec_, nullptr);
                stage_ = Stage::Draining;
                return;
            }
            const bool ours = packet_->stream_index == streamIndex_;
            // The -1 sends packets of other streams, such as cover art, round the loop like those
            // the decoder rejects, which is how a damaged packet is skipped.
            const int sent = ours ? avcodec_send_packet(codec_, packet_) : -1;
            av_packet_unref(packet_);
            if (ours && sent >= 0) return;
        }
    }

    // Built from the first frame after opening or rewinding, whose format and rate describe what
    // the decoder gives.
    bool makeResampler(const AVFrame* frame)
    {
        AVChannelLayout in{};
        // A file may give a channel count without naming the speakers; the default layout for that
        // count is then assumed, so 2 becomes left and right.
        if (frame->ch_layout.nb_channels > 0 && frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_copy(&in, &frame->ch_layout);
        } else {
            av_channel_layout_default(&in, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels
                                                                           : codec_->ch_layout.nb_channels);
        }
        AVChannelLayout stereo{};
        av_channel_layout_default(&stereo, kMixChannels);
        const int rate = frame->sample_rate > 0 ? frame->sample_rate : codec_->sample_rate;
        int made = swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, kMixRate, &in,
                                       static_cast<AVSampleFormat>(frame->format), rate, 0, nullptr);
        if (made >= 0 && in.nb_channels == 1) {
            // A mono sound goes to both sides at full level (the default mix halves
            // the power of each side).
            const double both[2] = {1.0, 1.0};
            // Must come before swr_init, which fixes the mix. The stride is 1 because each output
            // row has one input.
            made = swr_set_matrix(resampler_, both, 1);
        }
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&stereo);
        if (made < 0 || swr_init(resampler_) < 0) {
            swr_free(&resampler_);
            return false;
        }
        return true;
    }

    bool convert(const AVFrame* frame, std::vector<int16_t>& out)
    {
        if (!resampler_ && !makeResampler(frame)) return false;
        // An upper bound that includes samples held back earlier: 1152 frames at 22050 Hz need
        // room for at least 2304. The vector grows to it, then shrinks to what was made, or to its
        // old length on an error.
        const int capacity = swr_get_out_samples(resampler_, frame->nb_samples);
        if (capacity <= 0) return false;
        const size_t start = out.size();
        out.resize(start + size_t(capacity) * kMixChannels);
        auto* target = reinterpret_cast<uint8_t*>(out.data() + start);
        const int made = swr_convert(resampler_, &target, capacity,
                                     const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        out.resize(start + size_t(std::max(made, 0)) * kMixChannels);
        return made > 0;
    }

    bool flushResampler(std::vector<int16_t>& out)
    {
        if (!resampler_) return false;
        const int capacity = swr_get_out_samples(resampler_, 0);
        if (capacity <= 0) return false;
        const size_t start = out.size();
        out.resize(start + size_t(capacity) * kMixChannels);
        auto* target = reinterpret_cast<uint8_t*>(out.data() + start);
        const int made = swr_convert(resampler_, &target, capacity, nullptr, 0);
        out.resize(start + size_t(std::max(made, 0)) * kMixChannels);
        return made > 0;
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int streamIndex_ = -1;
    // Counted at the file's own rate, before resampling, and not reset by rewind.
    int64_t sourceFrames_ = 0;
    Stage stage_ = Stage::Reading;
};

namespace {
std::optional<DecodedSound> decodeWhole(const fs::path& file, std::string* error, int longestSeconds)
{
    std::unique_ptr<DecoderSession> session = DecoderSession::open(file, error);
    if (!session) return std::nullopt;
    DecodedSound sound;
    sound.sourceRate = session->sourceRate();
    sound.sourceChannels = session->sourceChannels();
    // Counted at the mixer's rate: 30 s is 1,323,000 frames. Exactly that many pass; one more is
    // refused.
    const size_t longestFrames = longestSeconds > 0 ? size_t(longestSeconds) * kMixRate : SIZE_MAX;
    while (session->decodeMore(sound.samples) && sound.frames() <= longestFrames) {
    }
    if (sound.frames() > longestFrames) {
        setError(error, "longer than " + std::to_string(longestSeconds) + " s, the most an effect may last");
        return std::nullopt;
    }
    sound.sourceFrames = session->sourceFrames();
    // A file can open properly and still yield no sample, for instance when every packet is
    // damaged.
    if (sound.samples.empty()) {
        setError(error, "no audio in the file");
        return std::nullopt;
    }
    return sound;
}
} // namespace

std::optional<DecodedSound> decodeSoundFile(const fs::path& file, std::string* error, int longestSeconds)
{
    try {
        return decodeWhole(file, error, longestSeconds);
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return std::nullopt;
    }
}

StreamDecoder::StreamDecoder(std::unique_ptr<DecoderSession> session) : session_(std::move(session)) {}
// Defined here because unique_ptr needs the full DecoderSession to delete it, and the header only
// declares that class.
StreamDecoder::~StreamDecoder() = default;

std::unique_ptr<StreamDecoder> StreamDecoder::open(const fs::path& file, std::string* error)
{
    try {
        std::unique_ptr<DecoderSession> session = DecoderSession::open(file, error);
        if (!session) return nullptr;
        return std::unique_ptr<StreamDecoder>(new StreamDecoder(std::move(session)));
    } catch (const std::bad_alloc&) {
        setError(error, "out of memory");
        return nullptr;
    }
}

size_t StreamDecoder::read(int16_t* out, size_t frames)
{
    size_t written = 0;
    // Decodes more only when pending_ is used up. With 1152 frames pending, reads of 512 take 512,
    // 512 and 128, and the third gets its other 384 from newly decoded audio.
    while (written < frames) {
        if (pendingOffset_ >= pending_.size()) {
            pending_.clear();
            pendingOffset_ = 0;
            if (!session_->decodeMore(pending_)) break;
            continue;
        }
        const size_t available = (pending_.size() - pendingOffset_) / kMixChannels;
        const size_t take = std::min(available, frames - written);
        std::memcpy(out + written * kMixChannels, pending_.data() + pendingOffset_, take * kMixChannels * sizeof(int16_t));
        // The offset counts single values, not frames: 512 frames move it by 1024.
        pendingOffset_ += take * kMixChannels;
        written += take;
    }
    return written;
}

bool StreamDecoder::rewind()
{
    // Audio decoded before the jump must go, or it would play ahead of the first frame.
    pending_.clear();
    pendingOffset_ = 0;
    return session_->rewind();
}

// Both tests are needed: the session is finished as soon as the resampler's tail is handed over,
// while that tail may still wait in pending_.
bool StreamDecoder::atEnd() const { return session_->finished() && pendingOffset_ >= pending_.size(); }

/*
 * Turns finished float audio into MP3, WMA or WAV files. The two compressed formats share one
 * path: open an Encoder, cut the samples into blocks, send each block, then finish, with packets
 * written to the muxer after every send. Only the codec, the container and the padding of the
 * samples differ between them. WAV needs no codec, so its header and samples are assembled in
 * memory and written in one go. Failures come back as false, with a message in the caller's error
 * string if one was given.
 */
#include "tools/assetgen/sound/encode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace fs = std::filesystem;

namespace {
void setError(std::string* error, const std::string& text)
{
    if (error) *error = text;
}

std::string avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Clamping first keeps the cast in range. The scale is symmetric: 1.0 gives 32767, -1.0 gives
// -32767 and 0.5 rounds to 16384.
int16_t toS16(float v)
{
    float scaled = std::round(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(scaled);
}

// One muxer + one encoder; everything bit-exact so the files never carry a time stamp
// or a library version and are the same bytes on every run.
class Encoder {
public:
    // Also cleans up after an open() that stopped halfway, since members not yet created are still
    // null. The output handle hangs off format_, so it has to be closed before the context is
    // freed.
    ~Encoder()
    {
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        if (format_) {
            if (format_->pb) avio_closep(&format_->pb);
            avformat_free_context(format_);
        }
    }

    // Reads only the rate and channel count of pcm; the samples come later through send(). A null
    // codecName selects the encoder by codecId. On failure, whatever was already allocated is left
    // to the destructor.
    bool open(const fs::path& file, const char* muxer, AVCodecID codecId, const char* codecName, const Pcm& pcm,
              int bitRate, std::string* error)
    {
        av_log_set_level(AV_LOG_ERROR);
        const AVCodec* codec = codecName ? avcodec_find_encoder_by_name(codecName) : avcodec_find_encoder(codecId);
        if (!codec) return fail(error, std::string("no encoder ") + (codecName ? codecName : avcodec_get_name(codecId)));
        if (avformat_alloc_output_context2(&format_, nullptr, muxer, file.c_str()) < 0 || !format_)
            return fail(error, std::string("no muxer ") + muxer);
        format_->flags |= AVFMT_FLAG_BITEXACT;
        AVStream* stream = avformat_new_stream(format_, nullptr);
        codec_ = avcodec_alloc_context3(codec);
        if (!stream || !codec_) return fail(error, "out of memory");
        codec_->sample_rate = pcm.rate;
        av_channel_layout_default(&codec_->ch_layout, pcm.channels);
        // Planar float is used unless the encoder publishes a format list without it; then planar
        // 16-bit. send() fills just these two layouts, so a third choice here needs a branch
        // there.
        codec_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        if (codec->sample_fmts) {
            bool hasFloat = false;
            for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
                hasFloat |= *f == AV_SAMPLE_FMT_FLTP;
            if (!hasFloat) codec_->sample_fmt = AV_SAMPLE_FMT_S16P;
        }
        codec_->bit_rate = bitRate;
        codec_->flags |= AV_CODEC_FLAG_BITEXACT;
        // Must be set before avcodec_open2: the encoder then puts its setup data in the context,
        // where avcodec_parameters_from_context picks it up for the container's header.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int rc = avcodec_open2(codec_, codec, nullptr);
        if (rc < 0) return fail(error, "encoder does not open: " + avText(rc));
        avcodec_parameters_from_context(stream->codecpar, codec_);
        // This is a request: avformat_write_header may choose another time base, which is why
        // drain() rescales every packet.
        stream->time_base = AVRational{1, pcm.rate};
        rc = avio_open(&format_->pb, file.c_str(), AVIO_FLAG_WRITE);
        if (rc < 0) return fail(error, "cannot write " + file.string() + ": " + avText(rc));
        AVDictionary* options = nullptr;
        av_dict_set(&options, "fflags", "+bitexact", 0);
        rc = avformat_write_header(format_, &options);
        av_dict_free(&options);
        if (rc < 0) return fail(error, "cannot write the header: " + avText(rc));
        stream_ = stream;
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) return fail(error, "out of memory");
        channels_ = pcm.channels;
        return true;
    }

    // Valid only after open(). A codec that accepts blocks of any length reports 0, and 1152 then
    // serves as the block size.
    int frameSize() const { return codec_->frame_size > 0 ? codec_->frame_size : 1152; }

    // Sends `count` frames starting at `first` of the interleaved samples.
    bool send(const float* interleaved, int count, std::string* error)
    {
        // av_frame_unref below resets these fields, so they are set anew for each block, and
        // before av_frame_get_buffer, which sizes the planes from them.
        frame_->nb_samples = count;
        frame_->format = codec_->sample_fmt;
        av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout);
        frame_->sample_rate = codec_->sample_rate;
        // Time stamps count sample frames, not blocks: blocks of 1152 get 0, 1152, 2304.
        frame_->pts = pts_;
        pts_ += count;
        int rc = av_frame_get_buffer(frame_, 0);
        if (rc < 0) return fail(error, "frame buffer: " + avText(rc));
        // Splits the interleaved input into one plane per channel: in stereo, frame 3 of channel 1
        // comes from index 3 * 2 + 1 = 7.
        for (int c = 0; c < channels_; ++c) {
            if (codec_->sample_fmt == AV_SAMPLE_FMT_FLTP) {
                auto* dst = reinterpret_cast<float*>(frame_->extended_data[c]);
                for (int i = 0; i < count; ++i) dst[i] = std::clamp(interleaved[i * channels_ + c], -1.0f, 1.0f);
            } else {
                auto* dst = reinterpret_cast<int16_t*>(frame_->extended_data[c]);
                for (int i = 0; i < count; ++i) dst[i] = toS16(interleaved[i * channels_ + c]);
            }
        }
        rc = avcodec_send_frame(codec_, frame_);
        av_frame_unref(frame_);
        if (rc < 0) return fail(error, "encode: " + avText(rc));
        return drain(error);
    }

    // The null frame puts the encoder in flushing mode, so no send() may follow. The held-back
    // packets must be drained before the trailer closes the container.
    bool finish(std::string* error)
    {
        int rc = avcodec_send_frame(codec_, nullptr);
        if (rc < 0) return fail(error, "flush: " + avText(rc));
        if (!drain(error)) return false;
        rc = av_write_trailer(format_);
        if (rc < 0) return fail(error, "trailer: " + avText(rc));
        return true;
    }

private:
    // Writes out every packet that is ready. EAGAIN means the encoder wants more input and EOF
    // that a flush is complete; both end the loop normally.
    bool drain(std::string* error)
    {
        for (;;) {
            int rc = avcodec_receive_packet(codec_, packet_);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return fail(error, "encode: " + avText(rc));
            packet_->stream_index = stream_->index;
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            // Takes over the packet's data and leaves packet_ blank, ready for the next round
            // without an unref.
            rc = av_interleaved_write_frame(format_, packet_);
            if (rc < 0) return fail(error, "write: " + avText(rc));
        }
    }

    bool fail(std::string* error, const std::string& text)
    {
        setError(error, text);
        return false;
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    // Owned by format_ and freed with it.
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int channels_ = 1;
    int64_t pts_ = 0;
};

// Needs an opened encoder. The last block may be short: 2500 frames in blocks of 1152 go out as
// 1152, 1152 and 196. With no samples, only the flush and trailer run.
bool encodeAll(Encoder& encoder, const std::vector<float>& samples, int channels, std::string* error)
{
    const int size = encoder.frameSize();
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    std::vector<float> block(static_cast<size_t>(size * channels));
    for (size_t start = 0; start < frames; start += static_cast<size_t>(size)) {
        size_t count = std::min(frames - start, static_cast<size_t>(size));
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(start * channels), count * channels, block.begin());
        if (!encoder.send(block.data(), static_cast<int>(count), error)) return false;
    }
    return encoder.finish(error);
}
} // namespace

bool writeMp3(const fs::path& file, const Pcm& pcm, int bitRate, std::string* error)
{
    Encoder encoder;
    if (!encoder.open(file, "mp3", AV_CODEC_ID_MP3, "libmp3lame", pcm, bitRate, error)) return false;
    return encodeAll(encoder, pcm.samples, pcm.channels, error);
}

bool writeWma(const fs::path& file, const Pcm& pcm, int bitRate, std::string* error)
{
    Encoder encoder;
    if (!encoder.open(file, "asf", AV_CODEC_ID_WMAV2, nullptr, pcm, bitRate, error)) return false;
    // WMA frames are all full: one frame of lead-in silence that decoders drop, the
    // music, then silence up to the next whole frame.
    const size_t frame = static_cast<size_t>(encoder.frameSize());
    const size_t channels = static_cast<size_t>(pcm.channels);
    size_t frames = pcm.frames();
    // Rounds up to whole frames: with a frame of 2048, 5000 becomes 6144, while 4096 stays as it
    // is. The last block from encodeAll() is therefore full.
    size_t padded = (frames + frame - 1) / frame * frame;
    std::vector<float> samples((frame + padded) * channels, 0.0f);
    std::copy(pcm.samples.begin(), pcm.samples.end(), samples.begin() + static_cast<std::ptrdiff_t>(frame * channels));
    return encodeAll(encoder, samples, pcm.channels, error);
}

bool writeWav(const fs::path& file, const Pcm& pcm, std::string* error)
{
    // Two bytes per sample, all channels counted. 1000 mono samples give 2000 data bytes and a
    // RIFF size of 2036, which leaves out the first 8 bytes of the 44-byte header.
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::string bytes;
    auto put32 = [&](uint32_t v) {
        // Lowest byte first, as WAV requires, whatever the byte order of the host.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&](uint32_t v) {
        for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    bytes += "RIFF";
    put32(36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(static_cast<uint32_t>(pcm.channels));
    put32(static_cast<uint32_t>(pcm.rate));
    put32(static_cast<uint32_t>(pcm.rate * pcm.channels * 2));
    put16(static_cast<uint32_t>(pcm.channels * 2));
    put16(16);
    bytes += "data";
    put32(dataBytes);
    for (float v : pcm.samples) put16(static_cast<uint16_t>(toS16(v)));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so it is reported here too.
    if (!out) {
        setError(error, "cannot write " + file.string());
        return false;
    }
    return true;
}

/*
 * Decodes one audio file into interleaved 16-bit samples through FFmpeg. decodeForCheck opens the
 * container, picks an audio stream and sets up a decoder and a sample converter, then takes turns
 * draining decoded frames and feeding packets. One Session holds the FFmpeg objects throughout, so
 * a return at any step releases what exists by then.
 */
#include "tools/assetgen/sound/decode_check.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace {
// The pointers start null and FFmpeg's free functions accept that, so a half-built Session is
// destroyed like a full one.
struct Session {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    ~Session()
    {
        swr_free(&swr);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// A null error drops the reason. Callers discard the false through a comma expression and return
// nullopt.
bool fail(std::string* error, const char* text)
{
    if (error) *error = text;
    return false;
}

bool convert(Session& s, DecodedPcm& out)
{
    const int count = s.frame->nb_samples;
    std::vector<int16_t> block(static_cast<size_t>(count * out.channels));
    auto* dst = reinterpret_cast<uint8_t*>(block.data());
    int got = swr_convert(s.swr, &dst, count, const_cast<const uint8_t**>(s.frame->extended_data), count);
    if (got < 0) return false;
    // swr_convert counts samples per channel, hence the product: 1152 stereo samples append 2304
    // values.
    out.samples.insert(out.samples.end(), block.begin(), block.begin() + got * out.channels);
    return true;
}
} // namespace

std::optional<DecodedPcm> decodeForCheck(const std::filesystem::path& file, std::string* error)
{
    av_log_set_level(AV_LOG_ERROR);
    Session s;
    if (avformat_open_input(&s.format, file.c_str(), nullptr, nullptr) < 0) return fail(error, "cannot open"), std::nullopt;
    if (avformat_find_stream_info(s.format, nullptr) < 0) return fail(error, "no stream info"), std::nullopt;
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return fail(error, "no audio stream"), std::nullopt;
    s.codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(s.codec, s.format->streams[index]->codecpar);
    if (avcodec_open2(s.codec, codec, nullptr) < 0) return fail(error, "decoder does not open"), std::nullopt;
    DecodedPcm out;
    out.rate = s.codec->sample_rate;
    out.channels = s.codec->ch_layout.nb_channels;
    if (swr_alloc_set_opts2(&s.swr, &s.codec->ch_layout, AV_SAMPLE_FMT_S16, out.rate, &s.codec->ch_layout,
                            s.codec->sample_fmt, out.rate, 0, nullptr) < 0 ||
        swr_init(s.swr) < 0)
        return fail(error, "no converter"), std::nullopt;
    bool flushing = false;
    for (;;) {
        // Drain before feeding: one packet can yield several frames, and a full decoder refuses
        // more input.
        int rc = avcodec_receive_frame(s.codec, s.frame);
        if (rc == 0) {
            if (!convert(s, out)) return fail(error, "conversion failed"), std::nullopt;
            av_frame_unref(s.frame);
            continue;
        }
        if (rc == AVERROR_EOF) break;
        if (flushing) break;
        rc = av_read_frame(s.format, s.packet);
        if (rc < 0) {
            // A null packet starts the flush. Without it the frames the decoder still holds back
            // would be lost from the end.
            avcodec_send_packet(s.codec, nullptr);
            flushing = true;
            continue;
        }
        if (s.packet->stream_index == index) avcodec_send_packet(s.codec, s.packet);
        av_packet_unref(s.packet);
    }
    return out;
}

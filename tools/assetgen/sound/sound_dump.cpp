// Decodes a game sound (MP3, WAV, WMA) into a 16-bit WAV, so it can be listened to and
// measured with ordinary tools: sound_dump IN OUT.wav
#include <cstdio>

#include "tools/assetgen/sound/decode_check.h"
#include "tools/assetgen/sound/encode.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sound_dump IN OUT.wav\n");
        return 2;
    }
    std::string error;
    auto decoded = decodeForCheck(argv[1], &error);
    if (!decoded) {
        std::fprintf(stderr, "sound_dump: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    Pcm pcm;
    pcm.rate = decoded->rate;
    pcm.channels = decoded->channels;
    for (int16_t v : decoded->samples) pcm.samples.push_back(static_cast<float>(v) / 32767.0f);
    if (!writeWav(argv[2], pcm, &error)) {
        std::fprintf(stderr, "sound_dump: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

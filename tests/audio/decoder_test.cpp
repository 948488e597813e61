// Every public test file decodes to the length the file really holds (not what its
// headers claim), or is refused without a crash.
#include "audio/audio.h"
#include "audio/decoder.h"
#include "support/address_limit.h"
#include "support/temp_folder.h"
#include "wav_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const std::filesystem::path kAudio = std::filesystem::path(KEGRUSH_TESTDATA) / "audio";

struct Expected {
    const char* file;
    bool accepted;
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
};

// Frames per channel as FFmpeg's own command line decodes them (the folder's README).
const Expected kFiles[] = {
    {"wma/silence-1.wma", true, 48000, 2, 178176},
    {"wma/xmp_data.wma", true, 44100, 1, 4096}, // header duration 2.141 s: one packet only
    {"wma/silence-2.wma", false},               // WMA Pro
    {"wma/silence-3.wma", false},               // WMA Lossless
    {"wma/lossless.wma", false},
    {"wma/invalid_object_size.wma", false},
    {"wma/zero_value_properties.wma", false},
    {"mp3/bladeenc.mp3", true, 44100, 1, 156672},
    {"mp3/vbr_xing_header.mp3", true, 44100, 1, 172740},
    {"mp3/silence-44-s.mp3", true, 44100, 2, 164736},
    {"mp3/silence-22khz-mono-1s.mp3", true, 22050, 1, 23616},
    {"mp3/mpeg2_22050hz_vbr.mp3", true, 22050, 2, 2205},
    {"mp3/mpeg25_11025hz_vbr.mp3", true, 11025, 2, 1103},
    {"mp3/mpeg2.mp3", true, 22050, 1, 112367}, // its Xing header claims 5387 s
    {"mp3/garbage.mp3", true, 44100, 1, 21888},
    {"mp3/incomplete.mp3", false},
    {"wav/coin.wav", true, 22050, 1, 18069},
    {"wav/spring.wav", true, 22050, 1, 15609},
    {"wav/buttonfx.wav", true, 22050, 2, 22050},
    {"wav/sword.wav", true, 44100, 1, 45657},
    {"wav/test.wav", true, 44100, 2, 44100},
    {"wav/sound.wav", true, 44100, 1, 24367},
    {"wav/riff_extra_zero.wav", true, 44100, 2, 5120},
    {"wav/test-riff-tags.wav", true, 44100, 2, 44100},
    {"wav/id3_header_with_a_zero_byte.wav", true, 22050, 1, 22050},
    {"wav/pcm_with_fact_chunk.wav", true, 1000, 2, 3675},
    {"wav/uint8we.wav", true, 8000, 2, 23493},
    {"wav/32bit_float.wav", true, 8000, 2, 800},
    {"wav/24bit_pcm.wav", true, 8000, 2, 800},
    {"wav/rf64.wav", true, 48000, 2, 2400},
    {"wav/infloop.wav", true, 11025, 1, 14083},
    {"wav/alaw.wav", false},
    {"wav/adpcm_no_byterate.wav", false},
    {"wav/mp3_audio.wav", false},
    {"wav/zero-size-chunk.wav", false},
    {"wav/no_audio_data_uncompressed.wav", false},
    {"wav/zero_value_properties.wav", false},
    {"wav/invalid-chunk.wav", false},
    {"wav/segfault.wav", false},
    {"tunes/tone.ogg", true, 22050, 1, 11264}, // Vorbis: the last block is decoded whole
    {"tunes/tone.opus", true, 48000, 1, 24000},
    {"tunes/opus-in.ogg", true, 48000, 2, 24000}, // Opus as an ".ogg" is still Opus in Ogg
    {"tunes/tone.flac", true, 22050, 1, 11025},
    {"tunes/flac-in.ogg", false},
    {"tunes/aac.m4a", false},
};

TEST(Decoder, PublicFilesDecodeToTheirRealLengthOrAreRefused)
{
    for (const Expected& expected : kFiles) {
        SCOPED_TRACE(expected.file);
        std::string why;
        std::optional<DecodedSound> sound = decodeSoundFile(kAudio / expected.file, &why);
        ASSERT_EQ(sound.has_value(), expected.accepted) << why;
        if (!sound) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(sound->sourceRate, expected.rate);
        EXPECT_EQ(sound->sourceChannels, expected.channels);
        EXPECT_EQ(sound->sourceFrames, expected.frames);
        // Resampled to the mixer's rate: the same duration within a few frames.
        const double mixFrames = double(expected.frames) * kMixRate / expected.rate;
        EXPECT_NEAR(double(sound->frames()), mixFrames, 2.0 + mixFrames * 1e-4);
    }
}

// Frames a stream gives from its start to its end; 0 when it does not open.
size_t streamedFrames(const std::filesystem::path& file)
{
    std::unique_ptr<StreamDecoder> stream = StreamDecoder::open(file);
    if (!stream) return 0;
    std::vector<int16_t> block(4096 * kMixChannels);
    size_t total = 0;
    while (size_t got = stream->read(block.data(), 4096)) total += got;
    return total;
}

// Tunes as a player's folder may hold them: cut short, written over in the middle, not
// music at all, or another format under the name. A tune is played by what it holds:
// one the game does not play stays silent (refused, or a stream that ends at once), a
// damaged one plays at most as long as the good file, and one in another accepted
// format plays. Whole-file decoding and streams alike.
TEST(Decoder, DamagedOrMislabelledTunesAreSilentOrPlayNoLongerThanTheGoodFile)
{
    enum class Outcome { Silent, AtMostTheGoodOne };
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        Outcome outcome;
    };
    const auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(std::min(keep, bytes.size()));
        return bytes;
    };
    const auto scribbled = [](std::vector<uint8_t> bytes) {
        for (size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i) bytes[i] = uint8_t(i * 37);
        return bytes;
    };
    const auto junkAfter = [](std::string magic) {
        std::vector<uint8_t> bytes(magic.begin(), magic.end());
        for (int i = 0; i < 4000; ++i) bytes.push_back(uint8_t(i * 37 + 11));
        return bytes;
    };
    const std::string text = "this is not music\n";
    const std::vector<uint8_t> aac = readAll(kAudio / "tunes/aac.m4a");
    const std::vector<uint8_t> oggInFlac = readAll(kAudio / "tunes/flac-in.ogg");

    struct Format {
        const char* extension;
        std::filesystem::path good;
        const char* magic;
    };
    const Format formats[] = {
        {".ogg", kAudio / "tunes/tone.ogg", "OggS"},
        {".opus", kAudio / "tunes/tone.opus", "OggS"},
        {".flac", kAudio / "tunes/tone.flac", "fLaC"},
        {".mp3", kAudio / "mp3/bladeenc.mp3", "ID3\x03"},
    };
    TempFolder folder;
    for (const Format& format : formats) {
        const std::vector<uint8_t> good = readAll(format.good);
        ASSERT_FALSE(good.empty()) << format.good;
        const double goodFrames = double(decodeSoundFile(format.good)->frames());
        const std::string ext = format.extension;
        const Case cases[] = {
            {"text" + ext, std::vector<uint8_t>(text.begin(), text.end()), Outcome::Silent},
            {"empty" + ext, {}, Outcome::Silent},
            {"magic and junk" + ext, junkAfter(format.magic), Outcome::AtMostTheGoodOne},
            {"header cut" + ext, cut(good, 40), Outcome::Silent},
            {"cut in half" + ext, cut(good, good.size() / 2), Outcome::AtMostTheGoodOne},
            {"written over" + ext, scribbled(good), Outcome::AtMostTheGoodOne},
            {"AAC under the name" + ext, aac, Outcome::Silent},
            {"FLAC in Ogg under the name" + ext, oggInFlac, Outcome::Silent},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::filesystem::path file = folder.write(c.name, c.bytes);
            std::string why;
            std::optional<DecodedSound> whole = decodeSoundFile(file, &why);
            const size_t streamed = streamedFrames(file);
            switch (c.outcome) {
            case Outcome::Silent:
                EXPECT_FALSE(whole);
                EXPECT_FALSE(why.empty());
                EXPECT_EQ(streamed, 0u);
                break;
            case Outcome::AtMostTheGoodOne:
                if (whole) {
                    EXPECT_LE(double(whole->frames()), goodFrames + 2048);
                }
                EXPECT_LE(double(streamed), goodFrames + 2048);
                break;
            }
        }
    }
    // Another accepted format under the name plays: FLAC named ".ogg", Vorbis named ".mp3".
    for (const auto& [from, as] : {std::pair{"tunes/tone.flac", "flac.ogg"}, std::pair{"tunes/tone.ogg", "vorbis.mp3"}}) {
        SCOPED_TRACE(as);
        const std::filesystem::path file = folder.write(as, readAll(kAudio / from));
        std::optional<DecodedSound> whole = decodeSoundFile(file);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->frames(), decodeSoundFile(kAudio / from)->frames());
        EXPECT_EQ(streamedFrames(file), whole->frames());
    }
}

// FFmpeg opening a FIFO waits for a writer for ever; the alarm turns a hang into a failure.
TEST(Decoder, AFifoOrAFolderIsRefusedWithoutWaiting)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kegrush-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "tune.wma");
    ASSERT_EQ(::mkfifo((folder / "effect.wav").c_str(), 0644), 0);
    ::alarm(20);
    for (const char* name : {"effect.wav", "tune.wma"}) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(decodeSoundFile(folder / name, &why));
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
        why.clear();
        EXPECT_EQ(StreamDecoder::open(folder / name, &why), nullptr);
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    }
    ::alarm(0);
    std::filesystem::remove_all(folder);
}

TEST(Decoder, MonoGoesToBothSidesAtFullLevel)
{
    std::optional<DecodedSound> mono = decodeSoundFile(kAudio / "wav/sword.wav");
    ASSERT_TRUE(mono);
    int peak = 0;
    for (size_t frame = 0; frame < mono->frames(); ++frame) {
        ASSERT_EQ(mono->samples[2 * frame], mono->samples[2 * frame + 1]);
        peak = std::max(peak, std::abs(int(mono->samples[2 * frame])));
    }
    // The sword reaches full scale; a -3 dB mix would stay below 23200.
    EXPECT_GT(peak, 32000);
}

TEST(Decoder, StreamGivesTheWholeFileFrameByFrameAndRewinds)
{
    std::unique_ptr<StreamDecoder> stream = StreamDecoder::open(kAudio / "wma/silence-1.wma");
    ASSERT_TRUE(stream);
    std::vector<int16_t> block(512 * kMixChannels);
    auto readAll = [&] {
        size_t total = 0;
        while (size_t got = stream->read(block.data(), 512)) total += got;
        return total;
    };
    const size_t first = readAll();
    EXPECT_NEAR(double(first), 178176.0 * 44100 / 48000, 4.0);
    EXPECT_TRUE(stream->atEnd());
    ASSERT_TRUE(stream->rewind());
    EXPECT_NEAR(double(readAll()), double(first), 2048.0);

    EXPECT_EQ(StreamDecoder::open(kAudio / "wma/lossless.wma"), nullptr);
    EXPECT_EQ(StreamDecoder::open(kAudio / "no such file.wma"), nullptr);
}

// Low rates keep the files small: two hours at 100 Hz is 1.4 MB, and 1.27 GB once
// decoded to the mixer's rate.
TEST(Decoder, SoundsLongerThanTheirLimitAreRefusedAndStreamsHaveNone)
{
    TempFolder folder;
    struct Case {
        const char* name;
        int seconds;
        bool accepted;
    };
    const Case cases[] = {
        {"just under.wav", kLongestSampleSeconds - 1, true},
        {"just over.wav", kLongestSampleSeconds + 1, false},
        {"two hours.wav", 7200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWav(folder / c.name, 100, 1, std::vector<int16_t>(size_t(c.seconds) * 100, 1000));
        std::string why;
        std::optional<DecodedSound> sound = decodeSoundFile(folder / c.name, &why, kLongestSampleSeconds);
        ASSERT_EQ(sound.has_value(), c.accepted) << why;
        if (sound) {
            EXPECT_NEAR(double(sound->frames()), double(c.seconds) * kMixRate, 2.0 * kMixRate / 100);
        } else {
            EXPECT_EQ(why, "longer than 30 s, the most an effect may last");
        }
    }
    // The limit is the caller's: without it the whole file is decoded.
    EXPECT_TRUE(decodeSoundFile(folder / "just over.wav"));
    // Music is decoded as it plays: the two hours open as a stream and play on past
    // the effects' limit.
    std::unique_ptr<StreamDecoder> stream = StreamDecoder::open(folder / "two hours.wav");
    ASSERT_TRUE(stream);
    std::vector<int16_t> block(size_t(kMixRate) * kMixChannels);
    for (int second = 0; second <= kLongestSampleSeconds; ++second) {
        ASSERT_EQ(stream->read(block.data(), kMixRate), size_t(kMixRate)) << second;
    }
}

TEST(Decoder, RunningOutOfMemoryRefusesTheSoundInsteadOfAborting)
{
    if (sanitizedBuild()) GTEST_SKIP() << "no address-space limit under a sanitizer";
    TempFolder folder;
    // 25 s decode to 4.4 MB; the child may take 3.
    writeWav(folder / "long.wav", 1000, 1, std::vector<int16_t>(25000, 1000));
    const int status = exitStatusUnderAddressLimit(size_t{3} << 20, [&] {
        std::string why;
        if (decodeSoundFile(folder / "long.wav", &why)) return 1;
        return why == "out of memory" ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: decoded anyway, 2: another reason, negative: ended by that signal";
}
} // namespace

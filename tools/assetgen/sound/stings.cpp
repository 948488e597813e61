#include "tools/assetgen/sound/stings.h"

#include <cmath>
#include <functional>

using namespace dsp;

namespace {
// The stings sit under the voice lines and the lane: well below full scale, so a
// sting and the pins' clatter together still leave the mix room.
constexpr float kStingPeakDb = -9.0f;

float noteFreq(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// A bright brass-like note: odd and even harmonics falling off as 1/k, a quick swell
// and an exponential decay. `bend` semitones of glide over the note (a trombone's
// slide for the gutter), `vibrato` in semitones at 6 Hz.
struct Note {
    int midi;
    float start;   // s
    float length;  // s, to the start of the release
    float level = 1;
    float bend = 0;
    float vibrato = 0;
    int harmonics = 8;
};

Signal renderNote(const Note& n)
{
    const float release = 0.08f;
    Signal s(samplesFor(n.length + release), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float progress = std::min(t / std::max(n.length, 1e-3f), 1.0f);
        const float semis = n.bend * progress + n.vibrato * std::sin(2 * kPi * 6 * t);
        const float freq = noteFreq(n.midi) * std::pow(2.0f, semis / 12.0f);
        phase += freq / kRate;
        float v = 0;
        for (int k = 1; k <= n.harmonics; ++k) {
            // Harmonics above 12 kHz would alias and only hiss through the codec.
            if (freq * static_cast<float>(k) > 12000) break;
            v += std::sin(static_cast<float>(2 * kPi * phase * k)) / static_cast<float>(k);
        }
        const float attack = std::min(t / 0.012f, 1.0f);
        const float body = std::exp(-2.2f * t);
        const float tail = t < n.length ? 1.0f : std::max(0.0f, 1.0f - (t - n.length) / release);
        s[i] = v * attack * body * tail * n.level;
    }
    return s;
}

// A bell's strike: inharmonic partials that ring on after the note.
Signal bell(int midi, float seconds)
{
    const float f = noteFreq(midi);
    return strike({{f, seconds, 1.0f}, {f * 2.76f, seconds * 0.6f, 0.5f}, {f * 5.4f, seconds * 0.35f, 0.25f},
                      {f * 8.93f, seconds * 0.2f, 0.12f}},
        {{0, 1.0f, 0.3f}}, seconds + 0.05);
}

// The hall's crash: filtered noise, bright and short.
Signal cymbal(uint64_t seed, float seconds)
{
    Rng rng(seed);
    Signal s = whiteNoise(rng, samplesFor(seconds));
    filter(s, Biquad::highpass(5000));
    filter(s, Biquad::peak(8000, 0.8f, 6));
    for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.35f * std::exp(-6.0f * static_cast<float>(i) / kRate);
    return s;
}

Signal sequence(const std::vector<Note>& notes, float seconds)
{
    Signal s(samplesFor(seconds), 0.0f);
    for (const Note& n : notes) mixInto(s, renderNote(n), 1.0f, samplesFor(n.start));
    return s;
}

Signal strikeSting()
{
    // Up a major arpeggio to the octave, with a crash on the top note.
    Signal s = sequence({{72, 0, 0.09f}, {76, 0.07f, 0.09f}, {79, 0.14f, 0.09f}, {84, 0.21f, 0.45f, 1.2f}}, 0.85f);
    mixInto(s, cymbal(41, 0.6f), 1.0f, samplesFor(0.21));
    return s;
}

Signal spareSting()
{
    // A fourth up, on bells: tidy rather than loud.
    Signal s = bell(79, 0.5f);
    mixInto(s, bell(84, 0.6f), 1.0f, samplesFor(0.12));
    s.resize(samplesFor(0.75));
    return s;
}

Signal splitSting()
{
    // A tritone that wavers: trouble on the deck.
    return sequence({{64, 0, 0.45f, 0.8f, 0, 0.35f, 6}, {70, 0.02f, 0.45f, 0.6f, 0, 0.35f, 6}}, 0.6f);
}

Signal gutterSting()
{
    // Two sad slides down, the second longer.
    return sequence({{67, 0, 0.22f, 1, -1.5f, 0, 5}, {62, 0.3f, 0.4f, 1, -3, 0.25f, 5}}, 0.8f);
}

Signal turkeySting()
{
    // The strike's run climbing twice as far, then a trill on the top.
    std::vector<Note> notes;
    const int run[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) notes.push_back({run[i], 0.055f * static_cast<float>(i), 0.07f});
    for (int i = 0; i < 5; ++i)
        notes.push_back({i % 2 == 0 ? 96 : 93, 0.34f + 0.06f * static_cast<float>(i), 0.06f, 0.9f});
    Signal s = sequence(notes, 0.9f);
    mixInto(s, cymbal(43, 0.5f), 1.0f, samplesFor(0.34));
    return s;
}

Signal gameOverSting()
{
    // A plain cadence, four to five to one, the last chord held.
    std::vector<Note> notes;
    for (int midi : {65, 69, 72}) notes.push_back({midi, 0, 0.16f, 0.6f});
    for (int midi : {67, 71, 74}) notes.push_back({midi, 0.2f, 0.16f, 0.6f});
    for (int midi : {60, 64, 67, 72}) notes.push_back({midi, 0.4f, 0.4f, 0.6f});
    return sequence(notes, 0.9f);
}

Signal highScoreSting()
{
    // The fanfare: a rising call and a held major chord with a crash.
    std::vector<Note> notes = {{67, 0, 0.08f}, {72, 0.09f, 0.08f}, {76, 0.18f, 0.08f}};
    for (int midi : {72, 76, 79, 84}) notes.push_back({midi, 0.3f, 0.5f, 0.7f});
    Signal s = sequence(notes, 0.95f);
    mixInto(s, cymbal(47, 0.6f), 1.0f, samplesFor(0.3));
    return s;
}

struct StingRecipe {
    const char* file;
    std::function<Signal()> make;
};
} // namespace

std::vector<Effect> makeStings()
{
    const StingRecipe recipes[] = {
        {"StingStrike.mp3", strikeSting}, {"StingSpare.mp3", spareSting},       {"StingSplit.mp3", splitSting},
        {"StingGutter.mp3", gutterSting}, {"StingTurkey.mp3", turkeySting},     {"StingGameOver.mp3", gameOverSting},
        {"StingHighScore.mp3", highScoreSting},
    };
    std::vector<Effect> stings;
    for (const StingRecipe& recipe : recipes) {
        Effect e{recipe.file, recipe.make(), false};
        scaleToPeak(e.signal, kStingPeakDb);
        trimTail(e.signal, -66.0f, 0.02);
        stings.push_back(std::move(e));
    }
    return stings;
}

#include "tools/assetgen/sound/voices.h"

extern "C" {
#include <flite/flite.h>
// The voice library declares no header of its own.
cst_voice* register_cmu_us_rms(const char* voxdir);
void unregister_cmu_us_rms(cst_voice* voice);
}


using namespace dsp;

namespace {
enum class Mood { Cheer, Sigh, Verdict };

struct Phrase {
    const char* file;
    const char* text;
    Mood mood;
};

// Cheers after a strike or spare, sighs after an open frame, and one verdict per
// band of the final score (below 100, below 200, below 300, a perfect game).
const Phrase kPhrases[] = {
    {"Excitement0.mp3", "Yeah! Right on!", Mood::Cheer},
    {"Excitement1.mp3", "Now that's how it's done!", Mood::Cheer},
    {"Excitement2.mp3", "Oh, what a shot!", Mood::Cheer},
    {"Excitement3.mp3", "Boom! Look at them fly!", Mood::Cheer},
    {"Excitement4.mp3", "Beautiful! Just beautiful!", Mood::Cheer},
    {"Excitement5.mp3", "You're on fire tonight!", Mood::Cheer},
    {"LetDown0.mp3", "Oh, so close.", Mood::Sigh},
    {"LetDown1.mp3", "Aw, not this time.", Mood::Sigh},
    {"LetDown2.mp3", "Shake it off.", Mood::Sigh},
    {"LetDown3.mp3", "Ouch. That one hurt.", Mood::Sigh},
    {"LetDown4.mp3", "You'll get them next time.", Mood::Sigh},
    {"LetDown5.mp3", "Oh well. Tough break.", Mood::Sigh},
    {"Endgame0.mp3", "Well, there's always the next game.", Mood::Verdict},
    {"Endgame1.mp3", "Nice game! Not bad at all.", Mood::Verdict},
    {"Endgame2.mp3", "Great game! That's some serious bowling.", Mood::Verdict},
    {"Endgame3.mp3", "A perfect game! Three hundred! Unbelievable!", Mood::Verdict},
};

// A cheer comes a little quicker, a sigh a little slower; the voice's own
// intonation follows the punctuation.
float durationStretch(Mood mood)
{
    return mood == Mood::Cheer ? 0.95f : mood == Mood::Sigh ? 1.08f : 1.0f;
}

Signal speak(cst_voice* voice, const Phrase& p)
{
    flite_feat_set_float(voice->features, "duration_stretch", durationStretch(p.mood));
    cst_wave* wave = flite_text_to_wave(p.text, voice);
    Signal s(static_cast<size_t>(wave->num_samples));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(wave->samples[i]) / 32768.0f;
    Signal atGameRate = resample(s, wave->sample_rate);
    delete_wave(wave);
    return atGameRate;
}

// The house PA, kept light: through a hall reverb, a fast 4:1 compressor and drive
// the recogniser that stands in for a listener missed twice as many words. A small
// horn's band (the low chest tone of a man's voice cut), a lift where the ear is
// keenest and the lane's machinery has least (so the consonants cut through the crash
// and the sweeper), a gentle hold on the syllables, and the lanes' and ceiling's
// first reflections only, faint.
Signal overThePa(Signal s)
{
    trimLead(s, -40);
    filter(s, Biquad::highpass(240, 0.8f));
    filter(s, Biquad::peak(2600, 1.2f, 6.0f));
    filter(s, Biquad::peak(3200, 0.9f, 3.0f));
    filter(s, Biquad::peak(650, 1.0f, -2.0f));
    filter(s, Biquad::peak(300, 1.0f, -2.0f));
    filter(s, Biquad::lowpass(7000, 0.8f));
    scaleToPeak(s, 0);
    compress(s, {-18, 2.0f, 0.010f, 0.08f});
    s.resize(s.size() + samplesFor(0.2), 0.0f);
    Signal out = s;
    const float delays[] = {0.011f, 0.019f, 0.027f, 0.041f, 0.058f};
    const float gains[] = {0.066f, 0.048f, 0.036f, 0.024f, 0.015f};
    for (int k = 0; k < 5; ++k) {
        size_t d = samplesFor(delays[k]);
        for (size_t i = d; i < s.size(); ++i) out[i] += gains[k] * s[i - d];
    }
    filter(out, Biquad::highpass(120));
    return out;
}

// Every line at one loudness, well above the lane's impacts (about -21 dBFS RMS) and
// the sweeper as the game plays it (about -27), with its peaks held under a ceiling
// so the raise does not clip: the limiter takes a few dB off the loudest syllables'
// first cycles only. The ceiling leaves room for the MP3 encoder's overshoot.
constexpr float kLineRmsDb = -16.0f;
constexpr float kLineCeilingDb = -1.5f;

void masterLine(Signal& s)
{
    trimTail(s, -60.0f, 0.05);
    scaleToRms(s, kLineRmsDb);
    limitPeaks(s, kLineCeilingDb);
}
} // namespace

std::vector<VoiceLine> makeVoiceLines(std::string* error)
{
    std::vector<VoiceLine> lines;
    flite_init();
    cst_voice* voice = register_cmu_us_rms(nullptr);
    if (!voice) {
        if (error) *error = "flite's US English voice does not load";
        return lines;
    }
    for (const Phrase& p : kPhrases) {
        Signal s = overThePa(speak(voice, p));
        masterLine(s);
        lines.push_back({p.file, p.text, std::move(s)});
    }
    unregister_cmu_us_rms(voice);
    return lines;
}

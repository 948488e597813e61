#include "tools/assetgen/sound/voices.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>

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
    {"LetDown5.mp3", "Hmm. Tough break.", Mood::Sigh},
    {"Endgame0.mp3", "Well, there's always the next game.", Mood::Verdict},
    {"Endgame1.mp3", "Nice game! Not bad at all.", Mood::Verdict},
    {"Endgame2.mp3", "Great game! That's some serious bowling.", Mood::Verdict},
    {"Endgame3.mp3", "A perfect game! Three hundred! Unbelievable!", Mood::Verdict},
};

struct Capture {
    std::vector<short> samples;
};

int collect(short* wav, int count, espeak_EVENT* events)
{
    // Every event of the list, the terminator included, carries the caller's pointer.
    if (events && events->user_data && wav && count > 0) {
        auto* capture = static_cast<Capture*>(events->user_data);
        capture->samples.insert(capture->samples.end(), wav, wav + count);
    }
    return 0;
}

void setMood(Mood mood)
{
    struct Prosody {
        int rate, pitch, range;
    };
    const Prosody p = mood == Mood::Cheer ? Prosody{175, 58, 85} : mood == Mood::Sigh ? Prosody{150, 38, 40} : Prosody{160, 48, 65};
    espeak_SetParameter(espeakRATE, p.rate, 0);
    espeak_SetParameter(espeakPITCH, p.pitch, 0);
    espeak_SetParameter(espeakRANGE, p.range, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
}

Signal speak(const char* text)
{
    Capture capture;
    espeak_Synth(text, std::char_traits<char>::length(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &capture);
    espeak_Synchronize();
    Signal s(capture.samples.size());
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(capture.samples[i]) / 32768.0f;
    return s;
}

// The house PA: a horn's band, a lift where the ear is keenest and the lane's
// machinery has least (so the consonants cut through the crash and the sweeper), the
// syllables brought level, slight drive; then the hall.
Signal overThePa(const Signal& speech)
{
    Signal s = upsampleTwice(speech);
    trimLead(s, -40);
    filter(s, Biquad::highpass(160, 0.8f));
    filter(s, Biquad::peak(2600, 1.2f, 4.0f));
    filter(s, Biquad::peak(3200, 0.9f, 3.0f));
    filter(s, Biquad::peak(650, 1.0f, -2.0f));
    filter(s, Biquad::peak(300, 1.0f, -2.0f));
    filter(s, Biquad::lowpass(7000, 0.8f));
    scaleToPeak(s, 0);
    // Fast enough to hold each syllable, slow enough not to shape the waveform.
    compress(s, {-24, 4.0f, 0.003f, 0.08f});
    for (float& v : s) v = std::tanh(1.6f * v) / std::tanh(1.6f);
    // Early reflections off the lanes and the ceiling, then a short hall tail.
    s.resize(s.size() + samplesFor(1.2), 0.0f);
    Signal wet(s.size(), 0.0f);
    const float delays[] = {0.011f, 0.019f, 0.027f, 0.041f, 0.058f};
    const float gains[] = {0.22f, 0.16f, 0.12f, 0.08f, 0.05f};
    for (int k = 0; k < 5; ++k) {
        size_t d = samplesFor(delays[k]);
        for (size_t i = d; i < s.size(); ++i) wet[i] += gains[k] * s[i - d];
    }
    Reverb hall(0.55f, 0.45f, 0.0f);
    Signal out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        float l, r;
        hall.process(s[i], l, r);
        out[i] = s[i] + wet[i] + 0.35f * l;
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
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0) {
        if (error) *error = "espeak-ng does not start";
        return lines;
    }
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName("en-us+m3") != EE_OK && espeak_SetVoiceByName("en") != EE_OK) {
        if (error) *error = "espeak-ng has no English voice";
        espeak_Terminate();
        return lines;
    }
    for (const Phrase& p : kPhrases) {
        setMood(p.mood);
        Signal s = overThePa(speak(p.text));
        masterLine(s);
        lines.push_back({p.file, p.text, std::move(s)});
    }
    espeak_Terminate();
    return lines;
}

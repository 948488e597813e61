#include "tools/assetgen/sound/music.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/sound/dsp.h"

using namespace dsp;

namespace {
// ---------------------------------------------------------------- synthesis

// A sine table read with linear interpolation: the synthesiser's one oscillator core.
const std::array<float, 4097>& sineTable()
{
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(2.0 * M_PI * double(i) / 4096.0));
        return t;
    }();
    return table;
}

inline float sine(double phase)  // phase in cycles
{
    const auto& t = sineTable();
    double f = (phase - std::floor(phase)) * 4096.0;
    size_t i = static_cast<size_t>(f);
    float frac = static_cast<float>(f - double(i));
    return t[i] + (t[i + 1] - t[i]) * frac;
}

// Band-limited saw and square (polyBLEP), phase in cycles 0..1.
inline float blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

inline float saw(double phase, double dt)
{
    double p = phase - std::floor(phase);
    return static_cast<float>(2.0 * p - 1.0) - blep(p, dt);
}

inline float square(double phase, double dt, double width = 0.5)
{
    double p = phase - std::floor(phase);
    float v = p < width ? 1.0f : -1.0f;
    v += blep(p, dt);
    double q = p + (1.0 - width);
    q -= std::floor(q);
    v -= blep(q, dt);
    return v;
}

float midiToFreq(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Chamberlin state-variable low-pass, cheap enough to sweep every sample.
struct SvfLowpass {
    float low = 0, band = 0;
    float process(float x, float cutoff, float q)
    {
        float f = 2.0f * std::sin(kPi * std::min(cutoff, 8000.0f) / (2.0f * kRate));
        low += f * band;
        float high = x - low - band / q;
        band += f * high;
        return low;
    }
};

// The stereo mix of one tune plus its reverb send.
struct Bus {
    Signal left, right, send;
    explicit Bus(size_t n) : left(n, 0.0f), right(n, 0.0f), send(n, 0.0f) {}
    size_t size() const { return left.size(); }
};

struct Placement {
    float gain = 1, pan = 0, reverb = 0.2f;
};

void place(Bus& bus, const Signal& note, size_t start, const Placement& p)
{
    float l = p.gain * std::cos((p.pan + 1) * kPi / 4) * 1.41421f;
    float r = p.gain * std::sin((p.pan + 1) * kPi / 4) * 1.41421f;
    for (size_t i = 0; i < note.size() && start + i < bus.size(); ++i) {
        bus.left[start + i] += l * note[i];
        bus.right[start + i] += r * note[i];
        bus.send[start + i] += p.gain * p.reverb * note[i];
    }
}

enum class Voice { EPiano, Organ, Pad, Stab, Pluck, SynthBass, FingerBass, SquareLead, Bell, Whistle, Clav };

// Attack-decay-sustain-release, in seconds, with the note held for `hold`. A note let
// ring (the last chord) dies away on a curve, as a string or a hall does, not in a line.
float adsr(float t, float hold, float a, float d, float s, float r, bool ringOut = false)
{
    float level;
    if (t < a) level = t / a;
    else if (t < a + d) level = 1 - (1 - s) * (t - a) / d;
    else level = s;
    if (t > hold) {
        const float left = std::max(0.0f, 1 - (t - hold) / r);
        level *= ringOut ? left * left * left : left;
    }
    return level;
}

// Karplus-Strong string: a noise burst circulating in a delay line with a low-pass.
Signal pluckedString(Rng& rng, float freq, float seconds, float hold, float brightness, float decay)
{
    size_t n = samplesFor(seconds);
    size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / freq)));
    std::vector<float> line(period);
    float smooth = 0;
    for (float& v : line) {
        smooth += brightness * (rng.uniform() - smooth);
        v = smooth;
    }
    Signal s(n);
    size_t pos = 0;
    float prev = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float damping = t > hold ? 0.9f : decay;
        float cur = line[pos];
        float next = damping * (cur * brightness + prev * (1 - brightness));
        prev = cur;
        line[pos] = next;
        pos = pos + 1 == period ? 0 : pos + 1;
        s[i] = cur;
    }
    return s;
}

// `ringSeconds` above zero lets the note ring out that long after it is let go (the
// last chord of a tune) instead of the voice's own short release.
Signal renderVoice(Voice voice, float freq, float hold, float velocity, Rng& rng, float ringSeconds = 0)
{
    const bool ringOut = ringSeconds > 0;
    const float ownRelease = voice == Voice::Pad ? 0.7f : voice == Voice::EPiano || voice == Voice::Bell ? 0.35f : 0.08f;
    const float release = ringOut ? ringSeconds : ownRelease;
    const float seconds = hold + release + (voice == Voice::Pluck ? 0.3f : 0.0f);
    const size_t n = samplesFor(seconds);
    Signal s(n, 0.0f);
    const double dt = freq / kRate;
    SvfLowpass lp, lp2;
    double detune = 1.0 + 0.0035 * rng.uniform();
    switch (voice) {
    case Voice::EPiano:
        // Two-operator FM: a tine's bark that softens into a bell-like body.
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            double ph = dt * double(i);
            float index = 0.25f + 1.6f * velocity * std::exp(-t * 5.0f);
            float mod = sine(ph) * index + 0.15f * std::exp(-t * 40.0f) * sine(ph * 14.0);
            float amp = adsr(t, hold, 0.002f, 2.5f, 0.0f, release, ringOut) * std::exp(-t * 0.9f);
            s[i] = amp * sine(ph + mod / (2.0f * kPi));
        }
        break;
    case Voice::Organ: {
        // Drawbars 16' to 1' and a key click; the horn's tremolo. The top three give the
        // organ its edge over the band.
        const float ratios[] = {0.5f, 1, 1.5f, 2, 3, 4, 5, 6, 8};
        const float bars[] = {0.6f, 1.0f, 0.5f, 0.45f, 0.25f, 0.2f, 0.14f, 0.12f, 0.14f};
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            double ph = dt * double(i);
            float v = 0;
            for (int k = 0; k < 9; ++k) v += bars[k] * sine(ph * ratios[k]);
            float trem = 1.0f + 0.12f * sine(6.3 * double(t));
            float click = t < 0.004f ? 0.4f * rng.uniform() * (1 - t / 0.004f) : 0.0f;
            s[i] = (adsr(t, hold, 0.004f, 0.05f, 0.85f, release, ringOut) * trem * v + click) * 0.3f;
        }
        break;
    }
    case Voice::Pad:
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            double ph = dt * double(i);
            float v = saw(ph, dt) + saw(ph * detune * 1.004, dt) + saw(ph * 0.996 / detune, dt);
            float cutoff = 1200 + 800 * sine(0.13 * double(t)) + 400 * velocity;
            s[i] = adsr(t, hold, 0.35f, 0.5f, 0.8f, release, ringOut) * lp.process(v, cutoff, 0.8f) * 0.25f;
        }
        break;
    case Voice::Stab:
        // Brass-like: two saws whose filter opens with the breath and closes again.
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            double ph = dt * double(i);
            float v = saw(ph, dt) + saw(ph * detune, dt);
            float cutoff = 700 + 4200 * velocity * (1 - std::exp(-t * 60)) * std::exp(-t * 7);
            s[i] = adsr(t, hold, 0.012f, 0.15f, 0.7f, release, ringOut) * lp.process(v, cutoff, 1.0f) * 0.4f;
        }
        break;
    case Voice::Pluck: {
        Signal str = pluckedString(rng, freq, seconds, ringOut ? seconds : hold, std::min(0.97f, 0.8f + 0.2f * velocity), 0.996f);
        std::copy(str.begin(), str.end(), s.begin());
        break;
    }
    case Voice::Clav: {
        Signal str = pluckedString(rng, freq, seconds, ringOut ? seconds : hold, 0.6f, 0.993f);
        Biquad hp = Biquad::highpass(300);
        for (size_t i = 0; i < n; ++i) s[i] = hp.process(str[i]) * 0.9f;
        break;
    }
    case Voice::SynthBass:
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            double ph = dt * double(i);
            float v = 0.7f * saw(ph, dt) + 0.5f * square(ph * 0.5, dt * 0.5);
            float cutoff = 180 + 1400 * velocity * std::exp(-t * 14);
            s[i] = adsr(t, hold, 0.003f, 0.2f, 0.75f, release, ringOut) * lp2.process(lp.process(v, cutoff, 1.6f), 2500, 0.7f) * 0.6f;
        }
        break;
    case Voice::FingerBass:
        // Round electric bass: fundamental, a little second and third, a soft thump.
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            double ph = dt * double(i);
            float v = sine(ph) + 0.35f * std::exp(-t * 3) * sine(ph * 2) + 0.15f * std::exp(-t * 6) * sine(ph * 3);
            float thump = 0.3f * std::exp(-t * 60) * sine(ph * 0.5);
            s[i] = adsr(t, hold, 0.004f, 0.4f, 0.6f, release, ringOut) * (v + thump) * 0.7f;
        }
        break;
    case Voice::SquareLead:
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            float vib = 1 + (t > 0.25f ? 0.006f * sine(5.5 * double(t)) : 0.0f);
            double ph = dt * double(i) * vib;
            float v = square(ph, dt, 0.3 + 0.15 * sine(0.7 * double(t)));
            s[i] = adsr(t, hold, 0.01f, 0.2f, 0.7f, release, ringOut) * lp.process(v, 5000, 0.9f) * 0.3f;
        }
        break;
    case Voice::Bell:
        // Vibraphone-like: hard bar, inharmonic partials, the motor's tremolo.
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            double ph = dt * double(i);
            float v = sine(ph) + 0.45f * std::exp(-t * 8) * sine(ph * 3.98) + 0.25f * std::exp(-t * 20) * sine(ph * 9.8);
            float trem = 1.0f - 0.25f * (0.5f + 0.5f * sine(5.0 * double(t)));
            s[i] = adsr(t, hold, 0.001f, 2.0f, 0.0f, release, ringOut) * std::exp(-t * 1.2f) * trem * v * 0.6f;
        }
        break;
    case Voice::Whistle:
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            float vib = 1 + 0.008f * sine(5.2 * double(t)) * std::min(1.0f, t * 3);
            double ph = dt * double(i) * vib;
            float breath = 0.05f * lp.process(rng.uniform(), 3000, 0.7f);
            s[i] = adsr(t, hold, 0.05f, 0.1f, 0.8f, release, ringOut) * (sine(ph) + 0.2f * sine(ph * 2) + 0.08f * sine(ph * 3) + breath) * 0.45f;
        }
        break;
    }
    for (float& v : s) v *= velocity;
    return s;
}

// ---------------------------------------------------------------- drums

enum Drum { Kick, Snare, Clap, ClosedHat, OpenHat, Ride, Rim, Shaker, Tom, DrumCount };

Signal renderDrum(Drum drum, Rng& rng)
{
    const float lengths[DrumCount] = {0.45f, 0.3f, 0.3f, 0.08f, 0.4f, 1.0f, 0.08f, 0.1f, 0.4f};
    size_t n = samplesFor(lengths[drum]);
    Signal s(n, 0.0f);
    double phase = 0;
    // The snare's wires and the ride's ping sit in the presence band; the hats above it.
    Biquad hp = Biquad::highpass(drum == Snare ? 3200 : drum == Ride ? 3000 : drum == Shaker ? 5000 : 6000, 0.8f);
    Biquad band = Biquad::bandpass(drum == Clap ? 1100 : 1800, drum == Clap ? 1.2f : 0.7f);
    // Six detuned square waves: the metallic ring of cymbals.
    const float metal[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float noise = rng.uniform();
        float v = 0;
        switch (drum) {
        case Kick: {
            float f = 48 + 110 * std::exp(-t * 28);
            phase += f / kRate;
            // The beater's click is what a small speaker plays of a kick.
            float click = 0.25f * sine(3300.0 * t) * std::exp(-t * 160);
            v = sine(phase) * std::exp(-t * 8) + click + (t < 0.003f ? 0.3f * noise : 0.0f);
            break;
        }
        case Snare: {
            float tone = 0.6f * (sine(185.0 * t) + 0.6f * sine(330.0 * t)) * std::exp(-t * 25);
            v = tone + 0.9f * hp.process(noise) * std::exp(-t * 13) + 0.4f * band.process(noise) * std::exp(-t * 18);
            break;
        }
        case Clap: {
            float bursts = 0;
            for (int k = 0; k < 3; ++k) {
                float tk = t - 0.011f * static_cast<float>(k);
                if (tk >= 0) bursts += std::exp(-tk * (k == 2 ? 16.0f : 120.0f));
            }
            v = 2.0f * band.process(noise) * bursts;
            break;
        }
        case ClosedHat:
        case OpenHat:
        case Ride: {
            float m = 0;
            for (float f : metal) m += square(f * (drum == Ride ? 1.6 : 4.0) * double(t), 0.01);
            float decay = drum == ClosedHat ? 45.0f : drum == OpenHat ? 7.0f : 3.0f;
            v = hp.process(0.5f * noise + 0.12f * m) * std::exp(-t * decay);
            if (drum == Ride) v += 0.15f * sine(3200.0 * t) * std::exp(-t * 4);
            break;
        }
        case Rim:
            v = (sine(1700.0 * t) + 0.6f * sine(620.0 * t)) * std::exp(-t * 90) + 0.3f * noise * std::exp(-t * 200);
            break;
        case Shaker:
            v = hp.process(noise) * std::min(1.0f, t * 200) * std::exp(-t * 40);
            break;
        case Tom: {
            float f = 95 + 60 * std::exp(-t * 12);
            phase += f / kRate;
            v = sine(phase) * std::exp(-t * 8) + 0.1f * noise * std::exp(-t * 40);
            break;
        }
        default:
            break;
        }
        s[i] = v;
    }
    scaleToPeak(s, 0);
    return s;
}

// A crash for a tune's last downbeat: bright noise over the cymbal's metal, a long
// wash that dies away with the band.
Signal renderCrash(Rng& rng)
{
    Signal s(samplesFor(2.6), 0.0f);
    Biquad hp = Biquad::highpass(2600, 0.7f);
    Biquad sheen = Biquad::peak(6500, 0.7f, 4.0f);
    const float metal[] = {421.0f, 587.3f, 694.5f, 881.2f, 1049.0f, 1312.7f};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float m = 0;
        for (float f : metal) m += square(f * 2.2 * double(t), 0.02);
        float v = sheen.process(hp.process(0.6f * rng.uniform() + 0.1f * m));
        s[i] = v * std::min(1.0f, t * 500) * std::exp(-t * 2.0f);
    }
    scaleToPeak(s, 0);
    return s;
}

// ---------------------------------------------------------------- composition

enum class Quality { Maj7, Min7, Dom7, Maj, Min, Min9, Dom9, Sus4, HalfDim };

struct Chord {
    int root;  // semitones above the key note
    Quality quality;
};

std::vector<int> intervals(Quality q)
{
    switch (q) {
    case Quality::Maj7: return {0, 4, 7, 11};
    case Quality::Min7: return {0, 3, 7, 10};
    case Quality::Dom7: return {0, 4, 7, 10};
    case Quality::Maj: return {0, 4, 7, 12};
    case Quality::Min: return {0, 3, 7, 12};
    case Quality::Min9: return {0, 3, 10, 14};
    case Quality::Dom9: return {0, 4, 10, 14};
    case Quality::Sus4: return {0, 5, 7, 10};
    case Quality::HalfDim: return {0, 3, 6, 10};
    }
    return {0, 4, 7};
}

// 16 steps per bar. Drums: 'X' accent, 'x' hit, 'g' ghost. Bass: R root, O octave,
// 5 fifth, 3 third, 7 seventh, A a step into the next chord, W a walking line,
// '-' hold, '.' rest. Chords: 'X' strike and hold, 's' a short stab, '-' hold.
struct Groove {
    std::array<const char*, DrumCount> drums;
    const char* bass;
    const char* comp;
};

struct Section {
    int bars;
    int progression;  // index into the style's progressions
    bool drums, bass, chords, lead, fill;
    // The tune's cadence: the fill leads into the last bar, which is one downbeat of
    // the whole band on its chord, held and let ring.
    bool ending = false;
};

struct Style {
    const char* file;
    double bpm;
    double swing;  // delay of the off-beat eighths, as a fraction of an eighth
    int key;       // MIDI note of the key
    bool minor;
    Voice bassVoice, chordVoice, leadVoice, padVoice;
    bool pad;
    Groove groove;
    std::vector<std::vector<Chord>> progressions;  // one chord per bar; a tune that ends, its cadence last
    std::vector<Section> sections;
    float leadDensity;
    uint64_t seed;
    bool loops;
};

const std::vector<int>& scale(bool minor)
{
    static const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
    static const std::vector<int> dorian = {0, 2, 3, 5, 7, 9, 10};
    return minor ? dorian : major;
}

struct Note {
    int step;    // sixteenth within the phrase
    int length;  // in sixteenths
    int degree;  // scale step above the chord root
};

// A two-bar motif: where the notes fall and how the line moves, in scale steps.
std::vector<Note> makeMotif(Rng& rng, float density)
{
    std::vector<Note> motif;
    int degree = rng.below(3) * 2;
    for (int step = 0; step < 32;) {
        bool strong = step % 4 == 0;
        if (rng.unit() < (strong ? density + 0.2f : density * 0.6f)) {
            int length = 1 + rng.below(strong ? 4 : 2);
            if (step >= 28) length = 32 - step;
            degree += rng.below(5) - 2;
            degree = std::clamp(degree, -2, 9);
            if (strong) degree = (degree + 1) / 2 * 2;  // chord tones on the beat
            motif.push_back({step, length, degree});
            step += length + (rng.unit() < 0.3f ? 1 : 0);
        } else {
            step += 1;
        }
    }
    if (motif.empty()) motif.push_back({0, 4, 0});
    return motif;
}

int scaleNote(const Style& style, const Chord& chord, int degree)
{
    const auto& sc = scale(style.minor);
    // Find the chord root's place in the scale, then walk by scale steps from there.
    int rootIndex = 0;
    for (size_t i = 0; i < sc.size(); ++i)
        if (sc[i] == ((chord.root % 12) + 12) % 12) rootIndex = static_cast<int>(i);
    int index = rootIndex + degree;
    int octave = static_cast<int>(std::floor(static_cast<double>(index) / 7.0));
    int inScale = index - octave * 7;
    return style.key + 12 * octave + sc[static_cast<size_t>(inScale)] + (chord.root >= 12 ? 12 : 0);
}

class Sequencer {
public:
    Sequencer(const Style& style, size_t length) : style_(style), bus_(length), rng_(style.seed)
    {
        for (int d = 0; d < DrumCount; ++d)
            for (int v = 0; v < 3; ++v) drumHits_[d][v] = renderDrum(static_cast<Drum>(d), rng_);
        stepSeconds_ = 60.0 / style.bpm / 4.0;
        motifs_ = {makeMotif(rng_, style.leadDensity), makeMotif(rng_, style.leadDensity)};
        // Its own seed, so the ending leaves every earlier choice of the tune as it was.
        Rng crashRng(style.seed + 1000);
        crash_ = renderCrash(crashRng);
        long bars = 0;
        for (const Section& s : style.sections) bars += s.bars;
        stopStep_ = bars * 16 - 4;
        lastBarStep_ = bars * 16 - 16;
    }

    double stepSeconds() const { return stepSeconds_; }

    size_t stepStart(long step) const
    {
        double t = double(step) * stepSeconds_;
        if (step % 4 == 2) t += style_.swing * 2 * stepSeconds_;
        return samplesFor(t);
    }

    void play()
    {
        long barStep = 0;
        int phraseBar = 0;
        for (const Section& sec : style_.sections) {
            const auto& prog = style_.progressions[static_cast<size_t>(sec.progression)];
            for (int bar = 0; bar < sec.bars; ++bar, barStep += 16, ++phraseBar) {
                const Chord& chord = prog[static_cast<size_t>(bar) % prog.size()];
                const Chord& next = prog[static_cast<size_t>(bar + 1) % prog.size()];
                bool lastBar = bar == sec.bars - 1;
                if (sec.ending && lastBar) {
                    playFinalChord(barStep, chord);
                    continue;
                }
                // A loop's last beat is the drums' pickup into its first bar.
                bool pickup = style_.loops && barStep == lastBarStep_;
                bool fill = (lastBar && sec.fill) || (sec.ending && bar == sec.bars - 2) || pickup;
                if (sec.drums) playDrums(barStep, fill);
                if (sec.bass) playBass(barStep, chord, next);
                if (sec.chords) playChords(barStep, chord);
                if (style_.pad && sec.chords) playPad(barStep, chord);
                if (sec.lead) playLead(barStep, chord, bar);
            }
        }
        totalSteps_ = barStep;
    }

    long totalSteps() const { return totalSteps_; }
    Bus& bus() { return bus_; }

private:
    // The band's balance: the bass under the kick, the lead on top of the chords.
    static constexpr float kBassGain = 0.65f;
    static constexpr float kLeadGain = 0.4f;
    float chordGain() const { return style_.chordVoice == Voice::Organ ? 0.3f : 0.28f; }

    float humanise() { return 1.0f + 0.08f * rng_.uniform(); }

    // In a loop's last beat the band rests under the drums' pickup (see master()).
    bool silenced(long step) const { return style_.loops && step >= stopStep_; }

    void hit(Drum d, long step, float velocity, Placement p)
    {
        p.gain *= velocity * humanise();
        place(bus_, drumHits_[d][rng_.below(3)], stepStart(step) + static_cast<size_t>(rng_.below(60)), p);
    }

    void playDrums(long barStep, bool fill)
    {
        const Placement places[DrumCount] = {{0.9f, 0, 0.05f},   {0.55f, 0.05f, 0.3f}, {0.5f, -0.1f, 0.35f},
                                             {0.22f, 0.3f, 0.1f}, {0.2f, 0.3f, 0.15f}, {0.18f, -0.35f, 0.2f},
                                             {0.35f, -0.2f, 0.2f}, {0.15f, 0.45f, 0.15f}, {0.6f, 0.2f, 0.3f}};
        for (int d = 0; d < DrumCount; ++d) {
            const char* pattern = style_.groove.drums[static_cast<size_t>(d)];
            if (!pattern) continue;
            for (int s = 0; s < 16; ++s) {
                if (fill && s >= 12 && (d == Snare || d == Tom || d == ClosedHat)) continue;
                if (silenced(barStep + s)) continue;
                char c = pattern[s];
                float v = c == 'X' ? 1.0f : c == 'x' ? 0.75f : c == 'g' ? 0.3f : 0.0f;
                if (v > 0) hit(static_cast<Drum>(d), barStep + s, v, places[d]);
            }
        }
        if (fill) {
            // The last beat of a section: a run on the snare and the tom.
            for (int s = 12; s < 16; ++s) {
                hit(s % 2 ? Tom : Snare, barStep + s, 0.6f + 0.13f * static_cast<float>(s - 12), places[s % 2 ? Tom : Snare]);
            }
        }
    }

    void note(Voice v, int midi, long step, double steps, float velocity, Placement p, float ringSeconds = 0)
    {
        if (silenced(step)) return;
        if (style_.loops) steps = std::min(steps, double(stopStep_ - step));
        Signal s = renderVoice(v, midiToFreq(midi), static_cast<float>(steps * stepSeconds_), velocity * humanise(), rng_,
                               ringSeconds);
        place(bus_, s, stepStart(step), p);
    }

    void playBass(long barStep, const Chord& chord, const Chord& next)
    {
        const char* pat = style_.groove.bass;
        const auto iv = intervals(chord.quality);
        const int root = style_.key - 24 + (chord.root % 12);
        const int nextRoot = style_.key - 24 + (next.root % 12);
        const Placement p{kBassGain, 0, 0.04f};
        for (int s = 0; s < 16; ++s) {
            char c = pat[s];
            if (c == '-' || c == '.') continue;
            int length = 1;
            while (s + length < 16 && pat[s + length] == '-') ++length;
            int midi = root;
            switch (c) {
            case 'O': midi = root + 12; break;
            case '5': midi = root + 7; break;
            case '3': midi = root + iv[1]; break;
            case '7': midi = root + iv[3] % 12; break;
            case 'A': midi = nextRoot - 1 + (rng_.below(2) ? 0 : 3); break;
            case 'W': {
                // Walking: root on one, then chord tones, then a step into the next bar.
                int beat = s / 4;
                const int walk[4] = {root, root + iv[1 + rng_.below(2)], root + 7, nextRoot + (rng_.below(2) ? -1 : 1)};
                midi = walk[beat];
                length = 4;
                break;
            }
            default: break;
            }
            note(style_.bassVoice, midi, barStep + s, length * 0.9, 0.9f, p);
        }
    }

    std::vector<int> voicing(const Chord& chord) const
    {
        // Close voicing around middle C, moving as little as the root lets it.
        std::vector<int> notes;
        int base = style_.key + (chord.root % 12);
        if (base > 62) base -= 12;
        for (int i : intervals(chord.quality)) notes.push_back(base + i);
        return notes;
    }

    void playChords(long barStep, const Chord& chord)
    {
        const char* pat = style_.groove.comp;
        const Placement p{chordGain(), -0.25f, 0.3f};
        for (int s = 0; s < 16; ++s) {
            char c = pat[s];
            if (c != 'X' && c != 's') continue;
            int length = 1;
            while (c == 'X' && s + length < 16 && pat[s + length] == '-') ++length;
            double hold = c == 's' ? 0.6 : length * 0.95;
            int spread = 0;
            for (int n : voicing(chord)) {
                Placement q = p;
                q.pan += 0.12f * static_cast<float>(spread - 1);
                note(style_.chordVoice, n, barStep + s, hold, 0.7f, q);
                ++spread;
            }
        }
    }

    void playPad(long barStep, const Chord& chord)
    {
        const Placement p{0.12f, 0.3f, 0.5f};
        for (int n : voicing(chord)) note(style_.padVoice, n + 12, barStep, 15.5, 0.6f, p);
    }

    // The last bar: kick and crash, the bass's root, the chord, the pad and the lead's
    // tonic on one downbeat, held three beats and let ring out.
    void playFinalChord(long barStep, const Chord& chord)
    {
        const double hold = 12;
        const float ring = 1.8f;
        const Placement drums{0.9f, 0, 0.05f}, cymbal{0.3f, -0.3f, 0.3f};
        hit(Kick, barStep, 1.0f, drums);
        place(bus_, crash_, stepStart(barStep), cymbal);
        note(style_.bassVoice, style_.key - 24 + (chord.root % 12), barStep, hold, 0.9f, {kBassGain, 0, 0.04f}, ring);
        for (int n : voicing(chord)) note(style_.chordVoice, n, barStep, hold, 0.75f, {chordGain(), -0.25f, 0.3f}, ring);
        if (style_.pad)
            for (int n : voicing(chord)) note(style_.padVoice, n + 12, barStep, hold, 0.6f, {0.12f, 0.3f, 0.5f}, ring);
        note(style_.leadVoice, scaleNote(style_, chord, 0) + 12, barStep, hold, 0.8f, {kLeadGain, 0.2f, 0.35f}, ring);
    }

    void playLead(long barStep, const Chord& chord, int bar)
    {
        // Phrases of four bars: A A' B A over the motif pair.
        int phrase = (bar / 2) % 4;
        const std::vector<Note>& motif = motifs_[phrase == 2 ? 1 : 0];
        int half = bar % 2;
        const Placement p{kLeadGain, 0.2f, 0.35f};
        for (const Note& n : motif) {
            if (n.step / 16 != half) continue;
            int degree = n.degree + (phrase == 1 && &n == &motif.back() ? 1 : 0);
            int midi = scaleNote(style_, chord, degree) + 12;
            note(style_.leadVoice, midi, barStep + n.step % 16, n.length * 0.9, 0.8f, p);
        }
    }

    const Style& style_;
    Bus bus_;
    Rng rng_;
    Signal drumHits_[DrumCount][3];
    double stepSeconds_ = 0;
    std::vector<std::vector<Note>> motifs_;
    long totalSteps_ = 0;
    long stopStep_ = 0;
    long lastBarStep_ = 0;
    Signal crash_;
};

// ---------------------------------------------------------------- the styles

using Q = Quality;

Section sec(int bars, int prog, bool drums, bool bass, bool chords, bool lead, bool fill = true)
{
    return {bars, prog, drums, bass, chords, lead, fill};
}

// Two bars, the dominant and the tonic: the fill on the dominant, then the last chord.
Section cadence(int prog)
{
    Section s = sec(2, prog, true, true, true, true, false);
    s.ending = true;
    return s;
}

std::vector<Section> songForm()
{
    return {sec(4, 0, true, false, true, false), sec(8, 0, true, true, true, true),  sec(8, 1, true, true, true, true),
            sec(8, 0, true, true, true, true),   sec(4, 1, false, true, true, false), sec(8, 1, true, true, true, true),
            sec(8, 0, true, true, true, true),   cadence(2)};
}

std::vector<Style> styles()
{
    return {
        // The title: a relaxed lounge groove, electric piano and vibes over brushes.
        {"data/sound/09 if you please.wma", 100, 0.12, 62, true, Voice::FingerBass, Voice::EPiano, Voice::Bell, Voice::Pad,
         true,
         {{"X.....x...x.....", "....x.......x...", nullptr, "x.x.x.x.x.x.x.xg", nullptr, nullptr, "......x......x..",
           "g.x.g.x.g.x.g.x.", nullptr},
          "R-----5.O-.R..A.", "X-----.s..X-----"},
         {{{0, Q::Min9}, {5, Q::Dom9}, {10, Q::Maj7}, {7, Q::Min7}}, {{3, Q::Maj7}, {2, Q::HalfDim}, {7, Q::Dom7}, {0, Q::Min7}}},
         {sec(4, 0, true, true, true, false, false), sec(8, 0, true, true, true, true, false),
          sec(8, 1, true, true, true, true, false), sec(4, 0, true, true, true, false, false)},
         0.35f, 9, true},
        // Disco: four on the floor, open hats, octave bass, strings and brass stabs.
        {"Tunes/Song04-1.wma", 122, 0.0, 57, true, Voice::SynthBass, Voice::Stab, Voice::SquareLead, Voice::Pad, true,
         {{"X...X...X...X...", nullptr, "....X.......X...", "x.x.x.x.x.x.x.x.", "..x...x...x...x.", nullptr, nullptr,
           nullptr, nullptr},
          "R.O.R.O.R.O.R.OA", "..s...s...s..X--"},
         {{{0, Q::Min7}, {5, Q::Dom9}, {10, Q::Maj7}, {3, Q::Maj7}}, {{8, Q::Maj7}, {10, Q::Dom7}, {0, Q::Min7}, {0, Q::Min7}},
          {{7, Q::Dom7}, {0, Q::Min9}}},
         songForm(), 0.45f, 4, false},
        // Surf: a fast backbeat, twanging plucked lead drenched in reverb, organ.
        {"Tunes/Song05-1.wma", 158, 0.0, 64, false, Voice::FingerBass, Voice::Organ, Voice::Pluck, Voice::Pad, false,
         {{"X.....X.X.......", "....X.......X...", nullptr, "x.x.x.x.x.x.x.x.", nullptr, nullptr, nullptr, nullptr,
           nullptr},
          "R.R.5.5.O.O.5.A.", "X-.sX-.sX-.sX-.s"},
         {{{0, Q::Maj}, {0, Q::Maj}, {5, Q::Maj}, {7, Q::Maj}}, {{9, Q::Min}, {5, Q::Maj}, {7, Q::Maj}, {0, Q::Maj}},
          {{7, Q::Dom7}, {0, Q::Maj}}},
         songForm(), 0.55f, 5, false},
        // Synth-pop: eighth-note saw bass, pads, a bell lead, gated claps.
        {"Tunes/Song06-1.wma", 114, 0.0, 60, false, Voice::SynthBass, Voice::Pad, Voice::Bell, Voice::Pad, false,
         {{"X.......X.X.....", "....X.......X...", "....X.......X...", "x.xxx.xxx.xxx.xx", nullptr, nullptr, nullptr,
           nullptr, nullptr},
          "R.R.R.R.R.R.R.5.", "X---------------"},
         {{{9, Q::Min}, {5, Q::Maj}, {0, Q::Maj}, {7, Q::Maj}}, {{5, Q::Maj7}, {7, Q::Sus4}, {9, Q::Min7}, {7, Q::Maj}},
          {{7, Q::Sus4}, {0, Q::Maj}}},
         songForm(), 0.4f, 6, false},
        // Swing: ride and brushes, a walking bass, organ comping, a whistled tune.
        {"Tunes/Song07-1.wma", 132, 0.33, 65, false, Voice::FingerBass, Voice::Organ, Voice::Whistle, Voice::Pad, false,
         {{"X.......X.......", "....g.......g..g", nullptr, "....x.......x...", nullptr, "x...x.x.x...x.x.", nullptr,
           nullptr, nullptr},
          "W---W---W---W---", "X-.....s..X-...."},
         {{{2, Q::Min7}, {7, Q::Dom7}, {0, Q::Maj7}, {9, Q::Dom7}}, {{4, Q::Min7}, {9, Q::Dom7}, {2, Q::Min7}, {7, Q::Dom9}},
          {{7, Q::Dom9}, {0, Q::Maj7}}},
         songForm(), 0.5f, 7, false},
        // Funk: syncopated kick, ghost notes, clavinet chops and a brassy lead.
        {"Tunes/Song08-1.wma", 104, 0.08, 59, true, Voice::SynthBass, Voice::Clav, Voice::Stab, Voice::Pad, false,
         {{"X..X..X...X..X..", "....X..g.g..X..g", nullptr, "xxxxxxxxxxxxxxxx", "......x.........", nullptr, nullptr,
           nullptr, nullptr},
          "R..O..R.5.R..3.7", ".s.s.ss..s.s.ss."},
         {{{0, Q::Dom9}, {0, Q::Dom9}, {5, Q::Dom9}, {0, Q::Dom9}}, {{3, Q::Maj7}, {5, Q::Dom9}, {7, Q::Min7}, {0, Q::Dom9}},
          {{7, Q::Dom9}, {0, Q::Dom9}}},
         songForm(), 0.4f, 8, false},
    };
}

// A tune ends on its last chord ringing out: the file stops once both sides stay
// below -60 dBFS, with a few milliseconds' fade so the cut makes no click.
void endWhereTheRingDies(Pcm& pcm)
{
    const float floor = dbToGain(-60.0f);
    size_t end = pcm.frames();
    while (end > 0 && std::abs(pcm.samples[2 * end - 2]) < floor && std::abs(pcm.samples[2 * end - 1]) < floor) --end;
    pcm.samples.resize(2 * end);
    const size_t fade = std::min(end, samplesFor(0.01));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        pcm.samples[2 * (end - 1 - i)] *= g;
        pcm.samples[2 * (end - 1 - i) + 1] *= g;
    }
}

// Reverb, then the master: low cut, gentle saturation, a fixed peak.
Pcm master(Bus& bus, size_t length, bool loops, float reverbSize)
{
    Reverb hall(reverbSize, 0.4f, 1.0f);
    // The low end held back and the presence band lifted, so the leads and the snare
    // carry on small speakers over the kick and the bass.
    struct Eq {
        Biquad lowCut = Biquad::highpass(32), lows = Biquad::lowShelf(160, -4.0f), presence = Biquad::peak(3400, 0.6f, 5.0f);
        float process(float x) { return presence.process(lows.process(lowCut.process(x))); }
    } eqL, eqR;
    for (size_t i = 0; i < bus.size(); ++i) {
        float l, r;
        hall.process(bus.send[i], l, r);
        bus.left[i] = eqL.process(bus.left[i] + l);
        bus.right[i] = eqR.process(bus.right[i] + r);
    }
    if (loops) {
        // Whatever rings past the loop point sounds again at its start.
        for (size_t i = length; i < bus.size(); ++i) {
            bus.left[i - length] += bus.left[i];
            bus.right[i - length] += bus.right[i];
        }
    }
    bus.left.resize(length);
    bus.right.resize(length);
    if (loops) {
        // A WMA decoder cannot finish a file's last codec frame (it would need the
        // next one): it fades that frame out itself and leaves a mirrored echo in it.
        // So the loop's final frame fades to silence first, under the last stroke of the
        // drums' pickup, and the head rises from it in 2 ms.
        const size_t tail = kWmaFrame + 256, head = samplesFor(0.002);
        for (size_t i = 0; i < tail; ++i) {
            float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(tail));
            bus.left[length - 1 - i] *= g;
            bus.right[length - 1 - i] *= g;
        }
        for (size_t i = 0; i < head; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(head);
            bus.left[i] *= g;
            bus.right[i] *= g;
        }
    }
    float peak = std::max(peakOf(bus.left), peakOf(bus.right));
    float gain = peak > 0 ? 1.15f / peak : 1.0f;
    Pcm pcm;
    pcm.channels = 2;
    pcm.samples.resize(length * 2);
    for (size_t i = 0; i < length; ++i) {
        pcm.samples[2 * i] = 0.88f * softClip(gain * bus.left[i], 0.7f);
        pcm.samples[2 * i + 1] = 0.88f * softClip(gain * bus.right[i], 0.7f);
    }
    if (!loops) endWhereTheRingDies(pcm);
    return pcm;
}

// Room for the last chord's hold, its ring and the hall after it.
constexpr double kRingSeconds = 7.0;

long formSteps(const Style& style)
{
    long bars = 0;
    for (const Section& s : style.sections) bars += s.bars;
    return bars * 16;
}
} // namespace

std::vector<std::string> tuneFiles()
{
    std::vector<std::string> files;
    for (const Style& s : styles()) files.push_back(s.file);
    return files;
}

Tune makeTune(size_t index)
{
    std::vector<Style> all = styles();
    Style style = all.at(index);
    const double seconds = double(formSteps(style)) * 60.0 / style.bpm / 4.0;
    size_t length = samplesFor(seconds);
    if (style.loops) {
        // A whole number of codec frames, so the decoded loop is exactly this long;
        // the tempo follows by a hair.
        length = (length + kWmaFrame / 2) / kWmaFrame * kWmaFrame;
        style.bpm = double(formSteps(style)) * 60.0 / 4.0 / (double(length) / kRate);
    } else {
        // The last bar is one chord let ring; the master cuts where it has died away.
        length = samplesFor(double(formSteps(style) - 16) * 60.0 / style.bpm / 4.0 + kRingSeconds);
    }
    Sequencer seq(style, length + samplesFor(4.0));
    seq.play();
    Pcm pcm = master(seq.bus(), length, style.loops, style.file[0] == 'T' && style.bpm > 150 ? 0.8f : 0.6f);
    return {style.file, std::move(pcm), style.loops};
}

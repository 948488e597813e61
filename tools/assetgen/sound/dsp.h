#pragma once
// Small signal-processing kit of the sound generator: seeded noise, filters, modal
// resonators, envelopes and level tools. Mono signals are float vectors at kRate.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dsp {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
using Signal = std::vector<float>;

inline size_t samplesFor(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
inline float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// xorshift64*: the same numbers on every run and every machine.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    float unit() { return static_cast<float>(next() >> 40) / 16777216.0f; }  // 0..1
    float uniform() { return unit() * 2.0f - 1.0f; }                          // -1..1
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

// Direct-form biquad with the usual cookbook designs.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    float process(float x)
    {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    static Biquad lowpass(float freq, float q = 0.7071f);
    static Biquad highpass(float freq, float q = 0.7071f);
    static Biquad bandpass(float freq, float q);
    static Biquad peak(float freq, float q, float gainDb);
    static Biquad lowShelf(float freq, float gainDb);
    static Biquad highShelf(float freq, float gainDb);
};

void filter(Signal& s, Biquad f);

// One vibrating mode of a struck body: frequency, time for the ring to fall by
// 60 dB, and how strongly a blow at the contact point excites it.
struct Mode {
    float freq;
    float t60;
    float gain;
};

// One blow: when, how hard, and how long the two bodies stay in contact. A short
// contact (hard surfaces) reaches the high modes; a long one (rubber, cushions) does not.
struct Hit {
    float time;
    float force;
    float contactMs;
};

// The force of the blows (half-sine pulses) driving a bank of modal resonators.
Signal strike(const std::vector<Mode>& modes, const std::vector<Hit>& hits, double seconds);
// Any excitation through the same resonators (rolling and sliding contacts).
Signal resonate(const std::vector<Mode>& modes, const Signal& excitation);
// The force pulses alone, for shaping contact noise.
Signal contactForce(const std::vector<Hit>& hits, size_t length);

Signal whiteNoise(Rng& rng, size_t length);

void mixInto(Signal& dst, const Signal& src, float gain = 1.0f, size_t offset = 0);
float peakOf(const Signal& s);
float rmsOf(const Signal& s, size_t from = 0, size_t to = SIZE_MAX);
void scaleToPeak(Signal& s, float peakDb);
void fadeIn(Signal& s, double seconds);
void fadeOut(Signal& s, double seconds);
// Cuts the tail once the sound stays below `db` (re full scale) and fades the cut.
void trimTail(Signal& s, float db, double fadeSeconds = 0.01);
// Drops whatever comes before the first sample above `db` (re the signal's peak).
void trimLead(Signal& s, float db);
// A seamless loop of `length` samples: the signal's head is cross-faded with what
// follows the loop point, so the last sample runs straight into the first.
Signal makeLoop(const Signal& s, size_t length, size_t crossfade);

// A gentle soft clip that leaves everything below the knee untouched.
float softClip(float x, float knee = 0.8f);

// A feed-forward compressor on the signal's smoothed level: above `thresholdDb` the
// level rises only 1/ratio as fast. Returns the deepest gain reduction in dB.
struct Compressor {
    float thresholdDb;
    float ratio;
    float attackSeconds;
    float releaseSeconds;
};
float compress(Signal& s, const Compressor& c);
// Scales the whole signal so that its RMS is `rmsDb` (re full scale).
void scaleToRms(Signal& s, float rmsDb);
// A look-ahead peak limiter: no sample comes out above `ceilingDb`, and the gain
// glides down over the look-ahead before a peak instead of clipping it, then back up
// over `releaseSeconds`. Returns the deepest gain reduction in dB.
float limitPeaks(Signal& s, float ceilingDb, double lookAheadSeconds = 0.002, double releaseSeconds = 0.06);

} // namespace dsp

namespace dsp {

// A hall reverb of eight damped comb filters into four all-passes per side (the
// classic Schroeder layout). `size` 0..1 sets the decay, `damping` the darkening.
class Reverb {
public:
    Reverb(float size, float damping, float width = 1.0f);
    void process(float in, float& left, float& right);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    Comb combs_[2][8];
    AllPass allPasses_[2][4];
    float feedback_, damp_, width_;
};

// A signal sampled at `fromRate` brought to the game's rate (a synthesiser's speech).
Signal resample(const Signal& s, int fromRate);

} // namespace dsp

namespace dsp {

// --- measuring: what the tests and the sound figures read from a finished sound ---

// Two Butterworth high-passes in a row (24 dB per octave).
Signal highPassed(Signal s, float freq);
// The share of the whole signal's energy that lies between loHz and hiHz.
float bandShare(const Signal& s, float loHz, float hiHz);
// The energy above `freq` within the first `seconds`, as a share of the whole sound's.
float attackShare(const Signal& s, float freq, double seconds);
// The strongest peaks of the spectrum of `s` from sample `from` on, strongest first:
// local maxima above minHz, each at least 4 % away from every stronger one.
std::vector<float> strongestModes(const Signal& s, size_t from, size_t count, float minHz);

} // namespace dsp

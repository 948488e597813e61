/*
 * Synthesises, shapes and measures sound buffers at the fixed rate kRate. A struck sound starts as
 * short force pulses that excite a bank of decaying modes; filters, mixing, levelling, trimming
 * and looping then work on plain sample vectors. These functions keep nothing between calls,
 * whereas Reverb carries its delay lines from sample to sample and must be fed in order. Of the
 * measurements, bandShare and strongestModes read an FFT power spectrum, while attackShare
 * compares energies in time.
 */
#include "tools/assetgen/sound/dsp.h"

#include <algorithm>
#include <numeric>

namespace dsp {

namespace {
// Dividing through by a0 makes the leading feedback coefficient 1, so it need not be stored.
Biquad normalised(float b0, float b1, float b2, float a0, float a1, float a2)
{
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

// Angle per sample, held just under Nyquist. At Nyquist sin(w) reaches 0 and beyond it turns
// negative, which would push the filters' poles out of the stable region.
float omega(float freq) { return 2.0f * kPi * std::min(freq, 0.49f * kRate) / kRate; }
} // namespace

// The gain at 0 Hz is exactly 1: both coefficient sums come to 2 * (1 - c). A larger q shrinks a
// and sharpens the corner.
Biquad Biquad::lowpass(float freq, float q)
{
    float w = omega(freq), c = std::cos(w), a = std::sin(w) / (2 * q);
    return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

// The lowpass mirrored: the numerator sums to 0, so a constant offset is removed, and the gain at
// Nyquist is 1.
Biquad Biquad::highpass(float freq, float q)
{
    float w = omega(freq), c = std::cos(w), a = std::sin(w) / (2 * q);
    return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

// The gain at freq is 1 whatever q is; q only narrows the band.
Biquad Biquad::bandpass(float freq, float q)
{
    float w = omega(freq), c = std::cos(w), a = std::sin(w) / (2 * q);
    return normalised(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

// A is the square root of the wanted gain, hence 40 and not 20: numerator and denominator each
// contribute one A at freq. For +6 dB, A is about 1.41 and the centre gain about 2.
Biquad Biquad::peak(float freq, float q, float gainDb)
{
    float A = std::pow(10.0f, gainDb / 40), w = omega(freq), c = std::cos(w), a = std::sin(w) / (2 * q);
    return normalised(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
}

// Gain A * A at 0 Hz and 1 at Nyquist. The sqrt(2) in a fixes the shelf slope at 1, the steepest
// that does not overshoot.
Biquad Biquad::lowShelf(float freq, float gainDb)
{
    float A = std::pow(10.0f, gainDb / 40), w = omega(freq), c = std::cos(w), s = std::sin(w);
    float a = s / 2 * std::sqrt(2.0f), r = 2 * std::sqrt(A) * a;
    return normalised(A * ((A + 1) - (A - 1) * c + r), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - r),
                      (A + 1) + (A - 1) * c + r, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - r);
}

// The low shelf with the signs of the c terms turned, so the full gain lies at Nyquist and 0 Hz
// keeps gain 1.
Biquad Biquad::highShelf(float freq, float gainDb)
{
    float A = std::pow(10.0f, gainDb / 40), w = omega(freq), c = std::cos(w), s = std::sin(w);
    float a = s / 2 * std::sqrt(2.0f), r = 2 * std::sqrt(A) * a;
    return normalised(A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - r),
                      (A + 1) - (A - 1) * c + r, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - r);
}

// The filter is taken by value, so the state it gathers over this signal does not leak into the
// caller's copy or the next call.
void filter(Signal& s, Biquad f)
{
    for (float& v : s) v = f.process(v);
}

// Each hit adds a half-sine push as long as its contact; overlapping hits sum, and what runs past
// length is cut. A longer contact excites the high modes less, which makes the blow sound softer.
Signal contactForce(const std::vector<Hit>& hits, size_t length)
{
    Signal force(length, 0.0f);
    for (const Hit& h : hits) {
        size_t start = samplesFor(h.time);
        // At least two samples, so even the shortest contact leaves a pulse. The half-sample
        // offset below keeps it symmetric: at width 2 both samples get sin(pi / 4), about 0.71 of
        // the force.
        size_t width = std::max<size_t>(2, samplesFor(h.contactMs / 1000.0));
        for (size_t i = 0; i < width && start + i < length; ++i)
            force[start + i] += h.force * std::sin(kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(width));
    }
    return force;
}

// Runs each mode on its own over the whole excitation and sums them. The output is as long as the
// excitation, so the caller must allow room for the ringing.
Signal resonate(const std::vector<Mode>& modes, const Signal& excitation)
{
    Signal out(excitation.size(), 0.0f);
    for (const Mode& m : modes) {
        // Modes close to or above Nyquist are dropped; beyond it they would fold back as false
        // lower tones.
        if (m.freq >= 0.45f * kRate) continue;
        // Two-pole resonator: radius from the decay time, input scaled so the mode's
        // response to a unit impulse starts at `gain` whatever its frequency.
        double r = std::exp(-6.907755 / (m.t60 * kRate));
        // The constant above is ln(1000), so r to the power t60 * kRate is 0.001, a fall of 60 dB.
        // Double precision matters because long decays put r very close to 1.
        double w = 2.0 * M_PI * m.freq / kRate;
        double c1 = 2.0 * r * std::cos(w), c2 = -r * r;
        // The impulse response is gain * r^n * sin((n + 1) * w). Without the sin(w) here, low
        // modes would come out far louder than high ones of equal gain.
        double g = m.gain * std::sin(w);
        double y1 = 0, y2 = 0;
        for (size_t i = 0; i < excitation.size(); ++i) {
            double y = c1 * y1 + c2 * y2 + g * excitation[i];
            y2 = y1;
            y1 = y;
            out[i] += static_cast<float>(y);
        }
    }
    return out;
}

Signal strike(const std::vector<Mode>& modes, const std::vector<Hit>& hits, double seconds)
{
    return resonate(modes, contactForce(hits, samplesFor(seconds)));
}

// Takes one draw per sample, so changing length shifts everything drawn later from the same rng.
Signal whiteNoise(Rng& rng, size_t length)
{
    Signal s(length);
    for (float& v : s) v = rng.uniform();
    return s;
}

// Grows dst with silence where src reaches past its end and never shortens it: 50 samples mixed at
// offset 80 into 100 make 130.
void mixInto(Signal& dst, const Signal& src, float gain, size_t offset)
{
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

float peakOf(const Signal& s)
{
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Measures [from, to) with to clipped to the signal; an empty range gives 0 rather than a division
// by zero.
float rmsOf(const Signal& s, size_t from, size_t to)
{
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

// A silent signal is left alone, since no gain could bring it to the level.
void scaleToPeak(Signal& s, float peakDb)
{
    float p = peakOf(s);
    if (p <= 0) return;
    float g = dbToGain(peakDb) / p;
    for (float& v : s) v *= g;
}

// Turns down what exceeds the threshold and returns the deepest reduction in dB, with no make-up
// gain. At ratio 4, a level 12 dB over is reduced by 9 and ends 3 over.
float compress(Signal& s, const Compressor& c)
{
    const float attack = std::exp(-1.0f / (c.attackSeconds * kRate));
    const float release = std::exp(-1.0f / (c.releaseSeconds * kRate));
    float level = 0, deepest = 0;
    for (float& v : s) {
        const float a = std::abs(v);
        // The level follows rises at the attack speed and falls at the release speed. It starts at
        // 0, so a sudden onset passes largely untouched until the level catches up.
        level = a > level ? attack * level + (1 - attack) * a : release * level + (1 - release) * a;
        const float overDb = 20.0f * std::log10(std::max(level, 1e-9f)) - c.thresholdDb;
        if (overDb <= 0) continue;
        const float reductionDb = overDb * (1.0f - 1.0f / c.ratio);
        v *= dbToGain(-reductionDb);
        deepest = std::max(deepest, reductionDb);
    }
    return deepest;
}

// Sets the average level only; peaks may land above full scale, so any limiting has to come after.
void scaleToRms(Signal& s, float rmsDb)
{
    const float rms = rmsOf(s);
    if (rms <= 0) return;
    const float g = dbToGain(rmsDb) / rms;
    for (float& v : s) v *= g;
}

float limitPeaks(Signal& s, float ceilingDb, double lookAheadSeconds, double releaseSeconds)
{
    const float ceiling = dbToGain(ceilingDb);
    const size_t ahead = std::max<size_t>(1, samplesFor(lookAheadSeconds));
    const float release = 1.0f - std::exp(-1.0f / static_cast<float>(releaseSeconds * kRate));
    const size_t n = s.size();
    // The gain each sample needs, the least of it over the look-ahead, let back up
    // slowly; averaged over the look-ahead, the gain at a peak is still no more than
    // the peak needs, since every value averaged there already counts that peak.
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) need[i] = std::min(1.0f, ceiling / std::max(std::abs(s[i]), 1e-9f));
    std::vector<float> held(n);
    float rising = 1.0f;
    for (size_t i = 0; i < n; ++i) {
        float least = 1.0f;
        for (size_t j = i; j < std::min(n, i + ahead); ++j) least = std::min(least, need[j]);
        // Drops at once to the least gain needed ahead, but climbs back only by a fraction of the
        // remaining distance per sample.
        rising = std::min(least, rising + (1.0f - rising) * release);
        held[i] = rising;
    }
    float deepest = 1.0f;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        // A running mean over the last `ahead` gains turns the sudden drop into a ramp that ends
        // on the peak. With ahead 4 and a lone peak at sample 10 needing 0.5, samples 7 to 10 get
        // 0.875, 0.75, 0.625 and 0.5.
        sum += held[i];
        if (i >= ahead) sum -= held[i - ahead];
        const auto g = static_cast<float>(sum / static_cast<double>(std::min(i + 1, ahead)));
        // The clamp catches the rounding left in the running sum.
        s[i] = std::clamp(s[i] * g, -ceiling, ceiling);
        deepest = std::min(deepest, g);
    }
    return -20.0f * std::log10(deepest);
}

// The first sample becomes 0. A fade longer than the signal is shortened to fit it.
void fadeIn(Signal& s, double seconds)
{
    size_t n = std::min(s.size(), samplesFor(seconds));
    for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fadeOut(Signal& s, double seconds)
{
    size_t n = std::min(s.size(), samplesFor(seconds));
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// The threshold is absolute, not relative to the peak. The fade runs over the quiet samples kept
// after the last loud one; if too few follow, it reaches back into the audible part.
void trimTail(Signal& s, float db, double fadeSeconds)
{
    float threshold = dbToGain(db);
    size_t last = s.size();
    while (last > 0 && std::abs(s[last - 1]) < threshold) --last;
    s.resize(std::min(s.size(), last + samplesFor(fadeSeconds)));
    fadeOut(s, fadeSeconds);
}

// The threshold is relative to the signal's own peak. In pure silence it is 0, no sample lies
// below it and nothing is cut.
void trimLead(Signal& s, float db)
{
    float threshold = peakOf(s) * dbToGain(db);
    size_t first = 0;
    while (first < s.size() && std::abs(s[first]) < threshold) ++first;
    // Keep a few samples so the attack itself is whole.
    first = first > 16 ? first - 16 : 0;
    s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(first));
}

// Needs at least length + crossfade samples in s, and crossfade no greater than length. The loop's
// start is blended from what follows its end, so the wrap from s[length - 1] runs on into about
// s[length].
Signal makeLoop(const Signal& s, size_t length, size_t crossfade)
{
    Signal loop(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < crossfade; ++i) {
        // Equal power: the two parts are uncorrelated noise.
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(crossfade);
        // The squares of the two gains sum to 1. Halfway both are 0.71; linear gains of 0.5 would
        // dip the noise by 3 dB there.
        float in = std::sin(0.5f * kPi * t), out = std::cos(0.5f * kPi * t);
        loop[i] = in * s[i] + out * s[length + i];
    }
    return loop;
}

// Leaves samples up to the knee unchanged and bends the rest towards 1 with no kink, the slope
// being 1 at the knee. The knee must be below 1. With knee 0.8, an input of 1.0 gives 0.8 + 0.2 *
// tanh(1), about 0.95.
float softClip(float x, float knee)
{
    float a = std::abs(x);
    if (a <= knee) return x;
    float over = (a - knee) / (1 - knee);
    float shaped = knee + (1 - knee) * std::tanh(over);
    return x < 0 ? -shaped : shaped;
}

} // namespace dsp

namespace dsp {

// A size of 0 to 1 gives feedback of 0.7 to 0.98, below 1 so the tail dies away. The second side's
// lines are 23 samples longer, which makes the two sides differ. Lengths are in samples, so the
// delays in seconds depend on kRate.
Reverb::Reverb(float size, float damping, float width) : feedback_(0.7f + 0.28f * size), damp_(damping), width_(width)
{
    const size_t combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const size_t allPassLengths[4] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
        const size_t spread = side ? 23 : 0;
        for (int i = 0; i < 8; ++i) combs_[side][i].line.assign(combLengths[i] + spread, 0.0f);
        for (int i = 0; i < 4; ++i) allPasses_[side][i].line.assign(allPassLengths[i] + spread, 0.0f);
    }
}

// Takes one mono sample and overwrites left and right with reverberation alone; the caller adds
// the dry sound. Per side, parallel combs build the echoes and all-passes in series thicken them.
void Reverb::process(float in, float& left, float& right)
{
    float out[2];
    const float input = in * 0.015f;
    for (int side = 0; side < 2; ++side) {
        float sum = 0;
        for (Comb& c : combs_[side]) {
            float y = c.line[c.pos];
            // A low-pass inside the feedback loop, so highs die sooner than lows on each pass;
            // damping 0 turns it off.
            c.store = y * (1 - damp_) + c.store * damp_;
            c.line[c.pos] = input + c.store * feedback_;
            c.pos = c.pos + 1 == c.line.size() ? 0 : c.pos + 1;
            sum += y;
        }
        for (AllPass& a : allPasses_[side]) {
            float b = a.line[a.pos];
            // The line must be written before sum is replaced, as it stores this stage's input.
            a.line[a.pos] = sum + b * 0.5f;
            a.pos = a.pos + 1 == a.line.size() ? 0 : a.pos + 1;
            sum = b - sum;
        }
        out[side] = sum;
    }
    // Width 0 gives the same signal on both sides, 1 leaves them as computed.
    float mid = 0.5f * (out[0] + out[1]), side = 0.5f * (out[0] - out[1]) * width_;
    left = mid + side;
    right = mid - side;
}

Signal resample(const Signal& s, int fromRate)
{
    // Band-limited interpolation: each output sample is a Blackman-windowed sinc over
    // the input's nearest samples, the sinc cut a little under the lower Nyquist so
    // nothing folds back. Output n lies at input n * down / up, so the positions between
    // input samples repeat every `up` outputs: one kernel per such phase, made once.
    constexpr int half = 16, taps = 2 * half;
    // Were kRate 44100, a 48000 Hz input would give common 300, up 147 and down 160: 147 kernels,
    // and 480 samples in become 441 out.
    const long common = std::gcd(static_cast<long>(fromRate), static_cast<long>(kRate));
    const long up = kRate / common, down = fromRate / common;
    const double cutoff = 0.94 * std::min(1.0, static_cast<double>(up) / static_cast<double>(down));
    std::vector<double> kernels(static_cast<size_t>(up * taps));
    for (long phase = 0; phase < up; ++phase) {
        for (int k = 0; k < taps; ++k) {
            // The distance from input sample (centre - half + 1 + k) to the output's position.
            const double x = static_cast<double>(phase) / static_cast<double>(up) + (half - 1 - k);
            const double arg = kPi * cutoff * x;
            const double sinc = x == 0 ? 1.0 : std::sin(arg) / arg;
            const double angle = kPi * (x + half) / half;  // 0..2 pi across the window
            const double window = 0.42 - 0.5 * std::cos(angle) + 0.08 * std::cos(2 * angle);
            // Narrowing the sinc raises its sum by 1 / cutoff; this factor brings the gain back to
            // about 1.
            kernels[static_cast<size_t>(phase * taps + k)] = cutoff * sinc * window;
        }
    }
    Signal out(s.size() * static_cast<size_t>(up) / static_cast<size_t>(down));
    for (size_t n = 0; n < out.size(); ++n) {
        const long position = static_cast<long>(n) * down;
        const long centre = position / up;
        const double* kernel = &kernels[static_cast<size_t>((position % up) * taps)];
        double acc = 0;
        for (int k = 0; k < taps; ++k) {
            const long j = centre - half + 1 + k;
            // Input beyond either end counts as silence.
            if (j >= 0 && j < static_cast<long>(s.size())) acc += kernel[k] * s[static_cast<size_t>(j)];
        }
        out[n] = static_cast<float>(acc);
    }
    return out;
}

} // namespace dsp

#include <complex>

namespace dsp {

namespace {
// Power spectrum of s[from..] zero-padded to a power of two: bin k is k * kRate / n Hz.
std::vector<double> powerSpectrum(const Signal& s, size_t from, size_t* bins)
{
    const size_t length = s.size() > from ? s.size() - from : 0;
    size_t n = 1;
    while (n < length) n *= 2;
    // At least double the length, for a finer bin spacing: 1000 samples round up to 1024 and then
    // to 2048.
    n = std::max<size_t>(n * 2, 1024);
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < length; ++i) x[i] = s[from + i];
    // Iterative radix-2: bit reversal, then the butterflies.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j moves each pair once; a second swap would undo the first.
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    // The input is real, so the upper half only mirrors the lower. The caller gets n through bins
    // because bin frequencies depend on it, not on this size.
    std::vector<double> power(n / 2);
    for (size_t k = 0; k < n / 2; ++k) power[k] = std::norm(x[k]);
    *bins = n;
    return power;
}
} // namespace

// Two passes double the slope to 24 dB an octave. s is a copy, so the caller's signal stays as it
// was.
Signal highPassed(Signal s, float freq)
{
    filter(s, Biquad::highpass(freq));
    filter(s, Biquad::highpass(freq));
    return s;
}

// The band includes loHz but not hiHz, so adjoining bands never count a bin twice. Silence gives
// 0.
float bandShare(const Signal& s, float loHz, float hiHz)
{
    size_t n = 0;
    const std::vector<double> power = powerSpectrum(s, 0, &n);
    double band = 0, total = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        const double hz = double(k) * kRate / double(n);
        total += power[k];
        if (hz >= loHz && hz < hiHz) band += power[k];
    }
    return total > 0 ? static_cast<float>(band / total) : 0.0f;
}

// The energy above freq within the first seconds, as a share of the whole unfiltered signal's
// energy. Squared RMS times length is the plain sum of squares.
float attackShare(const Signal& s, float freq, double seconds)
{
    const Signal high = highPassed(s, freq);
    const double whole = double(rmsOf(s)) * rmsOf(s) * double(s.size());
    const size_t attack = std::min(s.size(), samplesFor(seconds));
    const double early = double(rmsOf(high, 0, attack)) * rmsOf(high, 0, attack) * double(attack);
    return whole > 0 ? static_cast<float>(early / whole) : 0.0f;
}

// Returns up to count frequencies, strongest first, not in order of pitch. A from past the attack
// leaves its noise out of the search.
std::vector<float> strongestModes(const Signal& s, size_t from, size_t count, float minHz)
{
    size_t n = 0;
    const std::vector<double> power = powerSpectrum(s, from, &n);
    std::vector<size_t> peaks;
    for (size_t k = 1; k + 1 < power.size(); ++k) {
        if (double(k) * kRate / double(n) < minHz) continue;
        // Strict on one side only, so two equal neighbouring bins count as one peak.
        if (power[k] > power[k - 1] && power[k] >= power[k + 1]) peaks.push_back(k);
    }
    std::sort(peaks.begin(), peaks.end(), [&](size_t a, size_t b) { return power[a] > power[b]; });
    std::vector<float> modes;
    for (size_t k : peaks) {
        const auto hz = static_cast<float>(double(k) * kRate / double(n));
        // Only stronger peaks are already in the list, so of two close ones the stronger stays.
        // After 1000 Hz, 1030 is dropped and 1050 kept.
        const bool apart = std::all_of(modes.begin(), modes.end(), [&](float m) { return std::abs(hz / m - 1) > 0.04f; });
        if (apart) modes.push_back(hz);
        if (modes.size() == count) break;
    }
    return modes;
}

} // namespace dsp

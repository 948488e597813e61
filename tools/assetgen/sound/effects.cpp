#include "tools/assetgen/sound/effects.h"

#include <algorithm>
#include <functional>

using namespace dsp;

namespace {
// A hard-maple pin in its plastic coat. A pin is a thick, tapered bar with a thin
// neck, so its bending modes are neither the free bar's series nor a harmonic one;
// between them ring the ovalling modes of the belly and the bar's long axis. No two
// of them stand near a whole-number ratio, which is what keeps a pin from sounding
// pitched like a wood block. The coat damps the high modes soonest.
const std::vector<Mode> kPinModes = {
    {1180, 0.12f, 0.45f}, {2630, 0.1f, 1.0f}, {3310, 0.09f, 0.85f}, {4470, 0.07f, 0.75f},
    {5720, 0.05f, 0.6f}, {7390, 0.035f, 0.45f}, {8400, 0.03f, 0.35f},
};

// The pin as a whole on the deck and the wood under it: a short, low knock.
const std::vector<Mode> kPinBodyModes = {
    {172, 0.07f, 0.9f}, {263, 0.06f, 1.0f}, {385, 0.05f, 0.8f}, {540, 0.04f, 0.55f},
};

// The maple lane and pin deck over their supports: low, fairly damped board modes.
const std::vector<Mode> kLaneModes = {
    {68, 0.22f, 0.9f},   {104, 0.20f, 1.0f}, {151, 0.16f, 0.8f}, {228, 0.13f, 0.7f},
    {317, 0.11f, 0.55f}, {455, 0.09f, 0.4f}, {690, 0.07f, 0.25f}, {980, 0.05f, 0.15f},
};

std::vector<Mode> scaled(std::vector<Mode> modes, float freqScale, float gainScale, float decayScale = 1.0f)
{
    for (Mode& m : modes) {
        m.freq *= freqScale;
        m.gain *= gainScale;
        m.t60 *= decayScale;
    }
    return modes;
}

std::vector<Mode> joined(std::vector<Mode> a, const std::vector<Mode>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Broadband scrape of the contact itself, shaped by the contact force.
Signal contactNoise(Rng& rng, const std::vector<Hit>& hits, double seconds, float highpass)
{
    std::vector<Hit> widened = hits;
    for (Hit& h : widened) h.contactMs *= 2.5f;
    Signal force = contactForce(widened, samplesFor(seconds));
    Signal noise = whiteNoise(rng, force.size());
    for (size_t i = 0; i < noise.size(); ++i) noise[i] *= force[i];
    filter(noise, Biquad::highpass(highpass));
    return noise;
}

// Noise whose level follows the rolling contact; the resonators turn it into rumble.
Signal rollingExcitation(Rng& rng, size_t length, float contactCutoff)
{
    Signal e = whiteNoise(rng, length);
    filter(e, Biquad::lowpass(contactCutoff));
    filter(e, Biquad::lowpass(contactCutoff * 1.3f));
    return e;
}

// Adds `src` at `offset` into a loop of `dst.size()` samples, wrapping past the end.
void mixWrapped(Signal& dst, const Signal& src, float gain, size_t offset)
{
    for (size_t i = 0; i < src.size(); ++i) dst[(offset + i) % dst.size()] += gain * src[i];
}

// A many-moded body for dense rumble: modes spread between lo and hi.
std::vector<Mode> denseModes(Rng& rng, int count, float lo, float hi, float t60lo, float t60hi)
{
    std::vector<Mode> modes;
    for (int i = 0; i < count; ++i) {
        float f = lo * std::pow(hi / lo, (static_cast<float>(i) + rng.unit()) / static_cast<float>(count));
        modes.push_back({f, rng.range(t60lo, t60hi), rng.range(0.4f, 1.0f) * std::sqrt(lo / f)});
    }
    return modes;
}

// --- impacts ---------------------------------------------------------------

// The crack of the coat itself: a few milliseconds of noise above 2 kHz, sharpest at
// the first touch. It carries the crash through small speakers.
Signal coatCrack(Rng& rng, double seconds, float decayMs)
{
    Signal crack = whiteNoise(rng, samplesFor(seconds));
    crack = highPassed(crack, 2000);
    for (size_t i = 0; i < crack.size(); ++i) crack[i] *= std::exp(-static_cast<float>(i) / (decayMs * kRate / 1000));
    return crack;
}

// The coat cracks at every blow, loudest at the first; mixed in so that it carries
// `share` of the finished sound's energy. A falling or kicked pin is the same hard
// coat on hard wood as a struck one, and without its crack it is only a thud. Against
// wood the crack is duller and a little longer than pin on pin, which also keeps its
// peak from setting the whole sound's level.
void addCoatCracks(Signal& s, Rng& rng, const std::vector<Hit>& hits, float share)
{
    Signal cracks(s.size(), 0.0f);
    for (const Hit& h : hits) {
        const size_t at = samplesFor(h.time);
        if (at < s.size()) mixInto(cracks, coatCrack(rng, double(s.size() - at) / kRate, 10.0f), h.force, at);
    }
    filter(cracks, Biquad::lowpass(8000));
    const float body = rmsOf(s), crack = rmsOf(cracks);
    if (crack <= 0) return;
    mixInto(s, cracks, body / crack * std::sqrt(share / (1 - share)));
}

Signal ballHitPin()
{
    Rng rng(14);
    // The ball stays on the pin for a fraction of a millisecond: hard plastic on
    // hard plastic reaches every mode of the pin.
    std::vector<Hit> hits = {{0, 1.0f, 0.18f}, {0.0017f, 0.3f, 0.15f}};
    Signal s = strike(kPinModes, hits, 0.5);
    // The pin flies into its neighbour a moment later, a little out of tune with it.
    mixInto(s, strike(scaled(kPinModes, 1.063f, 0.45f, 0.8f), {{0.0041f, 0.6f, 0.16f}}, 0.5));
    mixInto(s, coatCrack(rng, 0.5, 4.0f), 1.4f);
    // The wood and the deck under it: the weight behind the crack.
    mixInto(s, strike(kPinBodyModes, {{0, 1.0f, 0.9f}}, 0.5), 0.08f);
    mixInto(s, strike(scaled(kLaneModes, 1.3f, 0.35f, 0.5f), {{0.001f, 1.0f, 1.5f}}, 0.5), 0.035f);
    return s;
}

Signal pinHitPin()
{
    Rng rng(11);
    // Two pins of slightly different wood meet once, each ringing in its own modes: a
    // single contact, so a rack's many collisions do not each repeat a double hit.
    std::vector<Hit> hit = {{0, 1.0f, 0.14f}};
    Signal s = strike(scaled(kPinModes, 0.97f, 1.0f, 0.8f), hit, 0.35);
    mixInto(s, strike(scaled(kPinModes, 1.081f, 0.8f, 0.75f), {{0.0006f, 0.9f, 0.14f}}, 0.35));
    mixInto(s, coatCrack(rng, 0.35, 2.0f), 1.0f);
    mixInto(s, strike(scaled(kPinBodyModes, 1.4f, 1.0f, 0.8f), {{0, 1.0f, 0.7f}}, 0.35), 0.15f);
    return s;
}

Signal pinLand()
{
    Rng rng(12);
    // A pin falls flat on the deck and bounces twice.
    std::vector<Hit> hits = {{0, 1.0f, 0.4f}, {0.072f, 0.33f, 0.35f}, {0.118f, 0.14f, 0.3f}, {0.146f, 0.06f, 0.3f}};
    Signal s = strike(scaled(kLaneModes, 1.6f, 1.6f, 0.5f), hits, 0.5);
    mixInto(s, strike(scaled(kPinModes, 0.96f, 0.55f, 0.7f), hits, 0.5));
    mixInto(s, contactNoise(rng, hits, 0.5, 1500), 0.6f);
    addCoatCracks(s, rng, hits, 0.36f);
    return s;
}

Signal pinHitWall()
{
    Rng rng(13);
    // The side kickback: a heavy panel, hollow behind.
    const std::vector<Mode> panel = {{142, 0.18f, 1.0f}, {231, 0.16f, 0.9f}, {377, 0.13f, 0.7f},
                                     {518, 0.11f, 0.6f}, {764, 0.08f, 0.4f}, {1105, 0.06f, 0.3f}};
    std::vector<Hit> hits = {{0, 1.0f, 0.5f}};
    Signal s = strike(panel, hits, 0.5);
    mixInto(s, strike(scaled(kPinModes, 1.0f, 0.5f, 0.7f), hits, 0.5));
    mixInto(s, contactNoise(rng, hits, 0.5, 1200), 0.5f);
    addCoatCracks(s, rng, hits, 0.36f);
    return s;
}

Signal backWall()
{
    Rng rng(1);
    // The ball into the rubber-faced cushion at the back of the pit: a long, soft
    // contact into deep modes, then the curtain in front of it shaking.
    const std::vector<Mode> cushion = {{62, 0.45f, 1.0f}, {84, 0.4f, 0.9f}, {127, 0.32f, 0.7f},
                                       {204, 0.25f, 0.5f}, {318, 0.18f, 0.35f}, {470, 0.12f, 0.2f}};
    std::vector<Hit> hits = {{0, 1.0f, 7.0f}};
    Signal s = strike(cushion, hits, 1.0);
    Signal curtain = whiteNoise(rng, s.size());
    filter(curtain, Biquad::bandpass(900, 0.7f));
    for (size_t i = 0; i < curtain.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        curtain[i] *= std::exp(-t * 7.0f) * (0.6f + 0.4f * std::sin(2 * kPi * 9.0f * t));
    }
    scaleToPeak(s, 0);
    mixInto(s, curtain, 0.08f);
    return s;
}

Signal startRolling()
{
    Rng rng(2);
    // A 7 kg ball lands on the maple and bounces once, low.
    std::vector<Hit> hits = {{0, 1.0f, 2.2f}, {0.085f, 0.2f, 2.0f}};
    Signal s = strike(kLaneModes, hits, 0.65);
    mixInto(s, strike({{1900, 0.025f, 0.25f}, {3100, 0.02f, 0.15f}}, hits, 0.65));
    mixInto(s, contactNoise(rng, hits, 0.65, 700), 0.2f);
    return s;
}

Signal step()
{
    Rng rng(4);
    // Rubber heel, then the leather sole that slides on the approach.
    std::vector<Hit> hits = {{0, 1.0f, 3.5f}, {0.048f, 0.55f, 5.0f}};
    const std::vector<Mode> approach = {{96, 0.08f, 0.8f}, {162, 0.07f, 1.0f}, {236, 0.06f, 0.8f},
                                        {348, 0.05f, 0.6f}, {530, 0.04f, 0.45f}, {815, 0.03f, 0.3f}};
    Signal s = strike(approach, hits, 0.3);
    Signal slide = whiteNoise(rng, s.size());
    filter(slide, Biquad::bandpass(2600, 0.9f));
    for (size_t i = 0; i < slide.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = t < 0.048f ? 0.0f : (1 - std::exp(-(t - 0.048f) * 90)) * std::exp(-(t - 0.048f) * 16);
        slide[i] *= env;
    }
    scaleToPeak(s, 0);
    mixInto(s, slide, 0.12f);
    return s;
}

Signal buttonPicked()
{
    // A small hardwood block, struck firmly.
    std::vector<Hit> hits = {{0, 1.0f, 0.12f}};
    Signal s = strike({{262, 0.05f, 0.6f}, {784, 0.12f, 1.0f}, {2150, 0.06f, 0.6f}, {3640, 0.04f, 0.4f},
                       {5210, 0.03f, 0.25f}},
                      hits, 0.25);
    return s;
}

Signal buttonOver()
{
    // The same wood, a lighter and smaller tick.
    return strike({{1650, 0.05f, 1.0f}, {4120, 0.03f, 0.5f}, {6310, 0.02f, 0.3f}}, {{0, 1.0f, 0.08f}}, 0.12);
}

// A steel rail: bending modes at the free-bar ratios.
std::vector<Mode> railModes(float f1, float gain, float t60)
{
    const float ratios[] = {1.0f, 2.756f, 5.404f, 8.933f, 13.34f};
    std::vector<Mode> modes;
    for (int i = 0; i < 5; ++i)
        modes.push_back({f1 * ratios[i], t60 / (1.0f + 0.5f * static_cast<float>(i)), gain / (1.0f + 0.35f * static_cast<float>(i))});
    return modes;
}

Signal ballReturnClick()
{
    Rng rng(29);
    std::vector<Hit> hits = {{0, 1.0f, 0.2f}};
    Signal s = strike(railModes(520, 1.0f, 0.5f), hits, 0.6);
    mixInto(s, strike({{165, 0.07f, 2.0f}, {2100, 0.03f, 0.5f}}, hits, 0.6));
    mixInto(s, contactNoise(rng, hits, 0.6, 2000), 0.8f);
    return s;
}

Signal ballReturnSpit()
{
    Rng rng(30);
    const double seconds = 1.25;
    // The lift wheel kicks the ball up through the hood...
    const std::vector<Mode> hood = {{88, 0.15f, 1.0f}, {147, 0.14f, 0.9f}, {262, 0.12f, 0.7f},
                                    {409, 0.1f, 0.5f}, {655, 0.08f, 0.35f}};
    Signal s = strike(hood, {{0, 1.0f, 3.0f}}, seconds);
    // ...with a rush of air behind it...
    Signal air = whiteNoise(rng, s.size());
    Biquad band = Biquad::bandpass(650, 0.8f);
    for (size_t i = 0; i < air.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        air[i] = band.process(air[i]) * (1 - std::exp(-t * 60)) * std::exp(-t * 6);
    }
    mixInto(s, air, 0.5f);
    // ...it drops onto the rails and rolls to the rack.
    mixInto(s, strike(joined(railModes(430, 0.4f, 0.3f), scaled(hood, 1.0f, 0.8f)), {{0.26f, 0.7f, 1.8f}}, seconds));
    Signal roll = rollingExcitation(rng, s.size(), 500);
    Signal rumble = resonate(scaled(hood, 1.15f, 0.05f, 1.5f), roll);
    for (size_t i = 0; i < rumble.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        rumble[i] *= t < 0.26f ? 0.0f : std::exp(-(t - 0.26f) * 3.5f);
    }
    mixInto(s, rumble, 1.0f);
    fadeOut(s, 0.2);
    return s;
}

// --- the pin sweeper: a gear motor, its chain and the bar's end stops -------

struct MotorRun {
    double seconds;
    float meshFreq;  // gear mesh whine at full speed
    float humFreq;   // motor rotation
    double stopAt;   // the bar reaches its end stop
    uint64_t seed;
};

const std::vector<Mode> kMachineModes = {{74, 0.2f, 1.0f},   {139, 0.18f, 0.8f}, {305, 0.15f, 0.6f},
                                         {517, 0.12f, 0.45f}, {883, 0.1f, 0.35f}, {1460, 0.25f, 0.3f},
                                         {2390, 0.18f, 0.2f}};

Signal motor(const MotorRun& run)
{
    Rng rng(run.seed);
    const size_t n = samplesFor(run.seconds);
    const size_t stop = samplesFor(run.stopAt);
    Signal s(n, 0.0f);
    double phase = 0, meshPhase = 0;
    float wobble = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float tStop = static_cast<float>(run.stopAt);
        // Speed: spins up in the first tenth of a second, coasts down after the stop.
        float speed = t < tStop ? 0.55f + 0.45f * (1 - std::exp(-t * 25)) : 1.0f * std::exp(-(t - tStop) * 14);
        wobble = 0.999f * wobble + 0.001f * rng.uniform();
        double f = run.humFreq * speed * (1 + 4 * wobble);
        phase += 2 * M_PI * f / kRate;
        meshPhase += 2 * M_PI * run.meshFreq * speed * (1 + 4 * wobble) / kRate;
        float hum = 0;
        for (int k = 1; k <= 6; ++k) hum += std::sin(static_cast<float>(k * phase)) / static_cast<float>(k);
        float whine = 0.35f * std::sin(static_cast<float>(meshPhase)) + 0.12f * std::sin(static_cast<float>(2 * meshPhase));
        float level = t < tStop ? std::min(1.0f, 0.45f + t * 30) : std::exp(-(t - tStop) * 12);
        s[i] = level * (0.3f * hum + whine);
    }
    filter(s, Biquad::lowpass(3000));
    // The chain rattles over its sprockets: a stream of light metal ticks.
    std::vector<Hit> ticks;
    for (float t = 0.01f; t < run.stopAt; t += rng.range(0.012f, 0.05f)) ticks.push_back({t, rng.range(0.1f, 0.35f), 0.3f});
    mixInto(s, strike({{2280, 0.03f, 1.0f}, {3710, 0.02f, 0.6f}, {5150, 0.015f, 0.4f}}, ticks, run.seconds), 0.35f);
    // The clutch engaging, then the end stop.
    std::vector<Hit> clunks = {{0, 0.8f, 1.6f}, {static_cast<float>(run.stopAt), 1.0f, 2.0f}};
    Signal body = strike(kMachineModes, clunks, run.seconds);
    scaleToPeak(body, 0);
    mixInto(s, body, 0.9f);
    (void)stop;
    return s;
}

Signal sweeperDown() { return motor({0.75, 610, 96, 0.4, 31}); }
Signal sweeperBack() { return motor({1.85, 470, 82, 1.62, 32}); }
Signal sweeperForward() { return motor({1.5, 540, 90, 1.28, 33}); }

// --- rolling loops ------------------------------------------------------------

constexpr double kLoopSeconds = 2.0;

Signal rolling()
{
    Rng rng(100);
    const size_t loop = samplesFor(kLoopSeconds), fade = samplesFor(0.25);
    Signal excitation = rollingExcitation(rng, loop + fade + samplesFor(0.3), 700);
    std::vector<Mode> lane = joined(denseModes(rng, 28, 55, 900, 0.06f, 0.16f), scaled(kLaneModes, 1.0f, 0.6f));
    Signal rumble = resonate(lane, excitation);
    rumble.erase(rumble.begin(), rumble.begin() + static_cast<std::ptrdiff_t>(samplesFor(0.3)));  // settled
    filter(rumble, Biquad::highpass(38));
    filter(rumble, Biquad::highpass(50));
    // The roar: the same contact noise through the boards' higher modes, which is all
    // a small speaker gives back of a rolling ball.
    Signal roarExcitation = whiteNoise(rng, excitation.size());
    filter(roarExcitation, Biquad::bandpass(900, 0.5f));
    Signal roar = resonate(denseModes(rng, 36, 320, 1900, 0.03f, 0.08f), roarExcitation);
    roar.erase(roar.begin(), roar.begin() + static_cast<std::ptrdiff_t>(samplesFor(0.3)));
    filter(roar, Biquad::highpass(280));
    mixInto(rumble, roar, 0.45f * rmsOf(rumble) / std::max(1e-9f, rmsOf(roar)));
    // A faint hiss of the contact patch on the oiled boards.
    Signal hiss = whiteNoise(rng, rumble.size());
    filter(hiss, Biquad::bandpass(3500, 0.6f));
    mixInto(rumble, hiss, 0.02f * peakOf(rumble));
    Signal s = makeLoop(rumble, loop, fade);
    // The finger holes pass the lane twenty times a loop: a faint pulse, loop-periodic.
    for (size_t i = 0; i < s.size(); ++i) {
        float phase = 2 * kPi * 20.0f * static_cast<float>(i) / static_cast<float>(loop);
        s[i] *= 1.0f + 0.12f * std::sin(phase) + 0.05f * std::sin(2 * phase + 1.0f);
    }
    return s;
}

Signal rollingGutter()
{
    Rng rng(300);
    const size_t loop = samplesFor(kLoopSeconds), fade = samplesFor(0.25);
    Signal excitation = rollingExcitation(rng, loop + fade + samplesFor(0.4), 1400);
    // The gutter is a half pipe: a hollow series of resonances that ring longer.
    std::vector<Mode> channel = {{96, 0.35f, 1.0f},   {212, 0.4f, 0.8f},  {427, 0.38f, 0.6f},
                                 {641, 0.35f, 0.45f}, {853, 0.3f, 0.35f}, {1076, 0.25f, 0.25f},
                                 {1302, 0.2f, 0.18f}};
    channel = joined(channel, denseModes(rng, 12, 60, 600, 0.05f, 0.12f));
    Signal rumble = resonate(channel, excitation);
    rumble.erase(rumble.begin(), rumble.begin() + static_cast<std::ptrdiff_t>(samplesFor(0.4)));
    // Below 50 Hz there is nothing a speaker gives back, only more peak in the rack's
    // clatter; the knocks lose it too, each before it is wrapped into the loop.
    rumble = highPassed(std::move(rumble), 50);
    Signal s = makeLoop(rumble, loop, fade);
    // The ball wobbles against the gutter's sides: soft knocks, wrapped round the loop.
    float level = rmsOf(s);
    for (int k = 0; k < 6; ++k) {
        float t = static_cast<float>(k) * 0.333f + rng.range(0.0f, 0.12f);
        Signal knock = highPassed(strike(channel, {{0, 1.0f, 4.0f}}, 0.6), 50);
        mixWrapped(s, knock, 2.5f * level / std::max(1e-6f, peakOf(knock)) * rng.range(0.5f, 1.0f), samplesFor(t));
    }
    return s;
}

// Where a sound plays: the lane's sounds pile up when a rack falls, so they keep
// 9 dB of headroom and lose what lies below 50 Hz, which no speaker a game is played
// on gives back but which adds to every peak. The others play on their own.
enum class Place { Lane, Elsewhere };

struct EffectSpec {
    const char* file;
    std::function<Signal()> make;
    float peakDb; // levels balanced against each other
    bool loops;
    Place place;
};
} // namespace

std::vector<Effect> makeEffects()
{
    const std::vector<EffectSpec> specs = {
        {"rolling.mp3", rolling, -9.0f, true, Place::Lane},
        {"BackWall.mp3", backWall, -9.0f, false, Place::Lane},
        {"StartRolling.mp3", startRolling, -9.0f, false, Place::Lane},
        {"RollingGutter.mp3", rollingGutter, -9.0f, true, Place::Lane},
        {"Step.mp3", step, -8.0f, false, Place::Elsewhere},
        {"PinHitPin.mp3", pinHitPin, -9.0f, false, Place::Lane},
        {"PinLand.mp3", pinLand, -10.0f, false, Place::Lane},
        {"PinHitWall.mp3", pinHitWall, -10.0f, false, Place::Lane},
        {"BallHitPin.mp3", ballHitPin, -9.0f, false, Place::Lane},
        {"ButtonPicked.wav", buttonPicked, -4.0f, false, Place::Elsewhere},
        {"ButtonOver.wav", buttonOver, -9.0f, false, Place::Elsewhere},
        {"BallReturnClick.mp3", ballReturnClick, -3.0f, false, Place::Elsewhere},
        {"BallReturnSpit.mp3", ballReturnSpit, -2.0f, false, Place::Elsewhere},
        {"PinSweeperDown.mp3", sweeperDown, -2.0f, false, Place::Elsewhere},
        {"PinSweeperBack.mp3", sweeperBack, -2.0f, false, Place::Elsewhere},
        {"PinSweeperForward.mp3", sweeperForward, -2.0f, false, Place::Elsewhere},
    };
    std::vector<Effect> effects;
    for (const EffectSpec& effect : specs) {
        Effect e{effect.file, effect.make(), effect.loops};
        // The loops filter their own, before they are joined.
        if (effect.place == Place::Lane && !effect.loops) e.signal = highPassed(std::move(e.signal), 50);
        scaleToPeak(e.signal, effect.peakDb);
        // A lane sound's tail goes 65 dB under its own peak, where it went when the lane
        // peaked near full scale, so its headroom does not shorten it.
        const float tailDb = effect.place == Place::Lane ? effect.peakDb - 65.0f : -66.0f;
        if (!effect.loops) trimTail(e.signal, tailDb, 0.02);
        effects.push_back(std::move(e));
    }
    return effects;
}

/*
 * Synthesises the sound effects and the music tracks from constant tables. Render adds an effect's
 * listed voices to a Synth, whereas Compose derives the voices of a track from its tempo, scale,
 * chords and seed. Both normalise to the row's peak once the voices are in, then return the
 * samples. RenderAll runs each table in turn and packs the results as recordings, effects as
 * one-shots and tracks as loops. Fixed seeds keep the choices the same from run to run.
 */
#include "tools/artgen/SoundBank.h"

#include "tools/artgen/OutputTree.h"
#include "tools/artgen/Rng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr Wave Sine = Wave::Sine;
constexpr Wave Tri = Wave::Triangle;
constexpr Wave Sq = Wave::Square;
constexpr Wave Bell = Wave::Bell;
constexpr Wave Noise = Wave::Noise;

// Equal temperament with note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880 Hz.
float NoteHz(int midi)
{
    return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

} // namespace

const std::vector<SoundBank::Effect>& SoundBank::Effects()
{
    // Voices: wave, start, length, freq from, freq to, gain, attack, decay, tone.
    static const std::vector<Effect> kEffects = {
        {"click", 0.08f, 0.6f, {
            {Noise, 0.f, 0.03f, 6000, 3000, 0.5f, 0.0005f, 0.006f, 0},
            {Sine, 0.f, 0.06f, 1900, 1500, 0.6f, 0.001f, 0.015f, 0.3f}}},
        {"dialog_show", 0.55f, 0.55f, {
            {Noise, 0.f, 0.25f, 500, 4000, 0.35f, 0.08f, 0.1f, 0},
            {Bell, 0.05f, 0.35f, 1046.5f, 1046.5f, 0.4f, 0.005f, 0.12f, 0},
            {Bell, 0.12f, 0.4f, 1568.f, 1568.f, 0.35f, 0.005f, 0.14f, 0}}},
        {"dialog_close", 0.5f, 0.5f, {
            {Noise, 0.f, 0.22f, 4000, 400, 0.35f, 0.03f, 0.08f, 0},
            {Bell, 0.02f, 0.3f, 1318.5f, 1318.5f, 0.3f, 0.005f, 0.1f, 0},
            {Bell, 0.09f, 0.35f, 880.f, 880.f, 0.3f, 0.005f, 0.12f, 0}}},
        {"match_pair", 0.9f, 0.65f, {
            {Bell, 0.f, 0.7f, 1318.5f, 1318.5f, 0.5f, 0.002f, 0.2f, 0},
            {Bell, 0.06f, 0.8f, 1975.5f, 1975.5f, 0.4f, 0.002f, 0.22f, 0},
            {Sine, 0.f, 0.05f, 2600, 2000, 0.2f, 0.001f, 0.01f, 0}}},
        {"select_tail", 0.12f, 0.6f, {
            {Sine, 0.f, 0.09f, 1100, 820, 0.7f, 0.0005f, 0.02f, 0.5f},
            {Noise, 0.f, 0.02f, 5000, 2000, 0.3f, 0.0003f, 0.004f, 0}}},
        {"select_tail_fail", 0.4f, 0.5f, {
            {Tri, 0.f, 0.28f, 220, 180, 0.5f, 0.005f, 0.12f, 0},
            {Sq, 0.f, 0.22f, 110, 100, 0.15f, 0.005f, 0.08f, 0},
            {Tri, 0.1f, 0.25f, 196, 160, 0.4f, 0.005f, 0.1f, 0}}},
        {"flow_desk", 0.12f, 0.55f, {
            {Noise, 0.f, 0.05f, 3500, 1200, 0.6f, 0.0005f, 0.012f, 0.5f},
            {Sine, 0.f, 0.08f, 420, 260, 0.6f, 0.0005f, 0.025f, 0.4f},
            {Sine, 0.f, 0.05f, 1600, 1300, 0.25f, 0.0005f, 0.01f, 0}}},
        {"hint", 0.75f, 0.55f, {
            {Bell, 0.f, 0.45f, 1568.f, 1568.f, 0.35f, 0.002f, 0.12f, 0},
            {Bell, 0.07f, 0.45f, 1975.5f, 1975.5f, 0.35f, 0.002f, 0.12f, 0},
            {Bell, 0.14f, 0.45f, 2349.3f, 2349.3f, 0.35f, 0.002f, 0.12f, 0},
            {Bell, 0.21f, 0.5f, 3136.f, 3136.f, 0.3f, 0.002f, 0.14f, 0},
            {Noise, 0.f, 0.4f, 8000, 8000, 0.06f, 0.05f, 0.12f, 0}}},
        {"shuffle", 0.6f, 0.55f, {
            {Noise, 0.f, 0.04f, 3000, 1500, 0.4f, 0.001f, 0.01f, 0.3f},
            {Noise, 0.06f, 0.04f, 3400, 1600, 0.35f, 0.001f, 0.01f, 0.3f},
            {Noise, 0.11f, 0.04f, 2800, 1400, 0.4f, 0.001f, 0.01f, 0.3f},
            {Noise, 0.17f, 0.04f, 3600, 1700, 0.35f, 0.001f, 0.01f, 0.3f},
            {Noise, 0.24f, 0.04f, 3000, 1500, 0.4f, 0.001f, 0.01f, 0.3f},
            {Noise, 0.3f, 0.04f, 3300, 1600, 0.3f, 0.001f, 0.01f, 0.3f},
            {Noise, 0.37f, 0.04f, 2900, 1400, 0.3f, 0.001f, 0.01f, 0.3f},
            {Noise, 0.f, 0.5f, 300, 1500, 0.25f, 0.15f, 0.15f, 0}}},
        {"star_pop", 0.7f, 0.6f, {
            {Sine, 0.f, 0.12f, 500, 1400, 0.6f, 0.002f, 0.05f, 0.3f},
            {Bell, 0.06f, 0.6f, 2093.f, 2093.f, 0.4f, 0.002f, 0.16f, 0},
            {Bell, 0.06f, 0.6f, 2637.f, 2637.f, 0.25f, 0.002f, 0.14f, 0}}},
        {"firework", 1.4f, 0.6f, {
            {Sine, 0.f, 0.5f, 700, 2200, 0.15f, 0.05f, 0, 0},
            {Noise, 0.f, 0.5f, 1500, 3000, 0.12f, 0.1f, 0, 0},
            {Noise, 0.5f, 0.9f, 2500, 300, 0.7f, 0.002f, 0.25f, 0.5f},
            {Sine, 0.5f, 0.4f, 120, 50, 0.6f, 0.002f, 0.12f, 0},
            {Noise, 0.7f, 0.03f, 7000, 5000, 0.3f, 0.0005f, 0.008f, 0},
            {Noise, 0.78f, 0.03f, 7000, 5000, 0.25f, 0.0005f, 0.008f, 0},
            {Noise, 0.85f, 0.03f, 7000, 5000, 0.3f, 0.0005f, 0.008f, 0},
            {Noise, 0.93f, 0.03f, 7000, 5000, 0.2f, 0.0005f, 0.008f, 0},
            {Noise, 1.0f, 0.03f, 7000, 5000, 0.2f, 0.0005f, 0.008f, 0},
            {Noise, 1.1f, 0.03f, 7000, 5000, 0.15f, 0.0005f, 0.008f, 0}}},
        {"treasure open", 1.5f, 0.6f, {
            {Tri, 0.f, 0.35f, 140, 190, 0.25f, 0.05f, 0.2f, 0},
            {Noise, 0.3f, 0.05f, 4000, 2000, 0.4f, 0.001f, 0.01f, 0},
            {Bell, 0.38f, 0.8f, 1046.5f, 1046.5f, 0.3f, 0.002f, 0.25f, 0},
            {Bell, 0.45f, 0.8f, 1318.5f, 1318.5f, 0.3f, 0.002f, 0.25f, 0},
            {Bell, 0.52f, 0.8f, 1568.f, 1568.f, 0.3f, 0.002f, 0.25f, 0},
            {Bell, 0.59f, 0.8f, 2093.f, 2093.f, 0.3f, 0.002f, 0.25f, 0},
            {Bell, 0.66f, 0.8f, 2637.f, 2637.f, 0.3f, 0.002f, 0.28f, 0},
            {Noise, 0.38f, 0.8f, 9000, 9000, 0.05f, 0.1f, 0.3f, 0}}},
    };
    return kEffects;
}

// Scale and chord numbers are semitones above the root note. Each row has as many chords as bars,
// so a track plays its progression once per loop. "bg_music_journey" at 80 beats per minute has
// bars of 4 * 0.75 = 3 seconds and lasts 12 seconds over four bars.
const std::vector<SoundBank::Music>& SoundBank::Tracks()
{
    static const std::vector<Music> kTracks = {
        {"bg_music_journey", 80, 4, 62, {0, 2, 4, 7, 9}, {0, 9, 5, 7}, Wave::Pluck, Percussion::Shaker, 101u, 0.4f},
        {"bg_music_culture", 70, 4, 57, {0, 3, 5, 7, 10}, {0, 8, 3, 10}, Wave::Flute, Percussion::None, 202u, 0.38f},
        {"bg_music_asia", 96, 5, 64, {0, 2, 3, 7, 8}, {0, 0, 8, 7, 3}, Wave::Pluck, Percussion::Woodblock, 303u, 0.4f},
        {"bg_music", 76, 3, 60, {0, 2, 4, 7, 9}, {0, 5, 7}, Wave::Bell, Percussion::None, 404u, 0.38f},
    };
    return kTracks;
}

std::vector<float> SoundBank::Render(const Effect& effect)
{
    // The last Synth argument is false here and true in Compose, matching the loop flags that
    // RenderAll sets.
    Synth synth(effect.Seconds, 7u, false);
    for (const Voice& v : effect.Voices) {
        synth.Add(v);
    }
    synth.Normalise(effect.Peak);
    return synth.Samples();
}

std::vector<float> SoundBank::Compose(const Music& m)
{
    // A bar has four beats and a step is an eighth note, so eight steps fill a bar.
    const float beat = 60.f / m.Bpm, bar = beat * 4.f, step = beat / 2.f;
    const float seconds = bar * m.Bars;
    Synth synth(seconds, m.Seed, true);
    Rng rng(m.Seed);
    const int degrees = static_cast<int>(m.Scale.size());
    // Maps a scale index to a note, adding an octave each time the scale is used up. With five
    // degrees, root 62 and scale {0, 2, 4, 7, 9}, index 7 gives 62 + 12 + 4 = 78. The index must
    // not be negative, and the walk below keeps it at degrees / 2 or more.
    const auto degreeNote = [&](int index) { return m.RootNote + 12 * (index / degrees) + m.Scale[static_cast<std::size_t>(index % degrees)]; };

    for (int b = 0; b < m.Bars; ++b) {
        const int chord = m.RootNote - 12 + m.Chords[static_cast<std::size_t>(b) % m.Chords.size()];
        // Root, fifth and octave without a third, so the same pad fits major and minor scales.
        for (int interval : {0, 7, 12}) {
            const float f = NoteHz(chord + interval);
            synth.Add({Wave::Sine, b * bar, bar * 1.3f, f, f, 0.08f, 0.6f, bar * 0.9f, 0.2f});
            // A slightly sharp copy beats slowly against the first voice: at 220 Hz the two differ
            // by 0.66 Hz. Both last 1.3 bars and so overlap the next chord.
            synth.Add({Wave::Sine, b * bar, bar * 1.3f, f * 1.003f, f * 1.003f, 0.06f, 0.8f, bar * 0.9f, 0.f});
        }
        const float bass = NoteHz(chord - 12);
        // Bass on the first and third beats, an octave below the pad's root; 1.8 beats leave a
        // short gap before the next one.
        synth.Add({Wave::Pluck, b * bar, beat * 1.8f, bass, bass, 0.32f, 0.f, 0.f, 0.25f});
        synth.Add({Wave::Pluck, b * bar + 2.f * beat, beat * 1.8f, bass, bass, 0.24f, 0.f, 0.f, 0.25f});
    }

    // Melody: a walk over the scale on an eighth-note grid, landing on the bar's chord root at each downbeat.
    int index = degrees;
    const int steps = m.Bars * 8;
    for (int s = 0; s < steps;) {
        // Lengths are in steps, and 2 is twice as likely as 1 or 3. The draw happens even if a
        // rest follows, so reordering these draws changes each melody.
        const int length = std::array<int, 4>{1, 2, 2, 3}[static_cast<std::size_t>(rng.Int(0, 3))];
        const bool downbeat = s % 8 == 0;
        // Off the downbeat, about 28 percent of the tries become a rest of one step. A note that
        // spans the bar line passes over that bar's downbeat.
        if (!downbeat && rng.Uniform() < 0.28f) {
            s += 1;
            continue;
        }
        if (downbeat) {
            const int chordOffset = m.Chords[static_cast<std::size_t>(s / 8) % m.Chords.size()];
            int best = index, bestDistance = 99;
            for (int i = degrees / 2; i < degrees * 2 + 2; ++i) {
                // Looks for the index nearest to the current one whose note matches the chord root
                // in some octave; 99 marks no match. With scale {0, 2, 4, 7, 9}, chord 9 and index
                // 5, indexes 4 and 9 match and 4 wins. A chord root outside the scale matches
                // nothing and leaves the index as it was.
                const int d = std::abs(((degreeNote(i) - m.RootNote - chordOffset) % 12 + 12) % 12) == 0 ? std::abs(i - index) : 99;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            index = best;
        } else {
            // Moves one or two degrees either way. The clamp keeps the melody within the range
            // searched above, and at its ends a note can repeat.
            index = std::clamp(index + std::array<int, 6>{-2, -1, -1, 1, 1, 2}[static_cast<std::size_t>(rng.Int(0, 5))],
                               degrees / 2, degrees * 2 + 1);
        }
        const float f = NoteHz(degreeNote(index));
        const float start = s * step, held = length * step;
        // Plucks and bells get extra time to ring on past their step length, while the flute stops
        // slightly early to separate its notes.
        Voice v{m.Lead, start, held + 0.8f, f, f, 0.3f, 0.f, 0.f, 0.6f};
        if (m.Lead == Wave::Flute) {
            v = {Wave::Flute, start, held * 0.95f, f, f, 0.2f, 0.06f, 0.f, 0.f};
        } else if (m.Lead == Wave::Bell) {
            v = {Wave::Bell, start, held + 0.6f, f, f, 0.2f, 0.003f, 0.35f, 0.f};
        }
        synth.Add(v);
        Voice echo = v;
        // The echo repeats the note three steps later at 30 percent of its gain, so 0.3 becomes
        // 0.09.
        echo.Start += 3.f * step;
        echo.Gain *= 0.3f;
        synth.Add(echo);
        s += length;
    }

    for (int s = 0; s < steps; ++s) {
        const float t = s * step;
        // The shaker plays the odd steps and accents steps 3 and 7 of each bar. The woodblock
        // plays steps 0, 4 and 7, loudest on 0.
        if (m.Beat == Percussion::Shaker && s % 2 == 1) {
            synth.Add({Wave::Noise, t, 0.05f, 6500, 4500, s % 4 == 3 ? 0.07f : 0.045f, 0.004f, 0.015f, 0.f});
        } else if (m.Beat == Percussion::Woodblock && (s % 4 == 0 || s % 8 == 7)) {
            synth.Add({Wave::Sine, t, 0.07f, 1250, 1050, s % 8 == 0 ? 0.14f : 0.09f, 0.0005f, 0.015f, 0.4f});
        }
    }
    // This has to follow the last Add, since the peak depends on the sum of the voices.
    synth.Normalise(m.Peak);
    return synth.Samples();
}

// Renders everything anew on each call and holds all samples in memory at once. Paths carry no
// extension, because WriteWav adds it.
std::vector<Recording> SoundBank::RenderAll() const
{
    std::vector<Recording> recordings;
    for (const Effect& e : Effects()) {
        recordings.push_back({std::string("Sounds/") + e.Name, Render(e), false});
    }
    for (const Music& m : Tracks()) {
        recordings.push_back({std::string("Sounds/") + m.Name, Compose(m), true});
    }
    return recordings;
}

} // namespace artgen

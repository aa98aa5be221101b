// The music: short looping themes, each with its own key, tempo and feel. Everything is
// written into a wrapping track, so notes ringing past the end carry on at the start.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_recipes.h"
#include "engine/audio/instruments.h"

namespace engine::synth {

namespace {

using Wave = Oscillator::Wave;

// Beats to seconds for one theme, with an optional swing on the off-beat eighths.
struct Meter {
    double bpm;
    int beatsPerBar;
    int bars;
    double swing = 0.0;  // 0 straight, 1/6 a light shuffle

    constexpr double beat() const { return 60.0 / bpm; }
    // The loop length given to the recipe table: 128 bpm with 4 beats and 8 bars makes 32 *
    // 0.46875 = 15 s.
    constexpr double seconds() const { return beat() * beatsPerBar * bars; }
    double at(double beats) const {
        const double whole = std::floor(beats);
        const double part = beats - whole;
        // Stretches the first half of a beat and squeezes the second, leaving whole beats in
        // place. With swing 1/6, beat 1.5 becomes 1 + 0.5 + 1/6, about 1.667, so at 150 bpm it
        // falls at 0.667 s instead of 0.6 s. Both branches meet at 0.5 + swing, so there is no
        // jump between them.
        const double swung = part < 0.5 ? part * (1.0 + 2.0 * swing) : 0.5 + swing + (part - 0.5) * (1.0 - 2.0 * swing);
        return (whole + swung) * beat();
    }
    double bar(int index) const { return index * beatsPerBar * beat(); }
};

// One melody note. beat counts straight, unswung beats from the start of the theme, not of its
// bar, so it goes to at() without adding bar().
struct Note {
    double beat;
    double beats;
    int pitch;  // -1 for a rest
};

// A line of "pitch/beats" words ("C5/1 -/0.5 E5/0.5"); bar lines "|" only help the eye.
std::vector<Note> melody(std::string_view line) {
    std::vector<Note> notes;
    double beat = 0.0;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        if (word.empty() || word == "|") continue;
        const std::size_t slash = word.find('/');
        // A word needs its slash: without one, find gives npos, slash + 1 wraps to 0, and stod
        // gets the pitch letters and throws.
        const double beats = std::stod(std::string(word.substr(slash + 1)));
        const std::string_view pitch = word.substr(0, slash);
        // A rest is stored too, and the running beat moves on past it, so the loops that play the
        // tune must skip pitch -1.
        notes.push_back({beat, beats, pitch == "-" ? -1 : noteNumber(pitch)});
        beat += beats;
    }
    return notes;
}

// Chord names such as "F", "Dm", "Bb", "C#m": the root in the given octave and its triad.
std::vector<int> chord(std::string_view name, int octave) {
    // Only a trailing m is removed, so sharps and flats pass on to noteNumber. "Dm" in octave 4
    // looks up "D4" as r and gives r, r + 3, r + 7; "Bb" keeps its name and gives r, r + 4, r + 7.
    const bool minor = name.size() > 1 && name.back() == 'm';
    const std::string root = std::string(minor ? name.substr(0, name.size() - 1) : name) + std::to_string(octave);
    const int r = noteNumber(root);
    return {r, r + (minor ? 3 : 4), r + 7};
}

int rootOf(std::string_view name, int octave) { return chord(name, octave)[0]; }

double hz(int pitch) { return midiToHz(pitch); }

// --- main_menu: F major, relaxed and bouncy ---------------------------------------------

constexpr Meter kMenu{128.0, 4, 8};

void mainMenu(Track& t, Noise& n) {
    const Meter& m = kMenu;
    // One chord per bar, indexed by b: the array needs at least kMenu.bars entries, and the same
    // holds for the other themes and their meters.
    const std::string_view chords[] = {"F", "Dm", "Bb", "C", "F", "Am", "Bb", "C"};
    for (int b = 0; b < m.bars; ++b) {
        // Each note is held for 1.825 s of the 1.875 s bar, and pad adds 0.35 s of release, so a
        // chord overlaps the next by 0.3 s.
        for (int p : chord(chords[b], 4)) pad(t, m.bar(b), m.bar(1) - 0.05, hz(p), 0.22f, 1600.0);
        const int root = rootOf(chords[b], 2);
        pluck(t, n, m.bar(b) + m.at(0), hz(root), m.beat() * 1.4, 0.7f, 0.45f);
        // Offsets are in semitones: + 7 is the fifth and + 12 the octave, so the bass walks root,
        // fifth, octave, fifth on beats 0, 1.5, 2 and 3.5.
        pluck(t, n, m.bar(b) + m.at(1.5), hz(root + 7), m.beat() * 0.9, 0.5f, 0.45f);
        pluck(t, n, m.bar(b) + m.at(2), hz(root + 12), m.beat() * 1.4, 0.6f, 0.45f);
        pluck(t, n, m.bar(b) + m.at(3.5), hz(root + 7), m.beat() * 0.5, 0.45f, 0.45f);
        for (int beat = 0; beat < 4; ++beat) {
            const double at = m.bar(b) + m.at(beat);
            if (beat % 2 == 0) kick(t, at, 0.45f);
            else snare(t, n, at, 0.18f, 230.0);
            hat(t, n, m.bar(b) + m.at(beat + 0.5), 0.12f, 0.025);
        }
    }
    // The lengths add up to 32 beats, as many as 8 bars of 4. An edit that breaks the sum shifts
    // the rest of the tune against the chords.
    const auto tune = melody(
        "A4/1 C5/1 F5/1.5 E5/0.5 | D5/1 C5/1 A4/2 | Bb4/1 D5/1 F5/1 D5/1 | E5/1.5 D5/0.5 C5/2 |"
        " A4/1 C5/1 F5/1 G5/1 | A5/1.5 G5/0.5 E5/2 | F5/1 D5/1 Bb4/1 D5/1 | C5/1 E5/1 G5/1 -/1");
    for (const Note& note : tune) {
        if (note.pitch < 0) continue;
        bell(t, m.at(note.beat), hz(note.pitch), 0.3 + 0.12 * note.beats, 0.45f, 3.0, 1.3);
        lead(t, LeadShape{Wave::Triangle, 3000.0, 0.01, 0.2, 0.5, 0.1, 5.0, 0.1, 0.0},
             m.at(note.beat), note.beats * m.beat() * 0.9, hz(note.pitch), 0.25f);
    }
}

// --- factory_mode: D minor, driving and mechanical --------------------------------------

constexpr Meter kFactory{136.0, 4, 8};

void factoryMode(Track& t, Noise& n) {
    const Meter& m = kFactory;
    const std::string_view chords[] = {"Dm", "Dm", "Bb", "C", "Dm", "Dm", "Bb", "A"};
    // The braces fill LeadShape by position: wave, cutoff, attack, decay, sustain, release,
    // vibrato rate and depth, tremolo. Reordering its double fields would still compile but change
    // these sounds.
    const LeadShape bass{Wave::Square, 700.0, 0.003, 0.08, 0.5, 0.03, 0.0, 0.0, 0.0};
    const LeadShape stab{Wave::Saw, 1800.0, 0.004, 0.1, 0.3, 0.05, 0.0, 0.0, 0.0};
    for (int b = 0; b < m.bars; ++b) {
        const int root = rootOf(chords[b], 2);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double at = m.bar(b) + m.at(eighth * 0.5);
            lead(t, bass, at, m.beat() * 0.4, hz(eighth % 2 ? root + 12 : root), 0.5f);
            hat(t, n, at, eighth % 2 ? 0.16f : 0.08f, 0.02);
            hat(t, n, at + m.beat() * 0.25, 0.05f, 0.012);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const double at = m.bar(b) + m.at(beat);
            kick(t, at, 0.6f);
            if (beat % 2 == 1) clap(t, n, at, 0.35f);
            for (int p : chord(chords[b], 4)) lead(t, stab, at + m.beat() * 0.5, m.beat() * 0.2, hz(p), 0.13f);
        }
        // The machine's own clatter on the last off-beat of each bar.
        clank(t, n, m.bar(b) + m.at(3.5), 1900.0, 0.05, 0.55f, 0.25f);
    }
    const LeadShape riff{Wave::Square, 2600.0, 0.005, 0.1, 0.55, 0.05, 6.0, 0.08, 0.0};
    const auto tune = melody(
        "D5/0.5 -/0.5 A4/0.5 D5/0.5 F5/0.5 -/0.5 E5/0.5 D5/0.5 | C5/0.5 -/0.5 A4/0.5 -/0.5 D5/1 -/1 |"
        " Bb4/0.5 -/0.5 D5/0.5 F5/0.5 Bb5/0.5 -/0.5 A5/0.5 F5/0.5 | G5/0.5 -/0.5 E5/0.5 -/0.5 C5/1 -/1 |"
        " A5/0.5 -/0.5 F5/0.5 A5/0.5 D6/0.5 -/0.5 C6/0.5 A5/0.5 | G5/0.5 F5/0.5 E5/0.5 F5/0.5 D5/1 -/1 |"
        " F5/0.5 -/0.5 D5/0.5 F5/0.5 Bb5/0.5 A5/0.5 G5/0.5 F5/0.5 | E5/0.5 -/0.5 C#5/0.5 E5/0.5 A5/1 -/1");
    for (const Note& note : tune) {
        // Held for 0.7 of the written value: half a beat is 0.221 s, and 0.154 s plus the 0.05 s
        // release ends before the next note, which keeps repeated notes apart.
        if (note.pitch >= 0) lead(t, riff, m.at(note.beat), note.beats * m.beat() * 0.7, hz(note.pitch), 0.3f);
    }
}

// --- shipyard_mode: G major waltz, a sea shanty on an accordion -------------------------

constexpr Meter kShipyard{132.0, 3, 8};

void shipyardMode(Track& t, Noise& n) {
    const Meter& m = kShipyard;
    const std::string_view chords[] = {"G", "C", "G", "D", "G", "C", "D", "G"};
    // The last value, a tremolo of 0.25, swings the loudness between 0.75 and 1.
    const LeadShape squeeze{Wave::Saw, 1500.0, 0.03, 0.1, 0.8, 0.08, 5.0, 0.12, 0.25};
    for (int b = 0; b < m.bars; ++b) {
        const int root = rootOf(chords[b], 2);
        // Oom-pah-pah: the bass alternates root and fifth from bar to bar.
        pluck(t, n, m.bar(b), hz(b % 2 ? root + 7 : root), m.beat() * 1.2, 0.8f, 0.35f);
        for (int beat = 1; beat < 3; ++beat) {
            for (int p : chord(chords[b], 4)) lead(t, squeeze, m.bar(b) + m.at(beat), m.beat() * 0.45, hz(p), 0.12f);
        }
        kick(t, m.bar(b), 0.35f);
        for (int beat = 0; beat < 3; ++beat) shaker(t, n, m.bar(b) + m.at(beat), 0.09, 5200.0, beat ? 0.12f : 0.2f);
    }
    const auto tune = melody(
        "D5/1 D5/0.5 E5/0.5 D5/1 | E5/1 G5/1 E5/1 | D5/1.5 B4/0.5 G4/1 | A4/1 B4/1 C5/1 |"
        " D5/1 G5/1 F#5/0.5 E5/0.5 | E5/1 C5/1 E5/1 | D5/1 A4/1 F#5/1 | G5/2 -/1");
    for (const Note& note : tune) {
        if (note.pitch < 0) continue;
        lead(t, squeeze, m.at(note.beat), note.beats * m.beat() * 0.92, hz(note.pitch), 0.4f);
        // An octave up and slightly sharp: for A4 at 440 Hz this is 881.3 Hz, which beats about
        // 1.3 times a second against the second harmonic of the line above.
        lead(t, squeeze, m.at(note.beat), note.beats * m.beat() * 0.92, hz(note.pitch) * 2.003, 0.1f);
    }
    // A ship's bell at the top of the loop.
    bell(t, 0.0, hz(noteNumber("G5")), 1.2, 0.3f, 2.76, 1.0);
}

// --- train_mode: A major, a chugging country shuffle ------------------------------------

constexpr Meter kTrain{150.0, 4, 8, 1.0 / 6.0};

void trainMode(Track& t, Noise& n) {
    const Meter& m = kTrain;
    const std::string_view chords[] = {"A", "A", "D", "A", "E", "D", "A", "E"};
    for (int b = 0; b < m.bars; ++b) {
        const int root = rootOf(chords[b], 2);
        // Boom-chick: bass on 1 and 3, a strummed chord on 2 and 4.
        pluck(t, n, m.bar(b), hz(root), m.beat() * 0.9, 0.8f, 0.4f);
        pluck(t, n, m.bar(b) + m.at(2), hz(root + 7), m.beat() * 0.9, 0.7f, 0.4f);
        for (int beat : {1, 3}) {
            const auto notes = chord(chords[b], 3);
            // Each note starts 12 ms after the one below it, spreading the triad over 24 ms like a
            // strum; + 12 lifts it an octave.
            for (std::size_t k = 0; k < notes.size(); ++k)
                pluck(t, n, m.bar(b) + m.at(beat) + 0.012 * k, hz(notes[k] + 12), m.beat() * 0.5, 0.3f, 0.7f);
        }
        // The wheels: brushed eighths, leaning on the first of each pair.
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double at = m.bar(b) + m.at(eighth * 0.5);
            shaker(t, n, at, 0.11, 3200.0, eighth % 2 ? 0.12f : 0.3f);
        }
        kick(t, m.bar(b), 0.4f);
        kick(t, m.bar(b) + m.at(2), 0.3f);
        snare(t, n, m.bar(b) + m.at(1), 0.12f);
        snare(t, n, m.bar(b) + m.at(3), 0.12f);
    }
    const LeadShape harmonica{Wave::Square, 1900.0, 0.02, 0.1, 0.7, 0.06, 5.5, 0.2, 0.1};
    const auto tune = melody(
        "E5/0.5 C#5/0.5 E5/0.5 A5/0.5 E5/1 C#5/1 | A4/0.5 B4/0.5 C#5/0.5 E5/0.5 F#5/1 E5/1 |"
        " F#5/0.5 A5/0.5 F#5/0.5 D5/0.5 A4/1 D5/1 | C#5/0.5 E5/0.5 C#5/0.5 A4/0.5 E5/2 |"
        " B4/0.5 E5/0.5 G#5/0.5 B5/0.5 G#5/1 E5/1 | F#5/0.5 E5/0.5 D5/0.5 F#5/0.5 A5/1 F#5/1 |"
        " E5/0.5 C#5/0.5 A4/0.5 C#5/0.5 E5/1 A5/1 | G#5/1 B5/1 E5/1 -/1");
    for (const Note& note : tune) {
        if (note.pitch < 0) continue;
        const double start = m.at(note.beat);
        // Measured between two swung times, as multiplying by beat() would be wrong here: half a
        // beat lasts 0.267 s on the beat and 0.133 s off it.
        const double length = m.at(note.beat + note.beats) - start;
        lead(t, harmonica, start, length * 0.85, hz(note.pitch), 0.3f);
    }
    // Two toots of the engine's whistle (a sixth chord) at the top of the loop.
    for (double at : {0.0, m.beat() * 1.5}) {
        // Each toot lasts 0.36 s plus 0.1 s of release, so the first is over before the second
        // starts at 0.6 s.
        for (const char* c : {"A5", "C#6", "F#6"}) {
            lead(t, LeadShape{Wave::Triangle, 4000.0, 0.03, 0.1, 0.8, 0.1, 0.0, 0.0, 0.0}, at,
                 m.beat() * 0.9, hz(noteNumber(c)), 0.08f);
        }
    }
}

}  // namespace

const std::vector<ClipRecipe>& musicRecipes() {
    // Built once, on the first call, so callers can keep the returned reference. The seconds have
    // to come from the same Meter as the function beside them, or the loop point falls off the bar
    // line.
    static const std::vector<ClipRecipe> recipes{
        {"main_menu", kMenu.seconds(), true, 0.7f, mainMenu},
        {"factory_mode", kFactory.seconds(), true, 0.7f, factoryMode},
        {"shipyard_mode", kShipyard.seconds(), true, 0.7f, shipyardMode},
        {"train_mode", kTrain.seconds(), true, 0.7f, trainMode},
    };
    return recipes;
}

}  // namespace engine::synth

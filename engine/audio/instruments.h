#pragma once
// The instruments that effects and music are made of. Each adds one note or hit into a track,
// starting at `start` seconds; gains are relative (the finished clip is scaled to its peak).
#include "engine/audio/synth.h"

namespace engine::synth {

// A struck metal or glass tone with a fading brightness (frequency modulation).
void bell(Track& track, double start, double hz, double decay, float gain, double ratio = 3.5,
          double index = 2.0);
// A plucked string (Karplus-Strong); brightness 0..1 shapes the pluck.
void pluck(Track& track, Noise& noise, double start, double hz, double length, float gain,
           float brightness = 0.5f);
// A soft sustained chord voice: three detuned saws under a lowpass.
void pad(Track& track, double start, double length, double hz, float gain, double cutoff = 1400.0);

struct LeadShape {
    Oscillator::Wave wave = Oscillator::Wave::Saw;
    double cutoff = 2400.0;
    double attack = 0.01;
    double decay = 0.12;
    double sustain = 0.7;
    double release = 0.08;
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    double tremolo = 0.0;  // depth of a 6 Hz loudness wobble (accordion, brass)
};
void lead(Track& track, const LeadShape& shape, double start, double length, double hz, float gain);

void kick(Track& track, double start, float gain);
void snare(Track& track, Noise& noise, double start, float gain, double tone = 190.0);
void hat(Track& track, Noise& noise, double start, float gain, double decay = 0.03);
void clap(Track& track, Noise& noise, double start, float gain);
// A short burst of band-passed noise around hz (shakers, steam, brushes).
void shaker(Track& track, Noise& noise, double start, double length, double hz, float gain);

// A tin can or other thin metal struck once: inharmonic partials that die fast.
void clank(Track& track, Noise& noise, double start, double hz, double decay, float brightness,
           float gain);
// A dull knock with a pitch that drops (wood, cardboard, a heavy body landing).
void thud(Track& track, Noise& noise, double start, double hz, double decay, float gain);
// Band-passed noise whose centre glides from one frequency to another: whooshes and swells.
void whoosh(Track& track, Noise& noise, double start, double length, double fromHz, double toHz,
            double q, float gain, double attackShare = 0.35);
// A tone whose pitch glides (exponentially) from one frequency to another.
void glide(Track& track, Oscillator::Wave wave, double start, double length, double fromHz,
           double toHz, float gain, double attack = 0.003);

}  // namespace engine::synth

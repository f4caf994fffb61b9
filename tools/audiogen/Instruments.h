#pragma once
// The instruments of our songs, synthesised into S3M samples: tuned so that a note plays at
// its true pitch, looped seamlessly where the instrument sustains, decaying to silence where
// it is struck or plucked, with the room it was played in baked into its tail.
#include "S3m.h"

enum class Inst {
    // Forest
    Flute, Ocarina, Marimba, Guitar, Kalimba, PluckBass,
    // Castle
    Organ, Harpsichord, Strings, Brass, Choir, BowedBass, Timpani, Bell,
    // Ice
    Celesta, Glockenspiel, EPiano, Pad, SubBass, Chime,
    // A low, soft bed of detuned reeds under the forest and the sea
    WarmPad,
    // The sea
    Accordion, Fiddle, Mandolin, Whistle,
    // Drums, played at C-4
    Kick, Snare, HatClosed, HatOpen, Shaker, Clap, Tom, Woodblock, Tambourine, Cymbal,
    Triangle, Rim, FrameDrum, SoftKick,
    Count
};

struct InstrumentInfo {
    const char* name;
    bool sustained;  // looped: a note goes on until it is released
    bool drum;       // unpitched: always struck at C-4
    double trim;     // a correction to the measured loudness, where the ear disagrees
    int lowest;      // the MIDI range it sounds good in
    int highest;
};

const InstrumentInfo& InfoOf(Inst instrument);
// `take` 0 is the instrument itself; another take is the same instrument played again, a few
// cents apart and with its partials in other phases, so that two parts doubling each other
// on the left and the right sound wide rather than like one part in the middle.
S3mSample MakeInstrument(Inst instrument, int take = 0);
// The instrument's sample, made once per run.
const S3mSample& InstrumentSample(Inst instrument, int take = 0);
// The volume factor (at most 1) that makes a note of this instrument as loud as a note of any
// other: tuned instruments and drums each to a common loudness, measured through libxmp.
double InstrumentGain(Inst instrument);

// The S3M writer and the song notation of tools/audiogen, checked by reading small modules back
// with the module players: libxmp (the game's song player) and libmodplug (SDL2_mixer's).
#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Measure.h"
#include "Music.h"
#include "Player.h"
#include "S3m.h"

namespace {

constexpr int kRate = 44100;

// A sine of `period` frames a cycle, looped, tuned the way the instruments are.
S3mSample Sine(int period = 64, int cycles = 400) {
    S3mSample s;
    s.name = "sine";
    for (int i = 0; i < period * cycles; ++i) {
        s.pcm.push_back(static_cast<int16_t>(std::lround(20000 * std::sin(2 * M_PI * i / period))));
    }
    s.looped = true;
    s.loopStart = static_cast<uint32_t>(period * 100);
    s.loopEnd = static_cast<uint32_t>(s.pcm.size());
    s.c2spd = static_cast<uint32_t>(std::lround(261.6255653 * period));
    return s;
}

S3mModule OneChannel(const S3mSample& sample) {
    S3mModule m;
    m.title = "test";
    m.channels = 1;
    m.samples.push_back(sample);
    m.patterns.emplace_back();
    m.orders = {0};
    return m;
}

S3mCell Note(int midi, int volume = 64) {
    S3mCell c;
    c.note = S3mNote(midi);
    c.instrument = 1;
    c.volume = static_cast<uint8_t>(volume);
    return c;
}

std::vector<int16_t> Render(const S3mModule& m, ModulePlayer player, double seconds) {
    RenderRequest request;
    request.player = player;
    request.seconds = seconds;
    RenderResult result;
    std::string error;
    EXPECT_TRUE(RenderModule(WriteS3m(m), request, result, error)) << error;
    return result.pcm.samples;
}

// The pitch of the left channel over [from, to) seconds, from its rising zero crossings.
double Frequency(const std::vector<int16_t>& stereo, double from, double to) {
    double first = -1, last = -1;
    int crossings = 0;
    const std::size_t a = static_cast<std::size_t>(from * kRate),
                      b = static_cast<std::size_t>(to * kRate);
    for (std::size_t i = a + 1; i < b && 2 * i < stereo.size(); ++i) {
        const double x0 = stereo[2 * (i - 1)], x1 = stereo[2 * i];
        if (x0 < 0 && x1 >= 0) {
            const double t = (static_cast<double>(i) - 1 + (-x0) / (x1 - x0)) / kRate;
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) / (last - first) : 0;
}

double Rms(const std::vector<int16_t>& stereo, double from, double to) {
    return RmsDb(stereo, static_cast<std::size_t>(from * kRate) * 2,
                 static_cast<std::size_t>(to * kRate) * 2);
}

struct XmpModule {
    explicit XmpModule(const std::vector<uint8_t>& bytes) {
        context = xmp_create_context();
        loaded = xmp_load_module_from_memory(context, const_cast<uint8_t*>(bytes.data()),
                                             static_cast<long>(bytes.size())) == 0;
        if (loaded) xmp_get_module_info(context, &info);
    }
    ~XmpModule() {
        if (loaded) xmp_release_module(context);
        xmp_free_context(context);
    }
    const xmp_event& Event(int pattern, int row, int channel) const {
        const xmp_module* mod = info.mod;
        return mod->xxt[mod->xxp[pattern]->index[channel]]->event[row];
    }
    xmp_context context;
    xmp_module_info info{};
    bool loaded = false;
};

TEST(S3mWriter, PackedCellsReadBackInLibxmp) {
    S3mModule m = OneChannel(Sine());
    m.samples.push_back(Sine(32));
    m.channels = 16;
    S3mPattern& p = m.patterns[0];
    struct Cell {
        int row, channel;
        S3mCell cell;
    };
    S3mCell volumeOnly;
    volumeOnly.volume = 0;  // volume 0 is a volume, not "none"
    S3mCell commandOnly;
    commandOnly.command = CmdVolumeSlide;
    commandOnly.info = 0x0A;
    S3mCell cut;
    cut.note = kNoteCut;
    S3mCell everything = Note(81, 33);
    everything.instrument = 2;
    everything.command = CmdVibrato;
    everything.info = 0x61;
    const Cell cells[] = {
        {0, 0, Note(60)},    {0, 15, Note(24, 1)}, {5, 3, volumeOnly},
        {9, 7, commandOnly}, {10, 7, cut},         {63, 8, everything},
    };
    for (const Cell& c : cells) {
        p.rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.channel)] = c.cell;
    }

    XmpModule x(WriteS3m(m));
    ASSERT_TRUE(x.loaded);
    EXPECT_EQ(x.info.mod->chn, 16);
    for (const Cell& c : cells) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " channel " + std::to_string(c.channel));
        const xmp_event& e = x.Event(0, c.row, c.channel);
        // libxmp counts notes from 1 and volumes from 1, and turns a cut into its key-off.
        const int note = c.cell.note == kNoteCut  ? XMP_KEY_OFF
                         : c.cell.note == kNoNote ? 0
                                                  : MidiOfS3mNote(c.cell.note) + 1;
        EXPECT_EQ(e.note, note);
        EXPECT_EQ(e.ins, c.cell.instrument);
        EXPECT_EQ(e.vol, c.cell.volume == kNoVolume ? 0 : c.cell.volume + 1);
        EXPECT_EQ(e.fxt != 0, c.cell.command != CmdNone);
        if (c.cell.command != CmdNone) {
            EXPECT_EQ(e.fxp, c.cell.info);
        }
    }
    // Every other cell stayed empty.
    int filled = 0;
    for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < 16; ++channel) {
            const xmp_event& e = x.Event(0, row, channel);
            filled += e.note || e.ins || e.vol || e.fxt;
        }
    }
    EXPECT_EQ(filled, 6);
}

TEST(S3mWriter, SamplesKeepTheirDataAndLoop) {
    S3mSample ramp;
    ramp.name = "ramp";
    for (int i = 0; i < 3000; ++i) ramp.pcm.push_back(static_cast<int16_t>(i * 21 - 32000));
    ramp.looped = true;
    ramp.loopStart = 1000;
    ramp.loopEnd = 2500;
    S3mSample oneShot = Sine();
    oneShot.looped = false;
    S3mModule m = OneChannel(ramp);
    m.samples.push_back(oneShot);

    XmpModule x(WriteS3m(m));
    ASSERT_TRUE(x.loaded);
    const xmp_sample& a = x.info.mod->xxs[0];
    EXPECT_EQ(a.len, 3000);
    EXPECT_EQ(a.lps, 1000);
    EXPECT_EQ(a.lpe, 2500);
    EXPECT_TRUE(a.flg & XMP_SAMPLE_16BIT);
    EXPECT_TRUE(a.flg & XMP_SAMPLE_LOOP);
    const auto* data = reinterpret_cast<const int16_t*>(a.data);
    for (int i : {0, 1, 999, 1000, 2999}) {
        EXPECT_EQ(data[i], ramp.pcm[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(x.info.mod->xxs[1].flg & XMP_SAMPLE_LOOP);
}

TEST(S3mWriter, NotesSoundAtTheirPitchInBothPlayers) {
    // libmodplug plays S3M through ST3's whole-number period table, a few cents off true
    // pitch; libxmp computes the pitch itself.
    const struct {
        ModulePlayer player;
        double cents;
    } players[] = {{ModulePlayer::Xmp, 2}, {ModulePlayer::ModPlug, 10}};
    for (int midi : {36, 60, 69, 88}) {
        S3mModule m = OneChannel(Sine(midi < 48 ? 250 : 64));
        m.patterns[0].rows[0][0] = Note(midi);
        for (const auto& p : players) {
            SCOPED_TRACE(std::string(PlayerName(p.player)) + " note " + std::to_string(midi));
            const double hz = Frequency(Render(m, p.player, 1.0), 0.2, 0.9);
            const double expected = 440 * std::pow(2.0, (midi - 69) / 12.0);
            EXPECT_NEAR(1200 * std::log2(hz / expected), 0, p.cents);
        }
    }
}

TEST(S3mWriter, VolumesSlidesAndCutsAsTheArrangerWritesThem) {
    // Row 0: full volume; row 16: half; row 32: a slide down over the row; row 33: a cut.
    S3mModule m = OneChannel(Sine());
    S3mPattern& p = m.patterns[0];
    p.rows[0][0] = Note(72, 64);
    p.rows[16][0] = Note(72, 32);
    p.rows[24][0] = Note(72, 48);
    p.rows[32][0].command = CmdVolumeSlide;
    p.rows[32][0].info = 0x0A;  // 5 ticks of 10: 48 falls to 0 within the row
    p.rows[33][0].note = kNoteCut;
    const double row = 6 * 2.5 / 125;
    for (ModulePlayer player : {ModulePlayer::Xmp, ModulePlayer::ModPlug}) {
        SCOPED_TRACE(PlayerName(player));
        const std::vector<int16_t> pcm = Render(m, player, 40 * row);
        const double full = Rms(pcm, 4 * row, 14 * row);
        const double half = Rms(pcm, 18 * row, 22 * row);
        EXPECT_NEAR(full - half, 6.02, 0.3);
        EXPECT_LT(Rms(pcm, 32.85 * row, 33 * row), full - 30);
        EXPECT_LT(Rms(pcm, 34 * row, 40 * row), -80);
    }
}

TEST(S3mWriter, ASongLastsItsRowsAtItsSpeedAndTempoInBothPlayers) {
    // Three orders of a 48-row pattern (ended by a break) and a 64-row one, at speed 3 and
    // tempo 150 set on the first row; the header says otherwise, the commands win.
    S3mModule m = OneChannel(Sine());
    m.channels = 2;
    m.speed = 6;
    m.tempo = 125;
    m.patterns.resize(2);
    m.patterns[0].rows[0][0] = Note(60);
    m.patterns[0].rows[0][0].command = CmdSpeed;
    m.patterns[0].rows[0][0].info = 3;
    m.patterns[0].rows[0][1].command = CmdTempo;
    m.patterns[0].rows[0][1].info = 150;
    m.patterns[0].rows[47][0].command = CmdBreak;
    m.patterns[1].rows[0][0] = Note(67);
    m.orders = {0, 1, 0};
    const double seconds = (48 + 64 + 48) * 3 * 2.5 / 150;

    for (ModulePlayer player : {ModulePlayer::Xmp, ModulePlayer::ModPlug}) {
        SCOPED_TRACE(PlayerName(player));
        RenderRequest request;
        request.player = player;
        request.seconds = seconds + 3;
        RenderResult result;
        std::string error;
        ASSERT_TRUE(RenderModule(WriteS3m(m), request, result, error)) << error;
        // Back at the start after one pass; libmodplug ends the song and is started again,
        // which it delays by a fade of about a tenth of a second.
        EXPECT_NEAR(result.loopAt, seconds, player == ModulePlayer::Xmp ? 0.03 : 0.15);
        EXPECT_NEAR(result.lengthMs / 1000.0, seconds, 0.6);
    }
}

TEST(S3mWriter, RefusesWhatTheFormatCannotHold) {
    const struct {
        const char* name;
        void (*spoil)(S3mModule&);
    } cases[] = {
        {"seventeen channels", [](S3mModule& m) { m.channels = 17; }},
        {"no orders", [](S3mModule& m) { m.orders.clear(); }},
        {"an order past the patterns", [](S3mModule& m) { m.orders.push_back(1); }},
        {"a loop past the sample", [](S3mModule& m) { m.samples[0].loopEnd = 1 << 20; }},
        {"an empty sample", [](S3mModule& m) { m.samples[0].pcm.clear(); }},
        {"a volume over 64", [](S3mModule& m) { m.patterns[0].rows[0][0].volume = 65; }},
        {"a note byte with semitone 12",
         [](S3mModule& m) { m.patterns[0].rows[0][0].note = 0x4C; }},
        {"an instrument that is not there",
         [](S3mModule& m) { m.patterns[0].rows[0][0].instrument = 2; }},
        {"a note on a channel not in use",
         [](S3mModule& m) { m.patterns[0].rows[0][3] = Note(60); }},
        {"a pan out of range", [](S3mModule& m) { m.pans = {16}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        S3mModule m = OneChannel(Sine());
        m.patterns[0].rows[0][0] = Note(60);
        EXPECT_NO_THROW(WriteS3m(m));
        c.spoil(m);
        EXPECT_THROW(WriteS3m(m), std::invalid_argument);
    }
    EXPECT_THROW(S3mNote(11), std::invalid_argument);
    EXPECT_THROW(S3mNote(108), std::invalid_argument);
}

// ---- the notation the songs are written in ----

std::vector<int> Tones(const Chord& c) { return c.tones; }

TEST(SongNotation, ChordsTakeTheirQualityFromTheScale) {
    const Key cMajor{60, kMajor};
    const Key aMinor{57, kHarmonicMinor};
    const struct {
        const Key* key;
        const char* text;
        std::vector<int> tones;  // pitch classes from the root up
    } cases[] = {
        {&cMajor, "I", {0, 4, 7}},    {&cMajor, "ii", {2, 5, 9}},    {&cMajor, "V7", {7, 11, 2, 5}},
        {&cMajor, "vii", {11, 2, 5}}, {&cMajor, "bVII", {10, 2, 5}}, {&cMajor, "IVsus", {5, 10, 0}},
        {&aMinor, "i", {9, 0, 4}},    {&aMinor, "V", {4, 8, 11}},  // the raised seventh makes it
                                                                   // major
        {&aMinor, "bII", {10, 2, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<Chord> chords = ParseChords(*c.key, std::string(c.text) + ":16");
        ASSERT_EQ(chords.size(), 1u);
        EXPECT_EQ(Tones(chords[0]), c.tones);
        EXPECT_EQ(chords[0].root, c.tones[0]);
    }
    // Lengths carry on, rows add up.
    const std::vector<Chord> run = ParseChords(cMajor, "I:8 IV V:16 I");
    ASSERT_EQ(run.size(), 4u);
    EXPECT_EQ(run[1].row, 8);
    EXPECT_EQ(run[1].length, 8);
    EXPECT_EQ(run[3].row, 32);
    EXPECT_EQ(RowsOf(run), 48);
    EXPECT_THROW(ParseChords(cMajor, "I:16 X:16"), std::invalid_argument);
}

TEST(SongNotation, MelodiesLandOnTheirRowsAndFillTheirBars) {
    const Key d{62, kDorian};
    Part part;
    const int rows =
        AddMelody(part, d, 16, 12, "5:4 1':2 3,:6 | r:4 7b:2 _:2 2#:4", Inst::Flute, 1.0);
    EXPECT_EQ(rows, 24);
    ASSERT_EQ(part.notes.size(), 5u);
    const struct {
        int row, length, midi;
    } expected[] = {{16, 4, 69}, {20, 2, 74}, {22, 6, 53}, {32, 4, 71}, {36, 4, 65}};
    for (std::size_t i = 0; i < part.notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(part.notes[i].row, expected[i].row);
        EXPECT_EQ(part.notes[i].length, expected[i].length);
        EXPECT_EQ(part.notes[i].midi, expected[i].midi);
    }
    // The first beat leans more than an off-beat.
    EXPECT_GT(part.notes[0].velocity, part.notes[1].velocity);

    const char* broken[] = {"5:4 | 3:12", "5:4 3:4", "_:4 5:12", "8:12", "5:0 5:12", "5:x"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        Part p;
        EXPECT_THROW(AddMelody(p, d, 0, 12, text, Inst::Flute, 1.0), std::invalid_argument);
    }
}

TEST(SongArranger, SustainedNotesAreReleasedAndLongOnesGetVibrato) {
    Song song;
    song.title = "test";
    song.rows = 64;
    Part lead;
    lead.name = "lead";
    lead.vibrato = true;
    lead.notes = {{0, 16, 72, 1.0, Inst::Flute},
                  {16, 4, 74, 1.0, Inst::Flute},
                  {24, 8, 76, 1.0, Inst::Marimba},
                  {48, 16, 72, 1.0, Inst::Flute}};
    Part drums;
    drums.name = "drums";
    drums.notes = {{0, 1, 60, 1.0, Inst::Kick}, {8, 1, 60, 1.0, Inst::Kick}};
    drums.notes[1].delay = 3;
    song.parts = {lead, drums};
    const S3mModule m = Arrange(song);
    ASSERT_EQ(m.patterns.size(), 1u);
    const auto& rows = m.patterns[0].rows;
    // Speed and tempo are set on the first row.
    int speed = 0, tempo = 0;
    for (const S3mCell& c : rows[0]) {
        speed += c.command == CmdSpeed;
        tempo += c.command == CmdTempo;
    }
    EXPECT_EQ(speed, 1);
    EXPECT_EQ(tempo, 1);
    // The flute note of 16 rows runs straight into the next: vibrato, no release.
    EXPECT_EQ(rows[8][0].command, CmdVibrato);
    EXPECT_EQ(rows[16][0].note, S3mNote(74));
    // The four-row flute note is followed by a gap: it dies away over the next two rows and
    // is cut.
    EXPECT_EQ(rows[19][0].command, CmdNone);
    EXPECT_EQ(rows[20][0].command, CmdVolumeSlide);
    EXPECT_EQ(rows[21][0].command, CmdVolumeSlide);
    EXPECT_EQ(rows[22][0].note, kNoteCut);
    // A marimba rings out by itself.
    EXPECT_EQ(rows[32][0].note, kNoNote);
    // The last flute note reaches the end of the song and the next pass begins with a note
    // of its own on that channel: it rings on into it, unfaded.
    EXPECT_NE(rows[63][0].command, CmdVolumeSlide);
    EXPECT_EQ(rows[0][0].note, S3mNote(72));
    // A delayed note waits its ticks.
    EXPECT_EQ(rows[8][1].command, CmdSpecial);
    EXPECT_EQ(rows[8][1].info, 0xD3);
    // Volumes follow each instrument's measured gain, never above 64.
    EXPECT_LE(rows[0][0].volume, 64);
    EXPECT_GT(rows[0][1].volume, 0);
    EXPECT_EQ(m.samples.size(), 3u);  // flute, marimba, kick: in order of first use
}

TEST(SongArranger, ALoopPastTheIntroJumpsBackFromTheLastRow) {
    // Two patterns of 64 rows; the loop starts at the second. The pad held to the end fades
    // and stops at the loop, where its part has no note; the lead rings on into its own.
    Song song;
    song.title = "test";
    song.rows = 128;
    song.loopRow = 64;
    Part lead;
    lead.name = "lead";
    lead.notes = {{0, 64, 72, 1.0, Inst::Flute}, {64, 64, 74, 1.0, Inst::Flute}};
    Part pad;
    pad.name = "pad";
    pad.notes = {{0, 32, 60, 1.0, Inst::Strings}, {96, 32, 60, 1.0, Inst::Strings}};
    song.parts = {lead, pad};
    const S3mModule m = Arrange(song);
    ASSERT_EQ(m.orders.size(), 2u);
    const auto& last = m.patterns[m.orders[1]].rows;
    int jumps = 0;
    for (int c = 0; c < m.channels; ++c) {
        if (last[63][static_cast<std::size_t>(c)].command == CmdJump) {
            ++jumps;
            EXPECT_EQ(last[63][static_cast<std::size_t>(c)].info, 1);
        }
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_NE(last[63][0].command, CmdVolumeSlide);
    EXPECT_EQ(last[63][1].command, CmdVolumeSlide);
    EXPECT_EQ(last[0][1].note, kNoteCut);
    // Played, the song goes back to where the loop starts.
    RenderRequest request;
    request.seconds = 40;
    RenderResult result;
    std::string error;
    ASSERT_TRUE(RenderModule(WriteS3m(m), request, result, error)) << error;
    const double pattern = 64 * 6 * 2.5 / 125;
    EXPECT_NEAR(result.loopAt, 2 * pattern, 0.03);
    EXPECT_NEAR(result.loopTo, pattern, 0.03);
    // A loop row that does not start a pattern is refused.
    song.loopRow = 16;
    EXPECT_THROW(Arrange(song), std::invalid_argument);
}

// ---- the meter the songs and effects are held to ----

Stereo Tone(double hz, double db, double seconds, int rate = 48000, double phase = 0) {
    Stereo s;
    s.rate = rate;
    const double amplitude = std::pow(10.0, db / 20);
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i) {
        const float v = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / rate + phase));
        s.left.push_back(v);
        s.right.push_back(v);
    }
    return s;
}

TEST(Meter, ReadsAsLoudnessMetersDo) {
    // A 997 Hz tone at -20 dBFS in both channels reads -20 LUFS (BS.1770's calibration).
    const Stereo tone = Tone(997, -20, 10);
    EXPECT_NEAR(IntegratedLufs(tone), -20, 0.05);
    EXPECT_NEAR(MaxMomentaryLufs(tone), -20, 0.05);
    // Ten seconds at -20 and ten at -30: a range of 10 LU, and an integrated loudness of their
    // mean power (the quiet half lies within 10 LU of it, inside the relative gate).
    Stereo steps = tone;
    const Stereo quiet = Tone(997, -30, 10);
    steps.left.insert(steps.left.end(), quiet.left.begin(), quiet.left.end());
    steps.right.insert(steps.right.end(), quiet.right.begin(), quiet.right.end());
    EXPECT_NEAR(LoudnessRangeLu(steps), 10, 0.2);
    EXPECT_NEAR(IntegratedLufs(steps), -20 + 10 * std::log10(0.55), 0.05);
    // A tone at a quarter of the rate sampled 45 degrees off its crests: the samples reach
    // -3 dB, the wave itself full scale.
    EXPECT_NEAR(TruePeakDb(Tone(12000, 0, 1, 48000, M_PI / 4)), 0, 0.3);
}

TEST(Meter, SpectrumStereoAndDips) {
    Stereo tone = Tone(300, -10, 5, 44100);
    const Spectrum spectrum = LongTermSpectrum(tone);
    EXPECT_NEAR(spectrum.Share(100, 500), 1, 0.001);
    EXPECT_NEAR(spectrum.CentroidHz(), 300, 5);
    EXPECT_NEAR(Correlation(tone), 1, 1e-6);
    for (float& v : tone.right) v = -v;
    EXPECT_NEAR(Correlation(tone), -1, 1e-6);
    // 30 ms of silence five seconds into a steady tone: a dip there, none elsewhere.
    Stereo gap = Tone(440, -10, 10, 44100);
    for (int i = 5 * 44100; i < 5 * 44100 + 1323; ++i) gap.left[i] = gap.right[i] = 0;
    const LoopDip at = MeasureLoopDip(gap, 5.0);
    EXPECT_LT(at.atLoop, -60);
    EXPECT_GT(at.elsewhere, -1);
    const LoopDip away = MeasureLoopDip(gap, 7.0);
    EXPECT_GT(away.atLoop, -1);
    EXPECT_LT(away.elsewhere, -60);
}

}  // namespace

"""Sound effects and music, synthesised with numpy and written as WAV, then encoded to MP3
(lame) or Ogg Vorbis (oggenc, with a fixed stream serial) where the name asks for it.

Music is written so that it loops without a click: every tune is a whole number of bars,
and the tails of notes that ring past the end are folded back onto the start, so the
last sample leads into the first as the next sample of the same piece would. The MP3
tune also ends on a bar of rest, as MP3 decoders may pad the end with silence."""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 22050


def _write_wav(path, samples, rate=RATE):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = np.clip(samples, -1.0, 1.0)
    pcm = (data * 32000).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(pcm.tobytes())


def _encode(samples, path, serial):
    """Writes samples at path in the format its extension names."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    extension = os.path.splitext(path)[1].lower()
    if extension == ".wav":
        _write_wav(path, samples)
        return
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "in.wav")
        _write_wav(source, samples)
        if extension == ".mp3":
            command = ["lame", "--quiet", "-b", "96", "--resample", "22.05", source, path]
        elif extension == ".ogg":
            command = ["oggenc", "--quiet", "--serial", str(serial), "-q", "3", "-o", path, source]
        else:
            raise ValueError("no encoder for " + path)
        subprocess.run(command, check=True)


def _t(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def _envelope(length, attack, decay):
    t = np.arange(length) / RATE
    return np.minimum(1.0, t / max(attack, 1e-4)) * np.exp(-t / decay)


def _noise(seconds, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(seconds * RATE))


def _lowpass(signal, amount):
    """A one-pole low-pass filter; amount 0..1, larger is darker."""
    out = np.empty_like(signal)
    value = 0.0
    for i, x in enumerate(signal):
        value += (1 - amount) * (x - value)
        out[i] = value
    return out


def _tone(freq, seconds, decay, harmonics=(1.0, 0.3, 0.1), attack=0.005):
    t = _t(seconds)
    wave_ = sum(a * np.sin(2 * np.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
    return wave_ * _envelope(len(t), attack, decay)


def _mix(length_seconds, parts):
    out = np.zeros(int(length_seconds * RATE))
    for offset, signal in parts:
        start = int(offset * RATE)
        end = min(len(out), start + len(signal))
        out[start:end] += signal[: end - start]
    return out


def _normal(signal, peak=0.8):
    top = np.max(np.abs(signal))
    return signal if top == 0 else signal * (peak / top)


# --- effects ---------------------------------------------------------------------------

def door(opening, heavy):
    """A latch click, the swing (a low rumble of filtered noise) and, closing, a thud."""
    length = 0.7
    noise = _lowpass(_noise(length, 11 if opening else 12), 0.93)
    swing = noise * _envelope(len(noise), 0.08, 0.25) * (0.6 if opening else 0.4)
    click = _noise(0.03, 13) * np.exp(-_t(0.03) / 0.006)
    parts = [(0.0, click * 0.6), (0.02, swing)]
    if not opening:
        thud = _tone(70 if heavy else 110, 0.4, 0.08, (1.0, 0.5, 0.2))
        parts.append((0.35, thud * 0.9))
        parts.append((0.36, click * 0.5))
    return _normal(_mix(length, parts))


def coin():
    parts = []
    for i, f in enumerate((1568, 2093, 2637)):
        parts.append((i * 0.07, _tone(f, 0.5, 0.15, (1.0, 0.4, 0.2))))
    return _normal(_mix(0.7, parts))


def glass():
    parts = []
    rng = np.random.default_rng(21)
    for i in range(14):
        f = float(rng.uniform(2500, 6000))
        parts.append((float(rng.uniform(0, 0.25)), _tone(f, 0.3, 0.05, (1.0, 0.2)) * float(rng.uniform(0.3, 1))))
    crash = _noise(0.4, 22) * np.exp(-_t(0.4) / 0.07)
    parts.append((0.0, crash))
    return _normal(_mix(0.7, parts))


def page():
    noise = _noise(0.45, 31)
    shaped = noise * np.sin(np.pi * np.linspace(0, 1, len(noise))) ** 2
    return _normal(shaped - _lowpass(shaped, 0.6))


def tear():
    noise = _noise(0.6, 41)
    grains = (np.random.default_rng(42).uniform(0, 1, len(noise)) > 0.6).astype(float)
    signal = noise * grains * _envelope(len(noise), 0.05, 0.3)
    return _normal(signal - _lowpass(signal, 0.5))


def clock():
    """A pendulum clock: two strikes of a warm bell with a tick before each."""
    parts = []
    for i in range(2):
        parts.append((i * 0.9, _noise(0.02, 51 + i) * 0.4))
        parts.append((i * 0.9 + 0.05, _tone(523.25, 1.6, 0.6, (1.0, 0.6, 0.35, 0.2, 0.1))))
        parts.append((i * 0.9 + 0.05, _tone(1318.5, 1.2, 0.3) * 0.2))
    return _normal(_mix(2.6, parts))


def jar():
    """A short wooden tick of the roulette's hand against a peg."""
    tick = _tone(1900, 0.08, 0.012, (1.0, 0.5)) + _noise(0.08, 61) * np.exp(-_t(0.08) / 0.004) * 0.5
    return _normal(tick)


def dice():
    """Dice rattling in a cup and landing on the table."""
    parts = []
    rng = np.random.default_rng(71)
    for i in range(16):
        at = i * 0.045 + float(rng.uniform(0, 0.02))
        clack = _tone(float(rng.uniform(1500, 2600)), 0.05, 0.01, (1.0, 0.4)) * float(rng.uniform(0.3, 0.8))
        parts.append((at, clack))
    parts.append((0.8, _tone(180, 0.3, 0.05, (1.0, 0.3)) * 0.7))
    parts.append((0.95, _tone(2000, 0.06, 0.01) * 0.5))
    return _normal(_mix(1.3, parts))


def footsteps():
    parts = []
    for i in range(6):
        step = _lowpass(_noise(0.12, 81 + i), 0.8) * np.exp(-_t(0.12) / 0.03)
        parts.append((i * 0.42, step * (0.8 if i % 2 else 1.0)))
    return _normal(_mix(2.6, parts))


def chime():
    """A four-note school chime."""
    notes = [659.25, 523.25, 587.33, 392.0]
    parts = [(i * 0.6, _tone(f, 2.0, 0.8, (1.0, 0.4, 0.25, 0.1))) for i, f in enumerate(notes)]
    return _normal(_mix(4.4, parts))


def knock():
    parts = []
    for i, at in enumerate((0.0, 0.22, 0.44)):
        hit = _tone(160, 0.15, 0.03, (1.0, 0.6, 0.3)) + _lowpass(_noise(0.15, 91 + i), 0.7) * np.exp(-_t(0.15) / 0.01)
        parts.append((at, hit))
    return _normal(_mix(0.8, parts))


def applause():
    rng = np.random.default_rng(101)
    length = 3.0
    parts = []
    for i in range(260):
        at = float(rng.uniform(0, length - 0.1))
        clap = _noise(0.04, 200 + i) * np.exp(-_t(0.04) / 0.008) * float(rng.uniform(0.3, 1))
        parts.append((at, clap))
    signal = _mix(length, parts)
    return _normal(signal * np.minimum(1, np.minimum(_t(length) / 0.3, (length - _t(length)) / 0.8)))


def rain():
    """Steady rain, made periodic so that it loops: the last second is cross-faded into
    the first."""
    length, fade = 6.0, 1.0
    body = _lowpass(_noise(length + fade, 111), 0.55)
    drops = []
    rng = np.random.default_rng(112)
    for i in range(90):
        drops.append((float(rng.uniform(0, length + fade - 0.05)),
                      _tone(float(rng.uniform(1800, 3500)), 0.05, 0.008) * float(rng.uniform(0.1, 0.4))))
    signal = body * 0.5 + _mix(length + fade, drops)
    n, f = int(length * RATE), int(fade * RATE)
    ramp = np.linspace(0, 1, f)
    looped = signal[:n].copy()
    looped[:f] = signal[:f] * ramp + signal[n:n + f] * (1 - ramp)
    return _normal(looped, 0.6)


def heartbeat():
    parts = []
    for i in range(3):
        at = i * 0.85
        parts.append((at, _tone(55, 0.25, 0.06, (1.0, 0.5))))
        parts.append((at + 0.22, _tone(48, 0.25, 0.07, (1.0, 0.5)) * 0.7))
    return _normal(_mix(2.6, parts))


def phone():
    """A phone ringing twice."""
    t = _t(0.9)
    ring = (np.sin(2 * np.pi * 880 * t) + np.sin(2 * np.pi * 1100 * t)) * (np.sin(2 * np.pi * 20 * t) > 0)
    ring *= np.minimum(1, np.minimum(t / 0.01, (0.9 - t) / 0.02))
    return _normal(_mix(3.2, [(0.0, ring), (1.6, ring)]), 0.6)


# (path under sound/, maker, serial for Ogg)
EFFECTS = [
    ("ドア関係（音人）/sei_ge_doa_tuyoku_op01.mp3", lambda: door(True, True)),
    ("ドア関係（音人）/sei_ge_doa_tuyoku_cl01.mp3", lambda: door(False, True)),
    ("ドア関係（音人）/sei_ge_door_cl01.mp3", lambda: door(False, False)),
    ("A5_09284（コインが出る）.WAV", coin),
    ("A5_09285（割れるガラス瓶）.wav", glass),
    ("A5_05168（ページをめくる）.WAV", page),
    ("A5_05170（やぶれる）.WAV", tear),
    ("A5_08234（柱時計：加工）.wav", clock),
    ("putting_a_jar（ソラト／瓶）.mp3", jar),
    ("DiceB11(WEB WAVE LIB 音と声のonline素材集).wav", dice),
    ("footsteps.wav", footsteps),
    ("chime.wav", chime),
    ("knock.wav", knock),
    ("applause.wav", applause),
    ("rain.ogg", rain),
    ("heartbeat.wav", heartbeat),
    ("phone.mp3", phone),
]


# --- music -----------------------------------------------------------------------------

def _midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def _voice(kind, freq, seconds):
    if kind == "piano":
        return _tone(freq, seconds + 1.5, 0.9, (1.0, 0.45, 0.2, 0.08), attack=0.004)
    if kind == "pad":
        t = _t(seconds + 1.0)
        env = np.minimum(1, t / 0.4) * np.clip((seconds + 1.0 - t) / 1.0, 0, 1)
        vibrato = 1 + 0.003 * np.sin(2 * np.pi * 5 * t)
        phase = 2 * np.pi * freq * np.cumsum(vibrato) / RATE
        return (np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.15 * np.sin(3 * phase)) * env * 0.35
    if kind == "bass":
        return _tone(freq, seconds + 0.5, 0.6, (1.0, 0.5, 0.15), attack=0.01) * 0.8
    if kind == "pluck":
        return _tone(freq, seconds + 0.6, 0.25, (1.0, 0.6, 0.3, 0.15), attack=0.002) * 0.7
    if kind == "bell":
        return _tone(freq, seconds + 2.0, 1.2, (1.0, 0.0, 0.4, 0.0, 0.2), attack=0.002) * 0.5
    raise ValueError(kind)


# Tunes: tempo, bars, beats per bar, chord progression (root notes and chord shapes per
# bar), melody pattern (scale steps per beat, None = rest), instruments.
MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]

TUNES = {
    "lab_days.ogg": dict(tempo=92, beats=4, key=60, scale=MAJOR,
                         chords=[0, 5, 3, 4, 0, 5, 1, 4], lead="piano", comp="pad", seed=1),
    "board_game.ogg": dict(tempo=112, beats=4, key=62, scale=MAJOR,
                           chords=[0, 3, 4, 0, 5, 3, 1, 4], lead="pluck", comp="pad", seed=2),
    "shadow.ogg": dict(tempo=76, beats=4, key=57, scale=MINOR,
                       chords=[0, 5, 3, 4, 0, 5, 6, 4], lead="bell", comp="pad", seed=3),
    "evening.mp3": dict(tempo=70, beats=4, key=55, scale=MAJOR,
                        chords=[0, 3, 5, 4, 0, 3, 1, 4], lead="piano", comp="pad", seed=4),
    "farewell.ogg": dict(tempo=66, beats=3, key=60, scale=MAJOR,
                         chords=[0, 4, 5, 3, 0, 4, 3, 4], lead="piano", comp="pad", seed=5),
}


def _degree(tune, step, octave=0):
    scale = tune["scale"]
    return tune["key"] + scale[step % 7] + 12 * (step // 7 + octave)


def compose(tune, loop_rest):
    """One loop of a tune, at least a minute long, as samples."""
    beat = 60.0 / tune["tempo"]
    bar = beat * tune["beats"]
    chords = tune["chords"]
    bars = len(chords)
    while bars * bar < 62:
        bars += len(chords)
    total = bars * bar
    length = int(round(total * RATE))
    out = np.zeros(length + int(4 * RATE))
    rng = np.random.default_rng(tune["seed"])
    # a melody motif per chord, varied every pass
    motif = [int(rng.integers(0, 5)) for _ in range(tune["beats"] * 2)]
    for index in range(bars):
        chord = chords[index % len(chords)]
        start = index * bar
        last = loop_rest and index == bars - 1
        if last:
            continue
        for k, step in enumerate((0, 2, 4)):
            freq = _midi(_degree(tune, chord + step, -1))
            note = _voice(tune["comp"], freq, bar)
            at = int(start * RATE)
            out[at:at + len(note)] += note * 0.5
        bass = _voice("bass", _midi(_degree(tune, chord, -2)), bar * 0.9)
        at = int(start * RATE)
        out[at:at + len(bass)] += bass * 0.6
        variation = (index // len(chords)) % 3
        for half in range(tune["beats"] * 2):
            if (half + variation) % 5 == 4:
                continue
            if half % 2 == 1 and rng.uniform() < 0.55:
                continue
            step = chord + [0, 2, 4, 7][motif[half] % 4] + (variation - 1) * (half % 3 == 0)
            freq = _midi(_degree(tune, step, 1))
            note = _voice(tune["lead"], freq, beat * 0.5) * 0.45
            at = int((start + half * beat / 2) * RATE)
            out[at:at + len(note)] += note
    # fold what rings past the end back onto the start: the loop is seamless
    tail = out[length:]
    out = out[:length]
    out[: len(tail)] += tail
    if loop_rest:
        # the last bar is silent, so any padding an MP3 decoder adds meets silence
        fade = int(bar * RATE)
        out[-fade:] *= np.linspace(1, 0, fade) ** 2
    return _normal(out, 0.7)


def write_all(root):
    for serial, (name, make) in enumerate(EFFECTS, start=1000):
        _encode(make(), os.path.join(root, "sound", *name.split("/")), serial)
    for serial, (name, tune) in enumerate(TUNES.items(), start=2000):
        samples = compose(tune, loop_rest=name.endswith(".mp3"))
        _encode(samples, os.path.join(root, "bgm", name), serial)

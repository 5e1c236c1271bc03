"""Small synthesis toolkit on numpy: oscillators, envelopes, noise shaping, formants.

Everything works on mono float64 arrays at RATE. Filtering of noise is done in the
frequency domain: for a loop that is circular by nature, which is exactly what makes the
loop seamless; one-shots are zero-padded first so nothing wraps.
"""
import numpy as np

RATE = 44100


def seconds(n):
    return n / RATE


def samples(sec):
    return int(round(sec * RATE))


def timeline(sec_or_n):
    n = sec_or_n if isinstance(sec_or_n, int) else samples(sec_or_n)
    return np.arange(n) / RATE


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def phase_of(freq):
    """Running phase (radians) of a frequency that may change per sample."""
    freq = np.asarray(freq, dtype=float)
    return 2 * np.pi * np.cumsum(freq) / RATE


def exp_decay(n, tau, attack=0.002):
    t = np.arange(n) / RATE
    env = np.exp(-t / tau)
    a = max(1, samples(attack))
    env[:a] *= np.linspace(0.0, 1.0, a)
    return env


def adsr(n, attack, decay, sustain, release):
    """Envelope of n samples: attack, decay to sustain level, release over the last part."""
    env = np.full(n, float(sustain))
    a, d, r = samples(attack), samples(decay), samples(release)
    a = min(a, n)
    env[:a] = np.linspace(0, 1, a, endpoint=False)
    d_end = min(n, a + d)
    if d_end > a:
        env[a:d_end] = np.linspace(1, sustain, d_end - a, endpoint=False)
    r = min(r, n)
    if r > 0:
        env[n - r:] *= np.linspace(1, 0, r)
    return env


def fades(x, fade_in=0.003, fade_out=0.01):
    x = x.copy()
    a, b = samples(fade_in), samples(fade_out)
    if a > 0:
        x[:a] *= np.linspace(0, 1, a)
    if b > 0:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def noise(n, rng):
    return rng.standard_normal(n)


def shape_spectrum(x, gain_of_hz, circular=False):
    """Filter x by a zero-phase magnitude response given as a function of frequency (Hz).

    circular=True keeps the length and treats x as one period of a loop; otherwise x is
    padded so the filter's ringing never wraps onto the start."""
    n = len(x)
    m = n if circular else 1 << int(np.ceil(np.log2(n + samples(0.05))))
    spectrum = np.fft.rfft(x, m)
    f = np.fft.rfftfreq(m, 1.0 / RATE)
    spectrum *= gain_of_hz(f)
    return np.fft.irfft(spectrum, m)[:n]


def band(lo, hi, slope=2.0):
    """Smooth band-pass response from lo to hi Hz (Butterworth-like skirts)."""
    def g(f):
        f = np.maximum(f, 1e-3)
        hp = 1.0 / np.sqrt(1.0 + (lo / f) ** (2 * slope)) if lo > 0 else 1.0
        lp = 1.0 / np.sqrt(1.0 + (f / hi) ** (2 * slope)) if hi > 0 else 1.0
        return hp * lp
    return g


def peak(fc, width, gain=1.0):
    """One resonance (Gaussian in log frequency) centred at fc with a width in octaves."""
    def g(f):
        f = np.maximum(f, 1e-3)
        return gain * np.exp(-0.5 * (np.log2(f / fc) / width) ** 2)
    return g


def sum_responses(*gs):
    return lambda f: sum(g(f) for g in gs)


def pink(n, rng, circular=False):
    return shape_spectrum(noise(n, rng), lambda f: 1.0 / np.sqrt(np.maximum(f, 20.0)), circular)


def harmonic_voice(f0, formants, max_hz=9000.0, tilt=1.0, jitter=None):
    """Additive source of harmonics of f0 (array per sample), each weighted by the formant
    response at its own frequency, so the spectral envelope stays put while the pitch glides.

    formants: function Hz -> gain. tilt: harmonic k starts at amplitude 1/k**tilt."""
    f0 = np.asarray(f0, dtype=float)
    ph = phase_of(f0)
    out = np.zeros_like(f0)
    kmax = int(max_hz / max(20.0, f0.min()))
    for k in range(1, kmax + 1):
        fk = k * f0
        amp = formants(fk) / (k ** tilt)
        amp = np.where(fk < min(max_hz, RATE / 2 - 500), amp, 0.0)
        out += amp * np.sin(k * ph + (jitter[k % len(jitter)] if jitter is not None else 0.0))
    return out


def place(dest, src, start):
    """Add src into dest at sample start, cutting what does not fit."""
    if start >= len(dest):
        return
    end = min(len(dest), start + len(src))
    dest[start:end] += src[:end - start]


def normalize(x, peak_db=-3.0):
    p = np.max(np.abs(x))
    if p <= 0:
        return x
    return x * (10 ** (peak_db / 20.0) / p)


def circular_reverb(x, rng, seconds_=1.4, wet=0.25, lo=300.0, hi=6000.0):
    """Reverb by circular convolution with a decaying noise tail: for loops, the tail of the
    end rings on into the start, as it would in a loop played forever."""
    n = len(x)
    ir_n = samples(seconds_)
    ir = noise(ir_n, rng) * np.exp(-np.arange(ir_n) / RATE / (seconds_ / 6.9))
    ir = shape_spectrum(ir, band(lo, hi))
    ir /= np.sqrt(np.sum(ir ** 2))
    h = np.zeros(n)
    h[:ir_n] = ir
    wet_sig = np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(h), n)
    return x + wet * wet_sig


def linear_reverb(x, rng, seconds_=0.6, wet=0.15, lo=300.0, hi=7000.0):
    """Light room for one-shots; the output is longer by the tail."""
    ir_n = samples(seconds_)
    ir = noise(ir_n, rng) * np.exp(-np.arange(ir_n) / RATE / (seconds_ / 6.9))
    ir = shape_spectrum(ir, band(lo, hi))
    ir /= np.sqrt(np.sum(ir ** 2))
    m = 1 << int(np.ceil(np.log2(len(x) + ir_n)))
    wet_sig = np.fft.irfft(np.fft.rfft(x, m) * np.fft.rfft(ir, m), m)[:len(x) + ir_n]
    out = np.zeros(len(x) + ir_n)
    out[:len(x)] += x
    return out + wet * wet_sig


def trim_tail(x, threshold_db=-60.0, keep=0.02):
    """Cut trailing near-silence (relative to the peak), keeping a short pad."""
    thr = np.max(np.abs(x)) * 10 ** (threshold_db / 20.0)
    idx = np.nonzero(np.abs(x) > thr)[0]
    if len(idx) == 0:
        return x
    end = min(len(x), idx[-1] + samples(keep))
    return fades(x[:end], 0.0, min(0.02, keep))


def tv_filter(x, gain_fn, frame=2048):
    """Time-varying zero-phase filter: gain_fn(freq_hz, time_s) is applied frame by frame
    (Hann windows at half overlap, zero-padded to twice the frame so ringing never wraps)."""
    hop = frame // 2
    half = frame // 2
    win = 0.5 - 0.5 * np.cos(2 * np.pi * np.arange(frame) / frame)
    n = len(x)
    padded = np.concatenate([np.zeros(frame), x, np.zeros(2 * frame)])
    out = np.zeros(len(padded) + 2 * frame)
    f = np.fft.rfftfreq(2 * frame, 1.0 / RATE)
    for start in range(0, len(padded) - frame, hop):
        seg = padded[start:start + frame] * win
        t = (start + half - frame) / RATE
        y = np.fft.irfft(np.fft.rfft(seg, 2 * frame) * gain_fn(f, t), 2 * frame)
        # Zero-phase response: what rings before the frame comes out at the end of y.
        out[start:start + frame + half] += y[:frame + half]
        if start >= half:
            out[start - half:start] += y[frame + half:]
    return out[frame:frame + n]

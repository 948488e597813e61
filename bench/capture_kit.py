"""What the scripts that measure the mixer's captures share (bench/voice_mix.py,
bench/crash_peaks.py): running a capture program (bench/mixer_capture.h) into a
folder, reading the WAV files it leaves there, and levels in dBFS."""
import math
import subprocess
import sys
import wave
from array import array

RATE = 44100  # the mixer's frames per second


def run_capture(program, game, out, *flags):
    """Runs PROGRAM GAME OUT FLAGS..., which writes its captures into OUT; returns what
    it printed (its stderr is the disk driver's chatter, kept out of the figures)."""
    return subprocess.run([program, game, out, *flags], check=True, capture_output=True, text=True).stdout


def read_wav(path):
    """The capture's samples, left and right interleaved."""
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 2, path
        samples = array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def dbfs(level):
    """A peak or an RMS in dB of full scale; silence is -inf."""
    return 20 * math.log10(level / 32768) if level > 0 else float("-inf")

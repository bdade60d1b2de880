# SPDX-License-Identifier: MIT
"""A spectrogram of a long signal with Dask: its frames chunked across a
dask.distributed LocalCluster of two worker processes, each chunk
transformed by fftdemo.rfft there, give exactly the bits of fftdemo.rfft of
all the frames in this one process.

    PYTHONPATH=build/python python3 examples/dask_spectrogram.py
"""
import sys

import dask.array
import numpy
from dask.distributed import Client, LocalCluster

import fftdemo


def main():
    if len(sys.argv) > 1:
        print(__doc__.strip())
        return 0 if sys.argv[1] in ("-h", "--help") else 2
    rate, seconds, frame, hop = 8000, 60, 512, 128
    t = numpy.arange(rate * seconds) / rate
    signal = numpy.sin(2 * numpy.pi * (300 + 40 * t) * t) + 0.1 * numpy.cos(2 * numpy.pi * 1234 * t)
    frames = numpy.lib.stride_tricks.sliding_window_view(signal, frame)[::hop] * numpy.hanning(frame)

    rfft = dask.array.fft.fft_wrap(fftdemo.rfft)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster):
        chunked = dask.array.from_array(frames, chunks=(512, frame))
        spectrogram = rfft(chunked, axis=-1).compute()

    alone = fftdemo.rfft(frames, axis=-1)
    print(f"{frames.shape[0]} frames of {frame} samples, in {chunked.numblocks[0]} chunks on 2 worker processes")
    print("the bits of one process:", "yes" if spectrogram.tobytes() == alone.tobytes() else "NO")
    return 0 if spectrogram.tobytes() == alone.tobytes() else 1


if __name__ == "__main__":
    sys.exit(main())

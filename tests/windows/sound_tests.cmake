# Tests under Wine of the sound on Windows: the wave-out device, its clock and its failures.

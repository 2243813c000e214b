// Nothing of the simulator's sound waits for another part.

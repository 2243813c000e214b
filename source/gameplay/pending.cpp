// Nothing of the gameplay grid or the dynamic ground objects waits for another part.

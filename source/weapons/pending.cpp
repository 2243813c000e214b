// Nothing of the weapons waits for another part.

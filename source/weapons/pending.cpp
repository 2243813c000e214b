// Nothing of the player's weapons waits for another part.

// The playback library grows here; this file keeps the library non-empty.

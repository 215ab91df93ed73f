#pragma once

namespace pincut {

// Registers AudioSource and the AudioClip asset loader (WAV files and synth
// recipes). Calling it again does nothing new.
void RegisterAudioTypes();

}  // namespace pincut

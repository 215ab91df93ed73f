#pragma once

namespace pincut {

// Registers the drawing components (Camera, MeshFilter, MeshRenderer, Light,
// LineRenderer, ParticleSystem, Animator) and the Mesh, Material and Texture
// asset loaders. Calling it again does nothing new.
void RegisterRenderTypes();

}  // namespace pincut

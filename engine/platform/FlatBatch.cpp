/*
 * Gathers triangles on the CPU so that a run sharing picture, text atlas and clip goes out in one
 * GL draw call. The setters flush what is pending before they change that state, so a triangle is
 * drawn with the state it was submitted under. Begin drops whatever is still pending, so callers
 * must Flush after their last triangle. With a record set, Flush writes state and vertices there
 * instead.
 */
#include "engine/platform/FlatBatch.h"

#include <cstddef>

#include "engine/platform/Gl.h"
#include "engine/platform/ShaderProgram.h"

namespace pincut {

// The vertex array remembers the buffer and layout, so Flush only binds it. Locations 0 to 4 must
// agree with the inputs of the program's vertex shader.
FlatBatch::FlatBatch(ShaderProgram& program) : program_(program) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(FlatVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, params)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, outline)));
  glBindVertexArray(0);
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = GlCreateTexture(1, 1, white, false, true);
}

FlatBatch::~FlatBatch() {
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void FlatBatch::Begin(const mat4& viewProjection, unsigned textTexture) {
  vertices_.clear();
  viewProjection_ = viewProjection;
  text_ = textTexture;
  picture_ = white_;
  clip_ = ClipRect{};
  drawCalls_ = 0;
  if (!record_) glDisable(GL_SCISSOR_TEST);
}

void FlatBatch::SetPicture(unsigned texture) {
  // Zero becomes the white texel before the comparison, so asking for no picture twice running
  // costs no flush.
  if (!texture) texture = white_;
  if (texture == picture_) return;
  Flush();
  picture_ = texture;
}

void FlatBatch::SetText(unsigned texture) {
  if (texture == text_) return;
  Flush();
  text_ = texture;
}

void FlatBatch::SetClip(const ClipRect& clip) {
  if (clip == clip_) return;
  Flush();
  clip_ = clip;
}

// Split along the a-c diagonal. There is no index buffer, so a quad adds six vertices.
void FlatBatch::Quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c, const FlatVertex& d) {
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void FlatBatch::Triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

void FlatBatch::Flush() {
  if (vertices_.empty()) return;
  if (record_) {
    record_->Add(viewProjection_);
    record_->Add(picture_);
    record_->Add(text_ ? text_ : white_);
    record_->Add(clip_);
    record_->AddAll(vertices_.data(), vertices_.size());
    vertices_.clear();
    return;
  }
  program_.Use();
  program_.Set("u_viewProjection", viewProjection_);
  program_.Set("u_picture", 0);
  program_.Set("u_text", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, text_ ? text_ : white_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_);
  if (clip_.isNone()) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    // A negative height would raise a GL error, so it becomes 0, which clips everything away.
    glScissor(clip_.x + originX_, clip_.y + originY_, std::max(clip_.width, 0), std::max(clip_.height, 0));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan the old storage so the driver need not wait for the last draw.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(FlatVertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices_.size() * sizeof(FlatVertex)), vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  glBindVertexArray(0);
  // The scissor test also limits glClear and framebuffer blits, so it is not left on between
  // flushes.
  glDisable(GL_SCISSOR_TEST);
  ++drawCalls_;
  vertices_.clear();
}

}  // namespace pincut

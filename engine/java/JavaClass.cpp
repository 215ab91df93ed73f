/*
 * Resolves a class name through the current backend once, at construction, and keeps the peer; a
 * default-constructed handle has none, so reading a field raises JavaError.
 */
#include "engine/java/JavaClass.h"

#include "engine/java/JavaBackend.h"

namespace pincut {

JavaClass::JavaClass(std::string_view name) : name_(name) {
  peer_ = JavaRuntime::Current()->FindClass(name);
  if (!peer_) throw JavaError("class " + name_ + " not found");
}

JavaObject JavaClass::GetStaticObject(std::string_view field) const {
  if (!peer_) throw JavaError("read of static field " + std::string(field) + " on a null Java class");
  return peer_->GetStaticObject(field);
}

}  // namespace pincut

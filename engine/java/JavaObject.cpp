/*
 * Raises the JavaError for calls on null handles, outside the templates that need it.
 */
#include "engine/java/JavaObject.h"

namespace pincut::java_detail {

void ThrowNull(std::string_view what, std::string_view method) {
  throw JavaError("call of " + std::string(method) + " on a null Java " + std::string(what));
}

}  // namespace pincut::java_detail

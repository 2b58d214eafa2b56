/*
 * Counts a field's UTF-8 text in UTF-16 units at each call.
 */
#include "engine/TextField.h"

#include "engine/Utf16.h"

namespace pq {

int TextField::length() const { return static_cast<int>(utf16Length(text)); }

}  // namespace pq

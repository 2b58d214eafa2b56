#pragma once
/// Whole numbers in English words, as the gate asks for them ("forty-two").

#include <string>

namespace pq {

/// 0 to 99 in words; the number in digits outside that range.
std::string numberWords(int n);

}  // namespace pq

// Concatenation: an empty operand gives the other one back untouched; otherwise one new
// temporary holds both, and both operands are consumed.
#include "runtime/strings/strings_internal.h"

BasicString* string_concat(BasicString* left, BasicString* right) {
  if (right->length == 0) return left;
  if (left->length == 0) return right;
  // At most 2 x (2^31 - 1): fits 32 unsigned bits, and string_new refuses what the signed
  // length cannot hold.
  uint32_t total = uint32_t(left->length) + uint32_t(right->length);
  BasicString* joined = string_new(total, 1);
  // The operands are read only now: making the result may have moved them.
  characters_copy(joined->chars, left->chars, size_t(left->length));
  characters_copy(joined->chars + left->length, right->chars, size_t(right->length));
  operand_consume(left);
  if (right != left) operand_consume(right);
  return joined;
}

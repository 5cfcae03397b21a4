// Randomized model test: long runs of string operations on every kind of string, checked
// after every step against plain std::string values and against the structural invariants
// of string memory, with a small heap and small lists so that compaction, growth and list
// compaction happen all the time. Seeded; CSILLAG_STRINGS_SEED replays a failure.
#include "tests/strings/strings_testing.h"

#include <cstdlib>
#include <random>

using namespace strings_testing;

namespace {

// Kind records how the string under test was made. check() counts HEAP and SEGMENT entries against
// the live slots of the two string lists, and FIXED and BORROWED entries count toward neither.
enum Kind { HEAP, SEGMENT, FIXED, BORROWED };

// Pairs a runtime string with the std::string it must equal after every step. holds() compares
// both the length and the bytes.
struct Entry {
  BasicString* s;
  std::string value;
  Kind kind;
};

constexpr int OPERATIONS = 200000;
// Over OPERATIONS this gives ten epochs, each with its own heap size and list capacity.
constexpr int EPOCH = 20000;  // a fresh string memory (new small sizes) this often
constexpr size_t FIXED_TEMP_BUFFERS = 6;
constexpr size_t FIXED_TEMP_LENGTH = 40;
constexpr size_t VALUE_MAX = 6000;
// assign(), append() and swap() skip any operation that would push a SEGMENT value beyond this.
constexpr size_t SEGMENT_VALUE_MAX = 2000;

// The zero-byte literal is built with an explicit length of 9 so the embedded NUL is kept; the
// const char* constructor alone would stop at it.
const std::string LITERALS[] = {
    "", " ", "i", "n", "Udvozlom ", "  lead", "trail  ", "  both  ", "abcabcab",
    "\xC8\xFF\x80 high", std::string(300, '*'), std::string("zero\0byte", 9),
};

struct Model {
  std::mt19937_64 rng;
  std::vector<Entry> vars;   // variables: never temporary
  // Mirrors the runtime's live temporaries. An entry is removed as soon as an operation consumes
  // it, so check() can compare counts exactly.
  std::vector<Entry> temps;  // the running statement's live temporaries
  uint8_t fixed_buffers[2][20];
  uint8_t fixed_temp_buffers[FIXED_TEMP_BUFFERS][FIXED_TEMP_LENGTH];
  uint8_t* fixed_in_segment = nullptr;  // a fixed variable inside the segment area
  BasicString* ballast = nullptr;       // a large segment variable nobody touches
  std::string last;                     // the last operation, for failure messages

  explicit Model(uint64_t seed) : rng(seed) {}

  // Yields 0 to n-1 by modulo, so n must be positive. Callers add 1 or more to sizes that may be
  // zero.
  int below(int n) { return int(rng() % uint64_t(n)); }
  bool chance(int percent) { return below(100) < percent; }

  std::string random_value() {
    static const char alphabet[] = "ab c  \xC8z";
    int r = below(100);
    // About 70% of values are 0 to 40 bytes, 27% are up to 300, and 3% are up to 3000.
    size_t length = r < 70 ? size_t(below(41)) : r < 97 ? size_t(below(301)) : size_t(below(3001));
    std::string v(length, ' ');
    // sizeof minus one leaves out the terminating NUL. The many spaces give the trim functions
    // work, and 0xC8 supplies a high byte.
    for (char& c : v) c = alphabet[below(int(sizeof alphabet - 1))];
    return v;
  }

  // ---- Setting up an epoch -------------------------------------------------------------
  void epoch_start() {
    // 256 << 0..4 gives 256, 512, 1024, 2048 or 4096. 2 << 0..5 gives 2 to 64 list slots.
    size_t heap = size_t(256 << below(5));      // 256 bytes to 4 KiB
    int32_t list_capacity = 2 << below(6);      // 2 to 64
    fresh(heap, list_capacity);
    // Entries of the previous epoch point into the replaced memory, so both model lists are
    // emptied after fresh().
    vars.clear();
    temps.clear();
    // Ballast at the bottom of the segment area leaves about 20 KiB, so that segment
    // compaction (which must rewrite the descriptors of moved strings) happens often.
    ballast = string_new_in_segment(uint32_t(40000 + below(4000)), 0);
    // Each epoch has 14 variables: 8 heap, 3 segment, 2 fixed buffers and 1 fixed string inside
    // the segment area. The count never changes within an epoch.
    for (int i = 0; i < 8; ++i) vars.push_back({string_new(0, 0), "", HEAP});
    for (int i = 0; i < 3; ++i) {
      BasicString* s = string_new_in_segment(0, 0);
      vars.push_back({s, "", SEGMENT});
    }
    for (auto& buffer : fixed_buffers) {
      std::memset(buffer, ' ', sizeof buffer);
      // A fixed string's model value is its whole buffer of spaces, because a fixed string keeps
      // its length.
      vars.push_back({string_fixed_at(buffer, sizeof buffer, 0), std::string(sizeof buffer, ' '), FIXED});
    }
    fixed_in_segment = SegmentStringArea.start + 16;
    std::memset(fixed_in_segment, ' ', 12);
    // This must be pushed last, because check() reads its descriptor through vars.back(). The 12
    // it checks matches the length given here and the 16 matches the offset.
    vars.push_back({string_fixed_at(fixed_in_segment, 12, 0), std::string(12, ' '), FIXED});
    // Refilled each epoch. new_temporary() reads a prefix of one of these buffers as the value of
    // a fixed temporary.
    for (auto& buffer : fixed_temp_buffers)
      for (uint8_t& b : buffer) b = uint8_t("xy \xC8"[below(4)]);
  }

  // ---- Operands --------------------------------------------------------------------------
  struct Ref {
    bool temporary;
    size_t index;
  };
  // Returns a reference into a vector that consume() and push_back reshape. That is why concat,
  // substring, inspect's callers and parameter copy the Entry first.
  Entry& at(Ref r) { return r.temporary ? temps[r.index] : vars[r.index]; }
  Ref any_operand() {
    // When temporaries exist, they are picked 60% of the time.
    if (!temps.empty() && chance(60)) return {true, size_t(below(int(temps.size())))};
    return {false, size_t(below(int(vars.size())))};
  }
  // Removes a consumed temporary from the model.
  void consume(Ref r) {
    // Models the runtime freeing a temporary operand once it has been used. Variables are never
    // removed.
    if (r.temporary) temps.erase(temps.begin() + long(r.index));
  }
  void consume_both(Ref a, Ref b) {
    // Erase the higher index first so that the other stays valid.
    if (a.temporary && b.temporary && a.index == b.index) return consume(a);
    // With temporaries at indices 2 and 5, index 5 is erased first. Erasing 2 first would shift
    // the other to index 4, and the wrong entry would go.
    if (b.temporary && a.temporary && b.index > a.index) std::swap(a, b);
    consume(a);
    consume(b);
  }

  // ---- Operations --------------------------------------------------------------------------
  void new_temporary() {
    int what = below(8);
    std::string v = random_value();
    BasicString* s = nullptr;
    Kind kind = HEAP;
    switch (what) {
      case 0:
      case 1:
        last = "string_new temporary";
        // Every temporary made here passes 1 as the second argument, while variables in
        // epoch_start pass 0.
        s = string_new(uint32_t(v.size()), 1);
        if (!v.empty()) std::memcpy(s->chars, v.data(), v.size());
        break;
      case 2: {
        last = "borrowed literal";
        const std::string& literal = LITERALS[below(int(std::size(LITERALS)))];
        v = literal;
        s = string_from_bytes(literal.data(), int32_t(literal.size()));
        kind = BORROWED;
        break;
      }
      case 3: {
        last = "fixed temporary";
        size_t b = size_t(below(int(FIXED_TEMP_BUFFERS)));
        // Lengths 0 to 40 inclusive, so a fixed temporary may cover the whole buffer or nothing.
        int32_t length = below(int(FIXED_TEMP_LENGTH) + 1);
        s = string_fixed_at(fixed_temp_buffers[b], length, 1);
        v.assign(reinterpret_cast<char*>(fixed_temp_buffers[b]), size_t(length));
        kind = FIXED;
        break;
      }
      case 4:
        last = "segment temporary";
        // Segment temporaries are cut to 200 bytes to keep within the segment area.
        v.resize(std::min<size_t>(v.size(), 200));
        s = string_new_in_segment(uint32_t(v.size()), 1);
        if (!v.empty()) std::memcpy(s->chars, v.data(), v.size());
        kind = SEGMENT;
        break;
      case 5: {
        // Counts from -10 and codes outside 0..255 are drawn on purpose. A negative count must
        // give an empty string, and a code such as 265 repeats its low byte, 9.
        int32_t count = below(60) - 10;
        int32_t code = below(300) - 20;
        last = "STRING$(" + std::to_string(count) + ", " + std::to_string(code) + ")";
        s = string_repeat(count, code);
        v = std::string(size_t(std::max(count, 0)), char(code & 0xFF));
        break;
      }
      case 6: {
        int32_t code = below(270) - 5;
        last = "CHR$(" + std::to_string(code) + ")";
        s = string_char(code);
        // CHR$ outside 0..255 is modelled as empty. PendingError is cleared afterwards so that
        // inspect(), which expects exactly 0 or 5, starts from zero.
        v = (code >= 0 && code <= 255) ? std::string(1, char(code)) : "";
        store_release(PendingError, 0);
        break;
      }
      case 7:
        last = "function result made temporary";
        s = string_new(0, 0);
        // A function result is simulated: a string made as a variable takes a borrowed copy and is
        // then turned into a temporary.
        string_assign(s, string_from_bytes(v.data(), int32_t(v.size())));
        string_make_temporary(s);
        break;
    }
    temps.push_back({s, v, kind});
  }

  std::string assign() {
    Ref d;
    if (!temps.empty() && chance(10)) {
      d = {true, size_t(below(int(temps.size())))};
      // A fixed temporary is never used as the destination; a variable is taken instead.
      if (at(d).kind == FIXED) d = {false, size_t(below(int(vars.size())))};
    } else {
      d = {false, size_t(below(int(vars.size())))};
    }
    Ref s = any_operand();
    Entry& de = at(d);
    Entry& se = at(s);
    // Segment strings stay small: the whole area is 64 KiB and never grows.
    if (de.kind == SEGMENT && se.value.size() > SEGMENT_VALUE_MAX) return {};
    last = "assign " + std::to_string(se.kind) + (s.temporary ? "t" : "v") + " -> " +
           std::to_string(de.kind) + (d.temporary ? "t" : "v");
    BasicString* dest = de.s;
    std::string value = se.value;
    // When a string is assigned to itself, the source is not consumed, because it is still the
    // destination.
    bool same = de.s == se.s;
    // string_assign must hand back the very destination it was given.
    if (string_assign(de.s, se.s) != dest) return "assign returned another string";
    // A fixed destination keeps its length. For example, "abc" into a 20-byte fixed string becomes
    // "abc" followed by 17 spaces, and 300 stars become 20.
    if (de.kind == FIXED) value.resize(size_t(de.s->length), ' ');
    // A borrowed temporary that receives another string's value owns a heap copy from then on.
    if (de.kind == BORROWED && !same) de.kind = HEAP;
    de.value = value;
    if (!same) consume(s);
    return {};
  }

  std::string concat() {
    Ref l = any_operand(), r = any_operand();
    Entry le = at(l), re = at(r);
    if (le.value.size() + re.value.size() > VALUE_MAX) return {};  // no runaway doubling
    last = "concat";
    BasicString* result = string_concat(le.s, re.s);
    // An empty right operand must return the left operand itself, and nothing is consumed, so the
    // right temporary stays in the model.
    if (re.value.empty()) return result == le.s ? "" : "empty right: not the left operand";
    if (le.value.empty()) return result == re.s ? "" : "empty left: not the right operand";
    // Otherwise both operands are consumed and the concatenation becomes a new heap temporary.
    if (result == le.s || result == re.s) return "concatenation did not make a new string";
    consume_both(l, r);
    temps.push_back({result, le.value + re.value, HEAP});
    return {};
  }

  std::string substring() {
    Ref o = any_operand();
    Entry oe = at(o);
    const std::string& v = oe.value;
    const int64_t length = int64_t(v.size());
    std::string expected;
    BasicString* result = nullptr;
    bool case_function = false;
    // Positions from -5 to the length plus 4, so that out-of-range arguments are exercised.
    int32_t a = below(int(v.size()) + 10) - 5, b = below(int(v.size()) + 10) - 5;
    switch (below(8)) {
      case 0: {
        last = "LEFT$ " + std::to_string(a);
        result = string_left(oe.s, a);
        // LEFT$ clamps its count. On "abcde", a count of -3 gives "" and a count of 9 gives the
        // whole string.
        expected = v.substr(0, size_t(std::clamp<int64_t>(a, 0, length)));
        break;
      }
      case 1: {
        last = "RIGHT$ " + std::to_string(a);
        result = string_right(oe.s, a);
        size_t n = size_t(std::clamp<int64_t>(a, 0, length));
        // On "abcde" with a = 2, n is 2 and the expected value is "de".
        expected = v.substr(v.size() - n);
        break;
      }
      case 2:
      case 3: {
        bool given = chance(70);
        last = "MID$ " + std::to_string(a) + "," + std::to_string(b) + (given ? "" : " no count");
        // The loop below traces MID$ position by position. On "abcde" with a = 2 and b = 2 given,
        // positions 2 and 3 give "bc"; with no count, it gives "bcde".
        result = string_mid(oe.s, a, b, given);
        // Positions j (1-based) with j >= a and, with a count, j < a + b.
        for (int64_t j = 1; j <= length; ++j)
          if (j >= a && (!given || j < int64_t(a) + b)) expected += v[size_t(j - 1)];
        break;
      }
      case 4: {
        last = "LTRIM$";
        result = string_ltrim(oe.s);
        size_t k = v.find_first_not_of(' ');
        // A value of only spaces, or an empty value, trims to "".
        expected = k == std::string::npos ? "" : v.substr(k);
        break;
      }
      case 5: {
        last = "RTRIM$";
        result = string_rtrim(oe.s);
        size_t k = v.find_last_not_of(' ');
        expected = k == std::string::npos ? "" : v.substr(0, k + 1);
        break;
      }
      case 6:
      case 7: {
        bool upper = chance(50);
        last = upper ? "UCASE$" : "LCASE$";
        result = upper ? string_upper(oe.s) : string_lower(oe.s);
        expected = v;
        for (char& c : expected) {
          if (upper && c >= 'a' && c <= 'z') c = char(c - 32);
          if (!upper && c >= 'A' && c <= 'Z') c = char(c + 32);
        }
        case_function = true;
        break;
      }
    }
    // A case function counts as unchanged only on an empty operand. The other functions count as
    // unchanged whenever the result keeps the whole length.
    bool unchanged = case_function ? v.empty() : expected.size() == v.size();
    // Only a heap temporary may be rewritten in place. Variables and fixed, borrowed or segment
    // temporaries must yield a new string.
    bool reusable = o.temporary && oe.kind == HEAP;
    if (unchanged) {
      if (result != oe.s) return "unchanged value did not return the operand itself";
      at(o).value = expected;
    } else if (reusable) {
      if (result != oe.s) return "reusable temporary was copied";
      at(o).value = expected;
    } else {
      if (result == oe.s) return "operand changed in place although not reusable";
      consume(o);
      temps.push_back({result, expected, HEAP});
    }
    return {};
  }

  std::string inspect() {
    Ref l = any_operand(), r = any_operand();
    const std::string &a = at(l).value, &b = at(r).value;
    BasicString *ls = at(l).s, *rs = at(r).s;
    last = "compare/INSTR/ASC";
    int order = a.compare(b);
    // The runtime's comparisons return BASIC truth values: -1 for true and 0 for false.
    auto truth = [](bool c) { return c ? -1 : 0; };
    if (string_equal(ls, rs) != truth(order == 0)) return "=";
    if (string_not_equal(ls, rs) != truth(order != 0)) return "<>";
    if (string_less(ls, rs) != truth(order < 0)) return "<";
    if (string_greater(ls, rs) != truth(order > 0)) return ">";
    if (string_less_equal(ls, rs) != truth(order <= 0)) return "<=";
    if (string_greater_equal(ls, rs) != truth(order >= 0)) return ">=";
    bool given = chance(50);
    // A given start runs from -3 to the length plus 2. Without one, INSTR starts at 1.
    int32_t p = given ? below(int(a.size()) + 6) - 3 : 1;
    int32_t expected = 0;
    if (!a.empty()) {
      int64_t q = p;
      // The INSTR model returns 0 for an empty searched string, and for a start of 0 or less with
      // an empty pattern. Otherwise it raises the start to 1 and gives 0 past the end. For
      // "abcab", "ab" and a start of 2, find gives index 3, so 4 is expected.
      if (q <= 0 && b.empty()) expected = 0;
      else {
        if (q <= 0) q = 1;
        if (q <= int64_t(a.size())) {
          size_t hit = a.find(b, size_t(q - 1));
          expected = hit == std::string::npos ? 0 : int32_t(hit + 1);
        }
      }
    }
    if (string_instr(p, ls, rs, given) != expected)
      return "INSTR(" + std::to_string(p) + ") expected " + std::to_string(expected);
    // Position -1 to the length plus 1. Outside 1..length, ASC must give 0 and leave error 5
    // pending.
    int32_t position = below(int(a.size()) + 3) - 1;
    bool inside = position >= 1 && position <= int32_t(a.size());
    int32_t code = string_code_at(ls, position);
    if (code != (inside ? int32_t(uint8_t(a[size_t(position - 1)])) : 0)) return "ASC value";
    if (load_acquire(PendingError) != (inside ? 0 : 5)) return "ASC error";
    store_release(PendingError, 0);
    return {};
  }

  std::string mid_statement() {
    size_t t = size_t(below(int(vars.size())));
    // The target is always a variable. One time in five, the source is that same variable.
    Ref s = chance(20) ? Ref{false, t} : any_operand();
    Entry& target = vars[t];
    // The source value is copied before the call, because the source may be the target itself.
    std::string source = at(s).value;
    bool given = chance(50);
    int32_t p = below(int(target.value.size()) + 6) - 3;
    int32_t c = below(int(source.size()) + 6) - 3;
    last = "MID$ statement " + std::to_string(p) + "," + std::to_string(c);
    string_mid_replace(target.s, p, c, at(s).s, given);
    // MID$ as a statement never changes the target's length. For target "abcdef", p = 2, c = 3 and
    // source "XYZW", positions 2 to 4 take "XYZ", giving "aXYZef".
    int64_t count = given ? c : int64_t(source.size());
    for (int64_t j = 1; j <= int64_t(target.value.size()); ++j) {
      int64_t index = j - p;
      if (index >= 0 && index < count && index < int64_t(source.size()))
        target.value[size_t(j - 1)] = source[size_t(index)];
    }
    return {};
  }

  std::string print_item() {
    Ref o = any_operand();
    std::string value = at(o).value;
    last = "PRINT item";
    BasicString* item = string_new(0, 0);
    // Copying into a fresh variable consumes the operand as printing would. The copy is then
    // compared and released.
    string_assign(item, at(o).s);
    consume(o);
    if (text(item) != value) return "PRINT item copy differs";
    string_release(item);
    return {};
  }

  std::string append() {
    Ref d;
    if (!temps.empty() && chance(10)) {
      d = {true, size_t(below(int(temps.size())))};
    } else {
      d = {false, size_t(below(int(vars.size())))};
    }
    // One time in ten the destination is appended to itself; then the source is not consumed.
    Ref s = chance(10) ? d : any_operand();
    Entry& de = at(d);
    Entry& se = at(s);
    const size_t limit = de.kind == SEGMENT ? SEGMENT_VALUE_MAX : VALUE_MAX;
    if (de.value.size() + se.value.size() > limit) return {};
    last = "append " + std::to_string(se.kind) + (s.temporary ? "t" : "v") + " -> " +
           std::to_string(de.kind) + (d.temporary ? "t" : "v");
    BasicString* dest = de.s;
    const bool same = de.s == se.s;
    // A fixed destination is modelled as unchanged by an append.
    std::string value = de.kind == FIXED ? de.value : de.value + se.value;
    if (string_append(de.s, se.s) != dest) return "append returned another string";
    // A borrowed string that grows by a non-empty append owns heap memory from then on.
    if (de.kind == BORROWED && !se.value.empty()) de.kind = HEAP;
    de.value = value;
    if (!same) consume(s);
    return {};
  }

  std::string swap() {
    // a and b may be equal. SWAP of a variable with itself is then called but the model values are
    // left as they were.
    size_t a = size_t(below(int(vars.size()))), b = size_t(below(int(vars.size())));
    Entry &ae = vars[a], &be = vars[b];
    if ((ae.kind == SEGMENT && be.value.size() > SEGMENT_VALUE_MAX) ||
        (be.kind == SEGMENT && ae.value.size() > SEGMENT_VALUE_MAX))
      return {};
    last = "SWAP " + std::to_string(ae.kind) + " " + std::to_string(be.kind);
    std::string a_value = be.value, b_value = ae.value;
    // A fixed side keeps its own length and takes the other value padded with spaces or cut.
    if (ae.kind == FIXED) a_value.resize(ae.value.size(), ' ');
    if (be.kind == FIXED) b_value.resize(be.value.size(), ' ');
    string_swap(ae.s, be.s);
    if (a != b) {
      ae.value = a_value;
      be.value = b_value;
    }
    return {};
  }

  std::string repeat_first() {
    Ref o = any_operand();
    Entry oe = at(o);
    // Counts from -5 to 54, so negative counts are included.
    int32_t count = below(60) - 5;
    last = "STRING$(" + std::to_string(count) + ", s$)";
    BasicString* result = string_repeat_first(count, oe.s);
    const int32_t error = load_acquire(PendingError);
    store_release(PendingError, 0);
    // STRING$ of an empty string must leave error 5 pending. The error is read and cleared first,
    // so check() sees a clean state.
    if (error != (oe.value.empty() ? 5 : 0)) return "STRING$ of a string: error " + std::to_string(error);
    std::string expected =
        oe.value.empty() ? "" : std::string(size_t(std::max(count, 0)), oe.value[0]);
    consume(o);
    temps.push_back({result, expected, HEAP});
    return {};
  }

  // A DEF FN with a string parameter called with an operand: the body uses the parameter
  // twice, or returns it, or a part or case of it.
  std::string parameter() {
    Ref o = any_operand();
    Entry arg = at(o);
    int body = below(4);
    // Body 1 doubles the argument, so it falls back to body 0 when the doubled value would exceed
    // VALUE_MAX.
    if (body == 1 && arg.value.size() * 2 > VALUE_MAX) body = 0;
    last = "DEF FN parameter, body " + std::to_string(body);
    // The parameter owns its argument exactly when the operand was a temporary.
    const bool owned = string_parameter_take(arg.s);
    if (owned != o.temporary) return "take: owned differs from temporary";
    if (owned) consume(o);  // the function's own now: the model's temporaries lose it
    BasicString* result = nullptr;
    std::string expected;
    switch (body) {
      case 0:
        result = arg.s;
        expected = arg.value;
        break;
      case 1:
        result = string_concat(arg.s, arg.s);
        expected = arg.value + arg.value;
        break;
      case 2: {
        int32_t n = below(int(arg.value.size()) + 2);
        result = string_left(arg.s, n);
        expected = arg.value.substr(0, size_t(n));
        break;
      }
      case 3:
        result = string_upper(arg.s);
        expected = arg.value;
        for (char& c : expected)
          if (c >= 'a' && c <= 'z') c = char(c - 32);
        break;
    }
    if (text(arg.s) != arg.value) return "the body changed its parameter";
    string_parameter_give(arg.s, owned, result);
    // A body that returns its own argument keeps it as a temporary of the same kind only when
    // owned. A variable argument must come back still a variable.
    if (result == arg.s) {
      if (owned) temps.push_back({result, expected, arg.kind});
      else if (result->is_temporary) return "a variable result became temporary";
    } else {
      // Any other result must be a new temporary.
      if (!result->is_temporary) return "the body's result is not a temporary";
      temps.push_back({result, expected, HEAP});
    }
    if (text(result) != expected) return "DEF FN result differs";
    return {};
  }

  void release_temporary() {
    if (temps.empty()) return;
    size_t i = size_t(below(int(temps.size())));
    last = "release temporary";
    string_release(temps[i].s);
    temps.erase(temps.begin() + long(i));
  }

  void recreate_variable() {
    size_t i = size_t(below(int(vars.size())));
    Entry& v = vars[i];
    // Fixed variables live in their buffers and are never recreated.
    if (v.kind == FIXED) return;
    last = "recreate variable";
    string_release(v.s);
    // The variable is recreated in the same memory, segment or heap, that it came from.
    v.s = v.kind == SEGMENT ? string_new_in_segment(0, 0) : string_new(0, 0);
    v.value.clear();
  }

  std::string sweep() {
    last = "statement-end sweep";
    // A random value passes through the sweep, which must return it unchanged. Afterwards the
    // temporary mark must be back at 1.
    int32_t value = int32_t(rng());
    if (string_release_temporaries(1, value) != value) return "sweep changed its value";
    temps.clear();
    if (string_temporary_mark() != 1) return "temporaries left above the mark";
    return {};
  }

  // ---- Checks -----------------------------------------------------------------------------
  static bool holds(const Entry& e) {
    // The memcmp is skipped for an empty value, where the length check alone decides.
    return size_t(e.s->length) == e.value.size() &&
           (e.value.empty() || std::memcmp(e.s->chars, e.value.data(), e.value.size()) == 0);
  }

  std::string check() {
    if (std::string v = memory_violation(); !v.empty()) return v;
    int32_t heap = 0, segment = 3;  // the permanent strings and the ballast
    for (const Entry& e : vars) {
      if (!holds(e)) return "variable value differs";
      if (e.s->is_temporary) return "variable became temporary";
      heap += e.kind == HEAP;
      segment += e.kind == SEGMENT;
    }
    for (const Entry& e : temps) {
      if (!holds(e)) return "temporary value differs";
      // A temporary counts as registered only when its TempStringList slot points back at the
      // string.
      if (!e.s->is_temporary || TempStringList.slots[e.s->temp_index] != e.s)
        return "temporary not registered";
      heap += e.kind == HEAP;
      segment += e.kind == SEGMENT;
    }
    if (live_slots(HeapStringList) != heap) return "heap list holds other strings than the model";
    if (live_slots(SegmentStringList) != segment) return "segment list differs from the model";
    if (live_temporaries() != int32_t(temps.size())) return "temporaries differ from the model";
    if (live_descriptors() != vars.size() + temps.size() + 3) return "descriptor leaked or lost";
    // Segment compaction moves other strings, but this fixed string's descriptor must keep its 12
    // and 16.
    const uint8_t* d = SegmentStringArea.start + vars.back().s->segment_descriptor_offset;
    if (descriptor_word(d, 0) != 12 || descriptor_word(d, 2) != 16)
      return "fixed segment string's descriptor changed";
    return {};
  }

  std::string step() {
    // Weights out of 116: sweep 8, new temporary 20, assign 20, concat 10, substring 18, inspect
    // 8, MID$ statement 5, PRINT item 5, release 3, recreate 3, append 8, SWAP 3, STRING$ of a
    // string 2, DEF FN 3. A sweep is forced past 40 temporaries.
    int r = below(116);
    if (temps.size() > 40 || r < 8) return sweep();
    if (r < 28) {
      new_temporary();
      return {};
    }
    if (r < 48) return assign();
    if (r < 58) return concat();
    if (r < 76) return substring();
    if (r < 84) return inspect();
    if (r < 89) return mid_statement();
    if (r < 94) return print_item();
    if (r < 97) {
      release_temporary();
      return {};
    }
    if (r < 100) {
      recreate_variable();
      return {};
    }
    if (r < 108) return append();
    if (r < 111) return swap();
    if (r < 113) return repeat_first();
    return parameter();
  }
};

uint64_t model_seed() {
  // Base 0 lets strtoull read the seed as decimal or 0x hexadecimal. Without the variable, the
  // fixed seed below makes every run the same.
  if (const char* s = std::getenv("CSILLAG_STRINGS_SEED")) return std::strtoull(s, nullptr, 0);
  return 0x5EED2024u;
}

}  // namespace

TEST(StringMemoryModel, RandomOperationsAgreeWithPlainStrings) {
  const uint64_t seed = model_seed();
  Model model(seed);
  for (int step = 0; step < OPERATIONS; ++step) {
    // step 0 also starts an epoch, so the model is set up before the first operation.
    if (step % EPOCH == 0) model.epoch_start();
    std::string failure = model.step();
    // The structural check runs only after an operation that reported no failure itself.
    if (failure.empty()) failure = model.check();
    if (!failure.empty()) {
      FAIL() << "seed " << seed << " (CSILLAG_STRINGS_SEED=" << seed << " replays it), step "
             << step << ", after " << model.last << ": " << failure;
    }
  }
  std::printf("model test: seed %llu, %d operations\n", static_cast<unsigned long long>(seed),
              OPERATIONS);
}

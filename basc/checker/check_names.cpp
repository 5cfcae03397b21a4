// Names: the type of a name at a place in the program, the symbol table of variables and
// arrays, and the C++ names the emitter gives them.
#include "basc/checker/checker_internal.h"

#include <cctype>

void check_error(Checker& c, SourcePosition at, const std::string& message) {
  diagnostic_error(c.diagnostics, at, message);
}

// Resolves a name's type in a fixed order: a type suffix wins, then an AS type recorded for that
// name (arrays and scalars are kept apart), then the DEF type of its first letter. An empty name,
// or one whose first character lies outside A to Z, takes the DEF type of A.
BasicType name_type(Checker& c, const std::string& name, char suffix, bool array) {
  BasicType t = type_of_suffix(suffix);
  if (t != BasicType::NONE) return t;
  const auto& declared = array ? c.declared_arrays : c.declared_scalars;
  if (auto it = declared.find(name); it != declared.end()) return it->second;
  char first = name.empty() ? 'A' : name[0];
  if (first < 'A' || first > 'Z') first = 'A';
  return c.deftypes[size_t(first - 'A')];
}

// Builds the emitter's identifier. FUNCTION names drop their first two characters, dots become
// underscores, the first character is upper-cased and the rest lower-cased, then a type tag and
// the kind's prefix or suffix are added. For example, ARRAY MY.LIST of INTEGER gives
// My_listIntArray, and PARAMETER X of STRING gives xStr.
std::string cpp_name(SymbolKind kind, const std::string& name, BasicType type) {
  std::string base;
  std::string text = name;
  if (kind == SymbolKind::FUNCTION && text.size() > 2) text = text.substr(2);
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '.') ch = '_';
    else ch = char(i == 0 ? std::toupper(uint8_t(ch)) : std::tolower(uint8_t(ch)));
    base += ch;
  }
  const char* tag = "";
  switch (type) {
    case BasicType::STRING: tag = "Str"; break;
    case BasicType::SINGLE: tag = "Value"; break;
    case BasicType::DOUBLE: tag = "Dbl"; break;
    case BasicType::INTEGER: tag = "Int"; break;
    case BasicType::LONG: tag = "Lng"; break;
    case BasicType::RECORD: tag = "Rec"; break;
    case BasicType::NONE: break;
  }
  switch (kind) {
    case SymbolKind::VARIABLE: return base + tag;
    case SymbolKind::ARRAY: return base + tag + "Array";
    case SymbolKind::FUNCTION: return "Fn" + base + tag;
    case SymbolKind::PROCEDURE: return "Proc" + base + tag;
    case SymbolKind::PARAMETER: {
      std::string lower = base;
      for (char& ch : lower) ch = char(std::tolower(uint8_t(ch)));
      return lower + tag;
    }
  }
  return base;
}

// Returns the one symbol for a (name, type) pair in the current scalar scope, so A% and A! stay
// distinct. A new symbol is appended to the program's symbols, and then symbol_place picks module,
// static or local storage for it.
Symbol* scalar_symbol(Checker& c, const std::string& name, BasicType type, SourcePosition at) {
  auto key = std::make_pair(name, type);
  if (auto it = c.scalars.find(key); it != c.scalars.end()) return it->second;
  Symbol& s = c.program.symbols.emplace_back();
  s.kind = SymbolKind::VARIABLE;
  s.name = name;
  s.type = type;
  s.cpp = cpp_name(SymbolKind::VARIABLE, name, type);
  s.at = at;
  c.scalars[key] = &s;
  symbol_place(c, s);
  return &s;
}

// Like scalar_symbol, but it also reconciles the number of dimensions, where 0 means not yet
// known. A symbol made with 0 adopts the first known count it meets later, and two different known
// counts give an error. For example, an array first made by SHARED with 0 takes 2 from a later use
// with 2.
Symbol* array_symbol(Checker& c, const std::string& name, BasicType type, int32_t dimensions,
                     SourcePosition at) {
  auto key = std::make_pair(name, type);
  if (auto it = c.arrays.find(key); it != c.arrays.end()) {
    Symbol* s = it->second;
    if (dimensions > 0 && s->dimensions > 0 && s->dimensions != dimensions) {
      check_error(c, at, "array " + name + " has " + std::to_string(s->dimensions) +
                             (s->dimensions == 1 ? " dimension" : " dimensions") + ", not " +
                             std::to_string(dimensions));
    } else if (s->dimensions == 0) {
      s->dimensions = dimensions;
    }
    return s;
  }
  Symbol& s = c.program.symbols.emplace_back();
  s.kind = SymbolKind::ARRAY;
  s.name = name;
  s.type = type;
  s.cpp = cpp_name(SymbolKind::ARRAY, name, type);
  s.at = at;
  s.dimensions = dimensions;
  c.arrays[key] = &s;
  symbol_place(c, s);
  return &s;
}

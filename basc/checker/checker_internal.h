// The checker's state and the functions its files share.
#pragma once

#include "basc/checker/program.h"
#include "basc/source/diagnostics.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A CONST's value, folded at compile time.
struct ConstValue {
  BasicType type = BasicType::NONE;
  double number = 0;
  std::string text;
};

struct Checker {
  Checker(CheckedProgram& p, Diagnostics& d) : program(p), diagnostics(d) { deftypes.fill(BasicType::SINGLE); }
  CheckedProgram& program;
  Diagnostics& diagnostics;
  std::array<BasicType, 26> deftypes{};  // the type of a name without suffix, by first letter
  std::map<std::pair<std::string, BasicType>, Symbol*> scalars;
  std::map<std::pair<std::string, BasicType>, Symbol*> arrays;
  std::map<std::pair<std::string, BasicType>, Symbol*> functions;
  std::map<std::string, BasicType> declared_scalars;  // DIM name AS type
  std::map<std::string, BasicType> declared_arrays;
  std::map<std::string, ConstValue> constants;
  std::vector<int32_t> open_blocks;   // indices into program.blocks, innermost last
  const std::vector<Symbol*>* parameters = nullptr;  // inside a DEF FN body
  int32_t statement_line = 0;
  bool dynamic_arrays = false;  // $DYNAMIC is in effect
  // Procedures: each one's number by name, the one being checked (-1: the module's code),
  // and the module's variables and arrays that DIM SHARED shares with every procedure.
  std::map<std::string, int32_t> procedure_names;
  int32_t procedure = -1;
  std::map<std::pair<std::string, BasicType>, Symbol*> shared_scalars;
  std::map<std::pair<std::string, BasicType>, Symbol*> shared_arrays;
  bool records_allowed = false;  // a whole record may stand here (LET, GET, PUT, CALL, LEN)
};

void check_error(Checker& c, SourcePosition at, const std::string& message);

// ---- Names (check_names.cpp) -------------------------------------------------------------
// The type a name has here: its suffix's, its DIM AS type, or its first letter's DEF type.
BasicType name_type(Checker& c, const std::string& name, char suffix, bool array);
// The scalar variable, creating it on first use.
Symbol* scalar_symbol(Checker& c, const std::string& name, BasicType type, SourcePosition at);
// The array, creating it on first use with `dimensions` subscripts (0: not known yet).
Symbol* array_symbol(Checker& c, const std::string& name, BasicType type, int32_t dimensions,
                     SourcePosition at);
// The C++ name of a symbol: the BASIC name capitalised, and its type.
std::string cpp_name(SymbolKind kind, const std::string& name, BasicType type);

// ---- Expressions (check_expression.cpp) ---------------------------------------------------
// Types the expression and resolves its names; on an error its type is NONE.
void check_expression(Checker& c, ExprPtr& e);
// Types and requires a number (or a string, for check_string).
bool check_numeric(Checker& c, ExprPtr& e);
bool check_string(Checker& c, ExprPtr& e);
// A target of assignment, INPUT, READ, FOR: a variable or an array element.
bool check_target(Checker& c, ExprPtr& e);
// Wraps `e` in a conversion to `type` when it has another numeric type.
void convert_to(ExprPtr& e, BasicType type);
// The wider of two numeric types.
BasicType type_wider(BasicType a, BasicType b);
// Folds a constant expression; false when it is not one.
bool fold_constant(Checker& c, const Expr& e, ConstValue& out);
// The type a numeric literal has by its form; reports a value its suffix cannot hold.
BasicType literal_type(Checker& c, Expr& e);

// ---- Statements (check_statements.cpp, check_blocks.cpp) ----------------------------------
void check_statement(Checker& c, Statement& s);
void check_block_statement(Checker& c, Statement& s);
void check_blocks_closed(Checker& c);

// ---- Arrays (check_arrays.cpp) --------------------------------------------------------------
// After a DIM or REDIM item made its array: whether it is static or dynamic.
void check_array_allocation(Checker& c, const Statement& s, DimItem& item);
void check_erase(Checker& c, Statement& s);
void check_metacommand(Checker& c, const Statement& s);
// LBOUND and UBOUND: an array's name and an optional dimension.
void check_bound_function(Checker& c, ExprPtr& e);

// ---- Procedures (check_procedures.cpp) -----------------------------------------------------
// Finds every procedure (after the prepass): its statements, symbol and parameters; reports
// a procedure left open, nested, or unlike its DECLARE. `deftypes` holds, per statement of
// the program's list, the DEF types in force where it stands.
void procedures_find(Checker& c, const std::vector<std::array<BasicType, 26>>& deftypes);
// A jump that leaves or enters a procedure is an error.
void procedure_jumps_check(Checker& c);
// Checks every procedure's statements in its own scope.
void procedures_check(Checker& c, const std::vector<std::array<BasicType, 26>>& deftypes);
// A symbol just made by scalar_symbol or array_symbol: a module variable, or a procedure's
// local (named apart, and kept with the procedure, or with the module when STATIC).
void symbol_place(Checker& c, Symbol& s);
// The statements that concern procedures: CALL, DECLARE, SHARED, STATIC, SUB, END SUB, ...
void check_procedure_statement(Checker& c, Statement& s);
// A name that is a FUNCTION (or the FUNCTION being defined, as an assignment target):
// resolves it and its arguments. False when the name is no procedure's.
bool check_procedure_name(Checker& c, ExprPtr& e, bool target);
// The type a DIM or COMMON item gives its name: the AS type (which must agree with the
// suffix, with an earlier AS and come before the name's first use; it is then recorded), or
// the name's own type. False after an error.
bool declared_type(Checker& c, const DimItem& item, BasicType& type);
// CHAIN, RUN "program" and COMMON (check_chain.cpp).
void check_chain_statement(Checker& c, Statement& s);
// ON ERROR, RESUME, ERROR (check_errors.cpp).
void check_error_handling(Checker& c, Statement& s);
// ON KEY, KEY(n) ON/OFF/STOP, KEY n, text$ (check_traps.cpp).
void check_key_statement(Checker& c, Statement& s);
// Files (check_files.cpp): OPEN, CLOSE, WRITE, GET, PUT, SEEK, NAME; and the file number
// of the # forms of PRINT, INPUT and LINE INPUT.
void check_file_statement(Checker& c, Statement& s);
void check_file_number(Checker& c, Statement& s);
// ---- Records (check_records.cpp) -------------------------------------------------------------
// The complete record type of the name, or null.
const RecordType* record_find(Checker& c, const std::string& name);
// The TYPE definitions, in order (after procedures_find, which marks what stands inside a
// procedure), and the record types of the procedures' parameters.
void records_collect(Checker& c);
void records_parameters_resolve(Checker& c);
// What `AS type` gives the symbol of a DIM, SHARED, STATIC or parameter: its record type or
// its fixed length. False (reported) for an unknown type or a second, different declaration.
bool symbol_declare_as(Checker& c, Symbol* s, const DimItem& item);
// A NAME that names fields (`v.x`, `a(i).x`): made a FIELD expression. False when the name
// is not of that form (`v.x` where v is no record is a name of its own).
bool record_name_check(Checker& c, ExprPtr& e);
// After a NAME is resolved: its record type and fixed length from its symbol; a whole record
// where records are not allowed is a Type mismatch.
void record_name_finish(Checker& c, Expr& e);
// An expression or target where a whole record may stand.
bool record_expression_check(Checker& c, ExprPtr& e);
bool record_target_check(Checker& c, ExprPtr& e);
// Assignment between records: the same record type on both sides.
bool record_assignment_check(Checker& c, const Expr& target, const Expr& value);
// LEN of a whole record: folded to its size. False when the argument is no record.
bool record_len_check(Checker& c, ExprPtr& e);
// FIELD, LSET and RSET.
void check_field_statement(Checker& c, Statement& s);

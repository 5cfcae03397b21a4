// Random BASIC programs that are right by construction: statements of every form the
// compiler takes, over expressions of the right types built from literals, variables,
// array elements, functions and operators, with SUB and FUNCTION procedures called in
// statements and expressions, and records (nested, in arrays, as parameters) and
// fixed-length strings. The front end must accept each, and the C++ it makes must
// compile. Seeded, so that a failure can be replayed.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace program_generator {

// Every draw comes from one std::mt19937_64, so a seed and a depth give the same programs when the
// calls come in the same order; changing the draws of any helper changes every later program for
// that seed.
class Generator {
 public:
  // `depth` bounds the nesting of expressions: 3 makes the deep expressions a stress test
  // wants, 1 the short ones typical programs have.
  explicit Generator(uint64_t seed, int depth = 3) : rng_(seed), depth_(depth) {}

  // Declarations come first, then `statements` top-level statements, END, one label per GOSUB
  // handed out while they were made, the procedures, and the timer, key and error trap labels. The
  // Sub labels follow the statements because gosubs_ only holds their count once the statements
  // exist.
  std::string program(int statements) {
    // One program in three has an error handler, which errors inside procedures reach too.
    handler_ = pick(3) == 0;
    std::string out = "DIM A(20), B$(20), M%(5, 5)\nDEF FNF(X) = X * 2 + 1\nDEF FNS$(S$) = S$ + \"!\"\n";
    out += "TYPE INNER\nV AS DOUBLE\nEND TYPE\nTYPE REC\nN AS INTEGER\nT AS STRING * 6\nINR AS INNER\nL AS LONG\nEND TYPE\n";
    out += "DIM SHARED R AS REC, R2 AS REC, RS(5) AS REC, FX AS STRING * 4, FA(5) AS STRING * 3\n";
    out += "DATA 1, 2.5, \"three\", four, -5\n";
    if (chance(30)) out += "COMMON SHARED CNT, CNAME$, A()\n";
    out += "DIM SHARED HITS AS LONG\nDEF FNMAX (P, Q)\nFNMAX = P\nIF Q > P THEN FNMAX = Q: EXIT DEF\nEND DEF\n";
    for (int i = 0; i < statements; ++i) out += statement(0) + "\n";
    out += "END\n";
    // statement(2) draws only cases 0 to 5, none of which hands out a GOSUB, so writing these
    // labels adds no new targets; the procedure bodies use depths 1 and 2 for the same reason.
    for (int g = 0; g < gosubs_; ++g) out += "Sub" + std::to_string(g) + ": " + statement(2) + ": RETURN\n";
    out += procedures();
    out += "Tick: PRINT TIMER: RETURN\n";
    out += "KeyHit: PRINT \"key\": KEY(1) STOP: RETURN\n";
    // The handler resumes the failing statement for error 5, goes back to its own label for codes
    // above 200, and otherwise continues after the statement that failed.
    out += "Trap: PRINT ERR; ERL: IF ERR = 5 THEN RESUME ELSE IF ERR > 200 THEN RESUME Trap ELSE RESUME NEXT\n";
    return out;
  }

 private:
  std::mt19937_64 rng_;
  int depth_;
  bool handler_ = false;  // this program has ON ERROR GOTO a handler
  // GOSUB targets handed out so far; program() writes the labels Sub0 up to Sub(gosubs_ - 1).
  int gosubs_ = 0;

  // A draw in [0, n), taken as the 64-bit value modulo n; n must be positive.
  int pick(int n) { return int(rng_() % uint64_t(n)); }
  bool chance(int percent) { return pick(100) < percent; }

  // Six equally likely forms: small and larger integers, a decimal, an exponent form such as 3E-7
  // (mantissa 1 to 9, exponent -10 to 9), a two-digit hex constant ending in F such as &HAF, and a
  // DOUBLE with the # suffix.
  std::string number_literal() {
    switch (pick(6)) {
      case 0: return std::to_string(pick(100));
      case 1: return std::to_string(pick(40000));
      case 2: return std::to_string(pick(1000)) + "." + std::to_string(pick(100));
      case 3: return std::to_string(pick(9) + 1) + "E" + std::to_string(pick(20) - 10);
      case 4: return "&H" + std::string(1, "0123456789ABCDEF"[pick(16)]) + "F";
      default: return std::to_string(pick(50)) + "#";
    }
  }

  // The procedures the statements call; their bodies hold statements of their own, over
  // their own locals.
  std::string procedures() {
    std::string out = "SUB Twice (N, T$)\n" + statement(1) + "\nN = N * 2: T$ = T$ + \"x\": HITS = HITS + 1\n";
    out += "IF N > 100 THEN EXIT SUB\n" + statement(1) + "\nEND SUB\n";
    out += "FUNCTION Half# (V#, K%) STATIC\nCALLS% = CALLS% + 1\n" + statement(1) + "\nHalf# = V# / 2 + K%\nEND FUNCTION\n";
    out += "FUNCTION Tag$ (S$)\nSHARED X\nSTATIC SEEN\nSEEN = SEEN + 1\nTag$ = S$ + STR$(X + SEEN)\nEND FUNCTION\n";
    // Fill writes V(0) to V(5), so the array it is passed needs at least six elements; A is
    // dimensioned to 20.
    out += "SUB Fill (V(), N%)\nFOR K% = 0 TO 5: V(K%) = N% + K% + FNMAX(K%, N%): NEXT\nEND SUB\n";
    // Bump copies whole records, assigns nested fields, stores a record into an array element and
    // copies a fixed-length field into a two-character local.
    out += "SUB Bump (P AS REC, Q() AS REC)\nDIM KEEP AS REC, F AS STRING * 2\nKEEP = P: P.N = P.N + 1: P.INR.V = Q(1).INR.V / 2\n";
    out += "F = P.T: Q(2) = KEEP: " + statement(2) + "\nEND SUB\n";
    return out;
  }

  // A SINGLE argument passed by reference, or a value passed as a copy.
  std::string single_argument() {
    static const char* places[] = {"X", "COUNT", "A(I%)", "total.sum!"};
    return chance(50) ? places[pick(4)] : "(" + number(1) + ")";
  }

  std::string numeric_variable() {
    static const char* names[] = {"X", "Y%", "Z&", "W#", "COUNT", "total.sum!", "A(I%)", "M%(1, J%)", "I%", "J%",
                                  "R.N", "RS(J%).INR.V", "R2.L", "R.INR.V"};
    // The 14 in pick(14) must stay equal to the number of names: with one more name, that name is
    // never chosen; with one fewer, the draw runs past the array.
    return names[pick(14)];
  }

  std::string string_variable() {
    static const char* names[] = {"S$", "T$", "B$(I%)", "NAME$", "FX", "R.T", "FA(I%)", "RS(I%).T"};
    return names[pick(8)];
  }

  // Past depth_ only a literal or a variable comes back; below it there are 13 equally likely
  // cases, four of them leaves. number and text pass depth + 1 to each other, so mixed nesting
  // keeps the same bound: with depth_ 1, number(0) can place operators at depths 0 and 1 and must
  // return a leaf at 2.
  std::string number(int depth) {
    if (depth > depth_) return chance(50) ? number_literal() : numeric_variable();
    switch (pick(13)) {
      case 0: case 1: return number_literal();
      case 2: case 3: return numeric_variable();
      case 4: {
        static const char* ops[] = {" + ", " - ", " * ", " / ", " \\ ", " MOD ", " ^ ", " AND ", " OR ", " XOR ",
                                    " = ", " <> ", " < ", " >= "};
        return "(" + number(depth + 1) + ops[pick(14)] + number(depth + 1) + ")";
      }
      case 5: return "-" + number(depth + 1);
      case 6: return "NOT " + number(depth + 1);
      case 7: {
        static const char* f[] = {"ABS", "SGN", "INT", "FIX", "CINT", "CLNG", "CSNG", "CDBL", "SQR", "SIN",
                                  "COS", "TAN", "ATN", "LOG", "EXP", "FNF"};
        return std::string(f[pick(16)]) + "(" + number(depth + 1) + ")";
      }
      case 8: {
        static const char* f[] = {"LEN(", "ASC(", "VAL(", "INSTR(", "CVI(", "CVL(", "CVS(", "CVD("};
        int k = pick(8);
        // INSTR takes two strings, so it does not fit the one-argument form below.
        if (k == 3) return "INSTR(" + text(depth + 1) + ", " + text(depth + 1) + ")";
        return std::string(f[k]) + text(depth + 1) + ")";
      }
      case 9: {
        static const char* f[] = {"RND", "TIMER", "CSRLIN", "POS(0)", "RND(1)", "FRE(\"\")", "SCREEN(1, 2, 1)",
                                  "EOF(1)", "LOF(2)", "LOC(1)", "SEEK(3)", "FREEFILE"};
        return f[pick(12)];
      }
      case 10: return "(" + text(depth + 1) + " < " + text(depth + 1) + ")";
      case 11: return "PEEK(" + std::to_string(pick(100)) + ")";
      default:
        // Otherwise Half# is called with each argument in parentheses, making it an expression
        // passed as a copy whatever the type of the variable inside; Half# declares V# and K%.
        if (handler_ && chance(30)) return "FNF(" + number(depth + 1) + ")";
        return "Half#((" + number(depth + 1) + "), (" + number(depth + 1) + "))";
    }
  }

  std::string text(int depth) {
    // The same bound as number: past depth_, a literal or a string variable.
    if (depth > depth_) return chance(50) ? "\"lit\"" : string_variable();
    switch (pick(11)) {
      case 0: return "\"text " + std::to_string(pick(10)) + "\"";
      case 1: case 2: return string_variable();
      case 3: return text(depth + 1) + " + " + text(depth + 1);
      case 4: return "LEFT$(" + text(depth + 1) + ", " + number(depth + 1) + ")";
      case 5: return "MID$(" + text(depth + 1) + ", " + number(depth + 1) + ", " + number(depth + 1) + ")";
      case 6: {
        static const char* f[] = {"UCASE$", "LCASE$", "LTRIM$", "RTRIM$", "FNS$", "Tag$"};
        return std::string(f[pick(6)]) + "(" + text(depth + 1) + ")";
      }
      case 7: {
        static const char* f[] = {"CHR$", "STR$", "HEX$", "OCT$", "SPACE$", "MKI$", "MKL$", "MKS$", "MKD$"};
        return std::string(f[pick(9)]) + "(" + number(depth + 1) + ")";
      }
      // The second argument of STRING$ is either a string or a character code.
      case 8: return "STRING$(" + number(depth + 1) + ", " + (chance(50) ? text(depth + 1) : number(depth + 1)) + ")";
      case 9: return chance(50) ? "ENVIRON$(" + text(depth + 1) + ")" : "ENVIRON$(" + number(depth + 1) + ")";
      default: return chance(50) ? "INKEY$" : (chance(50) ? "COMMAND$" : "DATE$");
    }
  }

  std::string statement(int depth) {
    // The cases shrink with depth: depth 0 draws all 24 (23 falls to INPUT), depths 1 and 2 draw
    // cases 0 to 5, and deeper ones draw 0 to 3. An IF at depth 2 therefore gets branches at depth
    // 3, which cannot be IF, so nesting stops.
    switch (pick(depth > 2 ? 4 : depth > 0 ? 6 : 24)) {
      case 0: return numeric_variable() + " = " + number(0);
      case 1: return string_variable() + " = " + text(0);
      case 2: return "PRINT " + number(0) + (chance(50) ? "; " : ", ") + text(0) + (chance(30) ? ";" : "");
      case 3:
        if (chance(40))
          return "PRINT USING " + text(1) + "; " + number(1) + (chance(50) ? ", " : "; ") + text(1) + (chance(30) ? ";" : "");
        return "PRINT TAB(" + number(1) + "); SPC(" + number(1) + "); " + text(1);
      case 4: return "IF " + number(0) + " THEN " + statement(depth + 1) + " ELSE " + statement(depth + 1);
      case 5: return "SWAP X, Y: SWAP S$, T$";
      // Literal bounds and a step of 1 to 3; the body is a depth-2 statement, so the loop stays on
      // one line.
      case 6: return "FOR I% = " + number_literal() + " TO " + number_literal() + " STEP " + std::to_string(pick(3) + 1) +
                     ": " + statement(2) + ": NEXT I%";
      case 7: return "WHILE " + number(1) + ": " + statement(2) + ": WEND";
      case 8: return "DO: " + statement(2) + ": LOOP UNTIL " + number(1);
      case 9: return "IF " + number(1) + " THEN\n" + statement(depth + 1) + "\nELSEIF " + number(1) + " THEN\n" +
                     statement(depth + 1) + "\nELSE\n" + statement(depth + 1) + "\nEND IF";
      case 10: return "SELECT CASE " + number(1) + "\nCASE 1, 2: " + statement(2) + "\nCASE 3 TO 5, IS > 9: " +
                      statement(2) + "\nCASE ELSE: " + statement(2) + "\nEND SELECT";
      // Each GOSUB takes a new label number, which program() later writes.
      case 11: return "GOSUB Sub" + std::to_string(gosubs_++);
      case 12:
        if (chance(30)) return "REDIM R(" + number(1) + "): PRINT LBOUND(R); UBOUND(R, 1): ERASE R";
        return "READ " + numeric_variable() + ", " + string_variable() + ": RESTORE";
      case 13: return "LOCATE " + std::to_string(pick(24) + 1) + ", " + std::to_string(pick(79) + 1) + ": COLOR " +
                      std::to_string(pick(16)) + ", " + std::to_string(pick(8)) + ": PCOPY 0, 1: ENVIRON \"X=\" + " + text(1);
      case 14: return "MID$(S$, 1, 2) = " + text(1) + ": ON (" + number(1) + ") GOSUB Sub" + std::to_string(gosubs_++) +
                      (chance(10) ? ": IF X = 12345 THEN RUN" : "");
      case 15:
        return "CALL Twice(" + single_argument() + ", " + (chance(50) ? string_variable() : text(1)) + ")";
      case 16:
        if (handler_ && chance(30)) return "PRINT FNF(" + number(1) + ")";
        return "Fill A(), (" + number(1) + "): Twice " + single_argument() + ", (" + string_variable() + ")";
      // ON ERROR GOTO Trap appears only in programs with a handler; in those, one time in five the
      // handler is switched off instead.
      case 17: return chance(20) || !handler_ ? "ON ERROR GOTO 0" : "ON ERROR GOTO Trap";
      case 19: return "ON TIMER(" + number(1) + ") GOSUB Tick: TIMER " + (chance(50) ? "ON" : chance(50) ? "OFF" : "STOP");
      // An error code from 1 to 255, or a computed one.
      case 18: return "ERROR " + (chance(50) ? std::to_string(pick(255) + 1) : number(1)) + ": PRINT ERR, ERL";
      case 20: return file_statement();
      case 21:
        // FIELD, LSET, RSET, PUT and GET on file 1 in one statement, using the FD$ and FE$ field
        // variables it declares.
        if (chance(30))
          return "FIELD #1, 4 AS FD$, 2 AS FE$: LSET FD$ = " + text(1) + ": RSET FE$ = MKI$(" + number(1) +
                 "): PUT #1, 1: GET 1: LSET R.T = FD$: RSET FX = " + text(1);
        if (chance(50)) return "R2 = R: RS(I%) = R2: PRINT LEN(R); LEN(FX)";
        if (handler_) return "SWAP FX, FA(J%)";
        return "Bump R, RS(): Bump RS(J%), RS()";
      case 22: return key_statement();
      default: return "INPUT \"q\"; " + numeric_variable() + ", " + string_variable();
    }
  }

  // The key traps and key definitions, with key numbers as constants of the right range
  // or as variables (checked when they run), and INPUT$ from the keyboard.
  std::string key_number(bool definable) {
    // KEY n, text takes one of a fixed set of constants; KEY(n) traps take any of 1 to 31. In
    // either case, three times in ten a numeric variable is used instead.
    static const int defined[] = {1, 5, 10, 15, 20, 25, 30, 31};
    if (chance(30)) return numeric_variable();
    return std::to_string(definable ? defined[pick(8)] : pick(31) + 1);
  }
  std::string key_statement() {
    static const char* states[] = {"ON", "OFF", "STOP"};
    switch (pick(4)) {
      // The key trapped and the key switched are drawn separately.
      case 0: return "ON KEY(" + key_number(false) + ") GOSUB KeyHit: KEY(" + key_number(false) + ") " + states[pick(3)];
      case 1: return "KEY(" + key_number(false) + ") " + states[pick(3)];
      case 2: return "KEY " + key_number(true) + ", " + (chance(50) ? text(1) : "CHR$(" + number(2) + ") + CHR$(&H1E)");
      default: return std::string(chance(50) ? "S$" : "B$(I%)") + " = INPUT$(" + number(2) + ")";
    }
  }

  // The file statements in their forms: a number with or without #, the optional parts of
  // OPEN, GET and PUT left out or given.
  std::string file_number() { return (chance(50) ? "#" : "") + number(2); }
  std::string file_statement() {
    switch (pick(13)) {
      case 0: {
        static const char* modes[] = {"INPUT", "OUTPUT", "APPEND", "BINARY", "RANDOM"};
        static const char* clauses[] = {"", " ACCESS READ", " ACCESS WRITE", " ACCESS READ WRITE", " SHARED",
                                        " LOCK READ", " LOCK WRITE", " LOCK READ WRITE"};
        // The FOR mode is left out one time in five; the clause is one of eight, the empty one
        // included.
        return "OPEN " + text(2) + (chance(80) ? std::string(" FOR ") + modes[pick(5)] : "") + clauses[pick(8)] +
               " AS " + file_number() + (chance(30) ? " LEN = " + number(2) : "");
      }
      // The short OPEN form: mode text, number, file name and an optional record length.
      case 1: return "OPEN " + text(2) + ", " + file_number() + ", " + text(2) + (chance(30) ? ", " + number(2) : "");
      case 2: return chance(30) ? "CLOSE" : "CLOSE " + file_number() + (chance(50) ? ", " + file_number() : "");
      case 3: return "PRINT #" + number(2) + ", " + number(1) + (chance(50) ? "; " : ", ") + text(1) +
                     (chance(30) ? "; TAB(" + number(2) + ");" : "");
      case 4: return "PRINT #" + number(2) + ", USING " + text(1) + "; " + number(1) + "; " + text(1);
      case 5: return "WRITE #" + number(2) + ", " + number(1) + ", " + text(1) + (chance(50) ? ": WRITE" : ": WRITE " + text(1));
      case 6: return "INPUT #" + number(2) + ", " + numeric_variable() + ", " + string_variable();
      case 7: return "LINE INPUT #" + number(2) + ", " + string_variable();
      case 8: {
        const char* verb = chance(50) ? "GET " : "PUT ";
        const std::string variable = chance(20) ? (chance(50) ? "R" : "RS(I%)") : chance(50) ? numeric_variable() : string_variable();
        // The record number may be left empty, giving forms such as GET #1, , X.
        return verb + file_number() + ", " + (chance(50) ? number(2) : "") + ", " + variable;
      }
      case 9: return "SEEK " + file_number() + ", " + number(2);
      case 10: return "NAME " + text(2) + " AS " + text(2) + ": KILL " + text(2);
      // RUN followed by a bare name is RUN to that label: the program names start with a string.
      case 11: return chance(50) ? "CHAIN " + text(2) : "RUN \"\" + " + text(2);
      default: return string_variable() + " = INPUT$(" + number(2) + ", " + file_number() + ")";
    }
  }
};

}  // namespace program_generator

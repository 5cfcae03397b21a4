// Error handlers in the C++. A program with ON ERROR GOTO a line numbers each retry point
// as a site; a statement whose event test finds that the run-time entered the program for
// its handler returns error_site(N) to the dispatcher, which records the site and ERL and
// answers the handler's entry. RESUME answers the site's retry point, RESUME NEXT the point
// after the statement (next_N), RESUME line jumps there. Sites are numbers, and a point in
// the text, not frames: a statement inside a procedure can be a site just the same.
#include "basc/emitter/emitter_internal.h"

namespace {

std::string_view site_number(const std::string& retry) { return std::string_view(retry).substr(6); }

std::string list(const std::vector<int32_t>& values) {
  std::string text;
  for (int32_t v : values) {
    text += std::to_string(v);
    text += ", ";
  }
  return text + "0";
}

}  // namespace

void error_site_define(Emitter& e, const std::string& retry) {
  if (!e.program.has_sites()) return;
  e.label_regions[retry] = e.region;
  const auto site = size_t(e.statement_count);
  if (e.site_lines.size() <= site) e.site_lines.resize(site + 1, 0);
  e.site_lines[site] = e.erl_line;
}

std::string error_site_action(const Emitter& e, const std::string& retry) {
  if (!e.program.has_sites()) return "goto " + retry + ";";
  const std::string_view n = site_number(retry);
  if (e.procedure < 0) return "return error_site(" + std::string(n) + ");";
  // A procedure's frame stays while the handler runs: the handler's run answers here.
  std::string action = "switch (error_site_nested(";
  action += n;
  action += ")) { case RESUME_RETRY: goto ";
  action += retry;
  action += "; case RESUME_NEXT: goto next_";
  action += n;
  action += "; default: goto procedure_exit; }";
  return action;
}

void emit_site_next(Emitter& e, const std::string& retry) {
  if (!e.program.has_sites()) return;
  emit_label(e, "next_" + std::string(site_number(retry)));
}

void emit_error_statement(Emitter& e, const Statement& s) {
  emit_label_prologue(e, s);
  const std::string retry = emit_retry_point(e);
  switch (s.kind) {
    case StatementKind::ON_ERROR:
      if (s.jumps.empty()) {
        emit_line(e, "on_error_goto(0);");
      } else if (s.jumps[0].target) {
        e.handler_labels.push_back(jump_label(*s.jumps[0].target));
        emit_line(e, "ErrorHandlerTarget = HandlerTargets[" + std::to_string(e.handler_labels.size() - 1) + "];");
        emit_line(e, "on_error_goto(1);");
      }
      break;
    case StatementKind::RESUME: {
      // GW-BASIC reports a RESUME without an error itself, whatever handler is on.
      const std::string test =
          std::string("error_resume(") + (e.program.dialect == Dialect::GW ? "false" : "true") + ")";
      if (!e.program.error_handler) {
        emit_line(e, test + ";");
      } else if (!s.jumps.empty()) {
        if (s.jumps[0].target) {
          // An error of a procedure's statement: its frames are left on the way there.
          const std::string label = jump_label(*s.jumps[0].target);
          if (e.program.procedures.empty()) {
            emit_line(e, "if (" + test + ") " + jump(e, label));
          } else {
            e.resume_labels.push_back(label);
            emit_line(e, "if (" + test + ") {");
            emit_line(e, "if (ResumeSite > ModuleSites) return error_resume_leave(ResumeTargets[" +
                             std::to_string(e.resume_labels.size() - 1) + "]);", 2);
            emit_line(e, jump(e, label), 2);
            emit_line(e, "}");
          }
        }
      } else {
        emit_line(e, "if (" + test + ") return " + (s.keyword == KW_NEXT ? "SiteNext" : "SiteRetry") +
                         "[ResumeSite];");
      }
      break;
    }
    default:  // ERROR n
      emit_line(e, "error_statement(" + emit_argument(e, *s.args[0]) + ");");
      break;
  }
  emit_epilogue(e, s, retry);
}

void emit_error_tables(Emitter& e, const SiteTables& t) {
  emit_line(e, "// The error handler: where each ON ERROR GOTO goes, and per site (a statement that can", 0);
  emit_line(e, "// fail) where RESUME and RESUME NEXT go on and what ERL says there.", 0);
  emit_line(e, "int32_t ErrorHandlerTarget = 0;", 0);
  emit_line(e, "extern const int32_t HandlerTargets[] = {" + list(t.handlers) + "};", 0);
  emit_line(e, "static const int32_t ResumeTargets[] = {" + list(t.resumes) + "};", 0);
  emit_line(e, "static const int32_t ModuleSites = " + std::to_string(t.module_sites) + ";", 0);
  emit_line(e, "static const int32_t SiteRetry[] = {" + list(t.retries) + "};", 0);
  emit_line(e, "static const int32_t SiteNext[] = {" + list(t.nexts) + "};", 0);
  emit_line(e, "static const int32_t SiteLines[] = {" + list(t.lines) + "};", 0);
  emit_line(e, "", 0);
  e.out += R"(// The handler's entry for the site of the failing statement: ERL's value there.
static int32_t error_handler_enter(int32_t site) {
  ResumeSite = site;
  ErlValue = SiteLines[site];
  return ErrorHandlerTarget;
}

// A site whose statement must go on elsewhere: to the handler the run-time entered the
// program for, or back to its start; or, once a RESUME has left the procedures' frames, to
// the RESUME's line.
static int32_t ResumeTarget = 0;
static int32_t error_site(int32_t site) {
  if (procedure_unwind_end()) return ResumeTarget;
  if (!error_handler_taken()) return SiteRetry[site];
  return error_handler_enter(site);
}

)";
  if (e.program.procedures.empty()) return;
  e.out += R"(// A procedure's site: the handler runs from here, inside the procedure's frame, until a
// RESUME ends that run with what the statement does next.
int32_t error_site_nested(int32_t site) {
  if (!error_handler_taken()) return ProcedureUnwind ? RESUME_LEAVE : RESUME_RETRY;
  return program_run(error_handler_enter(site));
}

// RESUME to a line of the module for a procedure's error: the frames are left first.
int32_t error_resume_leave(int32_t target) {
  ResumeTarget = target;
  procedure_unwind_begin();
  return RESUME_LEAVE;
}

)";
}

void emit_error_prototypes(Emitter& e) {
  if (!e.program.has_sites() || e.program.procedures.empty()) return;
  emit_line(e, "// The handler ON ERROR GOTO names, the dispatcher, and the handler's run from a", 0);
  emit_line(e, "// procedure's statement.", 0);
  emit_line(e, "extern int32_t ErrorHandlerTarget;", 0);
  emit_line(e, "extern const int32_t HandlerTargets[];", 0);
  emit_line(e, "int32_t program_run(int32_t target);", 0);
  emit_line(e, "int32_t error_site_nested(int32_t site);", 0);
  emit_line(e, "", 0);
}

/*
 * Compiles the text formulas of a plant into muParser parsers and evaluates them during a run. The
 * compiler lays the symbols out in one array and binds the parsers to its slots, so writing a slot
 * changes what the next evaluation reads. Faults found while compiling travel as a Refusal and end
 * as a null result with a reason; faults while evaluating leave as std::runtime_error. Within a
 * step, begin_step, controller_inputs, hold_outputs and derivatives must run in this order, since
 * later calls read slots that earlier ones fill.
 */
#include "simulation/plant_equations.h"

#include <muParser.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace nevra {
namespace {

// Thrown inside this file only, to leave compiling with the reason.
struct Refusal {
  std::string reason;
};

[[noreturn]] void refuse(std::string reason) { throw Refusal{std::move(reason)}; }

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Where a symbol can be used: each scope sees the symbols of the ones before it.
enum Scope { kSetpointScope, kInputScope, kDerivativeScope };

// The casts are needed because the character tests are undefined for negative char values.
bool is_name(const std::string& text) {
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
    return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// An expression only reads its symbols. muParser would also take "x = 1"
// and write into the state or parameter; refuse a lone "=" (not ==, <=,
// >=, !=).
bool has_assignment(const std::string& text) {
  // In "a == 1" the first = sees its twin and both are skipped; in "a <= 1" the < before it
  // excuses the =; in "a = 1" neither applies and the text is reported. Testing k == 0 first keeps
  // text[k - 1] in range.
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '=') continue;
    if (k + 1 < text.size() && text[k + 1] == '=') {
      ++k;
      continue;
    }
    if (k == 0 || std::string_view("=!<>").find(text[k - 1]) == std::string_view::npos) return true;
  }
  return false;
}

// Re-thrown by the evaluating functions: the expression and why it failed.
[[noreturn]] void evaluation_failed(const std::string& text, const mu::Parser::exception_type& e) {
  // Cuts trailing spaces from the parser's copy of the text. If nothing else is left, npos + 1
  // wraps to 0 and the quotes are empty.
  const std::size_t end = text.find_last_not_of(' ');
  throw std::runtime_error(in_quotes(text.substr(0, end + 1)) + ": " + e.GetMsg());
}

// Translates muParser's exception into std::runtime_error, the type ClosedLoop::step catches.
double evaluate(mu::Parser& parser) {
  try {
    return parser.Eval();
  } catch (const mu::Parser::exception_type& e) {
    evaluation_failed(parser.GetExpr(), e);
  }
}

// Evaluates the list at once; should it fail, the single expressions find
// the one that does.
void evaluate_all(mu::Parser* list, const std::vector<std::unique_ptr<mu::Parser>>& single,
                  std::span<double> values) {
  // An empty set has a null list parser (see compile_list), so this return must come before list
  // is used.
  if (values.empty()) return;
  try {
    int n = 0;
    const double* results = list->Eval(n);
    // The results lie in the parser's own storage, so they are copied out at once.
    if (static_cast<std::size_t>(n) == values.size()) {
      std::copy(results, results + n, values.begin());
      return;
    }
  } catch (const mu::Parser::exception_type&) {
  }
  // Reached when the list threw or gave another number of results. The single parsers read the
  // same slots; the one that fails throws with its own text in the message, and if none does,
  // their values stand.
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = evaluate(*single[k]);
}

}  // namespace

// Builds one PlantEquations. It fixes the array layout first, then registers the symbols and
// compiles last, because a parser is bound only to symbols registered before it.
class PlantEquationsCompiler {
 public:
  PlantEquationsCompiler(const PlantFile& plant, const std::vector<std::string>& input_names,
                         const std::vector<std::string>& output_names)
      : plant_(plant), input_names_(input_names), output_names_(output_names) {}

  std::unique_ptr<PlantEquations> run() {
    auto equations = std::unique_ptr<PlantEquations>(new PlantEquations);
    PlantEquations& e = *equations;
    const std::size_t num_parameters = plant_.parameters.size();
    e.num_states_ = plant_.states.size();
    e.num_outputs_ = output_names_.size();
    e.input_names_ = input_names_;
    // The slots are t, dt, setpoint, parameters, states, previous states and outputs, in that
    // order. With 2 parameters, 3 states and 1 output there are 3 + 2 + 6 + 1 = 12, the states
    // starting at 5, the previous states at 8 and the output at 11. The parsers keep raw pointers
    // into this array, so it must never be reallocated. make_unique sets it to zero, which gives
    // the trial evaluations defined values.
    e.values_ = std::make_unique<double[]>(3 + num_parameters + 2 * e.num_states_ + e.num_outputs_);
    double* const values = e.values_.get();
    e.t_ = values;
    values[1] = plant_.dt;
    e.setpoint_ = values + 2;
    double* const parameters = values + 3;
    e.states_ = parameters + num_parameters;
    e.prev_ = e.states_ + e.num_states_;
    e.outputs_ = e.prev_ + e.num_states_;

    add("t", e.t_, kSetpointScope, "the time");
    add("dt", values + 1, kSetpointScope, "the step");
    for (std::size_t k = 0; k < num_parameters; ++k) {
      parameters[k] = plant_.parameters[k].value;
      add(plant_.parameters[k].name, parameters + k, kSetpointScope, "a parameter");
    }
    add("setpoint", e.setpoint_, kInputScope, "the setpoint");
    for (std::size_t k = 0; k < e.num_states_; ++k) {
      add(plant_.states[k].name, e.states_ + k, kInputScope, "a state");
      add("prev_" + plant_.states[k].name, e.prev_ + k, kInputScope, "a previous state");
    }
    for (std::size_t o = 0; o < e.num_outputs_; ++o) {
      // An output whose name cannot be a symbol keeps its slot, so the indexes still match the
      // controller's; expressions just cannot refer to it.
      if (is_name(output_names_[o]))
        add(output_names_[o], e.outputs_ + o, kDerivativeScope, "a controller output");
    }

    e.setpoint_parser_ = compile("setpoint", plant_.setpoint, kSetpointScope);
    e.input_parsers_ = compile_controller_inputs();
    for (std::size_t k = 0; k < e.num_states_; ++k) {
      e.derivative_parsers_.push_back(
          compile("derivatives." + plant_.states[k].name, plant_.derivatives[k], kDerivativeScope));
    }
    // The lists come after the single parsers, whose checks give messages that name the faulty
    // entry.
    e.inputs_list_ = compile_list(e.input_parsers_, kInputScope);
    e.derivatives_list_ = compile_list(e.derivative_parsers_, kDerivativeScope);
    return equations;
  }

 private:
  struct Symbol {
    std::string name;
    double* slot;
    Scope scope;
    const char* kind;
  };

  // Registers a symbol, refusing a name already taken. States "x" and "prev_x" clash this way,
  // because "x" also registers "prev_x".
  void add(const std::string& name, double* slot, Scope scope, const char* kind) {
    for (const Symbol& s : symbols_) {
      if (s.name == name)
        refuse(in_quotes(name) + " names both " + s.kind + " and " + std::string(kind));
    }
    if (builtins_.GetFunDef().count(name) || builtins_.GetConst().count(name))
      refuse(in_quotes(name) + " is " + kind + " with the name of a built-in function or constant");
    symbols_.push_back({name, slot, scope, kind});
  }

  std::vector<std::unique_ptr<mu::Parser>> compile_controller_inputs() {
    // Names are checked both ways: here for expressions without an input, below for inputs without
    // an expression.
    for (const NamedExpression& given : plant_.controller_inputs) {
      if (std::find(input_names_.begin(), input_names_.end(), given.name) == input_names_.end())
        refuse("controller_inputs: " + in_quotes(given.name) +
               " is not an input of the controller");
    }
    std::vector<std::unique_ptr<mu::Parser>> parsers;
    // The parsers follow the controller's input order, not the plant file's, so that result i
    // belongs to input i. If a name were given twice, the first expression would be used.
    for (const std::string& name : input_names_) {
      const auto given =
          std::find_if(plant_.controller_inputs.begin(), plant_.controller_inputs.end(),
                       [&](const NamedExpression& e) { return e.name == name; });
      if (given == plant_.controller_inputs.end())
        refuse("controller_inputs: no expression for the controller's input " + in_quotes(name));
      parsers.push_back(compile("controller_inputs." + name, given->text, kInputScope));
    }
    return parsers;
  }

  std::unique_ptr<mu::Parser> compile(const std::string& label, const std::string& text,
                                      Scope scope) {
    const std::string where = label + " " + in_quotes(text) + ": ";
    if (has_assignment(text)) refuse(where + "an expression cannot assign (use == to compare)");
    auto parser = std::make_unique<mu::Parser>();
    try {
      for (const Symbol& s : symbols_) {
        // Symbols of later scopes stay undefined, so using one is an error that explain can put
        // into words.
        if (s.scope <= scope) parser->DefineVar(s.name, s.slot);
      }
      parser->SetExpr(text);
      parser->Eval();  // parses, so that every fault shows here
      // muParser accepts "a, b" as a list of two results, so the count is checked. The Refusal
      // thrown here passes the catch below, which takes only muParser's type.
      if (parser->GetNumResults() != 1) refuse(where + "expected one expression, found several");
    } catch (const mu::Parser::exception_type& e) {
      refuse(where + explain(e, scope));
    }
    return parser;
  }

  // The expressions of `parsers`, each already checked, as one list.
  std::unique_ptr<mu::Parser> compile_list(const std::vector<std::unique_ptr<mu::Parser>>& parsers,
                                           Scope scope) {
    if (parsers.empty()) return nullptr;
    std::string list;
    // The texts are joined in order, so result k of the list belongs to parser k.
    for (const auto& parser : parsers) list += (list.empty() ? "" : ", ") + parser->GetExpr();
    auto parser = std::make_unique<mu::Parser>();
    try {
      for (const Symbol& s : symbols_) {
        if (s.scope <= scope) parser->DefineVar(s.name, s.slot);
      }
      parser->SetExpr(list);
      parser->Eval();
    } catch (const mu::Parser::exception_type& e) {
      refuse(in_quotes(list) + ": " + e.GetMsg());
    }
    return parser;
  }

  // muParser's message, or for a symbol used outside its scope, which it is.
  std::string explain(const mu::Parser::exception_type& e, Scope scope) const {
    for (const Symbol& s : symbols_) {
      // A setpoint formula that uses "setpoint" ends here: the symbol has kInputScope, which lies
      // beyond kSetpointScope, so the message says where it is known.
      if (s.name == e.GetToken() && s.scope > scope) {
        return in_quotes(s.name) + " is " + s.kind + ", known in " +
               (s.scope == kInputScope ? "controller inputs and derivatives" : "derivatives") +
               " only";
      }
    }
    return e.GetMsg();
  }

  const PlantFile& plant_;
  const std::vector<std::string>& input_names_;
  const std::vector<std::string>& output_names_;
  std::vector<Symbol> symbols_;
  const mu::Parser builtins_;  // for the names of its functions and constants
};

std::unique_ptr<PlantEquations> PlantEquations::compile(
    const PlantFile& plant, const std::vector<std::string>& input_names,
    const std::vector<std::string>& output_names, std::string* reason) {
  try {
    // The compiler keeps references to the arguments but lives only for this statement; the result
    // holds its own copies of the input names and the parameter values.
    return PlantEquationsCompiler(plant, input_names, output_names).run();
  } catch (const Refusal& refusal) {
    if (reason) *reason = refusal.reason;
    return nullptr;
  }
}

// Deleting a mu::Parser needs its complete type, which this file includes.
PlantEquations::~PlantEquations() = default;

double PlantEquations::setpoint(double t) {
  *t_ = t;
  return evaluate(*setpoint_parser_);
}

void PlantEquations::begin_step(double t, std::span<const double> states,
                                std::span<const double> prev, double setpoint) {
  *t_ = t;
  *setpoint_ = setpoint;
  // The lengths are not checked: states and prev must each have one value per state of the plant,
  // or the copies run into neighbouring slots.
  std::copy(states.begin(), states.end(), states_);
  std::copy(prev.begin(), prev.end(), prev_);
}

void PlantEquations::controller_inputs(std::span<double> inputs) {
  evaluate_all(inputs_list_.get(), input_parsers_, inputs);
}

// The values stay in their slots for all derivative evaluations of the step, which is what holds
// them constant.
void PlantEquations::hold_outputs(std::span<const double> outputs) {
  std::copy(outputs.begin(), outputs.end(), outputs_);
}

void PlantEquations::derivatives(double t, std::span<const double> x, std::span<double> dx) {
  *t_ = t;
  // Overwrites the state slots with the integrator's trial state, while setpoint, previous states
  // and outputs keep their values. The slots therefore end a step on the last trial state, until
  // the next begin_step sets them again.
  std::copy(x.begin(), x.end(), states_);
  evaluate_all(derivatives_list_.get(), derivative_parsers_, dx);
}

}  // namespace nevra

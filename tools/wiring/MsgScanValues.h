// Message scan: the values a number may take, as an expression over constants, tables, loops, parameters,
// fields and returned values, followed element by element where it reads a table in a loop.
#pragma once

#include "MsgScanGuards.h"
#include "clang/AST/RecursiveASTVisitor.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace msgscan {

// Turns an expression into a text in prefix form that stands for the values it may take, such as
// (u 5 7) for either of two numbers. SxTop is the entry: it lets Sx walk the syntax tree, and when
// the walk passes a loop over a known table it repeats the walk once per element, with m_bind
// holding the element's index and Feasible dropping elements that cannot reach the place. Sx hands
// names to DeclValue, fields to MemberValue and subscripts to TableValues, and these rest on
// Tables to find the written elements. What cannot be followed becomes an Unknown term instead of
// being left out.
class ScanValues : public ScanGuards {
 public:
  using ScanGuards::ScanGuards;

 protected:
  // The expression of a number's possible values at a place; where it reads an element of a table by a loop
  // over the table, element by element (so that two fields of one element stay together), leaving out the
  // elements for which the place is not reached.
  std::string SxTop(const Expr* e, const FunctionDecl* fn, const Stmt* at) {
    // The first walk notes in m_unbound the loop variables it met without a bound element. The
    // caller's list is put aside and restored, so that a nested walk neither loses nor adds
    // entries in it.
    const std::vector<const ValueDecl*> saved = m_unbound;
    m_unbound.clear();
    std::string s = Sx(e, fn, 0);
    const ValueDecl* loopVar = m_unbound.empty() ? nullptr : m_unbound.front();
    m_unbound = saved;
    if (!loopVar) return s;
    const std::vector<const Expr*>& elements = TableOfLoopVar(loopVar);
    // Beyond 1024 elements, or with no known table, the joined form s stands. The limit matters
    // because loops multiply: an expression that reads two loops over 3 and 4 rows is walked for
    // up to 12 pairs.
    if (elements.empty() || elements.size() > 1024) return s;
    std::string out = "(u";
    for (unsigned i = 0; i < elements.size(); ++i) {
      // For rows {1, 10} and {2, 20}, the sum of both fields is (+ (u 1 2) (u 10 20)) in s, which
      // also admits 1 + 20. Bound row by row it becomes (u (+ 1 10) (+ 2 20)). The recursive call
      // finds this variable bound and goes on to the next unbound one, so the recursion ends when
      // none is left.
      m_bind[loopVar] = i;
      if (Feasible(at, fn)) out += " " + SxTop(e, fn, at);
    }
    // A binding left behind would make later expressions about the same loop see its last element
    // only.
    m_bind.erase(loopVar);
    return out + ")";
  }

  // Whether the place may be reached with the bound table elements: no condition above it that reads
  // only constants and bound elements says no.
  bool Feasible(const Stmt* at, const FunctionDecl* fn) {
    // Climbs from the place to the enclosing statements, at most 64 steps and not out of a lambda.
    // The answer is no only when a condition is known to exclude the place; a condition EvalBound
    // cannot tell leaves it reachable, so that no possible value is lost.
    const Stmt* child = at;
    for (int guard = 0; child && guard < 64; ++guard) {
      const Stmt* parent = UpStmt(child);
      if (!parent || isa<LambdaExpr>(parent)) break;
      int64_t v = 0;
      if (const auto* is = dyn_cast<IfStmt>(parent)) {
        // With a row whose field on is 0, a place in the then branch of if (row.on) is dropped for
        // that row, while a place in the else branch stays.
        if (child == is->getThen() && EvalBound(is->getCond(), v) && v == 0) return false;
        if (child == is->getElse() && EvalBound(is->getCond(), v) && v != 0) return false;
      } else if (const auto* co = dyn_cast<AbstractConditionalOperator>(parent)) {
        if (child == co->getTrueExpr() && EvalBound(co->getCond(), v) && v == 0) return false;
        if (child == co->getFalseExpr() && EvalBound(co->getCond(), v) && v != 0) return false;
      } else if (const auto* bo = dyn_cast<BinaryOperator>(parent)) {
        if (child == bo->getRHS() && bo->getOpcode() == BO_LAnd && EvalBound(bo->getLHS(), v) && v == 0)
          return false;
        if (child == bo->getRHS() && bo->getOpcode() == BO_LOr && EvalBound(bo->getLHS(), v) && v != 0)
          return false;
      } else if (const auto* cs = dyn_cast<CompoundStmt>(parent)) {
        // Statements before the child in the same block have already run, so an earlier if without
        // else whose branch leaves the block excludes the place when its condition holds. The
        // search stops at the child, because later statements have no say.
        for (const Stmt* s : cs->body()) {
          if (s == child) break;
          if (const auto* is = dyn_cast<IfStmt>(s); is && !is->getElse() && Leaves(is->getThen()))
            if (EvalBound(is->getCond(), v) && v != 0) return false;
        }
      }
      child = parent;
    }
    (void)fn;
    return true;
  }

  // The value of a condition made of constants and fields of bound table elements.
  bool EvalBound(const Expr* e, int64_t& out) {
    // The result is true only when the value is known, and out may be read only then: a failed
    // call can leave a partial value in it.
    e = Strip(e);
    llvm::APSInt c;
    if (Constant(e, c)) {
      out = c.getExtValue();
      return true;
    }
    if (const auto* b = dyn_cast<CXXBoolLiteralExpr>(e)) {
      out = b->getValue();
      return true;
    }
    if (const auto* uo = dyn_cast<UnaryOperator>(e); uo && uo->getOpcode() == UO_LNot) {
      if (!EvalBound(uo->getSubExpr(), out)) return false;
      out = !out;
      return true;
    }
    if (const auto* bo = dyn_cast<BinaryOperator>(e)) {
      int64_t a = 0, b = 0;
      const bool ha = EvalBound(bo->getLHS(), a);
      // A left side that settles the result is enough, as in C++ itself: with row.on equal to 0,
      // row.on && other is 0 even when nothing is known about other. In the other cases both sides
      // must be known.
      if (bo->getOpcode() == BO_LAnd && ha && !a) return out = 0, true;
      if (bo->getOpcode() == BO_LOr && ha && a) return out = 1, true;
      if (!ha || !EvalBound(bo->getRHS(), b)) return false;
      switch (bo->getOpcode()) {
        case BO_LT:
          out = a < b;
          return true;
        case BO_GT:
          out = a > b;
          return true;
        case BO_LE:
          out = a <= b;
          return true;
        case BO_GE:
          out = a >= b;
          return true;
        case BO_EQ:
          out = a == b;
          return true;
        case BO_NE:
          out = a != b;
          return true;
        case BO_LAnd:
          out = a && b;
          return true;
        case BO_LOr:
          out = a || b;
          return true;
        case BO_Add:
          out = a + b;
          return true;
        case BO_Sub:
          out = a - b;
          return true;
        default:
          return false;
      }
    }
    const Expr* element = nullptr;
    const FieldDecl* field = nullptr;
    int part = -1;
    if (!BoundElement(e, element, field, part)) return false;
    // Three readings of the bound element: a named field, one part through a structured binding,
    // or the element itself when the loop variable is used as a plain number.
    const Expr* value = field ? FieldInit(element, field) : part >= 0 ? ElementPart(element, part) : element;
    return value && EvalBound(value, out);
  }

  // The element a member or a binding of a bound loop variable reads, and which field or part.
  bool BoundElement(const Expr* e, const Expr*& element, const FieldDecl*& field, int& part) {
    const ValueDecl* var = nullptr;
    if (const auto* me = dyn_cast<MemberExpr>(e)) {
      field = dyn_cast<FieldDecl>(me->getMemberDecl());
      if (const auto* dre = dyn_cast<DeclRefExpr>(Strip(me->getBase()))) var = dre->getDecl();
      if (!field) return false;
    } else if (const auto* dre = dyn_cast<DeclRefExpr>(e)) {
      var = dre->getDecl();
      // In a loop with structured bindings, m_bind is keyed by the hidden variable that the names
      // take apart, not by the names. All names of one loop therefore read the same element.
      if (const auto* bd = dyn_cast<BindingDecl>(var)) {
        part = BindingIndex(bd);
        var = bd->getDecomposedDecl();
      }
    }
    auto it = var ? m_bind.find(var) : m_bind.end();
    if (it == m_bind.end()) return false;
    const std::vector<const Expr*>& elements = TableOfLoopVar(var);
    if (it->second >= elements.size()) return false;
    element = elements[it->second];
    return true;
  }

  // The position of a name among the bindings, from 0, or -1 when it has none. For auto [id,
  // kind], kind gives 1, which ElementPart uses as the index into the written element.
  static int BindingIndex(const BindingDecl* bd) {
    const auto* dd = dyn_cast_or_null<DecompositionDecl>(bd->getDecomposedDecl());
    if (!dd) return -1;
    int i = 0;
    for (const BindingDecl* b : dd->bindings()) {
      if (b == bd) return i;
      ++i;
    }
    return -1;
  }

  // The elements of the tables a range loop's variable runs over; empty when unknown.
  const std::vector<const Expr*>& TableOfLoopVar(const ValueDecl* var) {
    // An empty result is kept as well, so a loop whose table is unknown is looked into once.
    // Callers hold the returned reference while other loops are added, which works because
    // std::map does not move its entries.
    auto it = m_loopTables.find(var);
    if (it != m_loopTables.end()) return it->second;
    std::vector<const Expr*> elements;
    if (const auto* vd = dyn_cast<VarDecl>(var))
      if (const CXXForRangeStmt* loop = RangeLoopOf(vd)) elements = Flat(Tables(loop->getRangeInit()));
    return m_loopTables.emplace(var, std::move(elements)).first->second;
  }

  // Part i of a table element written as a pair or a braced list.
  const Expr* ElementPart(const Expr* element, int index) {
    const Expr* e = Strip(element);
    if (const auto* bt = dyn_cast<CXXBindTemporaryExpr>(e)) e = Strip(bt->getSubExpr());
    if (const auto* ce = dyn_cast<CXXConstructExpr>(e)) {
      if (ce->getNumArgs() == 1 && index != 0) e = Strip(ce->getArg(0));
      if (const auto* c2 = dyn_cast<CXXConstructExpr>(e); c2 && static_cast<int>(c2->getNumArgs()) > index)
        return c2->getArg(static_cast<unsigned>(index));
    }
    if (const auto* ile = dyn_cast<InitListExpr>(e)) {
      // Clang keeps a braced list as written and in a semantic form. The semantic form has its
      // entries in the order of the fields, also for designated initialisers, so counting
      // positions is right only there.
      if (!ile->isSemanticForm() && ile->getSemanticForm()) ile = ile->getSemanticForm();
      unsigned base = 0;
      // Base classes take the first places of an aggregate's list. With one base, part 1 is entry
      // 2 of the list.
      if (const auto* crd = ile->getType()->getAsCXXRecordDecl()) base = crd->getNumBases();
      if (base + static_cast<unsigned>(index) < ile->getNumInits())
        return ile->getInit(base + static_cast<unsigned>(index));
    }
    return nullptr;
  }

  // The initialiser of a field in a table element, or null (the field's default when it is left out).
  const Expr* FieldInit(const Expr* element, const FieldDecl* field) {
    const Expr* e = Strip(element);
    if (const auto* ctor = dyn_cast<CXXConstructExpr>(e))
      if (ctor->getNumArgs() == 1) e = Strip(ctor->getArg(0));
    const auto* ile = dyn_cast<InitListExpr>(e);
    if (!ile) return nullptr;
    if (!ile->isSemanticForm() && ile->getSemanticForm()) ile = ile->getSemanticForm();
    const RecordDecl* rd = ile->getType()->getAsRecordDecl();
    if (!rd) return nullptr;
    unsigned i = 0;
    if (const auto* crd = dyn_cast<CXXRecordDecl>(rd)) i = crd->getNumBases();
    for (const FieldDecl* f : rd->fields()) {
      if (f == field) {
        // A list shorter than the record leaves the field to its default member initialiser. When
        // it has none the result is null, and EvalBound then takes the value as unknown.
        if (i >= ile->getNumInits()) return f->getInClassInitializer();
        const Expr* init = ile->getInit(i);
        if (const auto* d = dyn_cast<CXXDefaultInitExpr>(init)) return d->getExpr();
        return init;
      }
      ++i;
    }
    return nullptr;
  }

  // The expression of a number's possible values.
  std::string Sx(const Expr* e, const FunctionDecl* fn, int depth) {
    // The terms built from here on are: a plain number, (u ...) for any one of several values, (v
    // a b) for a range with both ends included, (p ...) for a parameter, (f ...) for a field or
    // variable known by its key, (r ...) for a returned value, and arithmetic as an operator
    // followed by its two operands.
    if (!e) return "(x - - \"?\")";
    const Expr* orig = e;
    e = Strip(e);
    // Each nested step passes a greater depth, so long or circular chains of initialisers end
    // here. Some callers pass a depth near or at the limit on purpose, to cut the walk short.
    if (depth > kMaxDepth) return Unknown(orig, fn);
    llvm::APSInt value;
    // Tried before the kind of expression is looked at, so that whatever Constant can work out
    // becomes one number and not a term to be worked out later.
    if (Constant(e, value)) return llvm::toString(value, 10);
    if (isa<CXXNullPtrLiteralExpr>(e) || isa<GNUNullExpr>(e)) return "0";
    // The condition is not weighed here: flag ? 5 : 7 gives (u 5 7). Only Feasible, with bound
    // elements, rules out a branch, and it does so for the place and not for the parts of the
    // expression.
    if (const auto* co = dyn_cast<AbstractConditionalOperator>(e))
      return "(u " + Branch(co, true, fn, depth) + " " + Branch(co, false, fn, depth) + ")";
    if (const auto* bo = dyn_cast<BinaryOperator>(e)) {
      const char* op = nullptr;
      switch (bo->getOpcode()) {
        case BO_Add:
          op = "+";
          break;
        case BO_Sub:
          op = "-";
          break;
        case BO_Mul:
          op = "*";
          break;
        case BO_Div:
          op = "/";
          break;
        case BO_Rem:
          op = "%";
          break;
        case BO_And:
          op = "&";
          break;
        case BO_Or:
          op = "|";
          break;
        case BO_Shl:
          op = "<<";
          break;
        case BO_Shr:
          op = ">>";
          break;
        case BO_LT:
        case BO_GT:
        case BO_LE:
        case BO_GE:
        case BO_EQ:
        case BO_NE:
        case BO_LAnd:
        case BO_LOr:
          // A comparison or logical operation yields 0 or 1 whatever its operands are, so these
          // are not followed and loop variables in them do not enter m_unbound.
          return "(u 0 1)";
        case BO_Comma:
          return Sx(bo->getRHS(), fn, depth + 1);
        default:
          break;
      }
      if (op)
        return std::string("(") + op + " " + Sx(bo->getLHS(), fn, depth + 1) + " " +
               Sx(bo->getRHS(), fn, depth + 1) + ")";
      return Unknown(orig, fn);
    }
    if (const auto* uo = dyn_cast<UnaryOperator>(e)) {
      // Negation is written as a subtraction from 0, so a reader of the terms needs no operator
      // with a single operand: -n becomes (- 0 n).
      if (uo->getOpcode() == UO_Minus) return "(- 0 " + Sx(uo->getSubExpr(), fn, depth + 1) + ")";
      if (uo->getOpcode() == UO_Plus) return Sx(uo->getSubExpr(), fn, depth + 1);
      if (uo->getOpcode() == UO_LNot) return "(u 0 1)";
      return Unknown(orig, fn);
    }
    if (const auto* ase = dyn_cast<ArraySubscriptExpr>(e)) {
      std::string table = TableValues(ase, fn, depth, nullptr);
      return table.empty() ? Unknown(orig, fn) : table;
    }
    if (const auto* me = dyn_cast<MemberExpr>(e)) return MemberValue(me, orig, fn, depth);
    if (const auto* dre = dyn_cast<DeclRefExpr>(e)) return DeclValue(dre, orig, fn, depth);
    if (const auto* call = dyn_cast<CallExpr>(e)) {
      const FunctionDecl* callee = call->getDirectCallee();
      // A subscript on a container is also a call. It is tried as a table first; when no table is
      // found, it is treated below like any other call.
      if (const auto* op = dyn_cast<CXXOperatorCallExpr>(call); op && op->getOperator() == OO_Subscript) {
        std::string table = TableValues(op, fn, depth, nullptr);
        if (!table.empty()) return table;
      }
      if (callee && Followed(callee)) {
        // For an operator that is a method, clang counts the object as argument 0, while the
        // parameters start after it. Skipping it keeps the arguments in step with the parameter
        // indexes of the (p ...) terms.
        unsigned first = isa<CXXOperatorCallExpr>(call) && isa<CXXMethodDecl>(callee) ? 1 : 0;
        std::string out =
            "(r " + FuncKey(callee) + " " + File(call->getBeginLoc()) + " " + (fn ? FuncKey(fn) : "-");
        // An argument that is no number still takes its place, as an unknown term. For f(name, 5)
        // the 5 is thus the second argument and meets parameter 1; leaving name out would shift it
        // to parameter 0.
        for (unsigned i = first; i < call->getNumArgs(); ++i)
          out += " " + (IsNumberType(call->getArg(i)->getType()) ? Sx(call->getArg(i), fn, depth + 1)
                                                                 : std::string("(x - - \"-\")"));
        return out + ")";
      }
      return Unknown(orig, fn);
    }
    return Unknown(orig, fn);
  }

  std::string Branch(const AbstractConditionalOperator* co, bool taken, const FunctionDecl* fn, int depth) {
    const Expr* e = taken ? co->getTrueExpr() : co->getFalseExpr();
    return Sx(e, fn, depth + 1);
  }

  // The elements of the tables an expression may stand for: a constant array of the program, a braced list,
  // a container made from one, a local pointing at one of several tables, or a parameter given tables by
  // the calls in this file. Each table's elements in a list of their own; none when unknown.
  std::vector<std::vector<const Expr*>> Tables(const Expr* e, int depth = 0) {
    // An empty result means unknown, and one unknown part makes the whole unknown. A partial list
    // would pass for the full set of values, so the steps below give up instead of returning what
    // they have so far.
    std::vector<std::vector<const Expr*>> out;
    if (!e || depth > 6) return out;
    e = Strip(e);
    if (const auto* bt = dyn_cast<CXXBindTemporaryExpr>(e)) e = Strip(bt->getSubExpr());
    // A container or a copy is looked through to its first argument, where the braced list or the
    // source table stands. Texts are left as they are, since their characters are not table
    // elements.
    if (const auto* ce = dyn_cast<CXXConstructExpr>(e);
        ce && ce->getNumArgs() >= 1 && !IsTextType(ce->getType()))
      e = Strip(ce->getArg(0));
    if (const auto* sil = dyn_cast<CXXStdInitializerListExpr>(e)) e = Strip(sil->getSubExpr());
    if (const auto* ile = dyn_cast<InitListExpr>(e)) {
      if (!ile->isSemanticForm() && ile->getSemanticForm()) ile = ile->getSemanticForm();
      // A std::array wraps its elements in one inner list, which has to be opened before the test
      // for an array type.
      if (!ile->getType()->isArrayType() && ile->getNumInits() == 1)
        if (const auto* inner = dyn_cast<InitListExpr>(Strip(ile->getInit(0)))) ile = inner;
      if (!ile->getType()->isArrayType()) return out;
      out.emplace_back(ile->inits().begin(), ile->inits().end());
      return out;
    }
    if (const auto* co = dyn_cast<AbstractConditionalOperator>(e)) {
      auto a = Tables(co->getTrueExpr(), depth + 1);
      auto b = Tables(co->getFalseExpr(), depth + 1);
      // Both branches must be known, since either may be the table at run time. Their elements
      // stay in separate lists, because an index counts from the start of each table.
      if (a.empty() || b.empty()) return out;
      a.insert(a.end(), b.begin(), b.end());
      return a;
    }
    const auto* dre = dyn_cast<DeclRefExpr>(e);
    if (!dre) return out;
    if (const InitListExpr* ile = TableInit(dre, nullptr)) {
      out.emplace_back(ile->inits().begin(), ile->inits().end());
      return out;
    }
    if (const auto* pvd = dyn_cast<ParmVarDecl>(dre->getDecl())) {
      const auto* owner = dyn_cast<FunctionDecl>(pvd->getDeclContext());
      if (!owner) return out;
      const unsigned index = pvd->getFunctionScopeIndex();
      // A parameter stands for the tables of all the calls found: if one call passes a table A and
      // another a table B, both are returned. With no call found, the result stays empty and so
      // unknown.
      const std::vector<const CallExpr*>& calls = CallsOf(owner);
      for (const CallExpr* call : calls) {
        unsigned first = isa<CXXOperatorCallExpr>(call) && isa<CXXMethodDecl>(owner) ? 1 : 0;
        if (first + index >= call->getNumArgs()) return {};
        auto t = Tables(call->getArg(first + index), depth + 1);
        if (t.empty()) return {};
        out.insert(out.end(), t.begin(), t.end());
      }
      return out;
    }
    if (const auto* vd = dyn_cast<VarDecl>(dre->getDecl()); vd && vd->hasLocalStorage() && vd->getInit()) {
      // A local pointer to a table is trusted to its initialiser only when nothing else writes it.
      // At depth kMaxDepth the written values come back as unknown at once, which is enough here,
      // as only the presence of a write counts.
      std::vector<std::string> writes;
      if (const FunctionDecl* fn = dyn_cast<FunctionDecl>(vd->getDeclContext()))
        Writes(fn->getBody(), vd, fn, kMaxDepth, writes);
      if (writes.empty()) return Tables(vd->getInit(), depth + 1);
    }
    return out;
  }

  // The calls of a function in this file (the functions a table is handed to are private to their file).
  const std::vector<const CallExpr*>& CallsOf(const FunctionDecl* fd) {
    // The first request walks the whole translation unit, headers included, and files each call
    // under the function it names; later requests only look up.
    if (!m_callsCollected) {
      m_callsCollected = true;
      struct Collector : RecursiveASTVisitor<Collector> {
        // Calls inside a template often name their function only once the template is
        // instantiated, so the instantiations are visited too.
        bool shouldVisitTemplateInstantiations() const { return true; }
        bool VisitCallExpr(CallExpr* c) {
          // The canonical declaration is the one key shared by all redeclarations of a function,
          // and the lookup at the end uses the same key. A call through a pointer names no
          // function and is not listed.
          if (const FunctionDecl* f = c->getDirectCallee()) (*calls)[f->getCanonicalDecl()].push_back(c);
          return true;
        }
        std::map<const FunctionDecl*, std::vector<const CallExpr*>>* calls;
      } collector;
      collector.calls = &m_calls;
      collector.TraverseDecl(m_ctx.getTranslationUnitDecl());
    }
    return m_calls[fd->getCanonicalDecl()];
  }

  // Every element of the tables, one after another.
  std::vector<const Expr*> Flat(const std::vector<std::vector<const Expr*>>& tables) {
    // The indexes in m_bind count through this joined list: after a table of 3 rows, index 3 is
    // the first row of the next table.
    std::vector<const Expr*> out;
    for (const auto& t : tables) out.insert(out.end(), t.begin(), t.end());
    return out;
  }

  // The initialiser of a table (a constant array of the program), or null.
  const InitListExpr* TableInit(const Expr* base, const VarDecl** var) {
    base = Strip(base);
    const auto* dre = dyn_cast<DeclRefExpr>(base);
    if (!dre) return nullptr;
    const auto* vd = dyn_cast<VarDecl>(dre->getDecl());
    // The initialiser tells the contents for good only when the elements cannot be written later.
    // For an array the const sits on the element type, hence the second test.
    if (!vd ||
        !(vd->getType().isConstant(m_ctx) || m_ctx.getBaseElementType(vd->getType()).isConstQualified()))
      return nullptr;
    // The name may refer to an extern declaration without an initialiser, so the definition is
    // preferred where there is one.
    const VarDecl* def = vd->getDefinition() ? vd->getDefinition() : vd;
    const Expr* init = def->getInit();
    if (!init) return nullptr;
    init = Strip(init);
    const auto* ile = dyn_cast<InitListExpr>(init);
    if (!ile) return nullptr;
    if (!ile->isSemanticForm() && ile->getSemanticForm()) ile = ile->getSemanticForm();
    // A std::array holds its elements in one member.
    if (!ile->getType()->isArrayType() && ile->getNumInits() == 1)
      if (const auto* inner = dyn_cast<InitListExpr>(Strip(ile->getInit(0)))) ile = inner;
    if (!ile->getType()->isArrayType()) return nullptr;
    if (var) *var = def;
    return ile;
  }

  // Every value of a table's elements, or of one field of them (the element at a constant index only).
  std::string TableValues(const Expr* subscript, const FunctionDecl* fn, int depth, const FieldDecl* field) {
    // An empty result tells the caller that the subscript reads no known table, and it then falls
    // back to another reading. With a field given, each element contributes that field; without
    // one, the element itself is the number.
    const Expr* base = nullptr;
    const Expr* index = nullptr;
    if (const auto* ase = dyn_cast<ArraySubscriptExpr>(subscript)) {
      base = ase->getBase();
      index = ase->getIdx();
    } else if (const auto* op = dyn_cast<CXXOperatorCallExpr>(subscript)) {
      base = op->getArg(0);
      index = op->getArg(1);
    } else {
      return {};
    }
    const std::vector<std::vector<const Expr*>> tables = Tables(base);
    if (tables.empty()) return {};
    llvm::APSInt at;
    const bool constantIndex = index && Constant(Strip(index), at) && at.getExtValue() >= 0;
    std::string out = "(u";
    for (const auto& table : tables) {
      if (constantIndex) {
        // With {5, 6} written for an array of four, index 1 gives 6 and index 3 gives 0. A field
        // read past the written elements gives its default.
        if (at.getExtValue() < static_cast<int64_t>(table.size()))
          out += " " + ElementValue(table[static_cast<size_t>(at.getExtValue())], field, fn, depth);
        else
          out += " " + (field ? FieldDefault(field) : std::string("0"));
        continue;
      }
      for (const Expr* element : table) out += " " + ElementValue(element, field, fn, depth);
      // Elements past the written ones are zero.
      if (table.size() && (isa<InitListExpr>(table[0]->IgnoreImplicit()) || !field)) {
        const auto* parent = dyn_cast_or_null<InitListExpr>(ParentStmt(table[0]));
        // One entry is enough for all the unwritten elements, as they are equal: an array of eight
        // written {5, 6} read at an unknown index gives (u 5 6 0).
        if (const auto* cat = parent ? m_ctx.getAsConstantArrayType(parent->getType()) : nullptr)
          if (cat->getSize().getZExtValue() > table.size()) out += field ? " " + FieldDefault(field) : " 0";
      }
    }
    return out + ")";
  }

  // Used while a loop variable has no bound element: the joined values of all elements, which
  // SxTop later splits again.
  std::string AllOf(const std::vector<const Expr*>& elements, const FieldDecl* field, const FunctionDecl* fn,
                    int depth) {
    std::string out = "(u";
    for (const Expr* element : elements) out += " " + ElementValue(element, field, fn, depth);
    return out + ")";
  }

  // The default belongs to no function, so none is passed. The walk starts two levels below the
  // limit, which suits short initialisers and keeps defaults that refer to other values from
  // growing.
  std::string FieldDefault(const FieldDecl* field) {
    if (const Expr* init = field->getInClassInitializer()) return Sx(init, nullptr, kMaxDepth - 2);
    return "0";
  }

  // Finds the field by the same count of bases and fields as FieldInit, but returns its term and
  // not its expression. The two must agree on the layout: Feasible judges an element through
  // FieldInit, while its values come from here.
  std::string ElementValue(const Expr* element, const FieldDecl* field, const FunctionDecl* fn, int depth) {
    if (!field) return Sx(element, fn, depth + 1);
    const Expr* e = Strip(element);
    if (const auto* ctor = dyn_cast<CXXConstructExpr>(e))
      if (ctor->getNumArgs() == 1) e = Strip(ctor->getArg(0));
    const auto* ile = dyn_cast<InitListExpr>(e);
    if (!ile) return Unknown(element, fn);
    if (!ile->isSemanticForm() && ile->getSemanticForm()) ile = ile->getSemanticForm();
    const RecordDecl* rd = ile->getType()->getAsRecordDecl();
    if (!rd) return Unknown(element, fn);
    unsigned i = 0;
    if (const auto* crd = dyn_cast<CXXRecordDecl>(rd)) i = crd->getNumBases();
    for (const FieldDecl* f : rd->fields()) {
      if (f == field) {
        if (i >= ile->getNumInits()) return FieldDefault(f);
        const Expr* init = ile->getInit(i);
        // Clang fills places left out of a list with these two kinds of node: the first stands for
        // zero, the second for the field's own default.
        if (isa<ImplicitValueInitExpr>(init)) return "0";
        if (isa<CXXDefaultInitExpr>(init)) return FieldDefault(f);
        return Sx(init, fn, depth + 1);
      }
      ++i;
    }
    return Unknown(element, fn);
  }

  // A field: of a table's element when the object is one (by index, by a loop over the table, or by a
  // reference to an element), else every value the program writes to it.
  std::string MemberValue(const MemberExpr* me, const Expr* orig, const FunctionDecl* fn, int depth) {
    const auto* field = dyn_cast<FieldDecl>(me->getMemberDecl());
    if (!field) {
      // A static data member reached through an object is a variable and not a field, so it has
      // its value or its variable key.
      if (const auto* vd = dyn_cast<VarDecl>(me->getMemberDecl())) {
        llvm::APSInt v;
        if (Constant(me, v)) return llvm::toString(v, 10);
        return Constrained("(f " + VarKey(vd) + ")", me, fn);
      }
      return Unknown(orig, fn);
    }
    const Expr* base = Strip(me->getBase());
    // Makes (*p).id and p->id alike, so that a pointer to a table element is recognised in both
    // spellings.
    if (const auto* uo = dyn_cast<UnaryOperator>(base); uo && uo->getOpcode() == UO_Deref)
      base = Strip(uo->getSubExpr());
    if (isa<ArraySubscriptExpr>(base) || isa<CXXOperatorCallExpr>(base)) {
      std::string table = TableValues(base, fn, depth, field);
      if (!table.empty()) return table;
    }
    if (const auto* dre = dyn_cast<DeclRefExpr>(base))
      if (const auto* vd = dyn_cast<VarDecl>(dre->getDecl())) {
        std::string table = LocalTableElement(vd, field, fn, depth);
        if (!table.empty()) return table;
      }
    // The key names the field and not the object: a.id and b.id of one record type give the same
    // term, which covers the values written through either.
    return Constrained("(f " + FieldKey(field) + ")", me, fn);
  }

  // A local that stands for a table's element: the variable of a loop over the table, or a reference
  // (or pointer) to an element.
  std::string LocalTableElement(const VarDecl* vd, const FieldDecl* field, const FunctionDecl* fn,
                                int depth) {
    // Empty means that the local is not known to stand for an element. Parameters are left out
    // because their object comes from the caller.
    if (!vd->hasLocalStorage() || isa<ParmVarDecl>(vd)) return {};
    if (RangeLoopOf(vd)) {
      const std::vector<const Expr*>& elements = TableOfLoopVar(vd);
      if (elements.empty()) return {};
      auto it = m_bind.find(vd);
      if (it != m_bind.end() && it->second < elements.size())
        return ElementValue(elements[it->second], field, fn, depth);
      // This entry is what makes SxTop return and walk the expression element by element. Without
      // it, two fields of one row would be joined independently and give pairs that no row holds.
      // The test keeps each variable in the list once.
      if (std::find(m_unbound.begin(), m_unbound.end(), vd) == m_unbound.end()) m_unbound.push_back(vd);
      return AllOf(elements, field, fn, depth);
    }
    // For const Row& r = rows[i] or const Row* p = &rows[i] the subscript in the initialiser is
    // read as if it stood in place of the local: one row for a constant i, otherwise every row.
    if (const Expr* init = vd->getInit()) {
      const Expr* e = Strip(init);
      if (const auto* uo = dyn_cast<UnaryOperator>(e); uo && uo->getOpcode() == UO_AddrOf)
        e = Strip(uo->getSubExpr());
      if (isa<ArraySubscriptExpr>(e) || isa<CXXOperatorCallExpr>(e)) return TableValues(e, fn, depth, field);
    }
    return {};
  }

  // A range loop also declares hidden variables for its range and its ends, in statements with the
  // same parent. The comparison with the loop variable tells them apart.
  const CXXForRangeStmt* RangeLoopOf(const VarDecl* vd) {
    const Decl* declParent = nullptr;
    DynTypedNodeList parents = m_ctx.getParents(*vd);
    for (const DynTypedNode& p : parents) {
      if (const auto* ds = p.get<DeclStmt>()) {
        if (const Stmt* up = ParentStmt(ds, &declParent))
          if (const auto* loop = dyn_cast<CXXForRangeStmt>(up))
            if (loop->getLoopVariable() == vd) return loop;
      }
    }
    return nullptr;
  }

  std::string DeclValue(const DeclRefExpr* dre, const Expr* orig, const FunctionDecl* fn, int depth) {
    const ValueDecl* d = dre->getDecl();
    if (const auto* ecd = dyn_cast<EnumConstantDecl>(d)) return llvm::toString(ecd->getInitVal(), 10);
    // The value is left open as the owner's key and the parameter's position, counted from 0 like
    // the arguments in an (r ...) term.
    if (const auto* pvd = dyn_cast<ParmVarDecl>(d)) {
      const auto* owner = dyn_cast<FunctionDecl>(pvd->getDeclContext());
      if (!owner) return Unknown(orig, fn);
      return Constrained("(p " + FuncKey(owner) + " " + std::to_string(pvd->getFunctionScopeIndex()) + ")",
                         dre, fn);
    }
    if (const auto* bd = dyn_cast<BindingDecl>(d)) {
      const int part = BindingIndex(bd);
      const ValueDecl* decomposed = bd->getDecomposedDecl();
      if (!decomposed || part < 0) return Unknown(orig, fn);
      const std::vector<const Expr*>& elements = TableOfLoopVar(decomposed);
      if (elements.empty()) return Unknown(orig, fn);
      auto it = m_bind.find(decomposed);
      if (it != m_bind.end() && it->second < elements.size()) {
        const Expr* value = ElementPart(elements[it->second], part);
        return value ? Constrained(Sx(value, fn, depth + 1), dre, fn) : Unknown(orig, fn);
      }
      // Noted under the hidden variable, so that names such as id and kind from one loop are later
      // bound together to one element.
      if (std::find(m_unbound.begin(), m_unbound.end(), decomposed) == m_unbound.end())
        m_unbound.push_back(decomposed);
      std::string out = "(u";
      for (const Expr* element : elements) {
        const Expr* value = ElementPart(element, part);
        out += " " + (value ? Sx(value, fn, depth + 1) : Unknown(orig, fn));
      }
      return Constrained(out + ")", dre, fn);
    }
    const auto* vd = dyn_cast<VarDecl>(d);
    if (!vd) return Unknown(orig, fn);
    // A constant is followed into its initialiser; another global or static member may be written
    // anywhere in the program and is left as a term with its key. A static local is written only
    // within its function and goes on to LocalValues.
    if (vd->hasGlobalStorage() && !vd->isStaticLocal()) {
      if (vd->getType().isConstQualified() && vd->getAnyInitializer())
        return Sx(vd->getAnyInitializer(), fn, depth + 1);
      return Constrained("(f " + VarKey(vd) + ")", dre, fn);
    }
    // The loop variable is itself the number, as in a loop over {5, 6}: unbound it gives (u 5 6),
    // bound to index 1 it gives 6.
    if (RangeLoopOf(vd)) {
      const std::vector<const Expr*>& elements = TableOfLoopVar(vd);
      if (elements.empty()) return Unknown(orig, fn);
      auto it = m_bind.find(vd);
      if (it != m_bind.end() && it->second < elements.size())
        return Constrained(ElementValue(elements[it->second], nullptr, fn, depth), dre, fn);
      if (std::find(m_unbound.begin(), m_unbound.end(), vd) == m_unbound.end()) m_unbound.push_back(vd);
      return Constrained(AllOf(elements, nullptr, fn, depth), dre, fn);
    }
    return Constrained(LocalValues(vd, orig, fn, depth), dre, fn);
  }

  // Every value a local takes: its initialiser and each assignment; a counted loop's range.
  std::string LocalValues(const VarDecl* vd, const Expr* orig, const FunctionDecl* fn, int depth) {
    // Meeting the variable again while its own values are being collected ends in an unknown term.
    // For int n = 1; n = n + 2; the values are 1 and a sum whose left side is unknown; without the
    // mark, the walk would go round until the depth limit. ScanUses marks variables in the same
    // set, so each mark must be removed after use.
    if (m_busy.count(vd)) return Unknown(orig, fn);
    if (std::string range = LoopRange(vd, fn); !range.empty()) return range;
    const Stmt* body = fn ? fn->getBody() : nullptr;
    if (!body) return Unknown(orig, fn);
    m_busy.insert(vd);
    std::vector<std::string> values;
    if (const Expr* init = vd->getInit()) values.push_back(Sx(init, fn, depth + 1));
    // Every write in the whole function counts, whatever its place relative to the use, so a value
    // assigned after the use is included too.
    Writes(body, vd, fn, depth, values);
    m_busy.erase(vd);
    if (values.empty()) return Unknown(orig, fn);
    if (values.size() == 1) return values[0];
    std::string out = "(u";
    for (const std::string& v : values) out += " " + v;
    return out + ")";
  }

  // Adds one term per write found, in source order. Callers that only ask whether the variable is
  // written test the list for being empty, so a write whose value cannot be told must still add an
  // unknown term.
  void Writes(const Stmt* s, const VarDecl* vd, const FunctionDecl* fn, int depth,
              std::vector<std::string>& out) {
    if (!s) return;
    if (const auto* bo = dyn_cast<BinaryOperator>(s); bo && bo->isAssignmentOp()) {
      // Only a plain assignment gives a value of its own. A compound one such as n += 2 depends on
      // the value before it, which is not tracked.
      if (const auto* dre = dyn_cast<DeclRefExpr>(Strip(bo->getLHS())); dre && dre->getDecl() == vd)
        out.push_back(bo->getOpcode() == BO_Assign ? Sx(bo->getRHS(), fn, depth + 1) : Unknown(bo, fn));
    } else if (const auto* uo = dyn_cast<UnaryOperator>(s)) {
      // Once its address is taken, the variable may be changed through the pointer, so this counts
      // as a write of an unknown value.
      if (uo->isIncrementDecrementOp() || uo->getOpcode() == UO_AddrOf)
        if (const auto* dre = dyn_cast<DeclRefExpr>(Strip(uo->getSubExpr())); dre && dre->getDecl() == vd)
          out.push_back(Unknown(uo, fn));
    } else if (const auto* call = dyn_cast<CallExpr>(s)) {
      // Handed by non-const reference: written where it goes.
      const FunctionDecl* callee = call->getDirectCallee();
      for (unsigned i = 0; callee && i < call->getNumArgs() && i < callee->getNumParams(); ++i) {
        const QualType pt = callee->getParamDecl(i)->getType();
        if (!pt->isReferenceType() || pt.getNonReferenceType().isConstQualified()) continue;
        if (const auto* dre = dyn_cast<DeclRefExpr>(Strip(call->getArg(i))); dre && dre->getDecl() == vd)
          out.push_back(Unknown(call, fn));
      }
    }
    for (const Stmt* child : s->children()) Writes(child, vd, fn, depth, out);
  }

  // for (int i = A; i < B; ++i) with constant bounds and no other write to i: the range A to B - 1.
  std::string LoopRange(const VarDecl* vd, const FunctionDecl* fn) {
    const Decl* declParent = nullptr;
    DynTypedNodeList parents = m_ctx.getParents(*vd);
    if (parents.empty()) return {};
    // The variable must be declared in the header of the loop itself; one declared before it may
    // hold other values outside the loop.
    const auto* ds = parents[0].get<DeclStmt>();
    if (!ds) return {};
    const auto* loop = dyn_cast_or_null<ForStmt>(ParentStmt(ds, &declParent));
    if (!loop || loop->getInit() != ds || !vd->getInit()) return {};
    const auto* cond = dyn_cast_or_null<BinaryOperator>(loop->getCond() ? Strip(loop->getCond()) : nullptr);
    if (!cond) return {};
    const auto* l = dyn_cast<DeclRefExpr>(Strip(cond->getLHS()));
    if (!l || l->getDecl() != vd) return {};
    if (cond->getOpcode() != BO_LT && cond->getOpcode() != BO_NE && cond->getOpcode() != BO_LE) return {};
    // The bounds are terms themselves, so a limit read from a parameter or field gives a range
    // with an open end. An empty result makes LocalValues collect the single writes instead.
    const std::string first = Sx(vd->getInit(), fn, 1);
    std::string last = Sx(cond->getRHS(), fn, 1);
    // The range includes its last value: i < 4 from 0 gives (v 0 (- 4 1)), that is 0 to 3, while i
    // <= 4 keeps 4 as the end.
    if (cond->getOpcode() != BO_LE) last = "(- " + last + " 1)";
    const auto* inc = dyn_cast_or_null<UnaryOperator>(loop->getInc() ? Strip(loop->getInc()) : nullptr);
    if (!inc || !inc->isIncrementOp()) return {};
    std::vector<std::string> other;
    // Only the body is searched, since the increment in the header is a write too and would always
    // be found. One further write in the body could step outside the range, so the range is given
    // up.
    Writes(loop->getBody(), vd, fn, kMaxDepth, other);
    if (!other.empty()) return {};
    return "(v " + first + " " + last + ")";
  }

  // Loops over tables whose variable stands for one element while an expression is followed element by
  // element, and the loop variables met without one.
  std::map<const ValueDecl*, unsigned> m_bind;
  std::vector<const ValueDecl*> m_unbound;
  // Both maps serve as caches for the life of the object. References into them are held while
  // entries are added, so a container that moves its entries, such as a sorted vector, would break
  // the callers.
  std::map<const ValueDecl*, std::vector<const Expr*>> m_loopTables;
  std::map<const FunctionDecl*, std::vector<const CallExpr*>> m_calls;
  bool m_callsCollected = false;
};

}  // namespace msgscan

// Wiring scan: for every data member and global declared under the program's source folder, prints how the
// program's own code uses it (read, written, set to a constant, reset, or handed out so that either may
// happen), from clang's syntax tree, one fact a line. wiring_check.py merges the facts of all files.
//
// Usage: qel_wiring_scan -p BUILD_DIR --root PROJECT_ROOT [--resource-dir-override DIR] FILE...
//
// Facts, tab-separated. A use ends with the key of the function it stands in (empty outside any function);
// "_" below marks an empty field.
//   D key where    a candidate value and where it is declared
//   I key value    an initial value (in-class or constructor initialiser)
//   R key _ fn     read;  W key _ fn  written with a value not known at compile time
//   C key value fn written with a constant;  Z key _ fn  reset to empty (clear(), = {}, T())
//   E key _ fn     escapes (a non-const reference or pointer is kept or handed to unseen code): may be
//                  read and written elsewhere
//   A key param fn handed to a function's non-const reference or pointer parameter (FN#INDEX): the
//                  parameter's uses, from the file that holds the function's body, are the value's
//   S key other fn swapped with another field or global: it is read when the other one is
// The parameters of the program's functions are values too (key FN#INDEX, no D fact). Functions:
//   F fn [root]    a function the program defines; root: one the language or a library may call unseen
//   B fn           its body (or, for a pure virtual one, its lack of one) is seen: its parameters' uses
//                  are known
//   V fn base      fn overrides base
//   U fn _ ctx     fn is named (called, or its address taken) in ctx
#include "ScanTool.h"
#include "clang/AST/ParentMapContext.h"
#include "clang/AST/RecursiveASTVisitor.h"
#include "clang/Index/USRGeneration.h"
#include "llvm/Support/Path.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

using namespace clang;

namespace {

using scantool::g_facts;
using scantool::g_root;

enum Use : unsigned { kNone = 0, kRead = 1, kWrite = 2, kEscape = 4 };

void Fact(const char* kind, const std::string& key, const std::string& extra = {},
          const std::string& ctx = {}) {
  std::string line = std::string(kind) + "\t" + key;
  if (!extra.empty() || !ctx.empty()) line += "\t" + extra;
  if (!ctx.empty()) line += "\t" + ctx;
  g_facts.insert(line);
}

// Every reference to one variable inside a body.
class RefCollector : public RecursiveASTVisitor<RefCollector> {
 public:
  explicit RefCollector(const VarDecl* var) : m_var(var) {}
  bool VisitDeclRefExpr(DeclRefExpr* dre) {
    if (dre->getDecl() == m_var) m_refs.push_back(dre);
    return true;
  }
  std::vector<const DeclRefExpr*> m_refs;

 private:
  const VarDecl* m_var;
};

class Scanner : public RecursiveASTVisitor<Scanner>, public scantool::ProgramPlaces {
 public:
  explicit Scanner(ASTContext& ctx) : ProgramPlaces(ctx) {}

  bool shouldVisitTemplateInstantiations() const { return true; }
  bool shouldVisitImplicitCode() const { return false; }

  // Only the program's own declarations and code are walked: library headers hold neither candidates
  // nor uses that count. A use inside a function body is that function's: its read counts only when
  // something calls the function.
  bool TraverseDecl(Decl* d) {
    if (!d) return true;
    if (isa<TranslationUnitDecl>(d) || isa<NamespaceDecl>(d) || isa<LinkageSpecDecl>(d))
      return RecursiveASTVisitor::TraverseDecl(d);
    if (!InProgram(d->getLocation())) return true;
    const auto* fd = dyn_cast<FunctionDecl>(d);
    if (!fd || IsLambdaOperator(fd)) return RecursiveASTVisitor::TraverseDecl(d);
    NoteFunction(fd);
    const bool body = fd->doesThisDeclarationHaveABody();
    if (body) m_fnStack.push_back(FnKey(fd));
    const bool ok = RecursiveASTVisitor::TraverseDecl(d);
    if (body) m_fnStack.pop_back();
    return ok;
  }

  // A name that stands for several functions (an overload set, or a template's specialisation named in a
  // braced list, whose written form keeps the name unresolved): each one it may name counts as named.
  bool VisitOverloadExpr(OverloadExpr* oe) {
    if (!InProgram(oe->getExprLoc())) return true;
    for (const NamedDecl* d : oe->decls()) {
      d = d->getUnderlyingDecl();
      if (const auto* ft = dyn_cast<FunctionTemplateDecl>(d)) d = ft->getTemplatedDecl();
      if (const auto* fn = dyn_cast<FunctionDecl>(d)) NoteReference(fn);
    }
    return true;
  }

  // A lambda's body is walked inside its enclosing function; its parameters' uses are seen there.
  bool VisitLambdaExpr(LambdaExpr* le) {
    if (InProgram(le->getBeginLoc())) Fact("B", FnKey(le->getCallOperator()));
    return true;
  }

  bool VisitFieldDecl(FieldDecl* fd) {
    if (!Candidate(fd)) return true;
    const std::string key = Key(fd);
    Fact("D", key, Where(fd->getLocation()));
    if (const Expr* init = fd->getInClassInitializer()) Fact("I", key, ConstantText(init));
    return true;
  }

  bool VisitVarDecl(VarDecl* vd) {
    if (CandidateGlobal(vd)) {
      const std::string key = Key(vd);
      Fact("D", key, Where(vd->getLocation()));
      if (const Expr* init = vd->getInit()) {
        // A function's static set by code that runs at its first call is written there.
        const std::string constant = ConstantText(init);
        if (vd->isStaticLocal() && constant == "?" && !IsEmptyInit(init))
          Fact("W", key, "", Ctx());
        else
          Fact("I", key, constant);
      }
    }
    return true;
  }

  // The address of a local record handed on (a memcpy out of it, a raw write into it) uses its fields.
  bool VisitUnaryOperator(UnaryOperator* u) {
    if (u->getOpcode() != UO_AddrOf || !InProgram(u->getExprLoc())) return true;
    const auto* dre = dyn_cast<DeclRefExpr>(u->getSubExpr()->IgnoreParenImpCasts());
    const auto* vd = dre ? dyn_cast<VarDecl>(dre->getDecl()) : nullptr;
    if (!vd || CandidateGlobal(vd) || !vd->getType()->getAsRecordDecl()) return true;
    m_constants.clear();
    ClassifyPointer(u, 1);
    return true;
  }

  // auto [a, b] = record: each binding names a field of the record.
  bool VisitDecompositionDecl(DecompositionDecl* dd) {
    if (!InProgram(dd->getLocation())) return true;
    const unsigned how = IsNonConstLvalueRef(dd->getType()) ? (kRead | kWrite | kEscape) : kRead;
    for (const BindingDecl* b : dd->bindings()) {
      const Expr* e = b->getBinding();
      if (!e) continue;
      if (const auto* me = dyn_cast<MemberExpr>(e->IgnoreParenImpCasts()))
        if (const auto* fd = dyn_cast<FieldDecl>(me->getMemberDecl()))
          if (Candidate(fd)) Emit(Key(fd), how);
    }
    return true;
  }

  // A defaulted comparison compares every field of its class.
  bool VisitFunctionDecl(FunctionDecl* fd) {
    if (!fd->isDefaulted() || !InProgram(fd->getLocation())) return true;
    const OverloadedOperatorKind op = fd->getOverloadedOperator();
    if (op != OO_EqualEqual && op != OO_ExclaimEqual && op != OO_Spaceship && op != OO_Less) return true;
    const RecordDecl* rd = nullptr;
    if (const auto* md = dyn_cast<CXXMethodDecl>(fd))
      rd = md->getParent();
    else if (fd->getNumParams() > 0)
      rd = fd->getParamDecl(0)->getType().getNonReferenceType()->getAsRecordDecl();
    if (rd)
      for (const FieldDecl* f : rd->fields())
        if (Candidate(f)) Emit(Key(f), kRead);
    return true;
  }

  bool VisitCXXConstructorDecl(CXXConstructorDecl* cd) {
    if (!cd->doesThisDeclarationHaveABody()) return true;
    for (const CXXCtorInitializer* init : cd->inits()) {
      if (!init->isWritten() || !init->isAnyMemberInitializer()) continue;
      const FieldDecl* fd = init->getAnyMember();
      if (!fd || !Candidate(fd)) continue;
      const Expr* e = init->getInit();
      if (const auto* ewc = dyn_cast<ExprWithCleanups>(e)) e = ewc->getSubExpr();
      const std::string constant = ConstantText(e);
      if (constant != "?" || IsEmptyInit(e))
        Fact("I", Key(fd), constant);
      else
        Fact("W", Key(fd), "", Ctx());
    }
    return true;
  }

  bool VisitMemberExpr(MemberExpr* me) {
    if (!InProgram(me->getExprLoc())) return true;
    const ValueDecl* d = me->getMemberDecl();
    if (const auto* fd = dyn_cast<FieldDecl>(d)) {
      if (Candidate(fd)) Record(Key(fd), me, fd->getType());
    } else if (const auto* vd = dyn_cast<VarDecl>(d)) {
      if (CandidateGlobal(vd)) Record(Key(vd), me, vd->getType());
    } else if (const auto* md = dyn_cast<CXXMethodDecl>(d)) {
      NoteReference(md);
    }
    return true;
  }

  bool VisitDeclRefExpr(DeclRefExpr* dre) {
    if (!InProgram(dre->getExprLoc())) return true;
    if (const auto* vd = dyn_cast<VarDecl>(dre->getDecl()))
      if (CandidateGlobal(vd)) Record(Key(vd), dre, vd->getType());
    if (const auto* pv = dyn_cast<ParmVarDecl>(dre->getDecl())) RecordParameter(pv, dre);
    if (const auto* fn = dyn_cast<FunctionDecl>(dre->getDecl())) NoteReference(fn);
    // A member pointer (&C::m_x in a table): whoever holds it may read and write the member.
    if (const auto* fd = dyn_cast<FieldDecl>(dre->getDecl()))
      if (Candidate(fd)) Emit(Key(fd), kRead | kWrite | kEscape);
    return true;
  }

  // Aggregate initialisation names each field it sets.
  bool VisitInitListExpr(InitListExpr* syntactic) {
    InitListExpr* ile = syntactic->isSemanticForm() ? syntactic : syntactic->getSemanticForm();
    if (!ile || !InProgram(ile->getBeginLoc())) return true;
    const RecordDecl* rd = ile->getType()->getAsRecordDecl();
    if (!rd || ile->getType()->isUnionType()) return true;
    unsigned i = 0;
    for (const FieldDecl* fd : rd->fields()) {
      if (i >= ile->getNumInits()) break;
      const Expr* init = ile->getInit(i++);
      if (!Candidate(fd) || isa<ImplicitValueInitExpr>(init)) continue;
      const std::string constant = ConstantText(init);
      if (constant == "?") {
        if (IsEmptyInit(init))
          Fact("Z", Key(fd), "", Ctx());
        else
          Fact("W", Key(fd), "", Ctx());
      } else {
        Fact("C", Key(fd), constant, Ctx());
      }
    }
    return true;
  }

 private:
  bool Candidate(const FieldDecl* fd) {
    if (fd->getType().isConstQualified() || fd->getType()->isReferenceType()) return false;
    if (fd->getParent()->isLambda() || fd->getName().empty()) return false;
    return InProgram(fd->getLocation());
  }

  // Globals, static data members and function-local statics.
  bool CandidateGlobal(const VarDecl* vd) {
    if (!vd->hasGlobalStorage() || vd->isConstexpr()) return false;
    if (vd->getType().isConstQualified() || vd->getType()->isReferenceType()) return false;
    if (isa<ParmVarDecl>(vd) || vd->isImplicit()) return false;
    // A library's global that a file of ours declares again (environ) is the library's.
    return InProgram(vd->getLocation()) && InProgram(vd->getCanonicalDecl()->getLocation());
  }

  // The key names the declaration of the class template, not each instantiation, and a value with
  // internal linkage by its file, so that two files' private helpers never share one.
  std::string Key(const ValueDecl* d) {
    const ValueDecl* base = d;
    if (const auto* fd = dyn_cast<FieldDecl>(d)) {
      // A class template's specialisation, or a class nested in one: the field of the written pattern.
      if (const auto* rd = dyn_cast<CXXRecordDecl>(fd->getParent()))
        if (const CXXRecordDecl* pattern = rd->getTemplateInstantiationPattern())
          for (const FieldDecl* f : pattern->fields())
            if (f->getName() == fd->getName()) base = f;
    } else if (const auto* vd = dyn_cast<VarDecl>(d)) {
      if (const VarDecl* from = vd->getInstantiatedFromStaticDataMember()) base = from;
    }
    std::string name = base->getQualifiedNameAsString();
    // A function's static by the function's written name (each copy of a template's shares it).
    if (const auto* fn = dyn_cast<FunctionDecl>(base->getDeclContext())) {
      while (IsLambdaOperator(fn) && EnclosingFunction(fn)) fn = EnclosingFunction(fn);
      if (const FunctionDecl* pattern = fn->getTemplateInstantiationPattern()) fn = pattern;
      name = fn->getQualifiedNameAsString() + "::" + base->getNameAsString();
    }
    const bool internal = base->isInAnonymousNamespace() ||
                          (isa<VarDecl>(base) && cast<VarDecl>(base)->getStorageClass() == SC_Static &&
                           !cast<VarDecl>(base)->isStaticDataMember()) ||
                          base->getDeclContext()->isFunctionOrMethod();
    if (internal) {
      std::string where = Where(base->getLocation());
      name = where.substr(0, where.rfind(':')) + ":" + name;
    }
    return name;
  }

  // A constant the expression folds to, as text ("?" when it is not a constant).
  std::string ConstantText(const Expr* e) {
    e = e->IgnoreParenImpCasts();
    if (e->isValueDependent() || e->isTypeDependent()) return "?";
    if (isa<CXXNullPtrLiteralExpr>(e) || isa<GNUNullExpr>(e)) return "0";
    if (const auto* sl = dyn_cast<StringLiteral>(e)) return sl->getLength() == 0 ? "0" : "?";
    QualType t = e->getType();
    if (!t->isScalarType()) return IsEmptyInit(e) ? "0" : "?";
    Expr::EvalResult r;
    if (!e->EvaluateAsRValue(r, m_ctx) || r.HasSideEffects) return "?";
    const APValue& v = r.Val;
    if (v.isInt()) return llvm::toString(v.getInt(), 10);
    if (v.isFloat()) {
      llvm::SmallString<32> s;
      v.getFloat().toString(s);
      return v.getFloat().isZero() ? "0" : std::string(s);
    }
    if (v.isLValue() && v.isNullPointer()) return "0";
    return "?";
  }

  // {}, T(), T{} and value-initialisation: the empty value of a type.
  static bool IsEmptyInit(const Expr* e) {
    e = e->IgnoreParenImpCasts();
    if (const auto* mt = dyn_cast<MaterializeTemporaryExpr>(e)) e = mt->getSubExpr()->IgnoreParenImpCasts();
    if (const auto* bt = dyn_cast<CXXBindTemporaryExpr>(e)) e = bt->getSubExpr()->IgnoreParenImpCasts();
    if (const auto* fc = dyn_cast<CXXFunctionalCastExpr>(e)) e = fc->getSubExpr()->IgnoreParenImpCasts();
    if (isa<ImplicitValueInitExpr>(e) || isa<CXXScalarValueInitExpr>(e)) return true;
    if (const auto* il = dyn_cast<InitListExpr>(e)) return il->getNumInits() == 0;
    if (const auto* ce = dyn_cast<CXXConstructExpr>(e)) {
      if (ce->getNumArgs() == 0) return true;
      if (ce->getNumArgs() == 1) {
        // A copy of an empty string literal or an empty temporary.
        const Expr* a = ce->getArg(0)->IgnoreParenImpCasts();
        if (const auto* sl = dyn_cast<StringLiteral>(a)) return sl->getLength() == 0;
        if (isa<CXXConstructExpr>(a) || isa<InitListExpr>(a) || isa<MaterializeTemporaryExpr>(a))
          return IsEmptyInit(a);
      }
    }
    return false;
  }

  // Skips wrappers that neither read nor write: parentheses, no-op and base-class casts, cleanups.
  const Stmt* Climb(const Expr*& cur, const Decl** declParent) {
    for (;;) {
      const Stmt* p = ParentStmt(cur, declParent);
      if (!p) return nullptr;
      if (isa<ParenExpr>(p) || isa<ExprWithCleanups>(p) || isa<MaterializeTemporaryExpr>(p) ||
          isa<CXXBindTemporaryExpr>(p) || isa<FullExpr>(p)) {
        cur = cast<Expr>(p);
        continue;
      }
      if (const auto* ic = dyn_cast<ImplicitCastExpr>(p)) {
        const CastKind k = ic->getCastKind();
        if (k == CK_NoOp || k == CK_DerivedToBase || k == CK_UncheckedDerivedToBase) {
          cur = ic;
          continue;
        }
      }
      return p;
    }
  }

  static bool ResultUsed(const Stmt* parentOfExpr) {
    return parentOfExpr && isa<Expr>(parentOfExpr) && !isa<ExprWithCleanups>(parentOfExpr);
  }

  static bool IsNonConstLvalueRef(QualType t) {
    return t->isLValueReferenceType() && !t->getPointeeType().isConstQualified();
  }

  // How the value that `e` denotes is used.
  unsigned Classify(const Expr* e, int depth = 0) {
    if (depth > 24) return kRead | kEscape;
    const Expr* cur = e;
    const Decl* declParent = nullptr;
    const Stmt* p = Climb(cur, &declParent);
    if (!p) {
      if (const auto* vd = dyn_cast_or_null<VarDecl>(declParent)) {
        if (vd->getName().startswith("__range")) return RangeLoopUses(vd, depth);
        if (IsNonConstLvalueRef(vd->getType())) return VarUses(vd, false, depth);
        return kRead;
      }
      if (declParent && isa<FieldDecl>(declParent)) return kRead;
      // A member initialised from it: a reference member keeps it, any other copies it.
      if (const CXXCtorInitializer* init = CtorInitializerOf(cur, declParent))
        return init->getAnyMember() && IsNonConstLvalueRef(init->getAnyMember()->getType())
                   ? (kRead | kWrite | kEscape)
                   : kRead;
      return declParent ? kRead : kNone;
    }
    if (const auto* ic = dyn_cast<ImplicitCastExpr>(p)) {
      if (ic->getCastKind() == CK_LValueToRValue) return kRead;
      if (ic->getCastKind() == CK_ArrayToPointerDecay) return ClassifyPointer(ic, depth + 1);
      if (ic->getCastKind() == CK_ToVoid) return kNone;
      return kRead;
    }
    if (const auto* m = dyn_cast<MemberExpr>(p)) {
      if (m->getBase()->IgnoreParenImpCasts() != cur->IgnoreParenImpCasts() || m->isArrow()) return kRead;
      if (isa<FieldDecl>(m->getMemberDecl()) || isa<VarDecl>(m->getMemberDecl()))
        return Classify(m, depth + 1);
      if (const auto* md = dyn_cast<CXXMethodDecl>(m->getMemberDecl())) {
        const Expr* callee = m;
        if (const auto* call = dyn_cast_or_null<CXXMemberCallExpr>(Climb(callee, nullptr)))
          return ClassifyMethodCall(call, md, depth);
        return md->isConst() ? kRead : (kRead | kWrite | kEscape);  // a method pointer taken
      }
      return kRead;
    }
    if (const auto* as = dyn_cast<ArraySubscriptExpr>(p)) {
      if (as->getBase()->IgnoreParenImpCasts() == cur->IgnoreParenImpCasts()) return Classify(as, depth + 1);
      return kRead;
    }
    if (const auto* u = dyn_cast<UnaryOperator>(p)) {
      switch (u->getOpcode()) {
        case UO_PreInc:
        case UO_PreDec:
        case UO_PostInc:
        case UO_PostDec: {
          const Expr* ue = u;
          const Stmt* up = Climb(ue, nullptr);
          return kWrite | (ResultUsed(up) ? kRead : kNone);
        }
        case UO_AddrOf:
          return ClassifyPointer(u, depth + 1);
        default:
          return kRead;
      }
    }
    if (const auto* b = dyn_cast<BinaryOperator>(p)) {
      const bool lhs = b->getLHS()->IgnoreParens() == cur->IgnoreParens() || b->getLHS() == cur;
      if (b->isAssignmentOp() && lhs) return b->getOpcode() == BO_Assign ? AssignFrom(b->getRHS()) : kWrite;
      if (b->getOpcode() == BO_Comma && lhs) return kNone;
      return kRead;
    }
    if (const auto* co = dyn_cast<ConditionalOperator>(p)) {
      if (co->getCond()->IgnoreParenImpCasts() == cur->IgnoreParenImpCasts()) return kRead;
      return Classify(co, depth + 1);
    }
    if (const auto* mc = dyn_cast<CXXMemberCallExpr>(p)) {
      if (mc->getImplicitObjectArgument() &&
          mc->getImplicitObjectArgument()->IgnoreParenImpCasts() == cur->IgnoreParenImpCasts())
        return ClassifyMethodCall(mc, mc->getMethodDecl(), depth);
      return ClassifyArgument(mc, cur, depth);
    }
    if (const auto* oc = dyn_cast<CXXOperatorCallExpr>(p)) {
      const auto* md = dyn_cast_or_null<CXXMethodDecl>(oc->getDirectCallee());
      if (md && oc->getNumArgs() > 0 && oc->getArg(0)->IgnoreParenImpCasts() == cur->IgnoreParenImpCasts())
        return ClassifyMethodCall(oc, md, depth);
      return ClassifyArgument(oc, cur, depth);
    }
    if (isa<CallExpr>(p) || isa<CXXConstructExpr>(p)) return ClassifyArgument(p, cur, depth);
    if (const auto* ec = dyn_cast<ExplicitCastExpr>(p)) {
      if (ec->getType()->isVoidType()) return kNone;
      if (ec->getType()->isReferenceType() || ec->isGLValue()) return Classify(ec, depth + 1);
      return kRead;
    }
    if (isa<UnaryExprOrTypeTraitExpr>(p) || isa<CXXTypeidExpr>(p) || isa<CXXNoexceptExpr>(p) || false)
      return kNone;
    if (const auto* rs = dyn_cast<ReturnStmt>(p)) {
      (void)rs;
      const FunctionDecl* fn = EnclosingFunction(p);
      if (fn && IsNonConstLvalueRef(fn->getReturnType())) return kRead | kWrite | kEscape;
      return kRead;
    }
    if (isa<CXXForRangeStmt>(p)) return kRead;
    if (isa<CompoundStmt>(p)) return kNone;  // a discarded expression statement
    if (const auto* lam = dyn_cast<LambdaExpr>(p)) {
      (void)lam;
      return kRead | kWrite | kEscape;  // captured by reference into a closure
    }
    return kRead;
  }

  const FunctionDecl* EnclosingFunction(const Stmt* s) {
    for (int i = 0; s && i < 200; ++i) {
      DynTypedNodeList parents = m_ctx.getParents(*s);
      if (parents.empty()) return nullptr;
      if (const auto* fd = parents[0].get<FunctionDecl>()) return fd;
      if (parents[0].get<LambdaExpr>()) return nullptr;
      s = parents[0].get<Stmt>();
    }
    return nullptr;
  }

  // The uses of a local reference (or pointer) bound to the value are the value's uses.
  unsigned VarUses(const VarDecl* var, bool pointer, int depth) {
    if (depth > 16 || !var->isLocalVarDecl()) return kRead | kWrite | kEscape;
    const FunctionDecl* fn = EnclosingFunction(var);
    if (!fn || !fn->getBody()) return kRead | kWrite | kEscape;
    RefCollector refs(var);
    refs.TraverseStmt(fn->getBody());
    unsigned how = kNone;
    for (const DeclRefExpr* ref : refs.m_refs) {
      if (!pointer) {
        how |= Classify(ref, depth + 1);
        continue;
      }
      const Expr* cur = ref;
      const Stmt* p = Climb(cur, nullptr);
      const auto* ic = dyn_cast_or_null<ImplicitCastExpr>(p);
      if (ic && ic->getCastKind() == CK_LValueToRValue)
        how |= ClassifyPointer(ic, depth + 1);
      else
        how |= kRead | kWrite | kEscape;  // the pointer variable itself is handed on or changed
    }
    return how;
  }

  // A range loop over the value uses it as its loop variable does.
  unsigned RangeLoopUses(const VarDecl* rangeVar, int depth) {
    for (const DynTypedNode& p : m_ctx.getParents(*rangeVar)) {
      const Stmt* ds = p.get<Stmt>();
      if (!ds) continue;
      for (const DynTypedNode& q : m_ctx.getParents(*ds)) {
        const auto* fr = q.get<CXXForRangeStmt>();
        if (!fr) continue;
        const VarDecl* loopVar = fr->getLoopVariable();
        const QualType t = loopVar->getType();
        if (isa<DecompositionDecl>(loopVar))
          return IsNonConstLvalueRef(t) ? (kRead | kWrite | kEscape) : kRead;
        if (!t->isReferenceType() || t->getPointeeType().isConstQualified()) return kRead;
        RefCollector refs(loopVar);
        refs.TraverseStmt(const_cast<Stmt*>(fr->getBody()));
        unsigned how = kNone;
        for (const DeclRefExpr* ref : refs.m_refs) how |= Classify(ref, depth + 1);
        return how;
      }
    }
    return kRead;
  }

  const FunctionDecl* EnclosingFunction(const Decl* d) {
    for (const DeclContext* dc = d->getDeclContext(); dc; dc = dc->getParent())
      if (const auto* fd = dyn_cast<FunctionDecl>(dc)) return fd;
    return nullptr;
  }

  unsigned AssignFrom(const Expr* rhs) {
    const std::string constant = ConstantText(rhs);
    if (constant != "?") {
      m_constants.push_back(constant);
      return kConstantFlag;
    }
    return IsEmptyInit(rhs) ? kEmptyFlag : kWrite;
  }

  unsigned ClassifyMethodCall(const CallExpr* call, const CXXMethodDecl* md, int depth) {
    if (!md) return kRead | kWrite | kEscape;
    if (md->isConst()) {
      // A const method that hands out a reference into the value, or a smart pointer's or a buffer's
      // get() and data(): their uses are the value's.
      if (IsNonConstLvalueRef(md->getReturnType())) return Classify(call, depth + 1) | kRead;
      const std::string constName = md->getNameAsString();
      if ((constName == "get" || constName == "data") && md->getReturnType()->isPointerType() &&
          !md->getReturnType()->getPointeeType().isConstQualified())
        return ClassifyPointer(call, depth + 1) | kRead;
      return kRead;
    }
    const std::string name = md->getNameAsString();
    const unsigned explicitArgs =
        isa<CXXOperatorCallExpr>(call) ? call->getNumArgs() - 1 : call->getNumArgs();
    if (md->isCopyAssignmentOperator() || md->isMoveAssignmentOperator() || name == "operator=") {
      if (explicitArgs >= 1) return AssignFrom(call->getArg(call->getNumArgs() - 1));
      return kWrite;
    }
    if ((name == "clear" || name == "reset") && explicitArgs == 0) return kEmptyFlag;
    static const std::set<std::string> kAccessors = {
        "operator[]", "at",   "front", "back",        "begin",       "end",   "rbegin",    "rend",
        "data",       "find", "get",   "lower_bound", "upper_bound", "value", "operator*", "operator->"};
    if (kAccessors.count(name)) {
      // data() and the like hand out a pointer to the elements: its uses are theirs.
      if (call->getType()->isPointerType()) return ClassifyPointer(call, depth + 1) | kRead;
      const unsigned through = Classify(call, depth + 1);
      return through ? through : kRead;
    }
    // A method that only puts into the value (push_back, insert, store...) writes it; any other (a
    // condition variable's wait, a pool's Take) uses what it holds, too.
    static const std::set<std::string> kPutters = {
        "push_back",  "emplace_back",     "push_front",  "emplace_front", "push",       "emplace",
        "insert",     "insert_or_assign", "try_emplace", "assign",        "resize",     "reserve",
        "erase",      "pop_back",         "pop_front",   "pop",           "swap",       "fill",
        "store",      "append",           "operator+=",  "operator-=",    "operator|=", "operator&=",
        "operator^=", "operator++",       "operator--",  "shrink_to_fit", "remove",     "remove_if"};
    const Expr* ce = call;
    const Stmt* up = Climb(ce, nullptr);
    const bool resultUsed = !call->getType()->isVoidType() && ResultUsed(up);
    return kWrite | (resultUsed || !kPutters.count(name) ? kRead : kNone);
  }

  unsigned ClassifyArgument(const Stmt* call, const Expr* arg, int depth) {
    const FunctionDecl* fn = nullptr;
    llvm::ArrayRef<const Expr*> args;
    std::vector<const Expr*> argList;
    unsigned offset = 0;
    if (const auto* ce = dyn_cast<CallExpr>(call)) {
      fn = ce->getDirectCallee();
      for (const Expr* a : ce->arguments()) argList.push_back(a);
      if (isa<CXXOperatorCallExpr>(ce) && fn && isa<CXXMethodDecl>(fn)) offset = 1;
    } else if (const auto* ctor = dyn_cast<CXXConstructExpr>(call)) {
      fn = ctor->getConstructor();
      for (const Expr* a : ctor->arguments()) argList.push_back(a);
    }
    if (!fn) {
      // A call through a function pointer or a callable object: its body is not known here.
      const auto* ce = dyn_cast<CallExpr>(call);
      const FunctionProtoType* proto = ce ? CalleeProto(ce) : nullptr;
      if (!proto) return kRead | kWrite | kEscape;
      for (unsigned i = 0; i < argList.size() && i < proto->getNumParams(); ++i)
        if (argList[i]->IgnoreParenImpCasts() == arg->IgnoreParenImpCasts())
          return IsNonConstLvalueRef(proto->getParamType(i)) ? (kRead | kWrite | kEscape) : kRead;
      return kRead;
    }
    if (fn->isInStdNamespace() && fn->getIdentifier() &&
        (fn->getName() == "move" || fn->getName() == "forward"))
      return Classify(cast<Expr>(call), depth + 1);
    for (unsigned i = 0; i < argList.size(); ++i) {
      if (argList[i]->IgnoreParenImpCasts() != arg->IgnoreParenImpCasts() && argList[i] != arg) continue;
      if (i < offset) return kRead;
      const unsigned pi = i - offset;
      if (pi >= fn->getNumParams()) return kRead;
      const QualType pt = fn->getParamDecl(pi)->getType();
      if (IsNonConstLvalueRef(pt)) return IntoParameter(fn, pi, argList, offset, call, depth);
      if (pt->isRValueReferenceType() && !pt->getPointeeType().isConstQualified()) return kRead | kEscape;
      return kRead;
    }
    return kRead;
  }

  // Functions that only fill the memory their first (or given) pointer names.
  static int OutputArgument(const FunctionDecl* fn) {
    if (!fn || !fn->getIdentifier()) return -1;
    static const std::unordered_map<std::string, int> kOut = {
        {"memcpy", 0},   {"memmove", 0},  {"memset", 0},   {"strcpy", 0},  {"strncpy", 0},
        {"strcat", 0},   {"strncat", 0},  {"snprintf", 0}, {"sprintf", 0}, {"vsnprintf", 0},
        {"vsprintf", 0}, {"fread", 0},    {"fgets", 0},    {"read", 1},    {"recv", 1},
        {"pread", 1},    {"strftime", 0}, {"wcsncpy", 0},  {"copy_n", 2},  {"fill_n", 0}};
    auto it = kOut.find(fn->getName().str());
    return it == kOut.end() ? -1 : it->second;
  }

  // The first argument the scanf family fills (the one after the format), or -1 for any other function.
  static int ScannedArguments(const FunctionDecl* fn) {
    if (!fn || !fn->getIdentifier() || !fn->isVariadic()) return -1;
    static const std::unordered_map<std::string, int> kScanners = {
        {"sscanf", 2}, {"fscanf", 2}, {"scanf", 1}, {"swscanf", 2}, {"fwscanf", 2}, {"wscanf", 1}};
    auto it = kScanners.find(fn->getName().str());
    return it == kScanners.end() ? -1 : it->second;
  }

  // How a pointer to the value is used. Raw-memory access to a record (memcpy, fread, a byte pointer
  // handed on) counts for every field it holds: files and packets fill such records as a whole.
  unsigned ClassifyPointer(const Expr* ptr, int depth, const Expr* typed = nullptr) {
    if (depth > 24) return kRead | kWrite | kEscape;
    if (!typed) typed = ptr;  // the pointer whose pointee is the record, before any cast to raw bytes
    const Expr* cur = ptr;
    const Decl* declParent = nullptr;
    const Stmt* p = Climb(cur, &declParent);
    if (!p) {
      if (const auto* vd = dyn_cast_or_null<VarDecl>(declParent)) {
        if (PointeeConst(vd->getType())) return kRead;
        if (vd->getType()->isPointerType()) return VarUses(vd, true, depth);
        return kRead | kWrite | kEscape;
      }
      // A pointer member initialised with it keeps it.
      if (const CXXCtorInitializer* init = CtorInitializerOf(cur, declParent))
        return init->getAnyMember() && !PointeeConst(init->getAnyMember()->getType())
                   ? (kRead | kWrite | kEscape)
                   : kRead;
      return kRead;
    }
    if (const auto* cast = dyn_cast<CastExpr>(p)) {
      if (cast->getType()->isVoidType()) return kNone;
      if (cast->getType()->isPointerType()) {
        if (PointeeConst(cast->getType())) return kRead | WholeRecord(typed, kRead);
        return ClassifyPointer(cast, depth + 1, RawBytes(cast->getType()) ? typed : cast);
      }
      if (cast->getType()->isBooleanType()) return kNone;
      // A pointer turned into a number (a message value) goes wherever the number goes.
      if (cast->getType()->isIntegerType()) return kRead | kWrite | kEscape;
      return kRead;
    }
    if (const auto* as = dyn_cast<ArraySubscriptExpr>(p)) {
      if (as->getBase()->IgnoreParenImpCasts() == cur->IgnoreParenImpCasts()) return Classify(as, depth + 1);
      return kRead;
    }
    if (const auto* u = dyn_cast<UnaryOperator>(p)) {
      if (u->getOpcode() == UO_Deref) return Classify(u, depth + 1);
      return kRead | kWrite | kEscape;
    }
    if (const auto* m = dyn_cast<MemberExpr>(p)) {
      if (!m->isArrow()) return kRead;
      // p->Method(): the method's use of the object it is called on.
      if (const auto* md = dyn_cast<CXXMethodDecl>(m->getMemberDecl())) {
        const Expr* callee = m;
        if (const auto* call = dyn_cast_or_null<CXXMemberCallExpr>(Climb(callee, nullptr)))
          return ClassifyMethodCall(call, md, depth);
        return md->isConst() ? kRead : (kRead | kWrite | kEscape);
      }
      return Classify(m, depth + 1);
    }
    if (const auto* b = dyn_cast<BinaryOperator>(p)) {
      if (b->isAdditiveOp()) return ClassifyPointer(b, depth + 1);
      if (b->isComparisonOp()) return kNone;
      if (b->isAssignmentOp())
        return PointeeConst(b->getLHS()->getType()) ? kRead : (kRead | kWrite | kEscape);
      return kRead;
    }
    if (const auto* call = dyn_cast<CallExpr>(p)) {
      const FunctionDecl* fn = call->getDirectCallee();
      const int out = OutputArgument(fn);
      // The scanf family fills every pointer after its format.
      if (const int first = ScannedArguments(fn); first >= 0)
        for (unsigned i = static_cast<unsigned>(first); i < call->getNumArgs(); ++i)
          if (call->getArg(i)->IgnoreParenImpCasts() == cur->IgnoreParenImpCasts() || call->getArg(i) == cur)
            return kWrite;
      // A member operator's first argument is the object it is called on.
      const unsigned offset = isa<CXXOperatorCallExpr>(call) && isa_and_nonnull<CXXMethodDecl>(fn) ? 1 : 0;
      for (unsigned i = 0; i < call->getNumArgs(); ++i) {
        if (call->getArg(i)->IgnoreParenImpCasts() != cur->IgnoreParenImpCasts() && call->getArg(i) != cur)
          continue;
        if (out >= 0) {
          if (static_cast<int>(i) == out) {
            const bool zero =
                fn->getName() == "memset" && call->getNumArgs() > 1 && ConstantText(call->getArg(1)) == "0";
            const unsigned how = zero ? kEmptyFlag : kWrite;
            return how | WholeRecord(typed, how);
          }
          return kRead | WholeRecord(typed, kRead);
        }
        if (i < offset) return kRead;
        QualType pt;
        if (fn && i - offset < fn->getNumParams()) {
          pt = fn->getParamDecl(i - offset)->getType();
        } else if (const FunctionProtoType* proto = CalleeProto(call); proto && i < proto->getNumParams()) {
          pt = proto->getParamType(i);  // a call through a function pointer (the GL entry points)
        } else {
          return kRead | WholeRecord(typed, kRead);
        }
        if (PointeeConst(pt)) return kRead | WholeRecord(typed, kRead);
        if (fn && pt->isPointerType() && ProgramFunction(fn)) {
          // One of the program's functions: its parameter's uses are the pointee's, and raw bytes written
          // or read through it are the record's fields'.
          const std::string param = ParamKey(fn, i - offset);
          m_flows.push_back(param);
          if (RawBytes(pt)) WholeRecordInto(typed, param);
          return kFlow;
        }
        if (RawBytes(pt)) return kRead | kWrite | kEscape | WholeRecord(typed, kRead | kWrite);
        return kRead | kWrite | kEscape;
      }
      return kRead | kWrite | kEscape;
    }
    if (const auto* ctor = dyn_cast<CXXConstructExpr>(p)) {
      const CXXConstructorDecl* cd = ctor->getConstructor();
      for (unsigned i = 0; i < ctor->getNumArgs() && cd && i < cd->getNumParams(); ++i) {
        if (ctor->getArg(i)->IgnoreParenImpCasts() != cur->IgnoreParenImpCasts()) continue;
        const QualType pt = cd->getParamDecl(i)->getType();
        if (PointeeConst(pt)) return kRead;
        if (pt->isPointerType() && ProgramFunction(cd)) {
          const std::string param = ParamKey(cd, i);
          m_flows.push_back(param);
          if (RawBytes(pt)) WholeRecordInto(typed, param);
          return kFlow;
        }
        return kRead | kWrite | kEscape;
      }
      return kRead | kWrite | kEscape;
    }
    if (isa<ReturnStmt>(p)) {
      const FunctionDecl* fn = EnclosingFunction(p);
      return fn && PointeeConst(fn->getReturnType()) ? kRead : (kRead | kWrite | kEscape);
    }
    return kRead | kWrite | kEscape;
  }

  static const FunctionProtoType* CalleeProto(const CallExpr* call) {
    QualType t = call->getCallee()->IgnoreParenImpCasts()->getType();
    if (t->isPointerType()) t = t->getPointeeType();
    return t->getAs<FunctionProtoType>();
  }

  static bool PointeeConst(QualType t) {
    if (t->isPointerType() || t->isReferenceType()) return t->getPointeeType().isConstQualified();
    return false;
  }

  static bool RawBytes(QualType t) {
    if (!t->isPointerType()) return false;
    const QualType pointee = t->getPointeeType().getUnqualifiedType();
    return pointee->isVoidType() || pointee->isCharType() ||
           pointee->isSpecificBuiltinType(BuiltinType::UChar) ||
           pointee->isSpecificBuiltinType(BuiltinType::SChar);
  }

  // Marks every field of the record the pointer points into (recursively), returning no flags itself.
  unsigned WholeRecord(const Expr* ptr, unsigned how) {
    QualType t = ptr->getType();
    if (t->isPointerType()) t = t->getPointeeType();
    while (const ArrayType* at = t->getAsArrayTypeUnsafe()) t = at->getElementType();
    if (const RecordDecl* rd = t->getAsRecordDecl()) MarkRecord(rd, how, 0);
    return kNone;
  }

  void MarkRecord(const RecordDecl* rd, unsigned how, int depth) {
    if (depth > 8) return;
    for (const FieldDecl* fd : rd->fields()) {
      if (Candidate(fd)) Emit(Key(fd), how & ~kConstantFlag);
      QualType t = fd->getType();
      while (const ArrayType* at = t->getAsArrayTypeUnsafe()) t = at->getElementType();
      if (const RecordDecl* sub = t->getAsRecordDecl()) MarkRecord(sub, how, depth + 1);
    }
  }

  static constexpr unsigned kConstantFlag = 0x100;
  static constexpr unsigned kEmptyFlag = 0x200;
  static constexpr unsigned kFlow = 0x400;  // handed to the parameters in m_flows
  static constexpr unsigned kSwap = 0x800;  // swapped with the values in m_swaps: read when one of them is

  void Emit(const std::string& key, unsigned how) {
    const std::string& ctx = Ctx();
    if (how & kEscape) Fact("E", key, "", ctx);
    if (how & kRead) Fact("R", key, "", ctx);
    if (how & kConstantFlag)
      for (const std::string& c : m_constants) Fact("C", key, c, ctx);
    if (how & kEmptyFlag) Fact("Z", key, "", ctx);
    if ((how & kWrite) && !(how & kEscape)) Fact("W", key, "", ctx);
    if (how & kFlow)
      for (const std::string& param : m_flows) Fact("A", key, param, ctx);
    if (how & kSwap)
      for (const std::string& partner : m_swaps) Fact("S", key, partner, ctx);
  }

  void Record(const std::string& key, const Expr* e, QualType) {
    if (e->isValueDependent() || e->isTypeDependent()) return;
    m_constants.clear();
    m_flows.clear();
    m_swaps.clear();
    unsigned how = Classify(e);
    // m_x = max(m_x, v), m_x = f(m_x), if (m_x < kMax) ++m_x: the value read only to compute its own next
    // value.
    if ((how & kRead) && (InOwnUpdate(e) || InOwnGuard(e))) how &= ~kRead;
    Emit(key, how);
  }

  // ---- Functions: which are called, and what their reference and pointer parameters do.

  static bool IsLambdaOperator(const FunctionDecl* fd) {
    const auto* md = dyn_cast<CXXMethodDecl>(fd);
    return md && md->getParent()->isLambda();
  }

  // The key of a function: its written declaration (not each template copy), file-bound when it has
  // internal linkage.
  const std::string& FnKey(const FunctionDecl* fd) {
    if (const FunctionDecl* pattern = fd->getTemplateInstantiationPattern()) fd = pattern;
    fd = fd->getCanonicalDecl();
    auto it = m_fnKeys.find(fd);
    if (it != m_fnKeys.end()) return it->second;
    llvm::SmallString<128> usr;
    std::string key;
    if (index::generateUSRForDecl(fd, usr))
      key = Where(fd->getLocation()) + ":" + fd->getNameAsString();
    else
      key = std::string(usr.str());
    if (!fd->isExternallyVisible()) {
      const std::string where = Where(fd->getLocation());
      key = where.substr(0, where.rfind(':')) + ":" + key;
    }
    return m_fnKeys.emplace(fd, key).first->second;
  }

  std::string ParamKey(const FunctionDecl* fd, unsigned index) {
    return FnKey(fd) + "#" + std::to_string(index);
  }

  const std::string& Ctx() const {
    static const std::string kNoFunction;
    return m_fnStack.empty() ? kNoFunction : m_fnStack.back();
  }

  bool ProgramFunction(const FunctionDecl* fd) {
    const FunctionDecl* pattern = fd->getTemplateInstantiationPattern();
    return InProgram((pattern ? pattern : fd)->getLocation()) && !fd->isVariadic();
  }

  // Functions that the language or a library calls without the program naming them.
  bool IsRoot(const FunctionDecl* fd) {
    if (isa<CXXConstructorDecl>(fd) || isa<CXXDestructorDecl>(fd) || isa<CXXConversionDecl>(fd)) return true;
    if (fd->isOverloadedOperator() || fd->getLiteralIdentifier() || fd->isMain() || fd->isExternC())
      return true;
    if (IsLambdaOperator(fd)) return true;
    // Range loops, std::size, std::swap and structured bindings call these by name from library code.
    static const std::set<std::string> kByName = {"begin", "end",  "cbegin", "cend", "rbegin", "rend",
                                                  "size",  "data", "empty",  "swap", "get"};
    if (fd->getIdentifier() && kByName.count(fd->getName().str())) return true;
    if (const auto* md = dyn_cast<CXXMethodDecl>(fd))
      for (const CXXMethodDecl* base : md->overridden_methods())
        if (!InProgram(base->getLocation())) return true;  // a library's class calls it
    return false;
  }

  void NoteFunction(const FunctionDecl* fd) {
    const bool body = fd->doesThisDeclarationHaveABody();
    const bool pure = fd->isPure();
    if (!body && !pure) return;
    const std::string& key = FnKey(fd);
    Fact("B", key);
    if (body) Fact("F", key, IsRoot(fd) ? "root" : "");
    if (const auto* md = dyn_cast<CXXMethodDecl>(fd))
      for (const CXXMethodDecl* base : md->overridden_methods())
        if (InProgram(base->getLocation())) Fact("V", key, FnKey(base));
  }

  void NoteReference(const FunctionDecl* fd) {
    if (ProgramFunction(fd) || InProgram(fd->getLocation())) Fact("U", FnKey(fd), "", Ctx());
  }

  // A use of one of the program's functions' non-const reference or pointer parameters.
  void RecordParameter(const ParmVarDecl* pv, const DeclRefExpr* dre) {
    const auto* fn = dyn_cast<FunctionDecl>(pv->getDeclContext());
    if (!fn || !ProgramFunction(fn) || dre->isValueDependent() || dre->isTypeDependent()) return;
    const QualType t = pv->getType();
    const bool reference = IsNonConstLvalueRef(t);
    const bool pointer = t->isPointerType() && !PointeeConst(t) && !t->getPointeeType()->isFunctionType();
    if (!reference && !pointer) return;
    const std::string key = ParamKey(fn, pv->getFunctionScopeIndex());
    if (reference) {
      Record(key, dre, t);
      return;
    }
    m_constants.clear();
    m_flows.clear();
    m_swaps.clear();
    const Expr* cur = dre;
    const auto* ic = dyn_cast_or_null<ImplicitCastExpr>(Climb(cur, nullptr));
    // The pointer itself changed or handed on by address: whatever it points to may be used anywhere.
    Emit(key,
         ic && ic->getCastKind() == CK_LValueToRValue ? ClassifyPointer(ic, 1) : (kRead | kWrite | kEscape));
  }

  // A value passed to a non-const reference parameter: the parameter's uses are the value's, when the
  // function is the program's; a library's may do anything with it, but for a few that only fill it (a
  // number or a line read from a text or a stream) and a swap, which fills it with its partner's value and
  // hands its own to the partner: it is read when the partner is.
  unsigned IntoParameter(const FunctionDecl* fn, unsigned index, const std::vector<const Expr*>& args,
                         unsigned offset, const Stmt* call, int depth) {
    if (ProgramFunction(fn)) {
      m_flows.push_back(ParamKey(fn, index));
      return kFlow;
    }
    if (fn->isInStdNamespace() && fn->getIdentifier()) {
      const llvm::StringRef name = fn->getName();
      if ((name == "from_chars" && index == 2) || (name == "getline" && index == 1)) return kWrite;
      if (name == "swap" && args.size() == offset + 2)
        return kWrite | PartnerReads(args[offset + 1 - index], call, depth);
    }
    if (fn->getOverloadedOperator() == OO_GreaterGreater && FromStream(fn)) return kWrite;
    // a.swap(b) of a library's class: the argument takes the object's value.
    if (const auto* mc = dyn_cast<CXXMemberCallExpr>(call); mc && fn->getIdentifier() &&
                                                            fn->getName() == "swap" && args.size() == 1 &&
                                                            mc->getImplicitObjectArgument())
      return kWrite | PartnerReads(mc->getImplicitObjectArgument(), call, depth);
    return kRead | kWrite | kEscape;
  }

  // An extraction operator of the library's input streams: its first operand, or the object of the member
  // operator, is a stream.
  static bool FromStream(const FunctionDecl* fn) {
    const CXXRecordDecl* stream = nullptr;
    if (const auto* md = dyn_cast<CXXMethodDecl>(fn))
      stream = md->getParent();
    else if (fn->getNumParams() == 2)
      stream = fn->getParamDecl(0)->getType().getNonReferenceType()->getAsCXXRecordDecl();
    if (!stream || !stream->isInStdNamespace()) return false;
    const std::string name = stream->getNameAsString();
    return name.find("istream") != std::string::npos || name == "basic_iostream";
  }

  // Whether what a swap hands to its partner is read: a local's other uses read it, a field's or a global's
  // reads do (an S fact, settled by the check once every file is seen); anything else counts as a read.
  unsigned PartnerReads(const Expr* partner, const Stmt* call, int depth) {
    partner = partner->IgnoreParenImpCasts();
    if (const auto* me = dyn_cast<MemberExpr>(partner))
      if (const auto* fd = dyn_cast<FieldDecl>(me->getMemberDecl()); fd && Candidate(fd)) {
        m_swaps.push_back(Key(fd));
        return kSwap;
      }
    const auto* dre = dyn_cast<DeclRefExpr>(partner);
    const auto* vd = dre ? dyn_cast<VarDecl>(dre->getDecl()) : nullptr;
    if (vd && CandidateGlobal(vd)) {
      m_swaps.push_back(Key(vd));
      return kSwap;
    }
    if (!vd || !vd->isLocalVarDecl() || vd->getType()->isReferenceType() || depth > 16) return kRead;
    const FunctionDecl* fn = EnclosingFunction(vd);
    if (!fn || !fn->getBody()) return kRead;
    RefCollector refs(vd);
    refs.TraverseStmt(fn->getBody());
    const SourceRange inCall = call->getSourceRange();
    unsigned how = kNone;
    for (const DeclRefExpr* ref : refs.m_refs) {
      if (ref == dre || (m_sm.isPointWithin(ref->getBeginLoc(), inCall.getBegin(), inCall.getEnd())))
        continue;
      how |= Classify(ref, depth + 1);
    }
    return (how & (kRead | kFlow | kSwap)) | ((how & kEscape) ? kRead : kNone);
  }

  // Whether the read `e` stands on the right of an assignment to itself (or to a part of itself).
  bool InOwnUpdate(const Expr* e) {
    const Stmt* child = e;
    for (int i = 0; i < 40; ++i) {
      const Stmt* p = ParentStmt(child);
      if (!p || !isa<Expr>(p) || isa<LambdaExpr>(p)) return false;
      const Expr* lhs = nullptr;
      const Expr* rhs = nullptr;
      if (const auto* b = dyn_cast<BinaryOperator>(p); b && b->isAssignmentOp()) {
        lhs = b->getLHS(), rhs = b->getRHS();
      } else if (const auto* oc = dyn_cast<CXXOperatorCallExpr>(p);
                 oc && oc->isAssignmentOp() && oc->getNumArgs() == 2) {
        lhs = oc->getArg(0), rhs = oc->getArg(1);
      }
      if (lhs) {
        if (child != rhs) return false;
        for (const Expr* l = lhs; l;) {
          l = l->IgnoreParenImpCasts();
          if (SameValue(l, e)) return true;
          if (const auto* as = dyn_cast<ArraySubscriptExpr>(l)) {
            l = as->getBase();
          } else if (const auto* sub = dyn_cast<CXXOperatorCallExpr>(l);
                     sub && sub->getOperator() == OO_Subscript) {
            l = sub->getArg(0);
          } else if (const auto* me = dyn_cast<MemberExpr>(l);
                     me && !me->isArrow() && isa<FieldDecl>(me->getMemberDecl())) {
            l = me->getBase();
          } else {
            return false;
          }
        }
        return false;
      }
      child = p;
    }
    return false;
  }

  // Whether the read `e` stands in the condition of an if or a loop whose statements do nothing but update
  // the value itself (if (m_n < kMax) ++m_n;). A condition or an update that does more (calls a function
  // that may act) is a read that decides something.
  bool InOwnGuard(const Expr* e) {
    const Stmt* child = e;
    for (int i = 0; i < 40; ++i) {
      const Stmt* p = ParentStmt(child);
      if (!p || isa<LambdaExpr>(p)) return false;
      if (const auto* is = dyn_cast<IfStmt>(p)) {
        if (child != is->getCond() || is->getCond()->HasSideEffects(m_ctx)) return false;
        return OnlyUpdates(is->getThen(), e) && (!is->getElse() || OnlyUpdates(is->getElse(), e));
      }
      if (const auto* ws = dyn_cast<WhileStmt>(p))
        return child == ws->getCond() && !ws->getCond()->HasSideEffects(m_ctx) &&
               OnlyUpdates(ws->getBody(), e);
      if (!isa<Expr>(p)) return false;
      child = p;
    }
    return false;
  }

  // Whether a statement only writes the value `e` names: assignments to it of values that cost nothing
  // else, increments and decrements.
  bool OnlyUpdates(const Stmt* s, const Expr* e) {
    if (!s) return false;
    if (const auto* cs = dyn_cast<CompoundStmt>(s)) {
      if (cs->body_empty()) return false;
      for (const Stmt* child : cs->body())
        if (!OnlyUpdates(child, e)) return false;
      return true;
    }
    const auto* x = dyn_cast<Expr>(s);
    if (!x) return false;
    x = x->IgnoreImplicit()->IgnoreParens();
    if (const auto* u = dyn_cast<UnaryOperator>(x))
      return u->isIncrementDecrementOp() && SameValue(u->getSubExpr(), e);
    if (const auto* b = dyn_cast<BinaryOperator>(x)) {
      if (b->getOpcode() == BO_Comma) return OnlyUpdates(b->getLHS(), e) && OnlyUpdates(b->getRHS(), e);
      return b->isAssignmentOp() && SameValue(b->getLHS(), e) && !b->getRHS()->HasSideEffects(m_ctx);
    }
    if (const auto* oc = dyn_cast<CXXOperatorCallExpr>(x); oc && oc->getNumArgs() >= 1)
      return (oc->isAssignmentOp() || oc->getOperator() == OO_PlusPlus ||
              oc->getOperator() == OO_MinusMinus) &&
             SameValue(oc->getArg(0), e) && (oc->getNumArgs() < 2 || !oc->getArg(1)->HasSideEffects(m_ctx));
    return false;
  }

  // The same variable, or the same field of the same object.
  static bool SameValue(const Expr* a, const Expr* b) {
    a = a->IgnoreParenImpCasts();
    b = b->IgnoreParenImpCasts();
    if (const auto* ma = dyn_cast<MemberExpr>(a)) {
      const auto* mb = dyn_cast<MemberExpr>(b);
      return mb && ma->isArrow() == mb->isArrow() &&
             ma->getMemberDecl()->getCanonicalDecl() == mb->getMemberDecl()->getCanonicalDecl() &&
             SameValue(ma->getBase(), mb->getBase());
    }
    if (const auto* da = dyn_cast<DeclRefExpr>(a)) {
      const auto* db = dyn_cast<DeclRefExpr>(b);
      return db && da->getDecl()->getCanonicalDecl() == db->getDecl()->getCanonicalDecl();
    }
    if (const auto* ua = dyn_cast<UnaryOperator>(a)) {
      const auto* ub = dyn_cast<UnaryOperator>(b);
      return ub && ua->getOpcode() == UO_Deref && ub->getOpcode() == UO_Deref &&
             SameValue(ua->getSubExpr(), ub->getSubExpr());
    }
    return isa<CXXThisExpr>(a) && isa<CXXThisExpr>(b);
  }

  // The member initialiser whose value `e` is (the parent map names the constructor, not the initialiser).
  const CXXCtorInitializer* CtorInitializerOf(const Expr* e, const Decl* declParent) {
    for (const DynTypedNode& p : m_ctx.getParents(*e))
      if (const auto* init = p.get<CXXCtorInitializer>()) return init;
    if (const auto* ctor = dyn_cast_or_null<CXXConstructorDecl>(declParent))
      for (const CXXCtorInitializer* init : ctor->inits())
        if (init->getInit() &&
            (init->getInit() == e || init->getInit()->IgnoreImplicit() == e->IgnoreImplicit()))
          return init;
    return nullptr;
  }

  // Every field of the record the pointer points into (recursively) goes where the raw bytes go.
  void WholeRecordInto(const Expr* ptr, const std::string& param) {
    std::vector<std::string> flows = {param};
    std::swap(flows, m_flows);
    WholeRecord(ptr, kFlow);
    std::swap(flows, m_flows);
  }

  std::vector<std::string> m_constants;  // the constants the current use writes
  std::vector<std::string> m_flows;      // the parameters the current use hands the value to
  std::vector<std::string> m_swaps;      // the fields and globals the current use swaps the value with
  std::vector<std::string> m_fnStack;    // the keys of the functions whose bodies are being walked
  std::unordered_map<const FunctionDecl*, std::string> m_fnKeys;
};

}  // namespace

int main(int argc, const char** argv) {
  return scantool::RunScan<Scanner>(argc, argv,
                                    "wiring scan: the facts of how the program uses its values\n");
}

// Message scan: for every call in the program's own code, prints what a message check needs to follow the
// message ids from where they are written to where their texts are shown, one fact a line, from clang's
// syntax tree. msg_check.py merges the facts of all files and checks every id and every text's fields.
//
// Usage: qel_msg_scan -p BUILD_DIR --root PROJECT_ROOT [--resource-dir-override DIR] FILE...
//
// Facts (tab-separated):
//   C site caller callee args usage   a call of a function of the program: each argument as KIND:EXPR
//                                     (KIND n a number, t a text, l<N> a list of N numbers, o anything
//                                     else; EXPR the value's expression for numbers, else -), and the use
//                                     of the call's result when it is a text (else -)
//   R function expr                   a value a function returning a number returns
//   W key expr site function          a value written to a field or a global number
//   P function index usage            how a function uses its text parameter, when not only as a text
//   O function overridden             a method and a method it overrides
// Expressions: a number, (p F i) parameter i of F, (f KEY) a field or global, (r F FILE CALLER ARG...) what F
// returns called with the arguments (by CALLER in FILE), (v LO HI) a range, (u E...) any of, (+ A B) and the
// other operators, (c E OP:N...) E where each comparison holds, (x FILE FUNCTION TEXT) a value the scan
// cannot follow. Uses: plain, fmt:KINDS (a FormatMsg format filled with numbers n and texts t, ? unknown),
// printf, strftime, walk (the text is read character by character), ret:F (returned by F), arg:F:i (handed on
// as parameter i of F); several joined by |.
#include "clang/AST/ASTConsumer.h"
#include "clang/AST/ASTContext.h"
#include "clang/AST/Attr.h"
#include "clang/AST/ParentMapContext.h"
#include "clang/AST/RecursiveASTVisitor.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/FrontendAction.h"
#include "clang/Lex/Lexer.h"
#include "clang/Tooling/CommonOptionsParser.h"
#include "clang/Tooling/Tooling.h"
#include "llvm/Support/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

using namespace clang;

namespace {

llvm::cl::OptionCategory g_category("message scan");
llvm::cl::opt<std::string> g_root("root", llvm::cl::desc("project root"), llvm::cl::Required,
                                  llvm::cl::cat(g_category));
#ifndef QEL_CLANG_RESOURCE_DIR
#define QEL_CLANG_RESOURCE_DIR ""
#endif
llvm::cl::opt<std::string> g_resourceDir("resource-dir-override", llvm::cl::desc("clang resource folder"),
                                         llvm::cl::init(QEL_CLANG_RESOURCE_DIR), llvm::cl::cat(g_category));

std::set<std::string> g_facts;

constexpr int kMaxDepth = 12;

bool IsTextType(QualType t) {
  t = t.getNonReferenceType().getCanonicalType().getUnqualifiedType();
  if (t->isPointerType()) {
    const QualType p = t->getPointeeType();
    return p->isCharType() && !p->isSpecificBuiltinType(BuiltinType::UChar);
  }
  if (const auto* rd = t->getAsCXXRecordDecl()) {
    const std::string name = rd->getQualifiedNameAsString();
    return name == "std::basic_string" || name == "std::__cxx11::basic_string" ||
           name == "std::basic_string_view";
  }
  return false;
}

bool IsNumberType(QualType t) {
  t = t.getNonReferenceType().getCanonicalType();
  return t->isIntegralOrEnumerationType() && !t->isBooleanType();
}

// A name as one token of an expression: no blanks, tabs or parentheses.
std::string Token(std::string s) {
  const std::string anon = "(anonymous namespace)";
  for (size_t at; (at = s.find(anon)) != std::string::npos;) s.replace(at, anon.size(), "{anon}");
  for (char& c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    if (c == '(') c = '{';
    if (c == ')') c = '}';
  }
  return s;
}

// Removes tabs and line breaks from a text placed in a fact.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

class Scanner : public RecursiveASTVisitor<Scanner> {
 public:
  explicit Scanner(ASTContext& ctx) : m_ctx(ctx), m_sm(ctx.getSourceManager()) {
    m_srcPrefix = g_root + "/src/";
  }

  bool shouldVisitTemplateInstantiations() const { return true; }
  bool shouldVisitImplicitCode() const { return false; }
  bool shouldVisitLambdaBody() const { return true; }

  bool TraverseDecl(Decl* d) {
    if (!d) return true;
    if (isa<TranslationUnitDecl>(d) || isa<NamespaceDecl>(d) || isa<LinkageSpecDecl>(d))
      return RecursiveASTVisitor::TraverseDecl(d);
    if (!InProgram(d->getLocation())) return true;
    // Uninstantiated templates: their types are not known yet; each instantiation is walked instead.
    if (const auto* fd = dyn_cast<FunctionDecl>(d))
      if (fd->isDependentContext()) return true;
    if (const auto* rd = dyn_cast<CXXRecordDecl>(d))
      if (rd->isDependentContext()) return true;
    if (const auto* ctd = dyn_cast<ClassTemplateDecl>(d)) {
      for (ClassTemplateSpecializationDecl* s : ctd->specializations()) TraverseDecl(s);
      return true;
    }
    if (const auto* ftd = dyn_cast<FunctionTemplateDecl>(d)) {
      for (FunctionDecl* s : ftd->specializations()) TraverseDecl(s);
      return true;
    }
    return RecursiveASTVisitor::TraverseDecl(d);
  }

  bool VisitFunctionDecl(FunctionDecl* fd) {
    if (!fd->doesThisDeclarationHaveABody() || fd->isDependentContext()) return true;
    const std::string key = FuncKey(fd);
    if (const auto* md = dyn_cast<CXXMethodDecl>(fd))
      for (const CXXMethodDecl* base : md->overridden_methods()) Fact({"O", key, FuncKey(base)});
    if (IsNumberType(fd->getReturnType())) EmitReturns(fd, key);
    // How each text parameter is used (a format, handed on, returned).
    if (fd->getName() == "FormatMsg") return true;
    for (unsigned i = 0; i < fd->getNumParams(); ++i) {
      const ParmVarDecl* p = fd->getParamDecl(i);
      if (!IsTextType(p->getType())) continue;
      std::set<std::string> uses = VarUses(p, fd, 0);
      uses.erase("plain");
      if (!uses.empty()) Fact({"P", key, std::to_string(i), Join(uses)});
    }
    return true;
  }

  bool VisitCXXConstructorDecl(CXXConstructorDecl* cd) {
    if (!cd->doesThisDeclarationHaveABody() || cd->isDependentContext()) return true;
    for (const CXXCtorInitializer* init : cd->inits()) {
      if (!init->isAnyMemberInitializer()) continue;
      const FieldDecl* fd = init->getAnyMember();
      if (!fd || !IsNumberType(fd->getType())) continue;
      if (!init->isWritten() && isa<CXXDefaultInitExpr>(init->getInit())) continue;
      Fact({"W", FieldKey(fd), SxTop(init->getInit(), cd, init->getInit()), Where(init->getSourceLocation()),
            FuncKey(cd)});
    }
    return true;
  }

  bool VisitFieldDecl(FieldDecl* fd) {
    if (!IsNumberType(fd->getType()) || fd->getParent()->isLambda()) return true;
    if (const Expr* init = fd->getInClassInitializer())
      Fact({"W", FieldKey(fd), Sx(init, nullptr, 0), Where(fd->getLocation()), "-"});
    return true;
  }

  bool VisitVarDecl(VarDecl* vd) {
    if (!vd->hasGlobalStorage() || vd->isStaticLocal() || isa<ParmVarDecl>(vd)) return true;
    if (!IsNumberType(vd->getType()) || vd->getType().isConstQualified()) return true;
    if (const Expr* init = vd->getInit())
      Fact({"W", VarKey(vd), Sx(init, nullptr, 0), Where(vd->getLocation()), "-"});
    return true;
  }

  // Writes to fields and globals: assignments, increments and aggregate initialisation.
  bool VisitBinaryOperator(BinaryOperator* bo) {
    if (!bo->isAssignmentOp() || !InProgram(bo->getExprLoc())) return true;
    const std::string key = StoredKey(bo->getLHS());
    if (key.empty()) return true;
    const FunctionDecl* fn = EnclosingFunction(bo);
    const std::string value = bo->getOpcode() == BO_Assign ? SxTop(bo->getRHS(), fn, bo) : Unknown(bo, fn);
    Fact({"W", key, value, Where(bo->getExprLoc()), fn ? FuncKey(fn) : "-"});
    return true;
  }

  bool VisitUnaryOperator(UnaryOperator* uo) {
    if (!uo->isIncrementDecrementOp() || !InProgram(uo->getExprLoc())) return true;
    const std::string key = StoredKey(uo->getSubExpr());
    if (key.empty()) return true;
    const FunctionDecl* fn = EnclosingFunction(uo);
    Fact({"W", key, Unknown(uo, fn), Where(uo->getExprLoc()), fn ? FuncKey(fn) : "-"});
    return true;
  }

  bool VisitInitListExpr(InitListExpr* syntactic) {
    InitListExpr* ile = syntactic->isSemanticForm() ? syntactic : syntactic->getSemanticForm();
    if (!ile || !InProgram(ile->getBeginLoc()) || ile->getType()->isUnionType()) return true;
    const RecordDecl* rd = ile->getType()->getAsRecordDecl();
    if (!rd) return true;
    const FunctionDecl* fn = EnclosingFunction(ile);
    unsigned i = 0;
    if (const auto* crd = dyn_cast<CXXRecordDecl>(rd)) i = crd->getNumBases();
    if (!InProgram(rd->getLocation())) return true;
    for (const FieldDecl* fd : rd->fields()) {
      if (i >= ile->getNumInits()) break;
      const Expr* init = ile->getInit(i++);
      if (!IsNumberType(fd->getType()) || isa<CXXDefaultInitExpr>(init)) continue;
      const std::string value = isa<ImplicitValueInitExpr>(init) ? "0" : SxTop(init, fn, ile);
      Fact({"W", FieldKey(fd), value, Where(ile->getBeginLoc()), fn ? FuncKey(fn) : "-"});
    }
    return true;
  }

  bool VisitCallExpr(CallExpr* call) {
    if (!InProgram(call->getExprLoc())) return true;
    const FunctionDecl* callee = call->getDirectCallee();
    if (!callee || !Followed(callee)) return true;
    // A member operator's first argument is the object.
    unsigned first = 0;
    if (isa<CXXOperatorCallExpr>(call) && isa<CXXMethodDecl>(callee)) first = 1;
    std::vector<const Expr*> args;
    for (unsigned i = first; i < call->getNumArgs(); ++i) args.push_back(call->getArg(i));
    EmitCall(call, callee, args);
    return true;
  }

  bool VisitCXXConstructExpr(CXXConstructExpr* ce) {
    if (!InProgram(ce->getBeginLoc())) return true;
    const CXXConstructorDecl* ctor = ce->getConstructor();
    if (!ctor || !Followed(ctor)) return true;
    std::vector<const Expr*> args(ce->getArgs(), ce->getArgs() + ce->getNumArgs());
    EmitCall(ce, ctor, args);
    return true;
  }

 private:
  // ---- where things are ----

  bool InProgram(SourceLocation loc) {
    if (loc.isInvalid()) return false;
    const FileID id = m_sm.getFileID(m_sm.getExpansionLoc(loc));
    auto it = m_inProgram.find(id.getHashValue());
    if (it != m_inProgram.end()) return it->second;
    bool in = false;
    if (const FileEntry* fe = m_sm.getFileEntryForID(id)) {
      llvm::SmallString<256> path(fe->tryGetRealPathName());
      if (path.empty()) path = fe->getName();
      in = llvm::StringRef(path).startswith(m_srcPrefix);
    }
    m_inProgram.emplace(id.getHashValue(), in);
    return in;
  }

  std::string File(SourceLocation loc) {
    const SourceLocation e = m_sm.getExpansionLoc(loc);
    const FileEntry* fe = m_sm.getFileEntryForID(m_sm.getFileID(e));
    std::string path = fe ? std::string(fe->tryGetRealPathName()) : "?";
    if (path.empty() && fe) path = std::string(fe->getName());
    if (llvm::StringRef(path).startswith(g_root + "/")) path = path.substr(g_root.size() + 1);
    return path;
  }

  std::string Where(SourceLocation loc) {
    return File(loc) + ":" + std::to_string(m_sm.getExpansionLineNumber(m_sm.getExpansionLoc(loc)));
  }

  // A function of the program (or a message function the check knows by name): its calls are followed.
  bool Followed(const FunctionDecl* fd) { return InProgram(fd->getCanonicalDecl()->getLocation()); }

  // A function's key: its qualified name and parameter types, and its file when it is private to one.
  std::string FuncKey(const FunctionDecl* fd) {
    auto it = m_funcKeys.find(fd);
    if (it != m_funcKeys.end()) return it->second;
    const FunctionDecl* canon = fd->getCanonicalDecl();
    std::string name;
    if (const auto* md = dyn_cast<CXXMethodDecl>(canon); md && md->getParent()->isLambda()) {
      name =
          "lambda@" + Where(md->getParent()->getLocation()) + ":" +
          std::to_string(m_sm.getExpansionColumnNumber(m_sm.getExpansionLoc(md->getParent()->getLocation())));
    } else {
      name = canon->getQualifiedNameAsString();
      if (canon->isTemplateInstantiation() || canon->getTemplateSpecializationArgs()) {
        std::string args;
        llvm::raw_string_ostream os(args);
        if (const TemplateArgumentList* list = canon->getTemplateSpecializationArgs())
          printTemplateArgumentList(os, list->asArray(), m_ctx.getPrintingPolicy());
        name += os.str();
      }
    }
    name += "[";
    for (unsigned i = 0; i < canon->getNumParams(); ++i) {
      if (i) name += ",";
      name += canon->getParamDecl(i)->getType().getCanonicalType().getAsString(m_ctx.getPrintingPolicy());
    }
    name += "]";
    if (const auto* md = dyn_cast<CXXMethodDecl>(canon); md && md->isConst()) name += "const";
    if (!canon->isExternallyVisible()) name = File(canon->getLocation()) + ":" + name;
    name = Token(name);
    m_funcKeys.emplace(fd, name);
    return name;
  }

  std::string FieldKey(const FieldDecl* fd) {
    const FieldDecl* base = fd;
    if (const auto* rd = dyn_cast<CXXRecordDecl>(fd->getParent()))
      if (const CXXRecordDecl* pattern = rd->getTemplateInstantiationPattern())
        for (const FieldDecl* f : pattern->fields())
          if (f->getName() == fd->getName()) base = f;
    std::string name = base->getQualifiedNameAsString();
    if (base->isInAnonymousNamespace() || base->getDeclContext()->isFunctionOrMethod() ||
        base->getParent()->isLambda())
      name = File(base->getLocation()) + ":" + name;
    return Token(name);
  }

  std::string VarKey(const VarDecl* vd) {
    std::string name = vd->getCanonicalDecl()->getQualifiedNameAsString();
    if (!vd->isExternallyVisible()) name = File(vd->getLocation()) + ":" + name;
    return Token(name);
  }

  // The key of a field or global a store writes, or empty.
  std::string StoredKey(const Expr* lhs) {
    lhs = lhs->IgnoreParenImpCasts();
    if (!IsNumberType(lhs->getType())) return {};
    if (const auto* me = dyn_cast<MemberExpr>(lhs))
      if (const auto* fd = dyn_cast<FieldDecl>(me->getMemberDecl()))
        return InProgram(fd->getLocation()) ? FieldKey(fd) : std::string();
    if (const auto* dre = dyn_cast<DeclRefExpr>(lhs))
      if (const auto* vd = dyn_cast<VarDecl>(dre->getDecl()))
        if (vd->hasGlobalStorage() && !vd->isStaticLocal()) return VarKey(vd);
    return {};
  }

  const FunctionDecl* EnclosingFunction(const Stmt* s) {
    for (int guard = 0; s && guard < 200; ++guard) {
      DynTypedNodeList parents = m_ctx.getParents(*s);
      if (parents.empty()) return nullptr;
      const DynTypedNode& p = parents[0];
      if (const auto* fd = p.get<FunctionDecl>()) return fd;
      if (const auto* ps = p.get<Stmt>()) {
        if (const auto* le = dyn_cast<LambdaExpr>(ps)) return le->getCallOperator();
        s = ps;
        continue;
      }
      if (const auto* d = p.get<Decl>()) {
        if (const auto* fd = dyn_cast<FunctionDecl>(d)) return fd;
        if (const auto* fd = dyn_cast_or_null<FunctionDecl>(d->getDeclContext()->getNonClosureAncestor()))
          if (d->getDeclContext()->isFunctionOrMethod()) {
            // A local variable's initialiser: its function is the context of the variable.
            if (const auto* ctx = dyn_cast<FunctionDecl>(d->getDeclContext())) return ctx;
            return fd;
          }
        return nullptr;
      }
      return nullptr;
    }
    return nullptr;
  }

  const Stmt* ParentStmt(const Stmt* s, const Decl** declParent = nullptr) {
    if (declParent) *declParent = nullptr;
    DynTypedNodeList parents = m_ctx.getParents(*s);
    for (const DynTypedNode& p : parents) {
      if (const Stmt* ps = p.get<Stmt>()) return ps;
      if (const Decl* pd = p.get<Decl>()) {
        if (declParent) *declParent = pd;
        return nullptr;
      }
    }
    return nullptr;
  }

  // The statement around one: its parent, or for a variable's initialiser the declaration statement.
  const Stmt* UpStmt(const Stmt* s) {
    const Decl* declParent = nullptr;
    if (const Stmt* p = ParentStmt(s, &declParent)) return p;
    if (const auto* vd = dyn_cast_or_null<VarDecl>(declParent)) {
      DynTypedNodeList parents = m_ctx.getParents(*vd);
      for (const DynTypedNode& n : parents)
        if (const auto* ds = n.get<DeclStmt>()) return ds;
    }
    return nullptr;
  }

  std::string SourceText(const Stmt* s) {
    const CharSourceRange r = CharSourceRange::getTokenRange(s->getSourceRange());
    std::string text = std::string(Lexer::getSourceText(r, m_sm, m_ctx.getLangOpts()));
    std::string out;
    bool blank = false;
    for (char c : text) {
      const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
      if (space) {
        blank = !out.empty();
        continue;
      }
      if (blank) out += ' ';
      blank = false;
      out += c;
    }
    if (out.size() > 120) out = out.substr(0, 117) + "...";
    return out.empty() ? "?" : out;
  }

  std::string Unknown(const Stmt* s, const FunctionDecl* fn) {
    std::string text = SourceText(s);
    std::string quoted = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
    return "(x " + File(s->getBeginLoc()) + " " + (fn ? FuncKey(fn) : std::string("-")) + " " + quoted + ")";
  }

  void Fact(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& f : fields) {
      if (!line.empty()) line += '\t';
      line += f;
    }
    g_facts.insert(line);
  }

  static std::string Join(const std::set<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
      if (!out.empty()) out += '|';
      out += p;
    }
    return out.empty() ? "plain" : out;
  }

  // ---- values ----

  static const Expr* Strip(const Expr* e) {
    for (;;) {
      const Expr* before = e;
      e = e->IgnoreParenImpCasts();
      if (const auto* ce = dyn_cast<ExplicitCastExpr>(e))
        if (ce->getType()->isIntegralOrEnumerationType() &&
            ce->getSubExpr()->getType()->isIntegralOrEnumerationType())
          e = ce->getSubExpr();
      if (const auto* ewc = dyn_cast<ExprWithCleanups>(e)) e = ewc->getSubExpr();
      if (const auto* die = dyn_cast<CXXDefaultArgExpr>(e)) e = die->getExpr();
      if (const auto* die = dyn_cast<CXXDefaultInitExpr>(e)) e = die->getExpr();
      if (const auto* mt = dyn_cast<MaterializeTemporaryExpr>(e)) e = mt->getSubExpr();
      if (const auto* sub = dyn_cast<SubstNonTypeTemplateParmExpr>(e)) e = sub->getReplacement();
      if (e == before) return e;
    }
  }

  bool Constant(const Expr* e, llvm::APSInt& out) {
    if (e->isValueDependent() || e->isTypeDependent()) return false;
    if (!e->getType()->isIntegralOrEnumerationType()) return false;
    Expr::EvalResult r;
    if (!e->EvaluateAsInt(r, m_ctx) || r.HasSideEffects) return false;
    out = r.Val.getInt();
    return true;
  }

  // The expression of a number's possible values at a place; where it reads an element of a table by a loop
  // over the table, element by element (so that two fields of one element stay together), leaving out the
  // elements for which the place is not reached.
  std::string SxTop(const Expr* e, const FunctionDecl* fn, const Stmt* at) {
    const std::vector<const ValueDecl*> saved = m_unbound;
    m_unbound.clear();
    std::string s = Sx(e, fn, 0);
    const ValueDecl* loopVar = m_unbound.empty() ? nullptr : m_unbound.front();
    m_unbound = saved;
    if (!loopVar) return s;
    const std::vector<const Expr*>& elements = TableOfLoopVar(loopVar);
    if (elements.empty() || elements.size() > 1024) return s;
    std::string out = "(u";
    for (unsigned i = 0; i < elements.size(); ++i) {
      m_bind[loopVar] = i;
      if (Feasible(at, fn)) out += " " + SxTop(e, fn, at);
    }
    m_bind.erase(loopVar);
    return out + ")";
  }

  // Whether the place may be reached with the bound table elements: no condition above it that reads
  // only constants and bound elements says no.
  bool Feasible(const Stmt* at, const FunctionDecl* fn) {
    const Stmt* child = at;
    for (int guard = 0; child && guard < 64; ++guard) {
      const Stmt* parent = UpStmt(child);
      if (!parent || isa<LambdaExpr>(parent)) break;
      int64_t v = 0;
      if (const auto* is = dyn_cast<IfStmt>(parent)) {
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
      if (!ile->isSemanticForm() && ile->getSemanticForm()) ile = ile->getSemanticForm();
      unsigned base = 0;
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
    if (!e) return "(x - - \"?\")";
    const Expr* orig = e;
    e = Strip(e);
    if (depth > kMaxDepth) return Unknown(orig, fn);
    llvm::APSInt value;
    if (Constant(e, value)) return llvm::toString(value, 10);
    if (isa<CXXNullPtrLiteralExpr>(e) || isa<GNUNullExpr>(e)) return "0";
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
      if (const auto* op = dyn_cast<CXXOperatorCallExpr>(call); op && op->getOperator() == OO_Subscript) {
        std::string table = TableValues(op, fn, depth, nullptr);
        if (!table.empty()) return table;
      }
      if (callee && Followed(callee)) {
        unsigned first = isa<CXXOperatorCallExpr>(call) && isa<CXXMethodDecl>(callee) ? 1 : 0;
        std::string out =
            "(r " + FuncKey(callee) + " " + File(call->getBeginLoc()) + " " + (fn ? FuncKey(fn) : "-");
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
    std::vector<std::vector<const Expr*>> out;
    if (!e || depth > 6) return out;
    e = Strip(e);
    if (const auto* bt = dyn_cast<CXXBindTemporaryExpr>(e)) e = Strip(bt->getSubExpr());
    if (const auto* ce = dyn_cast<CXXConstructExpr>(e);
        ce && ce->getNumArgs() >= 1 && !IsTextType(ce->getType()))
      e = Strip(ce->getArg(0));
    if (const auto* sil = dyn_cast<CXXStdInitializerListExpr>(e)) e = Strip(sil->getSubExpr());
    if (const auto* ile = dyn_cast<InitListExpr>(e)) {
      if (!ile->isSemanticForm() && ile->getSemanticForm()) ile = ile->getSemanticForm();
      if (!ile->getType()->isArrayType() && ile->getNumInits() == 1)
        if (const auto* inner = dyn_cast<InitListExpr>(Strip(ile->getInit(0)))) ile = inner;
      if (!ile->getType()->isArrayType()) return out;
      out.emplace_back(ile->inits().begin(), ile->inits().end());
      return out;
    }
    if (const auto* co = dyn_cast<AbstractConditionalOperator>(e)) {
      auto a = Tables(co->getTrueExpr(), depth + 1);
      auto b = Tables(co->getFalseExpr(), depth + 1);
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
      std::vector<std::string> writes;
      if (const FunctionDecl* fn = dyn_cast<FunctionDecl>(vd->getDeclContext()))
        Writes(fn->getBody(), vd, fn, kMaxDepth, writes);
      if (writes.empty()) return Tables(vd->getInit(), depth + 1);
    }
    return out;
  }

  // The calls of a function in this file (the functions a table is handed to are private to their file).
  const std::vector<const CallExpr*>& CallsOf(const FunctionDecl* fd) {
    if (!m_callsCollected) {
      m_callsCollected = true;
      struct Collector : RecursiveASTVisitor<Collector> {
        bool shouldVisitTemplateInstantiations() const { return true; }
        bool VisitCallExpr(CallExpr* c) {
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
    if (!vd ||
        !(vd->getType().isConstant(m_ctx) || m_ctx.getBaseElementType(vd->getType()).isConstQualified()))
      return nullptr;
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
        if (const auto* cat = parent ? m_ctx.getAsConstantArrayType(parent->getType()) : nullptr)
          if (cat->getSize().getZExtValue() > table.size()) out += field ? " " + FieldDefault(field) : " 0";
      }
    }
    return out + ")";
  }

  std::string AllOf(const std::vector<const Expr*>& elements, const FieldDecl* field, const FunctionDecl* fn,
                    int depth) {
    std::string out = "(u";
    for (const Expr* element : elements) out += " " + ElementValue(element, field, fn, depth);
    return out + ")";
  }

  std::string FieldDefault(const FieldDecl* field) {
    if (const Expr* init = field->getInClassInitializer()) return Sx(init, nullptr, kMaxDepth - 2);
    return "0";
  }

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
      if (const auto* vd = dyn_cast<VarDecl>(me->getMemberDecl())) {
        llvm::APSInt v;
        if (Constant(me, v)) return llvm::toString(v, 10);
        return Constrained("(f " + VarKey(vd) + ")", me, fn);
      }
      return Unknown(orig, fn);
    }
    const Expr* base = Strip(me->getBase());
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
    return Constrained("(f " + FieldKey(field) + ")", me, fn);
  }

  // A local that stands for a table's element: the variable of a loop over the table, or a reference
  // (or pointer) to an element.
  std::string LocalTableElement(const VarDecl* vd, const FieldDecl* field, const FunctionDecl* fn,
                                int depth) {
    if (!vd->hasLocalStorage() || isa<ParmVarDecl>(vd)) return {};
    if (RangeLoopOf(vd)) {
      const std::vector<const Expr*>& elements = TableOfLoopVar(vd);
      if (elements.empty()) return {};
      auto it = m_bind.find(vd);
      if (it != m_bind.end() && it->second < elements.size())
        return ElementValue(elements[it->second], field, fn, depth);
      if (std::find(m_unbound.begin(), m_unbound.end(), vd) == m_unbound.end()) m_unbound.push_back(vd);
      return AllOf(elements, field, fn, depth);
    }
    if (const Expr* init = vd->getInit()) {
      const Expr* e = Strip(init);
      if (const auto* uo = dyn_cast<UnaryOperator>(e); uo && uo->getOpcode() == UO_AddrOf)
        e = Strip(uo->getSubExpr());
      if (isa<ArraySubscriptExpr>(e) || isa<CXXOperatorCallExpr>(e)) return TableValues(e, fn, depth, field);
    }
    return {};
  }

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
    if (vd->hasGlobalStorage() && !vd->isStaticLocal()) {
      if (vd->getType().isConstQualified() && vd->getAnyInitializer())
        return Sx(vd->getAnyInitializer(), fn, depth + 1);
      return Constrained("(f " + VarKey(vd) + ")", dre, fn);
    }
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
    if (m_busy.count(vd)) return Unknown(orig, fn);
    if (std::string range = LoopRange(vd, fn); !range.empty()) return range;
    const Stmt* body = fn ? fn->getBody() : nullptr;
    if (!body) return Unknown(orig, fn);
    m_busy.insert(vd);
    std::vector<std::string> values;
    if (const Expr* init = vd->getInit()) values.push_back(Sx(init, fn, depth + 1));
    Writes(body, vd, fn, depth, values);
    m_busy.erase(vd);
    if (values.empty()) return Unknown(orig, fn);
    if (values.size() == 1) return values[0];
    std::string out = "(u";
    for (const std::string& v : values) out += " " + v;
    return out + ")";
  }

  void Writes(const Stmt* s, const VarDecl* vd, const FunctionDecl* fn, int depth,
              std::vector<std::string>& out) {
    if (!s) return;
    if (const auto* bo = dyn_cast<BinaryOperator>(s); bo && bo->isAssignmentOp()) {
      if (const auto* dre = dyn_cast<DeclRefExpr>(Strip(bo->getLHS())); dre && dre->getDecl() == vd)
        out.push_back(bo->getOpcode() == BO_Assign ? Sx(bo->getRHS(), fn, depth + 1) : Unknown(bo, fn));
    } else if (const auto* uo = dyn_cast<UnaryOperator>(s)) {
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
    const auto* ds = parents[0].get<DeclStmt>();
    if (!ds) return {};
    const auto* loop = dyn_cast_or_null<ForStmt>(ParentStmt(ds, &declParent));
    if (!loop || loop->getInit() != ds || !vd->getInit()) return {};
    const auto* cond = dyn_cast_or_null<BinaryOperator>(loop->getCond() ? Strip(loop->getCond()) : nullptr);
    if (!cond) return {};
    const auto* l = dyn_cast<DeclRefExpr>(Strip(cond->getLHS()));
    if (!l || l->getDecl() != vd) return {};
    if (cond->getOpcode() != BO_LT && cond->getOpcode() != BO_NE && cond->getOpcode() != BO_LE) return {};
    const std::string first = Sx(vd->getInit(), fn, 1);
    std::string last = Sx(cond->getRHS(), fn, 1);
    if (cond->getOpcode() != BO_LE) last = "(- " + last + " 1)";
    const auto* inc = dyn_cast_or_null<UnaryOperator>(loop->getInc() ? Strip(loop->getInc()) : nullptr);
    if (!inc || !inc->isIncrementOp()) return {};
    std::vector<std::string> other;
    Writes(loop->getBody(), vd, fn, kMaxDepth, other);
    if (!other.empty()) return {};
    return "(v " + first + " " + last + ")";
  }

  // ---- guards: the comparisons of a variable that hold where it is read ----

  // Whether e reads the same variable as the reference.
  static bool SameVariable(const Expr* e, const Expr* ref) {
    e = Strip(e);
    ref = Strip(ref);
    if (const auto* a = dyn_cast<DeclRefExpr>(e)) {
      const auto* b = dyn_cast<DeclRefExpr>(ref);
      return b && a->getDecl() == b->getDecl();
    }
    if (const auto* a = dyn_cast<MemberExpr>(e)) {
      const auto* b = dyn_cast<MemberExpr>(ref);
      if (!b || a->getMemberDecl() != b->getMemberDecl()) return false;
      const Expr* ab = Strip(a->getBase());
      const Expr* bb = Strip(b->getBase());
      if (isa<CXXThisExpr>(ab) && isa<CXXThisExpr>(bb)) return true;
      return SameVariable(ab, bb);
    }
    return false;
  }

  static const char* OpText(BinaryOperatorKind op) {
    switch (op) {
      case BO_LT:
        return "<";
      case BO_GT:
        return ">";
      case BO_LE:
        return "<=";
      case BO_GE:
        return ">=";
      case BO_EQ:
        return "==";
      case BO_NE:
        return "!=";
      default:
        return nullptr;
    }
  }

  static BinaryOperatorKind Negate(BinaryOperatorKind op) {
    switch (op) {
      case BO_LT:
        return BO_GE;
      case BO_GT:
        return BO_LE;
      case BO_LE:
        return BO_GT;
      case BO_GE:
        return BO_LT;
      case BO_EQ:
        return BO_NE;
      default:
        return BO_EQ;
    }
  }

  static BinaryOperatorKind Mirror(BinaryOperatorKind op) {
    switch (op) {
      case BO_LT:
        return BO_GT;
      case BO_GT:
        return BO_LT;
      case BO_LE:
        return BO_GE;
      case BO_GE:
        return BO_LE;
      default:
        return op;
    }
  }

  // The comparison of the variable that a condition states, as OP:N; empty when it states none.
  std::string Comparison(const Expr* cond, const Expr* ref, bool holds) {
    cond = Strip(cond);
    if (const auto* uo = dyn_cast<UnaryOperator>(cond); uo && uo->getOpcode() == UO_LNot)
      return Comparison(uo->getSubExpr(), ref, !holds);
    if (SameVariable(cond, ref)) return holds ? "!=:0" : "==:0";
    const auto* bo = dyn_cast<BinaryOperator>(cond);
    if (!bo || !OpText(bo->getOpcode())) return {};
    BinaryOperatorKind op = bo->getOpcode();
    llvm::APSInt v;
    if (SameVariable(bo->getLHS(), ref) && Constant(Strip(bo->getRHS()), v)) {
    } else if (SameVariable(bo->getRHS(), ref) && Constant(Strip(bo->getLHS()), v)) {
      op = Mirror(op);
    } else {
      return {};
    }
    if (!holds) op = Negate(op);
    return std::string(OpText(op)) + ":" + llvm::toString(v, 10);
  }

  // The comparisons a condition states when it holds (each side of &&) or fails (each side of ||).
  void Conditions(const Expr* cond, const Expr* ref, bool holds, std::vector<std::string>& out,
                  int depth = 0) {
    cond = Strip(cond);
    // A local flag set once from a condition stands for that condition.
    if (const auto* dre = dyn_cast<DeclRefExpr>(cond); dre && depth < 4 && !SameVariable(cond, ref))
      if (const auto* vd = dyn_cast<VarDecl>(dre->getDecl());
          vd && vd->hasLocalStorage() && !isa<ParmVarDecl>(vd) && vd->getType().isConstQualified() &&
          vd->getInit())
        return Conditions(vd->getInit(), ref, holds, out, depth + 1);
    if (const auto* bo = dyn_cast<BinaryOperator>(cond)) {
      if ((holds && bo->getOpcode() == BO_LAnd) || (!holds && bo->getOpcode() == BO_LOr)) {
        Conditions(bo->getLHS(), ref, holds, out, depth);
        Conditions(bo->getRHS(), ref, holds, out, depth);
        return;
      }
    }
    if (const auto* uo = dyn_cast<UnaryOperator>(cond); uo && uo->getOpcode() == UO_LNot) {
      Conditions(uo->getSubExpr(), ref, !holds, out, depth);
      return;
    }
    std::string c = Comparison(cond, ref, holds);
    if (!c.empty()) out.push_back(c);
  }

  static bool Leaves(const Stmt* s) {
    if (!s) return false;
    if (isa<ReturnStmt>(s) || isa<ContinueStmt>(s) || isa<BreakStmt>(s)) return true;
    if (const auto* cs = dyn_cast<CompoundStmt>(s)) return cs->size() > 0 && Leaves(cs->body_back());
    return false;
  }

  // Wraps a value with the comparisons of the variable that hold where the reference reads it.
  std::string Constrained(const std::string& value, const Expr* ref, const FunctionDecl* fn) {
    std::vector<std::string> found;
    const Stmt* child = ref;
    for (int guard = 0; guard < 64; ++guard) {
      const Stmt* parent = UpStmt(child);
      if (!parent) break;
      if (const auto* is = dyn_cast<IfStmt>(parent)) {
        if (child == is->getThen()) Conditions(is->getCond(), ref, true, found);
        if (child == is->getElse()) Conditions(is->getCond(), ref, false, found);
      } else if (const auto* co = dyn_cast<AbstractConditionalOperator>(parent)) {
        if (child == co->getTrueExpr()) Conditions(co->getCond(), ref, true, found);
        if (child == co->getFalseExpr()) Conditions(co->getCond(), ref, false, found);
      } else if (const auto* bo = dyn_cast<BinaryOperator>(parent)) {
        if (child == bo->getRHS() && bo->getOpcode() == BO_LAnd) Conditions(bo->getLHS(), ref, true, found);
        if (child == bo->getRHS() && bo->getOpcode() == BO_LOr) Conditions(bo->getLHS(), ref, false, found);
      } else if (const auto* cs = dyn_cast<CompoundStmt>(parent)) {
        // if (cond) return; before the statement: the condition fails after it.
        for (const Stmt* s : cs->body()) {
          if (s == child) break;
          if (const auto* is = dyn_cast<IfStmt>(s); is && !is->getElse() && Leaves(is->getThen()))
            Conditions(is->getCond(), ref, false, found);
        }
      } else if (const auto* cs = dyn_cast<CaseStmt>(parent)) {
        (void)cs;
      } else if (const auto* ss = dyn_cast<SwitchStmt>(parent)) {
        (void)ss;
      } else if (isa<LambdaExpr>(parent)) {
        break;
      }
      child = parent;
    }
    // Inside a switch on the variable: the case's value.
    if (std::string c = CaseValue(ref); !c.empty()) found.push_back(c);
    // The bounds of the variable's own type.
    const Expr* r = Strip(ref);
    QualType type;
    if (const auto* dre = dyn_cast<DeclRefExpr>(r)) type = dre->getDecl()->getType();
    if (const auto* me = dyn_cast<MemberExpr>(r)) type = me->getMemberDecl()->getType();
    type = type.isNull() ? type : type.getNonReferenceType().getCanonicalType();
    if (!type.isNull() && type->isIntegerType() && !type->isEnumeralType()) {
      const uint64_t bits = m_ctx.getTypeSize(type);
      if (type->isBooleanType()) {
        found.push_back(">=:0");
        found.push_back("<=:1");
      } else if (type->isUnsignedIntegerType()) {
        found.push_back(">=:0");
        if (bits <= 16) found.push_back("<=:" + std::to_string((1u << bits) - 1));
      } else if (bits <= 16) {
        found.push_back(">=:" + std::to_string(-(1 << (bits - 1))));
        found.push_back("<=:" + std::to_string((1 << (bits - 1)) - 1));
      }
    }
    if (found.empty()) return value;
    std::string out = "(c " + value;
    for (const std::string& c : found) out += " " + c;
    (void)fn;
    return out + ")";
  }

  std::string CaseValue(const Expr* ref) {
    const Stmt* child = ref;
    const CaseStmt* lastCase = nullptr;
    for (int guard = 0; guard < 64; ++guard) {
      const Stmt* parent = UpStmt(child);
      if (!parent || isa<LambdaExpr>(parent)) return {};
      if (const auto* cs = dyn_cast<CaseStmt>(parent)) lastCase = cs;
      if (const auto* cs = dyn_cast<CompoundStmt>(parent)) {
        // The statements of a case follow its label in the switch's block.
        const CaseStmt* label = nullptr;
        for (const Stmt* s : cs->body()) {
          if (const auto* c = dyn_cast<CaseStmt>(s)) label = c;
          if (isa<DefaultStmt>(s) || isa<BreakStmt>(s)) label = nullptr;
          if (s == child) break;
        }
        if (label && !lastCase) lastCase = label;
      }
      if (const auto* ss = dyn_cast<SwitchStmt>(parent)) {
        if (!lastCase || !SameVariable(ss->getCond(), ref) || lastCase->getRHS()) return {};
        llvm::APSInt v;
        if (!Constant(Strip(lastCase->getLHS()), v)) return {};
        // Falling through from another case would add its value: only a case whose block has one label.
        return "==:" + llvm::toString(v, 10);
      }
      child = parent;
    }
    return {};
  }

  void EmitReturns(const FunctionDecl* fd, const std::string& key) {
    std::vector<const ReturnStmt*> returns;
    CollectReturns(fd->getBody(), returns);
    for (const ReturnStmt* r : returns)
      if (r->getRetValue()) Fact({"R", key, SxTop(r->getRetValue(), fd, r)});
  }

  static void CollectReturns(const Stmt* s, std::vector<const ReturnStmt*>& out) {
    if (!s || isa<LambdaExpr>(s)) return;
    if (const auto* r = dyn_cast<ReturnStmt>(s)) out.push_back(r);
    for (const Stmt* child : s->children()) CollectReturns(child, out);
  }

  // ---- calls and the use of a text ----

  std::string ArgKind(const Expr* arg, const FunctionDecl* fn, const Stmt* call) {
    const QualType t = arg->getType();
    if (IsNumberType(t)) return "n:" + SxTop(arg, fn, call);
    if (IsTextType(t)) return "t:-";
    // A list of numbers: an initializer list or a container made from one.
    const Expr* e = Strip(arg);
    if (const auto* ce = dyn_cast<CXXConstructExpr>(e); ce && ce->getNumArgs() >= 1) e = Strip(ce->getArg(0));
    if (const auto* fc = dyn_cast<CXXFunctionalCastExpr>(e)) e = Strip(fc->getSubExpr());
    if (const auto* ce = dyn_cast<CXXConstructExpr>(e); ce && ce->getNumArgs() >= 1) e = Strip(ce->getArg(0));
    if (const auto* sil = dyn_cast<CXXStdInitializerListExpr>(e)) e = Strip(sil->getSubExpr());
    if (const auto* ile = dyn_cast<InitListExpr>(e)) {
      bool numbers = true;
      for (const Expr* i : ile->inits()) numbers = numbers && IsNumberType(i->getType());
      if (numbers) return "l" + std::to_string(ile->getNumInits()) + ":-";
    }
    return "o:-";
  }

  void EmitCall(const Expr* call, const FunctionDecl* callee, const std::vector<const Expr*>& args) {
    const FunctionDecl* fn = EnclosingFunction(call);
    std::string list;
    for (const Expr* a : args) {
      if (!list.empty()) list += ' ';
      std::string kind = ArgKind(a, fn, call);
      for (char& c : kind)
        if (c == ' ') c = '\x1f';
      list += kind;
    }
    if (list.empty()) list = "-";
    const std::string usage = IsTextType(callee->getReturnType()) ? Join(Uses(call, fn, 0)) : "-";
    Fact({"C", Where(call->getExprLoc()), fn ? FuncKey(fn) : "-", FuncKey(callee), list, usage});
  }

  // The kinds of the values a FormatMsg call fills its format with: n a number, t a text, ? unknown.
  std::string FormatKinds(const CallExpr* call, unsigned formatIndex) {
    if (call->getNumArgs() != formatIndex + 2) return "?";
    const Expr* list = Strip(call->getArg(formatIndex + 1));
    if (const auto* ce = dyn_cast<CXXConstructExpr>(list); ce && ce->getNumArgs() == 1)
      list = Strip(ce->getArg(0));
    if (const auto* sil = dyn_cast<CXXStdInitializerListExpr>(list)) list = Strip(sil->getSubExpr());
    const auto* ile = dyn_cast<InitListExpr>(list);
    if (!ile) return "?";
    std::string kinds;
    for (const Expr* init : ile->inits()) {
      const Expr* e = Strip(init);
      if (const auto* bt = dyn_cast<CXXBindTemporaryExpr>(e)) e = Strip(bt->getSubExpr());
      if (const auto* fc = dyn_cast<CXXFunctionalCastExpr>(e)) e = Strip(fc->getSubExpr());
      if (const auto* ce = dyn_cast<CXXConstructExpr>(e); ce && ce->getNumArgs() == 1) {
        // The MsgArg constructor chosen tells the kind.
        const QualType pt = ce->getConstructor()->getParamDecl(0)->getType();
        if (IsTextType(pt))
          kinds += 't';
        else if (IsNumberType(pt))
          kinds += 'n';
        else if (ce->getConstructor()->isCopyOrMoveConstructor())
          kinds += '?';
        else
          kinds += '?';
        continue;
      }
      kinds += IsTextType(e->getType()) ? 't' : IsNumberType(e->getType()) ? 'n' : '?';
    }
    return kinds.empty() ? "-" : kinds;
  }

  // The uses of a text value: where the expression's value goes.
  std::set<std::string> Uses(const Expr* e, const FunctionDecl* fn, int depth) {
    if (depth > kMaxDepth) return {"plain"};
    const Expr* cur = e;
    for (int guard = 0; guard < 64; ++guard) {
      const Decl* declParent = nullptr;
      const Stmt* p = ParentStmt(cur, &declParent);
      if (!p) {
        if (const auto* vd = dyn_cast_or_null<VarDecl>(declParent)) {
          if (vd->hasLocalStorage() && !isa<ParmVarDecl>(vd)) return VarUses(vd, fn, depth + 1);
        }
        return {"plain"};
      }
      if (isa<ParenExpr>(p) || isa<ImplicitCastExpr>(p) || isa<MaterializeTemporaryExpr>(p) ||
          isa<CXXBindTemporaryExpr>(p) || isa<ExprWithCleanups>(p) || isa<CXXFunctionalCastExpr>(p)) {
        cur = cast<Expr>(p);
        continue;
      }
      if (const auto* cast = dyn_cast<ExplicitCastExpr>(p)) {
        if (IsTextType(cast->getType())) {
          cur = cast;
          continue;
        }
        return {"plain"};
      }
      if (const auto* co = dyn_cast<AbstractConditionalOperator>(p)) {
        if (cur == co->getTrueExpr() || cur == co->getFalseExpr()) {
          cur = co;
          continue;
        }
        return {"plain"};
      }
      if (const auto* ce = dyn_cast<CXXConstructExpr>(p)) {
        // A string made from the text carries it on; any other object (a message argument) shows it.
        if (IsTextType(ce->getType()) && ce->getNumArgs() >= 1 && ce->getArg(0) == cur) {
          cur = ce;
          continue;
        }
        return {"plain"};
      }
      if (isa<ReturnStmt>(p)) return {"ret:" + (fn ? FuncKey(fn) : std::string("-"))};
      if (const auto* mce = dyn_cast<CXXMemberCallExpr>(p)) {
        if (mce->getImplicitObjectArgument() && Strip(mce->getImplicitObjectArgument()) == Strip(cur)) {
          const std::string name = mce->getMethodDecl() ? mce->getMethodDecl()->getNameAsString() : "";
          if (name == "c_str" || name == "data") {
            cur = mce;
            continue;
          }
          return {PercentArgument(mce, nullptr) ? "walk" : "plain"};
        }
      }
      if (const auto* bo = dyn_cast<BinaryOperator>(p)) {
        if (bo->getOpcode() == BO_Assign && bo->getRHS() == cur)
          if (const auto* dre = dyn_cast<DeclRefExpr>(Strip(bo->getLHS())))
            if (const auto* vd = dyn_cast<VarDecl>(dre->getDecl()); vd && vd->hasLocalStorage())
              return VarUses(vd, fn, depth + 1);
        if (bo->isAdditiveOp()) return {Walk(fn)};
        return {"plain"};
      }
      if (const auto* op = dyn_cast<CXXOperatorCallExpr>(p)) {
        if (op->getOperator() == OO_Equal && op->getNumArgs() == 2 && op->getArg(1) == cur)
          if (const auto* dre = dyn_cast<DeclRefExpr>(Strip(op->getArg(0))))
            if (const auto* vd = dyn_cast<VarDecl>(dre->getDecl()); vd && vd->hasLocalStorage())
              return VarUses(vd, fn, depth + 1);
        if (op->getOperator() == OO_Subscript) return {Walk(fn)};
        return {"plain"};
      }
      if (const auto* call = dyn_cast<CallExpr>(p)) return CallUse(call, cur);
      if (const auto* uo = dyn_cast<UnaryOperator>(p)) {
        if (uo->getOpcode() == UO_Deref || uo->isIncrementDecrementOp()) return {Walk(fn)};
        return {"plain"};
      }
      if (isa<ArraySubscriptExpr>(p)) return {Walk(fn)};
      return {"plain"};
    }
    return {"plain"};
  }

  std::set<std::string> CallUse(const CallExpr* call, const Expr* arg) {
    const FunctionDecl* callee = call->getDirectCallee();
    if (!callee) return {"plain"};
    unsigned first = isa<CXXOperatorCallExpr>(call) && isa<CXXMethodDecl>(callee) ? 1 : 0;
    int index = -1;
    for (unsigned i = first; i < call->getNumArgs(); ++i)
      if (call->getArg(i) == arg) index = static_cast<int>(i - first);
    if (index < 0) return {"plain"};
    const std::string name = callee->getNameAsString();
    if (name == "FormatMsg" && callee->getDeclContext()->isTranslationUnit()) {
      for (unsigned i = 0; i < callee->getNumParams(); ++i)
        if (callee->getParamDecl(i)->getName() == "format")
          return {static_cast<int>(i) == index ? "fmt:" + FormatKinds(call, i) : "plain"};
      return {"plain"};
    }
    if (name == "strftime" || name == "wcsftime") return {index == 2 ? "strftime" : "plain"};
    if (const auto* fa = callee->getAttr<FormatAttr>()) {
      // The attribute counts from 1, and from 2 for a method (its object is the first).
      int formatIndex = fa->getFormatIdx() - 1 - (isa<CXXMethodDecl>(callee) ? 1 : 0);
      if (formatIndex == index) return {fa->getType()->getName() == "strftime" ? "strftime" : "printf"};
      return {"plain"};
    }
    if (!Followed(callee) && PercentArgument(call, arg)) return {"walk"};
    if (Followed(callee) && index < static_cast<int>(callee->getNumParams()) &&
        IsTextType(callee->getParamDecl(static_cast<unsigned>(index))->getType()))
      return {"arg:" + FuncKey(callee) + ":" + std::to_string(index)};
    return {"plain"};
  }

  // A text read character by character is shown as it is, unless the function looks for '%' in it: then
  // it fills fields its own way.
  std::string Walk(const FunctionDecl* fn) {
    if (!fn || !fn->getBody()) return "plain";
    auto it = m_percent.find(fn);
    if (it == m_percent.end()) it = m_percent.emplace(fn, HasPercentChar(fn->getBody())).first;
    return it->second ? "walk" : "plain";
  }

  static bool HasPercentChar(const Stmt* s) {
    if (!s) return false;
    if (const auto* cl = dyn_cast<CharacterLiteral>(s); cl && cl->getValue() == '%') return true;
    for (const Stmt* child : s->children())
      if (HasPercentChar(child)) return true;
    return false;
  }

  // Whether another argument of the call is a '%' or a text holding one (a search for a field).
  static bool PercentArgument(const CallExpr* call, const Expr* except) {
    for (const Expr* a : call->arguments()) {
      if (a == except) continue;
      const Expr* e = a->IgnoreParenImpCasts();
      if (const auto* ce = dyn_cast<CXXConstructExpr>(e); ce && ce->getNumArgs() >= 1)
        e = ce->getArg(0)->IgnoreParenImpCasts();
      if (const auto* cl = dyn_cast<CharacterLiteral>(e); cl && cl->getValue() == '%') return true;
      if (const auto* sl = dyn_cast<StringLiteral>(e);
          sl && sl->getCharByteWidth() == 1 && sl->getString().contains('%'))
        return true;
    }
    return false;
  }

  // The uses of a text held in a variable: the uses of each reference to it in its function.
  std::set<std::string> VarUses(const VarDecl* vd, const FunctionDecl* fn, int depth) {
    std::set<std::string> out;
    if (m_busy.count(vd) || !fn || !fn->getBody()) return {"plain"};
    m_busy.insert(vd);
    std::vector<const DeclRefExpr*> refs;
    CollectRefs(fn->getBody(), vd, refs);
    for (const DeclRefExpr* r : refs) {
      std::set<std::string> u = Uses(r, fn, depth + 1);
      out.insert(u.begin(), u.end());
    }
    m_busy.erase(vd);
    if (out.empty()) out.insert("plain");
    return out;
  }

  static void CollectRefs(const Stmt* s, const VarDecl* vd, std::vector<const DeclRefExpr*>& out) {
    if (!s) return;
    if (const auto* dre = dyn_cast<DeclRefExpr>(s); dre && dre->getDecl() == vd) out.push_back(dre);
    for (const Stmt* child : s->children()) CollectRefs(child, vd, out);
  }

  ASTContext& m_ctx;
  SourceManager& m_sm;
  std::string m_srcPrefix;
  std::unordered_map<unsigned, bool> m_inProgram;
  std::unordered_map<const FunctionDecl*, std::string> m_funcKeys;
  std::set<const VarDecl*> m_busy;
  // Loops over tables whose variable stands for one element while an expression is followed element by
  // element, and the loop variables met without one.
  std::map<const ValueDecl*, unsigned> m_bind;
  std::vector<const ValueDecl*> m_unbound;
  std::unordered_map<const FunctionDecl*, bool> m_percent;
  std::map<const ValueDecl*, std::vector<const Expr*>> m_loopTables;
  std::map<const FunctionDecl*, std::vector<const CallExpr*>> m_calls;
  bool m_callsCollected = false;
};

class Consumer : public ASTConsumer {
 public:
  void HandleTranslationUnit(ASTContext& ctx) override {
    if (ctx.getDiagnostics().hasErrorOccurred()) return;
    Scanner scanner(ctx);
    scanner.TraverseDecl(ctx.getTranslationUnitDecl());
  }
};

class Action : public ASTFrontendAction {
 public:
  std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance&, llvm::StringRef) override {
    return std::make_unique<Consumer>();
  }
};

}  // namespace

int main(int argc, const char** argv) {
  auto parser = tooling::CommonOptionsParser::create(argc, argv, g_category);
  if (!parser) {
    llvm::errs() << parser.takeError();
    return 2;
  }
  g_root.setValue(std::string(llvm::StringRef(g_root).rtrim('/')));
  tooling::ClangTool tool(parser->getCompilations(), parser->getSourcePathList());
  tool.appendArgumentsAdjuster(tooling::getClangSyntaxOnlyAdjuster());
  tool.appendArgumentsAdjuster(tooling::getClangStripOutputAdjuster());
  std::vector<std::string> extra = {"-Wno-everything", "-Wno-error"};
  if (!g_resourceDir.empty()) extra.push_back("-resource-dir=" + g_resourceDir);
  tool.appendArgumentsAdjuster(
      tooling::getInsertArgumentAdjuster(extra, tooling::ArgumentInsertPosition::END));
  const int rc = tool.run(tooling::newFrontendActionFactory<Action>().get());
  for (const std::string& line : g_facts) std::printf("%s\n", line.c_str());
  return rc;
}

// Message scan: where things are in the program (its files, functions, fields and globals by key), the facts
// the scan prints, and the helpers every part of the scan uses.
#pragma once

#include "clang/AST/ASTContext.h"
#include "clang/AST/DeclTemplate.h"
#include "clang/AST/Expr.h"
#include "clang/AST/ExprCXX.h"
#include "clang/AST/ParentMapContext.h"
#include "clang/Lex/Lexer.h"
#include "llvm/Support/CommandLine.h"

#include <set>
#include <string>
#include <unordered_map>

namespace msgscan {

using namespace clang;

// Gives the scan its common ground: which source locations belong to the program, stable text keys
// for functions, fields and globals, steps up the syntax tree, and the set the facts are collected
// in. The guards build on ScanPlaces, and the scanner inherits all of it. A visitor typically asks
// InProgram first, builds keys for what it found, and hands the finished columns to Fact. Keys
// must come out the same in every translation unit, since facts are matched by them. g_root has to
// be set before a ScanPlaces is constructed.
extern llvm::cl::opt<std::string> g_root;
extern std::set<std::string> g_facts;

constexpr int kMaxDepth = 12;

// References and const are dropped first, so const std::string& counts as text just like
// std::string. Pointers to char count too, but unsigned char* does not: that is how byte buffers
// are passed.
inline bool IsTextType(QualType t) {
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

// Enumerations count as numbers, and so do character types. Clang treats bool as integral as well,
// so it has to be excluded by hand.
inline bool IsNumberType(QualType t) {
  t = t.getNonReferenceType().getCanonicalType();
  return t->isIntegralOrEnumerationType() && !t->isBooleanType();
}

// A name as one token of an expression: no blanks, tabs or parentheses.
inline std::string Token(std::string s) {
  const std::string anon = "(anonymous namespace)";
  // Must run before the loop below, which would otherwise turn the marker into
  // {anonymous_namespace}. With this order "(anonymous namespace)::Visitor" becomes
  // "{anon}::Visitor".
  for (size_t at; (at = s.find(anon)) != std::string::npos;) s.replace(at, anon.size(), "{anon}");
  for (char& c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    if (c == '(') c = '{';
    if (c == ')') c = '}';
  }
  return s;
}

// Removes tabs and line breaks from a text placed in a fact.
inline std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

class ScanPlaces {
 public:
  explicit ScanPlaces(ASTContext& ctx) : m_ctx(ctx), m_sm(ctx.getSourceManager()) {
    // The closing slash keeps a sibling such as "src2" from matching the prefix.
    m_srcPrefix = g_root + "/src/";
  }

 protected:
  bool InProgram(SourceLocation loc) {
    if (loc.isInvalid()) return false;
    // Code from a macro counts for the file that uses the macro, not for the one that defines it.
    const FileID id = m_sm.getFileID(m_sm.getExpansionLoc(loc));
    // Asked for a great many nodes, so the answer is kept per file.
    auto it = m_inProgram.find(id.getHashValue());
    if (it != m_inProgram.end()) return it->second;
    bool in = false;
    // Buffers without a file behind them, such as the compiler's predefined macros, stay outside
    // the program.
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
    // A file below the root loses that prefix: with root /w/app, /w/app/src/a.cpp becomes
    // src/a.cpp. Other files keep their whole path.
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
    // The key is built from the canonical declaration, so a call that sees only a prototype and
    // the definition itself agree on it.
    const FunctionDecl* canon = fd->getCanonicalDecl();
    std::string name;
    if (const auto* md = dyn_cast<CXXMethodDecl>(canon); md && md->getParent()->isLambda()) {
      // Every lambda's call operator has the same name, so the place identifies it. The column
      // separates two lambdas on one line.
      name =
          "lambda@" + Where(md->getParent()->getLocation()) + ":" +
          std::to_string(m_sm.getExpansionColumnNumber(m_sm.getExpansionLoc(md->getParent()->getLocation())));
    } else {
      name = canon->getQualifiedNameAsString();
      // Each instantiation gets its own key, because the template arguments may decide which
      // values pass through it.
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
      // Parameter types keep overloads apart. They are canonical, so an alias and the type it
      // names give the same key: F(int, const char*) ends as F[int,const_char_*].
      name += canon->getParamDecl(i)->getType().getCanonicalType().getAsString(m_ctx.getPrintingPolicy());
    }
    name += "]";
    if (const auto* md = dyn_cast<CXXMethodDecl>(canon); md && md->isConst()) name += "const";
    // Static functions and those in anonymous namespaces may share a name across files. The file
    // in front keeps their facts from being merged.
    if (!canon->isExternallyVisible()) name = File(canon->getLocation()) + ":" + name;
    name = Token(name);
    m_funcKeys.emplace(fd, name);
    return name;
  }

  std::string FieldKey(const FieldDecl* fd) {
    const FieldDecl* base = fd;
    // Unlike functions, the fields of a class template's instantiations share one key, that of the
    // field with the same name in the template.
    if (const auto* rd = dyn_cast<CXXRecordDecl>(fd->getParent()))
      if (const CXXRecordDecl* pattern = rd->getTemplateInstantiationPattern())
        for (const FieldDecl* f : pattern->fields())
          if (f->getName() == fd->getName()) base = f;
    std::string name = base->getQualifiedNameAsString();
    // Such records are private to a file or a function, so their names alone may repeat elsewhere.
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
    // Empty means that the store is not recorded: the target is no number, a local variable, a
    // static local, or a field declared outside the program. Callers must test for it before they
    // write a fact.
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

  // Climbs the parents until a function is reached. Inside a lambda that is the lambda's call
  // operator, not the function around it. Null means that the code stands outside any function, as
  // in a global's initialiser, and callers then write "-".
  const FunctionDecl* EnclosingFunction(const Stmt* s) {
    for (int guard = 0; s && guard < 200; ++guard) {
      DynTypedNodeList parents = m_ctx.getParents(*s);
      if (parents.empty()) return nullptr;
      // A node can have several parents; only the first is followed.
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
    // Cleared first, so that after a null result the caller can tell a declaration above from
    // nothing above.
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
    // An initialiser's parent is the variable, not a statement. For "const int n = id;" this goes
    // on to the declaration statement, so a climb reaches the block and the earlier returns in it.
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
        // A run of blanks is only remembered here and written before the next visible character.
        // Leading and trailing blanks therefore vanish, and line breaks cannot split a fact.
        blank = !out.empty();
        continue;
      }
      if (blank) out += ' ';
      blank = false;
      out += c;
    }
    // 117 characters and the three dots make exactly 120.
    if (out.size() > 120) out = out.substr(0, 117) + "...";
    return out.empty() ? "?" : out;
  }

  std::string Unknown(const Stmt* s, const FunctionDecl* fn) {
    std::string text = SourceText(s);
    std::string quoted = "\"";
    for (char c : text) {
      // Quotes and backslashes are escaped so that the closing quote stays recognisable.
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
    // A set, because a header's code is met again in other translation units and would repeat its
    // facts. Identical lines collapse into one.
    g_facts.insert(line);
  }

  static std::string Join(const std::set<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
      if (!out.empty()) out += '|';
      out += p;
    }
    // No recorded use and the single use "plain" read the same in the output.
    return out.empty() ? "plain" : out;
  }

  // Peels wrappers that do not matter to the scan until a round changes nothing, since one may
  // hide another: a default argument can hold a cast in parentheses. Explicit casts are dropped
  // only between number types; static_cast<int>(1.5) stays, as its operand is no number.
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
    // Clang cannot evaluate an expression that still depends on template parameters, so this test
    // has to come first.
    if (e->isValueDependent() || e->isTypeDependent()) return false;
    if (!e->getType()->isIntegralOrEnumerationType()) return false;
    Expr::EvalResult r;
    // On failure out is left untouched; callers may read it only after true.
    if (!e->EvaluateAsInt(r, m_ctx) || r.HasSideEffects) return false;
    out = r.Val.getInt();
    return true;
  }

  ASTContext& m_ctx;
  SourceManager& m_sm;
  std::string m_srcPrefix;
  std::unordered_map<unsigned, bool> m_inProgram;
  // The pointers belong to the syntax tree of m_ctx, so this cache is good for that one
  // translation unit only.
  std::unordered_map<const FunctionDecl*, std::string> m_funcKeys;
  std::set<const VarDecl*> m_busy;
};

}  // namespace msgscan

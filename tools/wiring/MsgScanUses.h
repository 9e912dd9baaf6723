// Message scan: the calls of the program with their arguments, and where a text goes (shown, filled as a
// format, handed on or returned).
#pragma once

#include "MsgScanValues.h"
#include "clang/AST/Attr.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace msgscan {

class ScanUses : public ScanValues {
 public:
  using ScanValues::ScanValues;

 protected:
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

  std::unordered_map<const FunctionDecl*, bool> m_percent;
};

}  // namespace msgscan

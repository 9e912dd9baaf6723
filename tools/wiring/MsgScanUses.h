// Message scan: the calls of the program with their arguments, and where a text goes (shown, filled as a
// format, handed on or returned).
#pragma once

#include "MsgScanValues.h"
#include "clang/AST/Attr.h"

#include <map>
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
    const int numbers = NumberListSize(arg);
    if (numbers >= 0) return "l" + std::to_string(numbers) + ":-";
    return "o:-";
  }

  // How many numbers a braced list holds: an initializer list, or a library container made from one ({}
  // holds none); -1 when the expression is no such list.
  static int NumberListSize(const Expr* e) {
    for (int guard = 0; e && guard < 8; ++guard) {
      e = Strip(e);
      if (const auto* bt = dyn_cast<CXXBindTemporaryExpr>(e)) {
        e = bt->getSubExpr();
      } else if (const auto* fc = dyn_cast<CXXFunctionalCastExpr>(e)) {
        e = fc->getSubExpr();
      } else if (const auto* sil = dyn_cast<CXXStdInitializerListExpr>(e)) {
        e = sil->getSubExpr();
      } else if (const auto* ce = dyn_cast<CXXConstructExpr>(e)) {
        const CXXRecordDecl* rd = ce->getType()->getAsCXXRecordDecl();
        if (!rd || !rd->isInStdNamespace()) return -1;
        if (ce->getNumArgs() == 0) return ce->isListInitialization() ? 0 : -1;
        if (!isa<CXXStdInitializerListExpr>(Strip(ce->getArg(0)))) return -1;
        e = ce->getArg(0);
      } else if (const auto* ile = dyn_cast<InitListExpr>(e)) {
        for (const Expr* i : ile->inits())
          if (!IsNumberType(i->getType())) return -1;
        return static_cast<int>(ile->getNumInits());
      } else {
        return -1;
      }
    }
    return -1;
  }

  // A field of a local record set to a number by assignment (t.msgId = 533): the kinds of the values that
  // the same run of statements gives the record's other fields, in the fields' order (n a number, t a
  // text, ? a value the scan cannot tell or a field given two values; - none), so that a text filled from
  // the record is checked as a call of a function that makes such records is.
  void EmitRecordFill(const BinaryOperator* bo, const std::string& value, const FunctionDecl* fn) {
    const auto* me = dyn_cast<MemberExpr>(bo->getLHS()->IgnoreParenImpCasts());
    if (!fn || !me || me->isArrow()) return;
    const auto* field = dyn_cast<FieldDecl>(me->getMemberDecl());
    const VarDecl* var = LocalRecord(me);
    if (!field || !var) return;
    std::map<const FieldDecl*, std::vector<const Expr*>> given;
    // The comma expression the assignment stands in, then the runs of statements around it, out to the
    // block that declares the record.
    const Stmt* child = bo;
    for (const Stmt* p = ParentStmt(child);
         p && (isa<ParenExpr>(p) || isa<ExprWithCleanups>(p) ||
               (isa<BinaryOperator>(p) && cast<BinaryOperator>(p)->isCommaOp()));
         p = ParentStmt(child))
      child = p;
    CollectFill(child, var, given);
    for (int guard = 0; guard < 32; ++guard) {
      const Stmt* p = ParentStmt(child);
      if (!p || isa<LambdaExpr>(p)) break;
      if (const auto* cs = dyn_cast<CompoundStmt>(p)) {
        std::vector<const Stmt*> body(cs->body_begin(), cs->body_end());
        size_t at = 0;
        while (at < body.size() && body[at] != child) ++at;
        size_t first = at;
        if (!isa<SwitchCase>(child))
          while (first > 0 && !isa<BreakStmt>(body[first - 1]) && !isa<ReturnStmt>(body[first - 1])) {
            --first;
            if (isa<SwitchCase>(body[first])) break;
          }
        size_t last = at;
        while (last + 1 < body.size() && !isa<SwitchCase>(body[last + 1]) &&
               !isa<BreakStmt>(body[last + 1]) && !isa<ReturnStmt>(body[last + 1]))
          ++last;
        bool declares = false;
        for (size_t i = first; i <= last && i < body.size(); ++i)
          if (i != at) CollectFill(body[i], var, given);
        for (const Stmt* s : body)
          if (const auto* ds = dyn_cast<DeclStmt>(s))
            for (const Decl* d : ds->decls()) declares = declares || d == var;
        if (declares) break;
      }
      child = p;
    }
    std::string kinds;
    for (const FieldDecl* f : field->getParent()->fields()) {
      auto it = given.find(f);
      if (f == field || it == given.end()) continue;
      const int numbers = NumberListSize(it->second.front());
      if (it->second.size() > 1)
        kinds += '?';
      else if (IsTextType(f->getType()))
        kinds += 't';
      else if (IsNumberType(f->getType()))
        kinds += 'n';
      else if (numbers >= 0)
        kinds += std::string(static_cast<size_t>(numbers), 'n');
      else
        kinds += '?';
    }
    Fact({"K", FieldKey(field), value, Where(bo->getExprLoc()), FuncKey(fn), kinds.empty() ? "-" : kinds});
  }

  // The local record (not a parameter) whose field a member expression names, or null.
  static const VarDecl* LocalRecord(const MemberExpr* me) {
    if (me->isArrow()) return nullptr;
    const auto* dre = dyn_cast<DeclRefExpr>(Strip(me->getBase()));
    const auto* var = dre ? dyn_cast<VarDecl>(dre->getDecl()) : nullptr;
    if (!var || !var->hasLocalStorage() || isa<ParmVarDecl>(var) || var->getType()->isReferenceType())
      return nullptr;
    return var;
  }

  // The values a statement assigns to the record's fields: assignments, also in comma expressions and
  // after case labels.
  static void CollectFill(const Stmt* s, const VarDecl* var,
                          std::map<const FieldDecl*, std::vector<const Expr*>>& given) {
    while (const auto* sc = dyn_cast_or_null<SwitchCase>(s)) s = sc->getSubStmt();
    const auto* e = dyn_cast_or_null<Expr>(s);
    if (!e) return;
    e = Strip(e);
    const Expr* lhs = nullptr;
    const Expr* rhs = nullptr;
    if (const auto* bo = dyn_cast<BinaryOperator>(e)) {
      if (bo->isCommaOp()) {
        CollectFill(bo->getLHS(), var, given);
        CollectFill(bo->getRHS(), var, given);
        return;
      }
      if (bo->getOpcode() == BO_Assign) lhs = bo->getLHS(), rhs = bo->getRHS();
    } else if (const auto* op = dyn_cast<CXXOperatorCallExpr>(e);
               op && op->getOperator() == OO_Equal && op->getNumArgs() == 2) {
      lhs = op->getArg(0), rhs = op->getArg(1);
    }
    const auto* me = lhs ? dyn_cast<MemberExpr>(lhs->IgnoreParenImpCasts()) : nullptr;
    if (!me || LocalRecord(me) != var) return;
    if (const auto* f = dyn_cast<FieldDecl>(me->getMemberDecl())) given[f].push_back(rhs);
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

  // The kinds of the values a FormatMsg call fills its format with: n a number, t a text, ? unknown; * when
  // the values are no braced list.
  std::string FormatKinds(const CallExpr* call, unsigned formatIndex) {
    if (call->getNumArgs() != formatIndex + 2) return "*";
    const Expr* list = Strip(call->getArg(formatIndex + 1));
    if (const auto* ce = dyn_cast<CXXConstructExpr>(list); ce && ce->getNumArgs() == 1)
      list = Strip(ce->getArg(0));
    if (const auto* sil = dyn_cast<CXXStdInitializerListExpr>(list)) list = Strip(sil->getSubExpr());
    // {}: no values.
    if (const auto* ce = dyn_cast<CXXConstructExpr>(list); ce && ce->getNumArgs() == 0) return "-";
    const auto* ile = dyn_cast<InitListExpr>(list);
    if (!ile) return "*";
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
        else
          kinds += '?';  // a copy of a value made elsewhere, or a kind of its own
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

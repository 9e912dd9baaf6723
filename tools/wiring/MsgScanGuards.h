// Message scan: the comparisons of a variable that hold where it is read (conditions around it, earlier
// returns, the case of a switch, the bounds of its type).
#pragma once

#include "MsgScanPlaces.h"

#include <string>
#include <vector>

namespace msgscan {

class ScanGuards : public ScanPlaces {
 public:
  using ScanPlaces::ScanPlaces;

 protected:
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
};

}  // namespace msgscan
